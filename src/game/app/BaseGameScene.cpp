/*
 * Turns each lifecycle step into a switch of the component's own object.
 */
#include "game/app/BaseGameScene.h"

void BaseGameScene::Init() { gameObject()->SetActive(false); }
void BaseGameScene::StartScene() { gameObject()->SetActive(true); }
void BaseGameScene::StopScene() { gameObject()->SetActive(false); }

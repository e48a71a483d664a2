/*
 * Switches the level's object on and off and passes camera moves to CameraAnchors, with this
 * component as the glide's owner.
 */
#include "game/app/GameSceneBase.h"

#include "game/app/CameraAnchors.h"

void GameSceneBase::Init() { gameObject()->SetActive(false); }
void GameSceneBase::StartScene() { gameObject()->SetActive(true); }
void GameSceneBase::StopScene() { gameObject()->SetActive(false); }

void GameSceneBase::SetCamera(int position, float time, std::function<void()> callback) {
    CameraAnchors::SetCamera(*this, CameraPositions, position, time, std::move(callback));
}

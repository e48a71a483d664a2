/*
 * Switches its own game object on and off with the scene lifecycle and hands camera moves, with
 * its anchor list, to CameraAnchors.
 */
#include "game/app/SceneCameraHelper.h"

#include "game/app/CameraAnchors.h"

void SceneCameraHelper::Init() { gameObject()->SetActive(false); }
void SceneCameraHelper::StartScene() { gameObject()->SetActive(true); }
void SceneCameraHelper::StopScene() { gameObject()->SetActive(false); }

void SceneCameraHelper::SetCamera(int position, float time, std::function<void()> callback) {
    CameraAnchors::SetCamera(*this, CameraPositions, position, time, std::move(callback));
}

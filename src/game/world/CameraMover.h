#pragma once
// The level camera: follows the player at a fixed offset, or runs a scripted tour to one or two
// points of interest while the player is frozen.
//
// Following keeps the offset taken at start, ignores the player's height, and closes a share
// k = step x speed of the gap every physics step. A tour (ShowObject) freezes the player, jumps to
// the follow position, travels at `speed` to within 10 of the first target, waits 2 s there
// (opening the second reception point and potion slot if the tour's object is a reception point),
// then optionally travels to within 1 of the second target (tutorial step 10 -> 11), waits 2 s,
// restarts the interstitial cooldown, and hands control back.
#include "engine/core/Core.h"

class CameraMover : public engine::Component {
public:
    static constexpr float kFirstReach = 10.f;
    static constexpr float kSecondReach = 1.f;
    static constexpr float kPause = 2.f;

    // The player object to follow.
    engine::Ref<engine::GameObject> player;
    // Follow sharpness (per second) and tour speed (units per second).
    float speed = 1.f;
    // Camera position minus player position, taken when the camera starts.
    engine::Vector3 start{};
    // The camera follows the player while true.
    bool Look = true;
    // Camera position when the last tour began.
    engine::Vector3 startMovePos{};

    void Start() override;
    void FixedUpdate() override;

    // Starts a tour to t (and then tt); obj, when it carries a reception point, is opened on
    // arrival at t. tt and obj may be null. A tour started during another replaces it.
    void ShowObject(engine::Transform* t, engine::Transform* tt, engine::GameObject* obj);
    engine::Routine MoveToTarget(engine::Ref<engine::Transform> t, engine::Ref<engine::Transform> tt,
                                 engine::Ref<engine::GameObject> obj);

    // Player position plus the offset, at the offset's height.
    engine::Vector3 FollowPosition() const;

private:
    engine::Routine TravelTo(engine::Vector3 target, float reach);
    void OpenSecondPoint(engine::GameObject* obj);
    void EndTour();

    engine::RoutineHandle tour_;
};

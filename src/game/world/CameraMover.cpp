/*
 * Moves the camera in two modes, chosen by Look. While it is true, FixedUpdate eases towards the
 * player; ShowObject clears it, freezes the player and starts a tour of one or two targets.
 * EndTour gives control back on both exits of the tour.
 */
#include "game/world/CameraMover.h"

#include "game/player/Player.h"
#include "game/services/AdsHelper.h"
#include "game/services/DebugZorp.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/GameScene.h"
#include "game/world/ReceptionPoint.h"
#include "game/save/GameData.h"
#include "game/world/WorldLinks.h"

using engine::Vector3;

namespace {
constexpr int kTourTutorialStep = 10;
constexpr size_t kSecondSlot = 1;

void FreezePlayer(bool stop) {
    GameScene* scene = WorldLinks::Scene();
    if (scene && scene->Player) scene->Player->Stop = stop;
}
}  // namespace

void CameraMover::Start() {
    if (player) start = transform()->position() - player->transform()->position();
}

// Height is start.y whatever the player's height. Without a player the offset cancels out, leaving
// x and z where they are.
Vector3 CameraMover::FollowPosition() const {
    const Vector3 p = player ? player->transform()->position() : transform()->position() - start;
    return {p.x + start.x, start.y, p.z + start.z};
}

void CameraMover::FixedUpdate() {
    if (!Look || !player) return;
    // Clamping keeps a long frame from overshooting: speed 5 and 0.02 s cover a tenth of the gap.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * speed);
    const Vector3 pos = transform()->position();
    transform()->SetPosition(pos + (FollowPosition() - pos) * k);
}

void CameraMover::ShowObject(engine::Transform* t, engine::Transform* tt, engine::GameObject* obj) {
    if (!t) return;
    Look = false;
    FreezePlayer(true);
    startMovePos = transform()->position();
    // Two running tours would both move the camera, so the old one stops first.
    tour_.Stop();
    tour_ = StartRoutine(MoveToTarget(t, tt, obj));
}

engine::Routine CameraMover::MoveToTarget(engine::Ref<engine::Transform> t, engine::Ref<engine::Transform> tt,
                                          engine::Ref<engine::GameObject> obj) {
    const float height = transform()->position().y;
    Vector3 v = t ? t->position() : transform()->position();
    v.y = height;
    Vector3 w = tt ? tt->position() : Vector3{};
    w.y = height;
    // Targets are read before the first wait, so later movement or destruction does not change the
    // route.
    const bool second = static_cast<bool>(tt);
    transform()->SetPosition(FollowPosition());

    co_await TravelTo(v, kFirstReach);
    if (obj) OpenSecondPoint(obj.get());
    co_await engine::WaitSeconds(kPause);
    if (!second) {
        EndTour();
        co_return;
    }

    co_await TravelTo(w, kSecondReach);
    StoredValue<int>& step = WorldLinks::Game().TutorialStep;
    // Advances only from this exact step, so a tour shown at another time leaves progress alone.
    if (step.Value() == kTourTutorialStep) step.SetValue(kTourTutorialStep + 1);
    co_await engine::WaitSeconds(kPause);
    if (AdsHelper* ads = AdsHelper::Instance()) ads->RestCD();
    EndTour();
}

// Here speed is units per second: 10 units away with reach 1 and speed 5 takes about 1.8 s. A
// target already within reach costs no frame.
engine::Routine CameraMover::TravelTo(Vector3 target, float reach) {
    while (Vector3::Distance(transform()->position(), target) > reach) {
        const float step = engine::Time::deltaTime() * speed;
        transform()->SetPosition(Vector3::MoveTowards(transform()->position(), target, step));
        co_await engine::NextFrame();
    }
}

void CameraMover::OpenSecondPoint(engine::GameObject* obj) {
    ReceptionPoint* point = obj->GetComponent<ReceptionPoint>();
    if (!point) return;
    DebugZorp::Massage("Open");
    point->Open();
    GameScene* scene = WorldLinks::Scene();
    // The list may be shorter than two or hold an empty slot, so both are tested.
    if (scene && kSecondSlot < scene->colbas.size() && scene->colbas[kSecondSlot]) scene->colbas[kSecondSlot]->Open();
    WorldLinks::UpdateResHud();
}

void CameraMover::EndTour() {
    Look = true;
    FreezePlayer(false);
}

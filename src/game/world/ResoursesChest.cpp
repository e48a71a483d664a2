/*
 * Offers the box to a player who enters, and on Open runs a chain: the opening animation raises
 * FinishOpen, which throws the parts and starts Close, which switches the box off. The scene's
 * CurentResChest tells the panel which box to open. isOpen is set from Open to the end of Close
 * and makes both player contacts do nothing, so a box already opening is not offered again.
 */
#include "game/world/ResoursesChest.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/world/GamePanels.h"
#include "game/world/GameScene.h"
#include "game/world/ResouresChestPanel.h"
#include "game/world/ThrownBody.h"
#include "game/world/WorldLinks.h"

using engine::Random;
using engine::Vector3;

namespace {
constexpr float kSpread = 0.3f;
constexpr float kRise = 0.6f;
constexpr float kSideForce = 25.f;
constexpr float kSideRange = 3.f;
constexpr float kLiftForce = 250.f;
constexpr int kOpening = 1;
constexpr int kClosed = 0;
}  // namespace

void ResoursesChest::Awake() {
    // The parts wait for this animation event rather than flying out on Open.
    if (animator) animator->On("FinishOpen", this, [this] { FinishOpen(); });
}

void ResoursesChest::OnPlayerEnter(Player& /*player*/) {
    if (isOpen) return;
    ResouresChestPanel* panel = GamePanels::ResChest();
    GamePanels::Show(panel);
    if (panel) panel->ShowRes(curentRes, dropParts);
    if (GameScene* scene = WorldLinks::Scene()) scene->CurentResChest = this;
}

void ResoursesChest::OnPlayerExit(Player& /*player*/) {
    if (isOpen) return;
    GamePanels::Hide(GamePanels::ResChest());
    if (GameScene* scene = WorldLinks::Scene()) scene->CurentResChest = nullptr;
}

void ResoursesChest::Open() {
    GamePanels::Hide(GamePanels::ResChest());
    isOpen = true;
    if (animator) animator->SetInteger("State", kOpening);
}

void ResoursesChest::FinishOpen() {
    const auto kind = static_cast<size_t>(curentRes);
    if (kind < parts.size()) {
        for (int i = 0; i < dropParts; ++i) ThrowPart(parts[kind], spawnPoint ? spawnPoint.get() : transform());
    } else {
        engine::Log::Warning("ResoursesChest - no part template for kind " + std::to_string(static_cast<int>(curentRes)));
    }
    // Runs even when no part was thrown, so the box still goes away.
    StartRoutine(Close());
}

void ResoursesChest::ThrowPart(const engine::Prefab& part, engine::Transform* from) {
    const float x = Random::Range(-kSpread, kSpread);
    // Starts at 0, so no part appears below the spawn point.
    const float y = Random::Range(0.f, kRise);
    const float z = Random::Range(-kSpread, kSpread);
    engine::GameObject* p = engine::Instantiate(part, from->position() + Vector3(x, y, z));
    // Sideways force reaches 3 x 25 = 75 per axis against a constant lift of 250, so parts fly
    // mostly upward.
    const float u = Random::Range(-kSideRange, kSideRange);
    const float w = Random::Range(-kSideRange, kSideRange);
    ThrownBody::Throw(p, Vector3(u * kSideForce, kLiftForce, w * kSideForce));
}

engine::Routine ResoursesChest::Close() {
    co_await engine::WaitSeconds(kCloseDelay);
    if (animator) animator->SetInteger("State", kClosed);
    // isOpen is cleared before the box goes off: switching it off ends this routine.
    isOpen = false;
    gameObject()->SetActive(false);
}

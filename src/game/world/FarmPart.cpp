#include "game/world/FarmPart.h"

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/app/MenuUI.h"
#include "game/player/Player.h"
#include "game/save/SLS.h"
#include "game/ui/Resurses.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
constexpr float kRestSeconds = 1.f;
constexpr float kPickUpDistance = 0.5f;
constexpr float kFlySpeed = 10.f;
constexpr int kTutorialParts = 10;
}  // namespace

void FarmPart::Start() {
    if (GameScene* s = WorldLinks::Scene(); s && s->Player) Player = s->Player->transform();
    StartRoutine(MoveToPlayer());
}

void FarmPart::KeepRoutineRoom(size_t count) {
    // An unstarted routine runs none of its body: the spare part is never touched.
    FarmPart spare;
    std::vector<Routine> flights;
    flights.reserve(count);
    for (size_t i = 0; i < count; ++i) flights.push_back(spare.MoveToPlayer());
}

Routine FarmPart::MoveToPlayer() {
    co_await WaitSeconds(kRestSeconds);
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = true;
    gameObject()->ForEachComponent<Collider>([](Collider* c) { c->isTrigger = true; });
    for (;;) {
        if (!Player) co_return;  // the player is gone: the part stays where it is
        const Vector3 target = Player->position();
        const Vector3 here = transform()->position();
        if (Vector3::Distance(here, target) <= kPickUpDistance) break;
        transform()->SetPosition(Vector3::MoveTowards(here, target, kFlySpeed * Time::deltaTime()));
        co_await NextFrame();
    }
    Collected();
}

void FarmPart::Collected() {
    if (MenuUI* m = MenuUI::Instance(); m && m->Resurses) m->Resurses->Add(type, 1);
    GameData& g = SLS::Data().Game;
    const int step = g.TutorialStep.Value();
    if (step <= 4 && type == ResType::Ant) WorldLinks::ShowMassage(std::to_string(g.Ant.Value()) + "/10");
    if (step == 12 && type == ResType::Scorpoion) {
        const int count = g.Scprpion.Value();
        WorldLinks::ShowMassage(std::to_string(count) + "/10");
        // At least ten, not exactly ten: parts carried before this step must not strand the tutorial.
        if (count >= kTutorialParts) g.TutorialStep.SetValue(13);
    }
    engine::Destroy(gameObject());
}

/*
 * Connects the game to the engine's state recording. RegisterAll hands over two section writers
 * and the function that finds a button's form; the engine calls them later, and they only read the
 * game.
 */
#include "content/ReplaySnapshot.h"

#include "content/ReplaySnapshotActors.h"
#include "content/ReplaySnapshotBase.h"
#include "content/ReplaySnapshotIndex.h"
#include "engine/core/Core.h"
#include "engine/replay/InputNames.h"
#include "engine/replay/StateContributors.h"
#include "engine/replay/StateWriter.h"
#include "game/app/State.h"
#include "game/ui/UIForm.h"

namespace {
// The nearest object above (or at) the button that carries a form.
const engine::GameObject* FormOf(const engine::GameObject& button) {
    // The walk starts at the button itself and ends past the root, so with nested forms the
    // innermost one wins, and a button outside any form gives null.
    for (const engine::Transform* t = button.transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Kelvo::UI::UIForm>()) return t->gameObject();
    return nullptr;
}
}  // namespace

void ReplaySnapshot::RegisterAll() {
    engine::StateContributors::Add("app", &ReplaySnapshot::WriteApp);
    engine::StateContributors::Add("level", &ReplaySnapshot::WriteLevel);
    engine::InputNames::SetFormResolver(&FormOf);
}

void ReplaySnapshot::WriteApp(engine::Engine&, engine::StateWriter& w) {
    State* s = State::CurState();
    w.Text("state", s ? s->ToString() : std::string("none"));
}

void ReplaySnapshot::WriteLevel(engine::Engine& engine, engine::StateWriter& w) {
    // The index is built afresh for each write and shared by all six writers below, so they
    // describe the same set of objects.
    const ReplaySnapshotIndex index(engine);
    ReplaySnapshotActors::WriteScene(index, w);
    ReplaySnapshotActors::WritePlayer(index, w);
    ReplaySnapshotBase::Write(index, w);
    ReplaySnapshotActors::WriteFarmMonsters(index, w);
    ReplaySnapshotActors::WriteEnemies(index, w);
    ReplaySnapshotActors::WriteSpawnsAndPickups(index, w);
}

#pragma once
// The game's part of the world state that recordings hash and snapshots show: the application
// (its state and level), the level (scene, player, base, creatures), and how buttons are named
// (by the form, the game's UIForm, they sit on). RegisterAll installs all of it; recording,
// replay and snapshot commands call it before the first frame, so hashes agree between them.
namespace engine {
class Engine;
class StateWriter;
}

class ReplaySnapshot {
public:
    static void RegisterAll();
    static void WriteApp(engine::Engine& engine, engine::StateWriter& w);
    static void WriteLevel(engine::Engine& engine, engine::StateWriter& w);
};

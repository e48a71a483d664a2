#pragma once
// The state of a running world, written for a hash or a snapshot: the engine's clocks and random
// generator, every object of every scene (name, active flags, placement), the preference store,
// the events the analytics and app-events services have received, and whatever the game has
// registered with StateContributors. Objects are written in scene and creation order, which is
// the same in every run that does the same things.
#include <cstdint>
#include <string>

namespace engine {

class Engine;
class StateWriter;

class WorldState {
public:
    enum class Purpose { Hash, Snapshot };

    static void Write(Engine& engine, StateWriter& w, Purpose purpose);
    static uint64_t Hash(Engine& engine);
    // The snapshot as indented JSON text.
    static std::string Snapshot(Engine& engine, int indent = 2);
    // Path of an object within its scene ("Canvas/ChestPanel/Button").
    static std::string PathOf(const class GameObject& go);
};

}  // namespace engine

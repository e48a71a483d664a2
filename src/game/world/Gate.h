#pragma once
// Declared for its callers; behaviour lands with its own module work.
// A gate blocking the way to a further farm location, paid with coins (or a rewarded
// advertisement) once the gate before it is open.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Text;
class Rigidbody;
}  // namespace engine

class Gate : public engine::Component {
public:
    // Coins needed to open the gate.
    int cost = 0;
    // Coins still missing.
    engine::Ref<engine::Text> textCost;
    // The gate's pieces, blown apart on opening.
    std::vector<engine::Ref<engine::Rigidbody>> parts;
    // Index in the saved arrays Gates and GateCoin.
    int id = 0;
    // Flying coin visual (a template with a Rigidbody and a Coin).
    engine::Prefab coin;
    // Optional price panel and lock.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> Lock;
    // The running paying routine, or none.
    engine::RoutineHandle setCoins;
    // Coins paid so far.
    int curentCoins = 0;
    // The gate has been opened.
    bool open = false;
    // The gate can be paid for.
    bool isActive = false;

    // Unlocks the gate once the previous gate is open.
    void CheckLock() {}
};

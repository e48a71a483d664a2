#pragma once
// A gate blocking the way to a further farm location, paid with coins (or a rewarded
// advertisement) once the gate before it is open.
//
// Standing in its trigger, the human body pays: 10 coins at a time while the purse holds more
// than 10, else 1, every 0.01 s, each payment saved at once (GateCoin[id]) and shown as a coin
// flying into the gate. Paid in full, the gate opens: saved Gates[id], the next gate unlocks, the
// pieces are blown apart, the resource counter of the new location shows, and the gate object is
// removed 3 s later. States: Locked -> For sale (isActive) -> Opening (open) -> Gone (saved).
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Text;
class Rigidbody;
class Collider;
}  // namespace engine

class Gate : public engine::Component {
public:
    static constexpr float kPayStep = 0.01f;
    static constexpr float kRemoveDelay = 3.f;
    static constexpr int kBigPayment = 10;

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

    // Restores the gate: removed if opened earlier, unlock check, coins already paid.
    void Start() override;
    // The human body entering starts the payment and the rewarded offer; leaving stops both.
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Unlocks the gate once the previous gate is open.
    void CheckLock();
    // Paying routine; p is the payer (the human body), where the coins fly from.
    engine::Routine SetCoins(engine::Ref<engine::Transform> p);
    // A granted reward pays c coins at once.
    void OpenReward(int c, engine::Transform* p);
    // Opens the gate; the pieces fly away from t. Runs once.
    void Open(engine::Transform* t);
    // Removal routine: 3 s, then the "New farm location" interstitial and the gate goes.
    engine::Routine DestroyObj();

private:
    void Pay(int coins);
    void ThrowCoin(engine::Transform* from);
    void ShowCost(int missing);
    void BlowPieces(engine::Transform* from);
};

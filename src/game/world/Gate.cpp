/*
 * Takes coins into a gate, saves the running total and opens the gate once the cost is met. Coins
 * arrive by two paths, the paying routine started by a trigger entry and a granted reward; both
 * raise curentCoins together with the saved GateCoin entry and end in Open. Open saves this gate's
 * flag before the scene rechecks the other gates, because CheckLock reads the saved flag of the
 * gate before.
 */
#include "game/save/RecordLimits.h"
#include "game/world/Gate.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/app/MenuUI.h"
#include "game/player/PlayerBody.h"
#include "game/save/SLS.h"
#include "game/services/AdsHelper.h"
#include "game/world/Coin.h"
#include "game/world/GamePanels.h"
#include "game/world/GameScene.h"
#include "game/world/GatePanel.h"
#include "game/world/ThrownBody.h"
#include "game/save/GameData.h"
#include "game/world/WorldLinks.h"

using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kCoinLife = 2.f;
constexpr float kCoinForce = 100.f;
constexpr float kCoinLift = 5.f;
constexpr float kPieceForce = 200.f;
constexpr float kPieceLife = 3.f;
constexpr int kFirstGateTutorialStep = 12;
}  // namespace

void Gate::Start() {
    GameData& g = WorldLinks::Game();
    if (WorldLinks::At(g.Gates, id)) gameObject()->SetActive(false);
    CheckLock();
    curentCoins = WorldLinks::At(g.GateCoin, id);
    ShowCost(cost - curentCoins);
}

void Gate::CheckLock() {
    // Gate 0 has no gate before it, so its isActive stays as it was set elsewhere.
    if (id <= 0) return;
    if (!WorldLinks::At(WorldLinks::Game().Gates, id - 1)) return;
    isActive = true;
    if (panel && Lock) {
        panel->SetActive(true);
        Lock->SetActive(false);
    }
}

void Gate::OnTriggerEnter(engine::Collider* other) {
    PlayerBody* body = WorldLinks::Carried<PlayerBody>(other);
    if (open || !body || !isActive) return;
    // A second collider of the same body must not start a second, parallel payment.
    if (WorldLinks::Game().Coins.Value() >= 1 && !setCoins.Running())
        setCoins = StartRoutine(SetCoins(body->transform()));
    AdsHelper* ads = AdsHelper::Instance();
    // The payment above runs without an advertisement; only the offer and CurrentGate, which a
    // reward is paid through, depend on one being available.
    if (!ads || !ads->CanShowRewarded()) return;
    if (id != 0) GamePanels::Show(GamePanels::Gate());
    if (GameScene* scene = WorldLinks::Scene()) scene->CurrentGate = this;
}

void Gate::OnTriggerExit(engine::Collider* other) {
    if (!WorldLinks::Carried<PlayerBody>(other)) return;
    GamePanels::Hide(GamePanels::Gate());
    if (GameScene* scene = WorldLinks::Scene()) scene->CurrentGate = nullptr;
    setCoins.Stop();
}

engine::Routine Gate::SetCoins(Ref<Transform> p) {
    StoredValue<int>& purse = WorldLinks::Game().Coins;
    while (p && purse.Value() > 0 && curentCoins < cost) {
        // The first payment is made before any wait. With 100 coins in the purse and a cost of 25
        // it pays 10 three times, and the label ends at -5.
        Pay(purse.Value() > kBigPayment ? kBigPayment : 1);
        // A payment of 10 may overshoot: the label then shows a negative number.
        ShowCost(cost - curentCoins);
        ThrowCoin(p.get());
        co_await engine::WaitSeconds(kPayStep);
    }
    // An empty purse also ends the loop, hence the second check of the cost. A gate left during
    // the wait after its last payment skips the loop on the next entry and opens here.
    if (p && curentCoins >= cost) Open(p.get());
}

void Gate::Pay(int coins) {
    GameData& g = WorldLinks::Game();
    // The purse is debited before the record is written, so a save never holds the coins twice.
    g.Coins.SetValue(record_limits::Add(g.Coins.Value(), -coins));
    curentCoins = record_limits::Add(curentCoins, coins);
    WorldLinks::Set(g.GateCoin, id, record_limits::Add(WorldLinks::At(g.GateCoin, id), coins));
    SLS::Save();
}

void Gate::ThrowCoin(Transform* from) {
    const Vector3 start = from->position();
    engine::GameObject* c = engine::Instantiate(coin, start);
    // The payment is already booked by now, so a coin that cannot be created costs only the
    // visual.
    if (!c) return;
    engine::Destroy(c, kCoinLife);
    if (Coin* visual = c->GetComponent<Coin>()) visual->Fly(transform());
    const Vector3 d = transform()->position() - start;
    const float r1 = engine::Random::Range(-1.f, 1.f);
    const float r2 = engine::Random::Range(-1.f, 1.f);
    // The offset is not normalised, so a farther gate gets a harder throw: 2 units along x with no
    // random part gives (200, 500, 0).
    ThrownBody::Throw(c, Vector3(d.x + r1, d.y + kCoinLift, d.z + r2) * kCoinForce);
}

void Gate::OpenReward(int c, Transform* p) {
    if (open) return;
    GameData& g = WorldLinks::Game();
    curentCoins = record_limits::Add(curentCoins, c);
    WorldLinks::Set(g.GateCoin, id, record_limits::Add(WorldLinks::At(g.GateCoin, id), c));
    SLS::Save();
    ShowCost(std::max(cost - curentCoins, 0));
    if (curentCoins >= cost) Open(p);
}

void Gate::Open(Transform* t) {
    // A reward can complete the gate while the paying routine waits; whichever comes second
    // finds the gate open.
    if (open) return;
    open = true;
    setCoins.Stop();
    GameData& g = WorldLinks::Game();
    WorldLinks::Set(g.Gates, id, true);
    SLS::Save();
    GamePanels::Hide(GamePanels::Gate());
    GameScene* scene = WorldLinks::Scene();
    if (scene) {
        scene->CurrentGate = nullptr;
        scene->OpenNewGate();
    }
    if (id == 0) {
        WorldLinks::ShowMassage("消灭10只蝎子");
        g.TutorialStep.SetValue(kFirstGateTutorialStep);
    }
    BlowPieces(t ? t : transform());
    if (textCost) textCost->gameObject()->SetActive(false);
    if (panel) panel->SetActive(false);
    StartRoutine(DestroyObj());
    // The entry is one past the gate's id: gate 0 sets entry 1, gate 1 sets entry 2.
    WorldLinks::Set(g.OpenRes, id + 1, true);
    SLS::Save();
    WorldLinks::UpdateResHud();
}

void Gate::BlowPieces(Transform* from) {
    const Vector3 origin = from->position();
    for (const Ref<engine::Rigidbody>& piece : parts) {
        if (!piece) continue;
        // A kinematic body ignores forces, so this must come before the push.
        piece->isKinematic = false;
        piece->AddForce((piece->transform()->position() - origin + Vector3::up()) * kPieceForce);
        engine::Destroy(piece->gameObject(), kPieceLife);
    }
}

engine::Routine Gate::DestroyObj() {
    co_await engine::WaitSeconds(kRemoveDelay);
    if (WorldLinks::Game().CanShowAds.Value())
        if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowInterstitial("New farm location");
    engine::Destroy(gameObject());
}

void Gate::ShowCost(int missing) {
    if (textCost) textCost->text = std::to_string(missing);
}

#pragma once
// One potion slot of the transformation station. Slot 0 is open in a new game; slots 1 and 2 open
// free of charge with the reception point of the same id; slot 3 is unlocked (its offer shown) when
// reception point 3 opens or the boss charger dies, and opened by a rewarded advertisement.
//
// States: Locked (Lock shown) -> Offered (slot 3: isActive, panel) -> Open, empty (IsOpen) ->
// Full (potion shown) -> Rest() after a transformation and the exit from the base.
// An installed potion stays saved (SetStation[id]) until its drain completes.
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

namespace engine {
class Animator;
class Text;
class MeshRenderer;
}  // namespace engine

class TransformationStation;
class PlayerBody;

class ColbaPlaceHolder : public engine::Component {
public:
    engine::Ref<TransformationStation> station;
    // "State": 1 = open.
    engine::Ref<engine::Animator> animator;
    // One potion model per part kind (entry k - 1 for ResType value k); each has a MeshRenderer
    // whose material has "_Fill".
    std::vector<engine::Ref<engine::GameObject>> colbas;
    // Shown while a potion is installed.
    engine::Ref<engine::GameObject> colba;
    // Coin price shown on the slot.
    int cost = 0;
    // Slot id 0..3: index in StationPoints, StationPointsCoin, SetStation and GameScene::colbas.
    int id = 0;
    // cost - curentCost.
    engine::Ref<engine::Text> costText;
    // Price or offer panel.
    engine::Ref<engine::GameObject> panel;
    // Shown while the player carries a potion this slot could take.
    engine::Ref<engine::GameObject> arrow;
    // Coins paid toward the slot.
    int curentCost = 0;
    engine::Ref<engine::GameObject> Lock;
    // A potion is installed.
    bool Full = false;
    // Renderer of the potion model installed last (kept after the slot empties).
    engine::Ref<engine::MeshRenderer> mr;
    // Unlocked.
    bool isActive = false;
    // Open: can take potions.
    bool IsOpen = false;

    // Restores the slot from the saved record and listens for potion pick-ups.
    void Start() override;
    void OnDestroy() override;

    // Unlocks the slot from the saved flags.
    void CheckLock();
    // Opens the slot free of charge (slot 3: only unlocks it and shows the offer).
    void Open();
    // Opens the slot after a granted reward (slot 3).
    void OpenThree();
    // The human body picked up a potion.
    void PlayerPickUp();
    // Installs a carried potion; false when full or not open.
    bool SetColba(ResType type);
    // Coin payment toward the slot: 10 coins per call whatever i is (no game code calls it).
    void Open(int i);
    // The station started a transformation: drain the installed potion.
    void StartTransformation();
    // Empties the slot.
    void Rest();

    engine::Routine Devastation();

private:
    engine::Routine SubscribeWhenPlayerReady();
    void Install(ResType type);
    void KeepFillMaterials();
    void SetFill(float v);
    void SetCostText();
    void SetState(int state);

    // The human body whose pick-ups this slot listens to.
    engine::Ref<PlayerBody> body_;
};

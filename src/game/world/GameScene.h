#pragma once
// The level's orchestrator and registry. It runs the arena's wave loop (kill counting, wave
// completion, the countdown to the next wave, the switch between waves and the return to the base
// at the end of a stage) and holds every reference the level's components reach through
// GameC::Instance()->GameScene: the player, camera, doors, station, reception points, potion slots,
// gates, the current chest / piggy bank / gate / resource box, tutorial targets and lights, and the
// floating-number templates.
//
// Wave cycle: Running (lostMonster > 0) -> Complete (FinishWave, saved) -> Countdown (routine CD,
// 4 s) -> Switching (routine RespawnZone, 0.25 s) -> Running. The wave index is curentWave modulo
// the number of wave objects; curentWave itself never wraps.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "game/app/GameSceneBase.h"

class ReceptionPoint;
class ColbaPlaceHolder;
class Gate;
class Chest;
class PiggyBank;
class CameraMover;
class Player;
class TransformationStation;
class Door;
class ResoursesChest;

class GameScene : public GameSceneBase {
public:
    // Kills still needed to complete the current wave; negative once more enemies died than needed.
    int lostMonster = 0;
    // One root object per wave (spawn points, chest); only the current one is active.
    std::vector<engine::Ref<engine::GameObject>> Wave;
    // Kills needed per wave, indexed like Wave.
    std::vector<int> WaveCount;
    // Tutorial targets; the entry at the saved tutorial step is the player's pointer target.
    std::vector<engine::Ref<engine::Transform>> Tutorial;
    std::vector<engine::Ref<ReceptionPoint>> points;
    // Potion slots, indexed by slot id.
    std::vector<engine::Ref<ColbaPlaceHolder>> colbas;
    std::vector<engine::Ref<Gate>> gates;
    // Floating-number templates (each carries a Plus): damage taken, damage dealt, healing.
    engine::Prefab PlusPlayer;
    engine::Prefab PlusEnemy;
    engine::Prefab PlusPlayeHp;
    // Point toward which a chest slides while looking for ground.
    engine::Ref<engine::Transform> CenterArea;
    // Camera target shown when the first potion is picked up.
    engine::Ref<engine::Transform> MachineTransform;
    // Tutorial highlight objects 0..5.
    std::vector<engine::Ref<engine::GameObject>> Lighting;
    // The chest of the current wave (registers itself when enabled).
    engine::Ref<::Chest> Chest;
    // The piggy bank / gate / resource box the player stands at, or empty.
    engine::Ref<::PiggyBank> PiggyBank;
    engine::Ref<::Gate> CurrentGate;
    // Farm monsters respawn only while true.
    bool CanSpawn = false;
    // Raised once when the current wave's kills are complete.
    engine::Event<> FinishWaveComplite;
    // The death decision: true = death accepted, false = revived.
    engine::Event<bool> DeadResult;
    // Arena enemies alive now (kept by the enemies themselves).
    int MonstersOnScene = 0;
    // Waves completed so far in this game; never wraps.
    int curentWave = 0;
    engine::Ref<CameraMover> Camera;
    // The player controller (registers itself when it starts).
    engine::Ref<::Player> Player;
    // When true the player neither moves nor hits. Nothing in the game sets it.
    bool EndGame = false;
    engine::Ref<TransformationStation> Station;
    engine::Ref<Door> Farm;
    engine::Ref<Door> Fight;
    engine::Ref<ResoursesChest> CurentResChest;
    // The current wave is complete and its chest has not yet sent the player on (also saved).
    bool FinishWave = false;
    // A boss enemy died during the current wave.
    bool Boss = false;
    // Interstitial advertisements are allowed.
    bool CanShowAds = false;

    // Lifecycle: Init deactivates the scene root; StartScene activates it and restores the wave;
    // StopScene deactivates it (which also stops the countdown and the wave switch).
    void Init() override;
    void StartScene() override;
    void StopScene() override;
    // A countdown cut short (the scene stopped) takes its label with it.
    void OnDisable() override;

    // One arena enemy died; b is its boss flag.
    void MinusMonster(bool b);
    // The chest has opened: count down to the next wave. Ignored while a countdown or a wave
    // switch is already running, so a second call cannot advance two waves.
    void TeleportNewZone();
    // Carries the death panel's decision to the bodies.
    void Dead(bool b);
    // Reports a stage finish with the given result text ("win", "Lose").
    void FinishStage(const std::string& win);
    // Re-run CheckLock over every reception point / potion slot / gate.
    void OpenNewReceptionPoint();
    void OpenNewColba();
    void OpenNewGate();

    // Index into Wave of the current wave (curentWave modulo the number of wave objects).
    int WaveIndex() const;
    // True while the countdown or the wave switch runs.
    bool Switching() const { return cd_.Running() || respawn_.Running(); }

    engine::Routine CD();
    engine::Routine RespawnZone(bool open);

private:
    void SetWaveActive(int index, bool on);
    void ShowMassage(std::string_view text);

    void ShowCountdown(bool on);

    engine::RoutineHandle cd_;
    bool countdownShown_ = false;
    engine::RoutineHandle respawn_;
};

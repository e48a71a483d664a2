#pragma once
// The base of the default level: the four reception points with their prices, brewing times and
// parts per potion, the transformation station with its four slots, start button and machine
// alcove, the piggy bank, the resource boxes and their spawner, the farm and arena doors with the
// base's level-UI and station-reset triggers, and the tutorial targets and lights that stand in
// the base.
#include <array>

#include "content/LevelBuild.h"
#include "game/save/GameTypes.h"

class ReceptionPoint;
class ColbaPlaceHolder;
class TransformationStation;

class LevelBase {
public:
    struct PointValues {
        ResType kind;
        int cost;       // coins to open
        float maxRes;   // parts per potion
        float makeTime; // seconds of brewing per potion
    };
    static constexpr std::array<PointValues, 4> kPoints{{{ResType::Ant, 0, 10.f, 20.f},
                                                         {ResType::Scorpoion, 60, 10.f, 25.f},
                                                         {ResType::Crab, 150, 10.f, 30.f},
                                                         {ResType::Bron, 300, 10.f, 35.f}}};
    // Prices shown on the potion slots (slots open with their reception points or an advertisement).
    static constexpr std::array<int, 4> kSlotCosts{{0, 60, 150, 300}};
    // Piggy bank: coins per step and seconds per step; resource boxes: parts given and the spawner's period.
    static constexpr float kPiggyStepTime = 2.f;
    static constexpr int kPiggyStepCost = 1;
    static constexpr int kBoxParts = 5;
    static constexpr int kBoxSpawnTime = 90;

    static void Build(LevelBuild& b);

private:
    static ReceptionPoint* Point(LevelBuild& b, int id);
    static TransformationStation* Station(LevelBuild& b);
    static ColbaPlaceHolder* Slot(LevelBuild& b, TransformationStation* station, int id);
    static void Button(LevelBuild& b, TransformationStation* station);
    static void PiggyBankAndBoxes(LevelBuild& b);
    static void Triggers(LevelBuild& b);
    static void TutorialMarks(LevelBuild& b);
};

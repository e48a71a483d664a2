#pragma once
// The base of the default level: the four reception points with their prices, brewing times and
// parts per potion, the transformation station with its four slots, start button and machine
// alcove, the piggy bank, the resource boxes and their spawner, the farm and arena doors with the
// base's level-UI and station-reset triggers, and the tutorial targets and lights that stand in
// the base. Prices, brewing times and the other numbers come from DesignValues.
#include "content/LevelBuild.h"

class ReceptionPoint;
class ColbaPlaceHolder;
class TransformationStation;

class LevelBase {
public:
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

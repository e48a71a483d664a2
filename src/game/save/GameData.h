/*
 * Holds the game's progress with its starting values and lets a single Visit drive both saving and
 * loading. The writer emits each StoredValue as an object with a "Value" key and each vector as a
 * bare array. The reader looks members up by key, so a key absent from the text leaves that member
 * at its default. A new member therefore needs a declaration here and a line in Visit, or it is
 * never stored.
 */
#pragma once
// Progress of the game: level, carried parts, coins, brewing, waves, tutorial step, and the
// per-object arrays of the base (indexed by object id 0..3, or by part kind Ant..Bron).
// Members are declared in the order of the stored text's keys.
#include <vector>

#include "game/save/GameTypes.h"
#include "game/save/StoredValue.h"

class GameData {
public:
    GameData() = default;
    // Callers must hold the record by reference: changes made to a copy would never reach the
    // save.
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    StoredValue<int> Level{1};
    StoredValue<int> Ant;
    StoredValue<int> Scprpion;
    StoredValue<int> Crab;
    StoredValue<int> Bron;
    StoredValue<int> Coins;
    StoredValue<int> AntStation;
    StoredValue<int> ScorpionStation;
    StoredValue<int> CrabStation;
    StoredValue<int> BronStation;
    StoredValue<float> AntStationFill;
    StoredValue<float> ScorpionStationFill;
    StoredValue<float> CrabStationFill;
    StoredValue<float> BronStationFill;
    StoredValue<int> CurentWave;
    StoredValue<int> WaveCount;
    StoredValue<int> MakeBottels;
    StoredValue<int> TutorialStep;
    StoredValue<int> Boss;
    StoredValue<bool> FinishWave;
    StoredValue<bool> Tutor{true};
    StoredValue<bool> CanShowAds;
    StoredValue<bool> OpenHolder;
    StoredValue<bool> FirstStart{true};
    // Reading accepts only Null to Bron here, so a stored 5 (Coin) comes back as Null, an empty
    // slot.
    std::vector<ResType> SetStation{ResType::Null, ResType::Null, ResType::Null, ResType::Null};
    std::vector<bool> Gates{false, false, false, false};
    std::vector<bool> ReceptionPoints{true, false, false, false};
    std::vector<bool> OpenRes{true, false, false, false};
    std::vector<bool> StationPoints{true, false, false, false};
    std::vector<int> StationPointsCoin{0, 0, 0, 0};
    std::vector<int> ReceptonPointsCoin{0, 0, 0, 0};
    std::vector<int> GateCoin{0, 0, 0, 0};
    // A loaded array replaces all of these, whatever its length, with each entry held to 1..10: a
    // stored 12 becomes 10.
    std::vector<int> WaveCounts{1, 2, 3, 3, 3, 3, 1, 2, 3, 3, 3, 3, 1, 2, 3, 3, 3, 3};

    // Calls v(key, member) for every member, in key order (the reader and the writer share it).
    template <class V>
    void Visit(V& v) {
        v("Level", Level);
        v("Ant", Ant);
        // The key's spelling is part of the save format: change it and existing saves lose this
        // count, which then stays at its default.
        v("Scprpion", Scprpion);
        v("Crab", Crab);
        v("Bron", Bron);
        v("Coins", Coins);
        v("AntStation", AntStation);
        v("ScorpionStation", ScorpionStation);
        v("CrabStation", CrabStation);
        v("BronStation", BronStation);
        v("AntStationFill", AntStationFill);
        v("ScorpionStationFill", ScorpionStationFill);
        v("CrabStationFill", CrabStationFill);
        v("BronStationFill", BronStationFill);
        v("CurentWave", CurentWave);
        v("WaveCount", WaveCount);
        v("MakeBottels", MakeBottels);
        v("TutorialStep", TutorialStep);
        v("Boss", Boss);
        v("FinishWave", FinishWave);
        v("Tutor", Tutor);
        v("CanShowAds", CanShowAds);
        v("OpenHolder", OpenHolder);
        v("FirstStart", FirstStart);
        v("SetStation", SetStation);
        v("Gates", Gates);
        v("ReceptionPoints", ReceptionPoints);
        v("OpenRes", OpenRes);
        v("StationPoints", StationPoints);
        v("StationPointsCoin", StationPointsCoin);
        v("ReceptonPointsCoin", ReceptonPointsCoin);
        v("GateCoin", GateCoin);
        v("WaveCounts", WaveCounts);
    }
};

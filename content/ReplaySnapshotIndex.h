#pragma once
// The game objects a world snapshot reports, found in one pass over every component of the
// loaded scenes (in scene and creation order, so the order is the same in every run). The kind of
// a component is worked out once per C++ type, which keeps the per-frame hash cheap.
#include <vector>

namespace engine {
class Engine;
}
class Player;
class ReceptionPoint;
class ColbaPlaceHolder;
class TransformationStation;
class Gate;
class Door;
class Chest;
class PiggyBank;
class ResoursesChest;
class FarmMonster;
class DamagMonster;
class GameScene;
class RespawnPoint;
class EnemyBullet;
class FarmPart;
class Heart;
class Money;

class ReplaySnapshotIndex {
public:
    explicit ReplaySnapshotIndex(engine::Engine& engine);

    std::vector<GameScene*> scenes;
    std::vector<Player*> players;
    std::vector<ReceptionPoint*> points;
    std::vector<ColbaPlaceHolder*> slots;
    std::vector<TransformationStation*> stations;
    std::vector<Gate*> gates;
    std::vector<Door*> doors;
    std::vector<Chest*> chests;
    std::vector<PiggyBank*> piggyBanks;
    std::vector<ResoursesChest*> resourceBoxes;
    std::vector<FarmMonster*> farmMonsters;
    std::vector<DamagMonster*> enemies;
    std::vector<RespawnPoint*> respawnPoints;
    std::vector<EnemyBullet*> bullets;
    std::vector<FarmPart*> parts;
    std::vector<Heart*> hearts;
    std::vector<Money*> money;
};

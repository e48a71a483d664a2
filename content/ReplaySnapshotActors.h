#pragma once
// The moving part of the game in a world snapshot: the level scene's wave counters and flags, the
// player with its form and both bodies, every farm monster and every arena enemy with its health
// and condition.
namespace engine {
class StateWriter;
}
class ReplaySnapshotIndex;

class ReplaySnapshotActors {
public:
    static void WriteScene(const ReplaySnapshotIndex& index, engine::StateWriter& w);
    static void WritePlayer(const ReplaySnapshotIndex& index, engine::StateWriter& w);
    static void WriteFarmMonsters(const ReplaySnapshotIndex& index, engine::StateWriter& w);
    static void WriteEnemies(const ReplaySnapshotIndex& index, engine::StateWriter& w);
    // Spawn points with the enemy each holds, bullets in flight, and the pickups lying about
    // (body parts, hearts, coin bundles).
    static void WriteSpawnsAndPickups(const ReplaySnapshotIndex& index, engine::StateWriter& w);
    // "Ant", "Scorpoion", ... as the game names resource kinds.
    static const char* KindName(int resType);
};

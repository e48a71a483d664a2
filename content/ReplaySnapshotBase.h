#pragma once
// The base and its props in a world snapshot: reception points with their brewing progress,
// potion slots, the transformation station, gates, doors, chests, piggy banks and resource boxes.
namespace engine {
class StateWriter;
}
class ReplaySnapshotIndex;

class ReplaySnapshotBase {
public:
    static void Write(const ReplaySnapshotIndex& index, engine::StateWriter& w);
};

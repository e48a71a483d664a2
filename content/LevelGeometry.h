#pragma once
// The ground, the walls and the doors of the default level (see LevelLayout for the map). Floors
// are slabs on "Ground" whose tops are y = 0; walls are static boxes, so the navigation bake keeps
// agents off them; door leaves are static too, so agents never path through a doorway, while the
// player passes whenever the door's animation has it open. The gaps of the gates get an invisible
// navigation wall, so a farm zone's monsters stay in their zone once its gate is gone.
#include "content/LevelBuild.h"

class Door;

class LevelGeometry {
public:
    static constexpr float kSlab = 1.f;
    static constexpr float kLeafThickness = 0.6f;

    static void Build(LevelBuild& b);
    // A door in the gap at `center`; its leaf runs across the gap along x.
    static Door* BuildDoor(LevelBuild& b, const char* name, engine::Vector3 center, int id, bool startsOpen);

private:
    static void Floors(LevelBuild& b);
    static void Walls(LevelBuild& b);
    static void GateBlockers(LevelBuild& b);
};

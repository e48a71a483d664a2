/*
 * Turns the LevelLayout map into floors, walls, navigation blockers and doors. Build lays one
 * floor per zone, then walls that leave gaps for doors and gates, then a blocker in each gate gap.
 * BuildDoor is separate: whoever places a door calls it with the centre of a gap, and it returns
 * the Door wired to its animator and barrier. Walls and floors are computed from the same areas,
 * so a change to an area moves both.
 */
#include "content/LevelGeometry.h"

#include <string>

#include "content/AnimatedBarrier.h"
#include "content/GameLayers.h"
#include "content/LevelAnimators.h"
#include "content/LevelLayout.h"
#include "content/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/world/Door.h"

using namespace engine;

namespace {

const Color kWall{0.55f, 0.5f, 0.45f, 1.f};
const Color kDoorLeaf{0.45f, 0.3f, 0.15f, 1.f};
const Color kArrow{0.2f, 1.f, 0.3f, 0.9f};

using Area = LevelLayout::Area;
constexpr float kH = LevelLayout::kWallHeight;
constexpr float kT = LevelLayout::kWallThickness;
constexpr float kHalfGap = LevelLayout::kGapWidth * 0.5f;

// Numbers the walls of both directions in one sequence. Build resets it, so building again gives
// the same names from Wall0 on.
int wallCount = 0;

// A wall along x at depth z, from x0 to x1.
void WallX(LevelBuild& b, float z, float x0, float x1) {
    // The extra kT carries the wall half a thickness past each end, which closes the corners: x
    // from -12 to 12 becomes 25 long. It also narrows the gaps, so one of 5 is left 4 wide between
    // wall ends, and a door leaf of full gap width overlaps the wall by 0.5 on each side.
    SceneKit::Block(b.s, b.rootTransform(), "Wall" + std::to_string(wallCount++), {(x0 + x1) * 0.5f, kH * 0.5f, z},
                    {x1 - x0 + kT, kH, kT}, kWall, GameLayers::kDefault);
}

// A wall along z at x, from z0 to z1.
void WallZ(LevelBuild& b, float x, float z0, float z1) {
    SceneKit::Block(b.s, b.rootTransform(), "Wall" + std::to_string(wallCount++), {x, kH * 0.5f, (z0 + z1) * 0.5f},
                    {kT, kH, z1 - z0 + kT}, kWall, GameLayers::kDefault);
}

// The centre sits half a slab below zero, which puts the walking surface at exactly y = 0, the
// height that the layout's ground points use.
void Floor(LevelBuild& b, const char* name, const Area& a, Color color) {
    SceneKit::Block(b.s, b.rootTransform(), name, {(a.x0 + a.x1) * 0.5f, -LevelGeometry::kSlab * 0.5f, (a.z0 + a.z1) * 0.5f},
                    {a.x1 - a.x0, LevelGeometry::kSlab, a.z1 - a.z0}, color, GameLayers::kGround);
}

}  // namespace

void LevelGeometry::Build(LevelBuild& b) {
    wallCount = 0;
    Floors(b);
    Walls(b);
    GateBlockers(b);
}

void LevelGeometry::Floors(LevelBuild& b) {
    Floor(b, "BaseFloor", LevelLayout::kBase, {0.6f, 0.62f, 0.65f, 1.f});
    Floor(b, "SpiderFarmFloor", LevelLayout::kSpiderFarm, {0.35f, 0.55f, 0.3f, 1.f});
    Floor(b, "ScorpionFarmFloor", LevelLayout::kScorpionFarm, {0.75f, 0.65f, 0.4f, 1.f});
    Floor(b, "CrabFarmFloor", LevelLayout::kCrabFarm, {0.4f, 0.55f, 0.7f, 1.f});
    Floor(b, "BronFarmFloor", LevelLayout::kBronFarm, {0.3f, 0.4f, 0.35f, 1.f});
    Floor(b, "ArenaFloor", LevelLayout::kArena, {0.5f, 0.4f, 0.35f, 1.f});
}

void LevelGeometry::Walls(LevelBuild& b) {
    using L = LevelLayout;
    const float gate0z = L::kGates[0].z, gate1z = L::kGates[1].z;
    // Base (its south wall is the arena's north wall; the arena door opens in it).
    WallX(b, L::kBase.z0, L::kArena.x0, -kHalfGap);
    // Uses the arena's x range because the arena is wider than the base (-20 to 20 against -12 to
    // 12); the base's own width would leave the arena's north side open at both ends.
    WallX(b, L::kBase.z0, kHalfGap, L::kArena.x1);
    WallZ(b, L::kBase.x0, L::kBase.z0, L::kBase.z1);
    WallZ(b, L::kBase.x1, L::kBase.z0, L::kBase.z1);
    // Between the base and the spider farm, with the farm door.
    WallX(b, L::kBase.z1, L::kBase.x0, -kHalfGap);
    WallX(b, L::kBase.z1, kHalfGap, L::kBase.x1);
    // The spider farm's sides with gates 0 (west) and 1 (east), and its north wall with gate 2.
    WallZ(b, L::kSpiderFarm.x0, L::kSpiderFarm.z0, gate0z - kHalfGap);
    WallZ(b, L::kSpiderFarm.x0, gate0z + kHalfGap, L::kSpiderFarm.z1);
    WallZ(b, L::kSpiderFarm.x1, L::kSpiderFarm.z0, gate1z - kHalfGap);
    WallZ(b, L::kSpiderFarm.x1, gate1z + kHalfGap, L::kSpiderFarm.z1);
    WallX(b, L::kSpiderFarm.z1, L::kSpiderFarm.x0, -kHalfGap);
    WallX(b, L::kSpiderFarm.z1, kHalfGap, L::kSpiderFarm.x1);
    // The outer farms.
    WallX(b, L::kScorpionFarm.z0, L::kScorpionFarm.x0, L::kScorpionFarm.x1);
    // A wall shared by two zones is built once. The scorpion farm gets no east wall, the crab farm
    // no west wall and the bron farm no south wall, since the spider farm's walls above already
    // stand there.
    WallX(b, L::kScorpionFarm.z1, L::kScorpionFarm.x0, L::kScorpionFarm.x1);
    WallZ(b, L::kScorpionFarm.x0, L::kScorpionFarm.z0, L::kScorpionFarm.z1);
    WallX(b, L::kCrabFarm.z0, L::kCrabFarm.x0, L::kCrabFarm.x1);
    WallX(b, L::kCrabFarm.z1, L::kCrabFarm.x0, L::kCrabFarm.x1);
    WallZ(b, L::kCrabFarm.x1, L::kCrabFarm.z0, L::kCrabFarm.z1);
    WallZ(b, L::kBronFarm.x0, L::kBronFarm.z0, L::kBronFarm.z1);
    WallZ(b, L::kBronFarm.x1, L::kBronFarm.z0, L::kBronFarm.z1);
    WallX(b, L::kBronFarm.z1, L::kBronFarm.x0, L::kBronFarm.x1);
    // The arena.
    WallZ(b, L::kArena.x0, L::kArena.z0, L::kArena.z1);
    WallZ(b, L::kArena.x1, L::kArena.z0, L::kArena.z1);
    WallX(b, L::kArena.z0, L::kArena.x0, L::kArena.x1);
}

// Each blocker has a collider but no visible box, and it is separate from the Gate object, so it
// does not depend on the gate's pieces. Its layer tells it apart from the walls on kDefault.
void LevelGeometry::GateBlockers(LevelBuild& b) {
    for (size_t i = 0; i < LevelLayout::kGates.size(); ++i) {
        const Vector3 c = LevelLayout::kGates[i];
        const bool alongX = i == 2;  // gate 2 sits in a wall that runs along x
        GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), "GateNavBlock" + std::to_string(i), {c.x, kH * 0.5f, c.z});
        go->layer = GameLayers::kNavBlock;
        SceneKit::SolidBox(go, alongX ? Vector3{LevelLayout::kGapWidth, kH, kT} : Vector3{kT, kH, LevelLayout::kGapWidth});
    }
}

Door* LevelGeometry::BuildDoor(LevelBuild& b, const char* name, Vector3 center, int id, bool startsOpen) {
    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), name, center);
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(LevelAnimators::Door(startsOpen));
    const Vector3 size{LevelLayout::kGapWidth, kH, kLeafThickness};
    // The collider sits on the door object and the visible leaf on a child, so AnimatedBarrier
    // holds the two separately. Both use the same size and offset and must stay aligned.
    BoxCollider* leaf = SceneKit::SolidBox(go, size, {0, kH * 0.5f, 0});
    GameObject* visual = SceneKit::Child(*go, "Leaf");
    SceneKit::Box(visual, size, kDoorLeaf, {0, kH * 0.5f, 0});
    auto* barrier = go->AddComponent<AnimatedBarrier>();
    barrier->animator = animator;
    // Has to match the parameter name in the controller from LevelAnimators::Door, as openValue
    // has to match the value Door uses for open.
    barrier->parameter = "state";
    barrier->openValue = Door::kOpen;
    barrier->barrier = leaf;
    barrier->visual = visual;
    auto* door = go->AddComponent<Door>();
    door->animator = animator;
    door->id = id;
    // Only the arena door gets an arrow, 0.8 above the wall height; for other ids door->arrow is
    // left as it was.
    if (id == Door::kArenaDoor) {
        GameObject* arrow = SceneKit::Child(*go, "Arrow", {0, kH + 0.8f, 0}, false);
        SceneKit::Box(arrow, {0.6f, 0.6f, 0.6f}, kArrow);
        door->arrow = arrow;
    }
    return door;
}

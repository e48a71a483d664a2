#pragma once
// The player character of the default level and the camera that follows it: the controller on
// the root (a dynamic body held upright, a solid capsule and a reach trigger that finds touched
// opponents, the ground ray origin, the world pointer), the human body (hit points, the axe and the
// pickaxe, the weapon trail, the four carried potions, the monster parts shown while transforming)
// and the monster body (hit points, attack sphere, the parts each potion shows, the boosters per
// kind and the four attack effects); both bodies carry their own kinematic body and trigger. Speeds,
// hit points, damage and boosters come from DesignValues.
#include "content/LevelBuild.h"

class Player;

class LevelPlayer {
public:
    static constexpr float kHumanReach = 1.5f;
    static constexpr float kMonsterReach = 2.f;
    // The camera: offset from the player and pitch.
    static constexpr engine::Vector3 kCameraOffset{0.f, 14.f, -10.f};
    static constexpr float kCameraPitch = 55.f;

    static Player* Build(LevelBuild& b);

private:
    static void HumanBody(LevelBuild& b, engine::GameObject& root, Player& player);
    static void MonsterBody(LevelBuild& b, engine::GameObject& root, Player& player);
    static void Camera(LevelBuild& b, engine::GameObject& root);
};

#pragma once
// Switches the base's resource boxes on every spawnTime seconds; boxes already on stay as they are.
#include <vector>

#include "engine/core/Core.h"
#include "game/world/FrameTimer.h"

class ResoursesChest;

class BoxSpawner : public engine::Component {
public:
    int spawnTime = 60;
    std::vector<engine::Ref<ResoursesChest>> chests;
    float time = 0.f;

    void Update() override;

private:
    FrameTimer ticks_;
};

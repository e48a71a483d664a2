#pragma once
// The persistent main scene: the save component, the application controller with its level
// loader, the ads facade, the joystick and the UI root with its forms. Registered as "MainScene".
#include "engine/core/Core.h"

class MainScene {
public:
    static constexpr const char* kName = "MainScene";
    // Level rotation (the save delay, the start wave and the advertisement cooldowns come from
    // DesignValues).
    static constexpr int kLevelCount = 0;
    static constexpr int kMaxLevels = 1;     // level scenes Level_1 .. Level_<kMaxLevels>
    static constexpr int kExcludeRepeatLevels = 0;
    // The wave header, in canvas units from the top centre: below the wave panel, clear of the
    // counters on both sides.
    static constexpr engine::Vector2 kHeaderAt{0.f, -320.f};
    static constexpr engine::Vector2 kHeaderSize{540.f, 90.f};
    static constexpr engine::Vector2 kHeaderButton{250.f, 76.f};
    static constexpr int kHeaderButtonFont = 30;

    static void Build(engine::Scene& scene);
    // Registers the main scene and every level scene with the running engine.
    static void RegisterAll();
};

#pragma once
// The HUD of the main scene, added to the UI root by the main scene's builder: the five resource
// counters and their visibility switch, the message line, the tutorial pointer, the damage flash,
// the settings panel, the tutorial hint, the loading label on the splash and the hidden-UI
// control; and the two audio components of the main scene.
#include "engine/core/Core.h"

class MenuUI;

class MainSceneHud {
public:
    // Designer values.
    static constexpr float kCounterWidth = 260.f;
    static constexpr float kCounterHeight = 90.f;
    static constexpr float kCounterTop = -160.f;      // below the wave header
    static constexpr float kCounterSpacing = 100.f;
    static constexpr float kMessageY = 420.f;         // above the joystick area
    static constexpr float kPointerSize = 120.f;
    static constexpr float kHideUiSize = 150.f;       // the invisible corner control
    static constexpr float kLoadingDotsSpeed = 2.f;
    static constexpr float kTutorialMoveTime = 0.6f;
    static constexpr float kTutorialPressTime = 0.2f;
    static constexpr float kTutorialInterval = 0.8f;
    static constexpr float kMusicVolume = 1.f;

    static void Build(engine::Scene& scene, MenuUI& menu, engine::Transform* canvas);
};

#pragma once
// Static view of the running engine's clocks. Engine time is kept in doubles; the float accessors
// are what game code reads.
namespace engine {

class Time {
public:
    static float deltaTime();          // scaled frame time (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static float time();               // scaled time since the engine started
    static float unscaledTime();
    static float realtimeSinceStartup();  // unscaled time, advanced by frames
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static unsigned long long frameCount();
};

}  // namespace engine

#pragma once
// A fixed-step driver for tests: one engine, one scene to build in, frames of 1/60 s.
#include <string>

#include "engine/core/Core.h"

namespace testing_support {

class TestEngine {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    explicit TestEngine(uint64_t seed = 1);
    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return *scene_; }
    // An object built like a scene's: components are woken together when the build ends.
    engine::GameObject* Create(const std::string& name, engine::Transform* parent = nullptr) {
        return scene_->CreateGameObject(name, parent);
    }
    void Frame(int n = 1) { engine_.RunFrames(n, kFrame); }
    void Seconds(double s) { engine_.RunSeconds(s, kFrame); }

private:
    engine::Engine engine_;
    engine::Scene* scene_;
};

// Keeps the console quiet for the scope while still delivering lines to captures.
class QuietLog {
public:
    QuietLog() : was_(engine::Log::Console()) { engine::Log::SetConsole(false); }
    ~QuietLog() { engine::Log::SetConsole(was_); }

private:
    bool was_;
};

}  // namespace testing_support

#pragma once
// The game's only analytics reporter. Level and stage reports go to the analytics service with
// their parameters in a fixed order, followed by a request to send the buffer at once; level start
// and completion are mirrored to the app-events service, which also receives the activation.
// `count` is the number of the current stage within this run of the application: 1 when first
// read, one more after every stage-finish report. It belongs to the running engine (the
// application's lifetime), so it starts again at 1 with a new engine and is never saved.
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/EventParameters.h"

class AnalyticsHelper {
public:
    static void Init();
    static void LevelAnalyticsStart(int _level);
    static void LevelAnalyticsFinish(int _level, const std::string& _result, int _time, int _progress);
    static void StageAnalyticsStart(int stage_number, const std::string& stage_name);
    static void StageAnalyticsFinish(int stage_number, const std::string& stage_name, const std::string& _result,
                                     int time);
    static void SendAnalyticsEvent(const std::string& _event_name, const engine::EventParameters& _parameters);

    static int count();

    // Report and app-event names.
    static constexpr const char* kLevelStart = "level_start";
    static constexpr const char* kLevelFinish = "level_finish";
    static constexpr const char* kStageStart = "stage_start";
    static constexpr const char* kStageFinish = "stage_finish";
    static constexpr const char* kLevelStarted = "LevelStarted";
    static constexpr const char* kLevelCompleted = "LevelCompleted";

private:
    // Per-engine storage of `count`.
    struct RunState final : engine::EngineSystem {
        explicit RunState(engine::Engine&) { parameters.Reserve(6); }
        int count = 1;
        // The list of the report being sent, rewritten in place for each.
        engine::EventParameters parameters;
        engine::EventParameters none;
    };
    static RunState& run();
    // Restarts the application controller's stage and level clock, when there is a controller.
    static void RestartStageClock();
};

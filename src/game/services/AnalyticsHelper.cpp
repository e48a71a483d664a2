/*
 * Sends game events to the analytics service and mirrors level start and completion to the
 * app-events service. The level and stage methods write their values into one parameter list held
 * by RunState, report it and ask for the buffer to be sent. StageAnalyticsStart reads the stage
 * counter and StageAnalyticsFinish advances it, so they should be called in pairs.
 * SendAnalyticsEvent passes on a list that the caller has filled.
 */
#include "game/services/AnalyticsHelper.h"

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppEventsService.h"
#include "game/services/AppControllerLink.h"
#include "game/services/DebugZorp.h"

using engine::AnalyticsService;
using engine::AppEventsService;
using engine::Engine;
using engine::EventParameters;

namespace {
AnalyticsService& analytics() { return Engine::Current().system<AnalyticsService>(); }
AppEventsService& appEvents() { return Engine::Current().system<AppEventsService>(); }

// The names as strings, made before play.
const std::string kLevelStartName = AnalyticsHelper::kLevelStart;
const std::string kLevelFinishName = AnalyticsHelper::kLevelFinish;
const std::string kStageStartName = AnalyticsHelper::kStageStart;
const std::string kStageFinishName = AnalyticsHelper::kStageFinish;
const std::string kLevelStartedName = AnalyticsHelper::kLevelStarted;
const std::string kLevelCompletedName = AnalyticsHelper::kLevelCompleted;

// Values separated by single blanks, as the debug lines show them.
template <class... T>
std::string Joined(const T&... values) {
    // The fold runs from left to right and adds a blank only once there is text, so the values 3,
    // 40 and 100 give "3 40 100" with no blank at either end.
    std::string text;
    ((text += (text.empty() ? "" : " ") + DebugTools::ToText(values)), ...);
    return text;
}
}  // namespace

AnalyticsHelper::RunState& AnalyticsHelper::run() { return Engine::Current().system<RunState>(); }

int AnalyticsHelper::count() { return run().count; }

void AnalyticsHelper::Init() {
    AppEventsService& s = appEvents();
    // Activation needs an initialised service: it is done directly if that has already happened,
    // otherwise from the completion callback, which looks the service up again when it runs.
    if (s.IsInitialized()) {
        s.ActivateApp();
        return;
    }
    s.Init([] { appEvents().ActivateApp(); });
}

void AnalyticsHelper::LevelAnalyticsStart(int _level) {
    RunState& r = run();
    // The list is shared by all level and stage reports, so it must be reported before another
    // method rewrites it.
    EventParameters::Writer(r.parameters).Set("level", _level);
    analytics().ReportEvent(kLevelStartName, r.parameters);
    analytics().SendBufferNow();
    // The level travels as the event's numeric value, so the parameter list passed along is the
    // one that stays empty.
    appEvents().LogAppEvent(kLevelStartedName, static_cast<float>(_level), r.none);
}

void AnalyticsHelper::LevelAnalyticsFinish(int _level, const std::string& _result, int _time, int _progress) {
    DebugZorp::Massage(Joined(_level, _result, _time, _progress));
    RunState& r = run();
    EventParameters::Writer(r.parameters).Set("level", _level).Set("result", _result).Set("time", _time).Set("progress", _progress);
    analytics().ReportEvent(kLevelFinishName, r.parameters);
    analytics().SendBufferNow();
    appEvents().LogAppEvent(kLevelCompletedName, static_cast<float>(_level), r.none);
}

void AnalyticsHelper::StageAnalyticsStart(int stage_number, const std::string& stage_name) {
    DebugZorp::Massage(Joined(stage_number, stage_name, count()));
    // The clock restarts at the stage's start, not at its finish, so time between two stages is
    // not counted towards the next.
    RestartStageClock();
    RunState& r = run();
    EventParameters::Writer(r.parameters)
        .Set("stage_number", stage_number)
        .Set("stage_name", stage_name)
        .Set("stage_count", r.count);
    analytics().ReportEvent(kStageStartName, r.parameters);
    analytics().SendBufferNow();
}

void AnalyticsHelper::StageAnalyticsFinish(int stage_number, const std::string& stage_name, const std::string& _result,
                                           int time) {
    DebugZorp::Massage(Joined(stage_number, stage_name, count(), _result, time));
    RunState& r = run();
    EventParameters::Writer(r.parameters)
        .Set("stage_number", stage_number)
        .Set("stage_name", stage_name)
        .Set("stage_count", r.count)
        .Set("result", _result)
        .Set("time", time);
    analytics().ReportEvent(kStageFinishName, r.parameters);
    analytics().SendBufferNow();
    // Advanced after the report, so a stage's start and finish carry the same number: the first
    // stage sends 1 twice, and the next start sends 2.
    r.count += 1;
}

void AnalyticsHelper::SendAnalyticsEvent(const std::string& _event_name, const EventParameters& _parameters) {
    // Unlike the level and stage reports, this does not ask for the buffer to be sent at once.
    analytics().ReportEvent(_event_name, _parameters);
}

void AnalyticsHelper::RestartStageClock() { AppControllerLink::SetStartTimeNow(); }

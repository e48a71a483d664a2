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

// Values separated by single blanks, as the debug lines show them.
template <class... T>
std::string Joined(const T&... values) {
    std::string text;
    ((text += (text.empty() ? "" : " ") + DebugTools::ToText(values)), ...);
    return text;
}
}  // namespace

AnalyticsHelper::RunState& AnalyticsHelper::run() { return Engine::Current().system<RunState>(); }

int AnalyticsHelper::count() { return run().count; }

void AnalyticsHelper::Init() {
    AppEventsService& s = appEvents();
    if (s.IsInitialized()) {
        s.ActivateApp();
        return;
    }
    s.Init([] { appEvents().ActivateApp(); });
}

void AnalyticsHelper::LevelAnalyticsStart(int _level) {
    analytics().ReportEvent(kLevelStart, {{"level", _level}});
    analytics().SendBufferNow();
    appEvents().LogAppEvent(kLevelStarted, static_cast<float>(_level), {});
}

void AnalyticsHelper::LevelAnalyticsFinish(int _level, const std::string& _result, int _time, int _progress) {
    DebugZorp::Massage(Joined(_level, _result, _time, _progress));
    analytics().ReportEvent(kLevelFinish, {{"level", _level}, {"result", _result}, {"time", _time}, {"progress", _progress}});
    analytics().SendBufferNow();
    appEvents().LogAppEvent(kLevelCompleted, static_cast<float>(_level), {});
}

void AnalyticsHelper::StageAnalyticsStart(int stage_number, const std::string& stage_name) {
    DebugZorp::Massage(Joined(stage_number, stage_name, count()));
    RestartStageClock();
    analytics().ReportEvent(kStageStart,
                            {{"stage_number", stage_number}, {"stage_name", stage_name}, {"stage_count", count()}});
    analytics().SendBufferNow();
}

void AnalyticsHelper::StageAnalyticsFinish(int stage_number, const std::string& stage_name, const std::string& _result,
                                           int time) {
    DebugZorp::Massage(Joined(stage_number, stage_name, count(), _result, time));
    analytics().ReportEvent(kStageFinish, {{"stage_number", stage_number},
                                           {"stage_name", stage_name},
                                           {"stage_count", count()},
                                           {"result", _result},
                                           {"time", time}});
    analytics().SendBufferNow();
    run().count += 1;
}

void AnalyticsHelper::SendAnalyticsEvent(const std::string& _event_name, const EventParameters& _parameters) {
    analytics().ReportEvent(_event_name, _parameters);
}

void AnalyticsHelper::RestartStageClock() { AppControllerLink::SetStartTimeNow(); }

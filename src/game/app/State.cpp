/*
 * Keeps the current state in a per-engine Machine and moves it through Begin, Suspend and Resume.
 * Replaced states go to the retired list instead of being destroyed at once, because their code
 * may still be on the call stack. The depth field counts nested Begins, and the list is emptied
 * only when it is zero.
 */
#include "game/app/State.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "game/app/DebugLabel.h"

struct State::Machine final : engine::EngineSystem {
    explicit Machine(engine::Engine&) {}
    std::unique_ptr<State> current;
    std::unique_ptr<State> saved;
    bool isPause = false;
    engine::Event<> onStateChanged;
    // States replaced while a Start is still running; released when the outermost Start returns.
    std::vector<std::unique_ptr<State>> retired;
    int depth = 0;
};

State::Machine& State::machine() { return engine::Engine::Current().system<Machine>(); }

State* State::CurState() { return machine().current.get(); }
engine::Event<>& State::OnStateChanged() { return machine().onStateChanged; }
bool State::IsPause() { return machine().isPause; }

void State::Begin(std::unique_ptr<State> next, const Params* param) {
    Machine& m = machine();
    ++m.depth;
    if (m.current) {
        m.current->OnEnd();
        m.retired.push_back(std::move(m.current));
    }
    State* s = next.get();
    // Set before SetParametrs and OnStart, so CurState already gives the new state there.
    m.current = std::move(next);
    if (param) s->SetParametrs(*param);
    s->OnStart();
    // If A's OnStart starts B, B's event comes first and A's second, both with B current.
    m.onStateChanged.Raise();
    if (--m.depth == 0) m.retired.clear();
}

void State::Suspend() {
    Machine& m = machine();
    if (!m.current) return;
    m.saved = std::move(m.current);
    // Already moved to saved, so CurState is null during OnPause.
    m.saved->OnPause();
    m.isPause = true;
}

void State::Resume() {
    Machine& m = machine();
    if (m.saved) {
        if (m.current) m.retired.push_back(std::move(m.current));
        m.current = std::move(m.saved);
        m.current->OnResume();
    }
    m.isPause = false;
    if (m.depth == 0) m.retired.clear();
}

std::string State::ToString() const { return TypeNameOf(typeid(*this)); }

std::string State::DebugText() {
    State* s = CurState();
    const float dt = engine::Time::unscaledDeltaTime();
    // A zero delta gives 0 instead of a division by zero; 0.02 s gives 50.
    const long fps = dt > 0.f ? std::lround(1.f / dt) : 0;
    return (s ? s->ToString() : std::string("No State")) + " FPS: " + std::to_string(fps);
}

void State::OnGUIDebugHelper() { DebugLabel::Draw(DebugText()); }

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below; on failure the raw name
    // is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

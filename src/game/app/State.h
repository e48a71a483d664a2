#pragma once
// The global game state machine: exactly one current state at a time, each transition creating a
// fresh object of the target class. Start<T> ends the current state, makes a T current, passes the
// parameter table (if given), runs OnStart and raises OnStateChanged. Because OnStart runs inside
// Start<T>, a state may start another from its OnStart; an ended state object is kept alive until
// the outermost Start returns, so the code still running in it stays valid.
// The machine's storage belongs to the running engine, so every engine (and test) starts empty.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    // The current state; null until the first transition.
    static State* CurState();
    // Raised after every transition made by Start<T>.
    static engine::Event<>& OnStateChanged();
    // True while a state is suspended by Pause<T>.
    static bool IsPause();

    template <class T>
    static void Start() {
        Begin(std::make_unique<T>(), nullptr);
    }
    template <class T>
    static void Start(const Params& param) {
        Begin(std::make_unique<T>(), &param);
    }
    // Suspends the current state (OnPause, no OnEnd) and starts T on top of it.
    template <class T>
    static void Pause() {
        Suspend();
        Start<T>();
    }
    template <class T>
    static void Pause(const Params& param) {
        Suspend();
        Start<T>(param);
    }
    // Brings the suspended state back (OnResume); the state on top of it is dropped without OnEnd.
    static void Resume();

    // "<state> FPS: <n>", or "No State FPS: <n>" before the first transition.
    static std::string DebugText();
    // Draws DebugText as a button-styled label at (0, 0, 300, 100) with font size 40.
    static void OnGUIDebugHelper();

    virtual void SetParametrs(const Params& /*stateParams*/) {}
    // The state's class name.
    virtual std::string ToString() const;

protected:
    virtual void OnStart() {}
    virtual void OnEnd() {}
    virtual void OnPause() {}
    virtual void OnResume() {}

private:
    struct Machine;
    static Machine& machine();
    static void Begin(std::unique_ptr<State> next, const Params* param);
    static void Suspend();
};

// The class name of a polymorphic object, for the text form of states.
std::string TypeNameOf(const std::type_info& type);

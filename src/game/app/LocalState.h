#pragma once
// A state machine of its own for one owner, with the rules of the global State machine. T is the
// owner's state base type and implements ISubState; a state receives parameters only if it also
// implements ISubStateWithParams, and is paused or resumed only through ISubStateWithPause.
#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Core.h"
#include "game/app/DebugLabel.h"
#include "game/app/ISubState.h"
#include "game/app/State.h"

template <class T>
class LocalState {
    static_assert(std::is_base_of_v<ISubState, T>, "the states of a LocalState implement ISubState");

public:
    engine::Event<> OnStateChanged;

    T* CurState() const { return current_.get(); }
    bool IsPause() const { return isPause_; }

    template <class T1>
    void Start() {
        Begin(std::make_unique<T1>(), nullptr);
    }
    template <class T1>
    void Start(const Params& param) {
        Begin(std::make_unique<T1>(), &param);
    }
    template <class T1>
    void Pause() {
        Suspend();
        Start<T1>();
    }
    template <class T1>
    void Pause(const Params& param) {
        Suspend();
        Start<T1>(param);
    }
    void Resume() {
        if (saved_) {
            if (current_) retired_.push_back(std::move(current_));
            current_ = std::move(saved_);
            auto* p = dynamic_cast<ISubStateWithPause*>(current_.get());
            assert(p && "a resumed state implements ISubStateWithPause");
            if (p) p->OnResume();
        }
        isPause_ = false;
        if (depth_ == 0) retired_.clear();
    }

    // The current state as T1, or null when there is none or it is not a T1.
    template <class T1>
    T1* GetInterface() const {
        return dynamic_cast<T1*>(current_.get());
    }

    std::string ToString() const { return current_ ? TypeNameOf(typeid(*current_)) : "No State"; }
    void OnGUIDebugHelper() const { DebugLabel::Draw(ToString()); }

private:
    void Begin(std::unique_ptr<T> next, const Params* param) {
        ++depth_;
        if (current_) {
            static_cast<ISubState*>(current_.get())->OnEnd();
            retired_.push_back(std::move(current_));
        }
        T* s = next.get();
        current_ = std::move(next);
        if (param)
            if (auto* p = dynamic_cast<ISubStateWithParams*>(s)) p->SetParametrs(*param);
        static_cast<ISubState*>(s)->OnStart();
        OnStateChanged.Raise();
        if (--depth_ == 0) retired_.clear();
    }
    void Suspend() {
        if (!current_) return;
        saved_ = std::move(current_);
        if (auto* p = dynamic_cast<ISubStateWithPause*>(saved_.get())) p->OnPause();
        isPause_ = true;
    }

    std::unique_ptr<T> current_;
    std::unique_ptr<T> saved_;
    bool isPause_ = false;
    std::vector<std::unique_ptr<T>> retired_;
    int depth_ = 0;
};

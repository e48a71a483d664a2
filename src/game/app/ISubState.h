#pragma once
// The contracts a state of a LocalState<T> machine can fulfil: every state is an ISubState;
// parameters and pausing are optional.
#include "game/save/GameTypes.h"

class ISubState {
public:
    virtual ~ISubState() = default;
    virtual void OnStart() = 0;
    virtual void OnEnd() = 0;
};

class ISubStateWithParams {
public:
    virtual ~ISubStateWithParams() = default;
    virtual void SetParametrs(const Params& stateParams) = 0;
};

class ISubStateWithPause {
public:
    virtual ~ISubStateWithPause() = default;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
};

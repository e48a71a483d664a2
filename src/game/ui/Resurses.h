#pragma once
// The single entry point that adds carried resources and coins to the saved record. The change
// goes through the resource's stored value, which saves (throttled) and updates its counter.
#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

template <class T>
class StoredValue;

class Resurses : public engine::Component {
public:
    void Add(ResType type, int value);
    // The saved value that holds a resource kind, or nullptr for Null and unknown kinds.
    static StoredValue<int>* ValueOf(ResType type);
};

#pragma once
// The relay on an arena enemy's animated model: the model's clips raise Bit, FinishBit, StartAim
// and FinishAim as animation events, and this component passes each to the owning enemy. It
// listens on the animator of its own object from the moment it wakes.
#include "engine/core/Core.h"

class DamagMonster;

class MonsterBody : public engine::Component {
public:
    // The owning enemy.
    engine::Ref<DamagMonster> monster;

    void Awake() override;

    void Bit();
    void FinishBit();
    void StartAim();
    void FinishAim();
};

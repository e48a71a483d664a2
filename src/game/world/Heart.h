#pragma once
// A healing pickup for the monster body, hidden inside a destructible prop until it breaks.
#include "engine/core/Core.h"

class PlayerBodyMonster;

class Heart : public engine::Component {
public:
    // The monster body to heal (found at start).
    engine::Ref<PlayerBodyMonster> body;
    // Health restored.
    int healsPoint = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // Called by the prop when it releases the heart; does nothing.
    void Move();

private:
    bool collected_ = false;
};

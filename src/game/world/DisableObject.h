#pragma once
// A tutorial highlight that switches itself off when the player walks into it.
#include "engine/core/Core.h"

class DisableObject : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

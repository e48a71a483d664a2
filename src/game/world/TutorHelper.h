#pragma once
// A one-time hint: shows its message when the player walks into it, then removes itself.
#include <string>

#include "engine/core/Core.h"

class TutorHelper : public engine::Component {
public:
    // The hint text.
    std::string massage;

    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool shown_ = false;
};

#pragma once
// A trigger volume that fires once: the first body of one of its layers that enters it activates
// every element of the zone, in order. Bodies of other layers are ignored and do not use it up.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "game/util/TriggerElement.h"

class TriggerZone : public engine::Component {
public:
    uint32_t Layers = 0;
    std::vector<engine::Ref<TriggerElement>> Elements;

    bool Fired() const { return activated; }
    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool activated = false;
};

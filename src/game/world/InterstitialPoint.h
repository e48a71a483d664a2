#pragma once
// A farm-location trigger: asks for an interstitial when the human body walks in and ads are allowed.
#include "engine/core/Core.h"

class InterstitialPoint : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

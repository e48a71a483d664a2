#pragma once
// Idle watcher: after 40 s without a touch it asks for an interstitial every frame (the ads
// facade's own cooldown decides whether one is shown) until the screen is touched again.
#include "engine/core/Core.h"

class StartWaitAds : public engine::Component {
public:
    // Seconds since the screen was last touched.
    float stopTime = 0.f;

    void Update() override;
};

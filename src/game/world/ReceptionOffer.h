#pragma once
// When the reception panel is up. The human body records the point it stands at (its RPoint) when
// the point may offer its potion for a rewarded advertisement; this watcher shows the panel while
// that point is brewing, the hands are empty and the ads facade allows a rewarded offer now, and
// hides it as soon as one of these stops holding. Declining is walking on: the point brews on as
// before. Leaving the point (the body hides the panel and forgets the point) ends the offer too.
#include "engine/core/Core.h"

class ReceptionPoint;

class ReceptionOffer : public engine::Component {
public:
    void Update() override;
    void OnDisable() override;

    // The point whose potion may be offered now, or null.
    static ReceptionPoint* OfferedPoint();

private:
    // This watcher showed the panel and has not hidden it since.
    bool shown_ = false;
};

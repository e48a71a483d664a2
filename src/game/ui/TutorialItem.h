#pragma once
// A tutorial hint (an animated hand, a typed text): a form with a Play step after the five form
// operations. The base Play just shows the form. Items that animate run their loop as a routine
// on their own object, so hiding the item stops it.
#include "engine/core/Core.h"
#include "game/ui/UIForm.h"

namespace Kelvo::UI {

class TutorialItem : public UIForm {
public:
    virtual void Play();

protected:
    // The progress of a timed step of a hint's animation, 0 at `start` and 1 once `duration`
    // seconds of game time have passed. Animations run their steps inline in one routine:
    //   for (Progress p(d); p.Running(); co_await NextFrame()) Place(p.k()); Place(1.f);
    // (awaiting a routine per step would cost a frame each time one hands over to the next).
    class Progress {
    public:
        explicit Progress(float duration);
        bool Running() const;
        float k() const;

    private:
        double start;
        float duration;
    };
};

}  // namespace Kelvo::UI

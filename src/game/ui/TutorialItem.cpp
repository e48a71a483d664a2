#include "game/ui/TutorialItem.h"

namespace Kelvo::UI {

void TutorialItem::Play() { Show(); }

// Elapsed time comes from the engine's double clock, with the same small slack its waits use, so a
// step of 0.25 s at 60 frames a second ends on its fifteenth frame.
namespace {
constexpr double kSlack = 1e-6;
}

TutorialItem::Progress::Progress(float d) : start(engine::Time::timeAsDouble()), duration(d) {}

bool TutorialItem::Progress::Running() const { return engine::Time::timeAsDouble() - start + kSlack < duration; }

float TutorialItem::Progress::k() const {
    if (duration <= 0.f) return 1.f;
    return engine::Mathf::Clamp01(static_cast<float>((engine::Time::timeAsDouble() - start) / duration));
}

}  // namespace Kelvo::UI

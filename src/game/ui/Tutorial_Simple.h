#pragma once
// A still hint: playing it shows it.
#include "game/ui/TutorialItem.h"

namespace Kelvo::UI {

class Tutorial_Simple : public TutorialItem {
public:
    void Play() override { Show(); }
};

}  // namespace Kelvo::UI

#pragma once
// A picture in the interface, named by its sprite, optionally drawn only in part: a filled
// image shows fillAmount of itself (health bars, progress bars, radial timers).
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;  // empty: a plain rectangle in the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (a value that is not a number reads as 0).
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine

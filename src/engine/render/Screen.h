#pragma once
// The size of the screen the game draws to, in pixels, origin at the lower-left corner. The
// front-end sets it (a phone held upright by default); cameras and canvases read it. The values
// belong to the running engine, so every test starts from the default.
#include <cstdint>

#include "engine/render/Rect.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 420.f;

    static int width();
    static int height();
    static float dpi();
    // Sizes below one pixel are raised to one: a zero-sized screen would divide by zero everywhere.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    // The part of the screen free of notches and rounded corners; the whole screen unless set.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);

    // Grows whenever the size of any engine's screen is set or an engine's screen comes to be:
    // with the running engine's serial number it tells a reader that kept a size worked out from
    // the screen whether the size still holds, without asking the engine.
    static std::uint64_t sizeChanges() { return sizeChanges_; }

private:
    friend struct ScreenSizeNotice;
    static inline std::uint64_t sizeChanges_ = 0;
};

}  // namespace engine

#pragma once
// One thing the interface draws this frame, already placed in window pixels (origin at the
// top-left corner, y down): an image or a label with its final colour.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace play {

struct UiDraw {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    // Names from the root canvas down ("Canvas/CoinForm/Text"), for tools and the screenshot notes.
    std::string path;
    // The rectangle's corners in window pixels: lower-left, upper-left, upper-right, lower-right
    // of the rectangle itself (so a rotated pointer stays rotated).
    std::array<engine::Vector2, 4> quad{};
    // The colour as drawn, canvas groups included.
    engine::Color color;
    bool inWorld = false;  // placed in the scene (health bars, floating numbers)

    // Images: the sprite name (empty for a plain rectangle) and, for filled images, the visible
    // part as a polygon in window pixels (empty polygon with `filled` set: nothing shows).
    std::string sprite;
    bool filled = false;
    std::vector<engine::Vector2> fill;

    // Labels.
    std::string text;
    float fontPixels = 0.f;
    engine::Text::Anchor alignment = engine::Text::Anchor::UpperLeft;

    engine::Vector2 center() const { return (quad[0] + quad[2]) * 0.5f; }
    float width() const { return engine::Vector2::Distance(quad[1], quad[2]); }
    float height() const { return engine::Vector2::Distance(quad[0], quad[1]); }
};

}  // namespace play

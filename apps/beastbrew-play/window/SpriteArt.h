#pragma once
// Pictures for the sprite names the interface uses. There is no art, so the known names get a
// simple drawing (a coin, a part badge, the pointer arrow, the gear, the toggles, the red damage
// vignette) and any other name a rounded panel; an image without a sprite is a plain rectangle.
// Every drawing is tinted by the image's colour and follows the image's (possibly rotated) quad.
#include <array>
#include <string>

#include <imgui.h>

#include "engine/core/Math.h"

namespace play {

class SpriteArt {
public:
    // Draws the sprite over the quad (lower-left, upper-left, upper-right, lower-right, window
    // pixels); `labels` writes the short captions of the toggles.
    static void Draw(ImDrawList& dl, const std::string& sprite, const std::array<engine::Vector2, 4>& quad,
                     engine::Color tint, ImFont* labels);

    static ImU32 ToImColor(engine::Color c);
    static engine::Color Multiply(engine::Color a, engine::Color b);
};

}  // namespace play

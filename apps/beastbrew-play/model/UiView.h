#pragma once
// Reads the interface model of the running engine into a flat list of draws in painting order:
// world-space interface (health bars, floating numbers) first, farthest first, then the screen
// canvases from the lowest sorting order up, each in hierarchy order (parents under children,
// earlier siblings under later ones). Labels and images that sit under no canvas are placed in
// the world like a world-space canvas. Nothing wholly outside the window is listed.
#include <vector>

#include "engine/ui/Image.h"
#include "model/UiDraw.h"

namespace play {

class UiView {
public:
    // World units per font size unit of a label placed in the scene.
    static constexpr float kWorldFontUnit = 0.01f;

    static std::vector<UiDraw> Collect();

    // The visible part of a filled image as a polygon in the unit square of its rectangle
    // (u right, v up), for the horizontal, vertical and radial fill methods.
    static std::vector<engine::Vector2> FillShape(engine::Image::FillMethod method, int origin, float amount, bool clockwise);
    // Maps a point of the unit square onto the quad (lower-left, upper-left, upper-right,
    // lower-right).
    static engine::Vector2 OnQuad(const std::array<engine::Vector2, 4>& quad, engine::Vector2 uv);
};

}  // namespace play

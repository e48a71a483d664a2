#pragma once
// Paints the interface draws of a frame onto an ImGui draw list: images through SpriteArt (filled
// images as their visible part only), labels in the wqy font at their size, wrapped to their
// rectangle's width and placed by their alignment.
#include <string>
#include <vector>

#include <imgui.h>

#include "model/UiDraw.h"
#include "window/FontAtlas.h"

namespace play {

class UiPainter {
public:
    explicit UiPainter(FontAtlas& fonts) : fonts_(fonts) {}

    // Notes every label's characters with the font atlas (before the frame starts).
    void Prepare(const std::vector<UiDraw>& draws);
    void Paint(ImDrawList& dl, const std::vector<UiDraw>& draws) const;

private:
    void PaintImage(ImDrawList& dl, const UiDraw& d) const;
    void PaintText(ImDrawList& dl, const UiDraw& d) const;
    // The label's lines after wrapping to `width` pixels.
    std::vector<std::string> Lines(const std::string& text, float size, float width) const;

    FontAtlas& fonts_;
};

}  // namespace play

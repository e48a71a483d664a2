#pragma once
// The immediate-mode debug GUI: labels drawn in screen rectangles for one frame. Components draw
// from the gui pass (raised once per frame after LateUpdate) or from any other hook; the labels
// of the current frame are kept for a front-end to draw, and the last label drawn is kept so it
// can be checked. Rectangles are in GUI coordinates: pixels from the top-left corner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Rect.h"

namespace engine {

class DebugGUI {
public:
    struct DrawnLabel {
        Rect rect;
        std::string text;
        int fontSize = 0;
        bool buttonStyle = false;
        uint64_t frame = 0;
    };

    static void Label(const Rect& rect, const std::string& text, int fontSize = 14, bool buttonStyle = false);
    static std::optional<DrawnLabel> lastLabel();
    // Labels drawn during the current frame (between frames: during the last one).
    static std::vector<DrawnLabel> frameLabels();
    // Raised once per frame, after LateUpdate, for components that draw every frame.
    static Event<>& guiPass();
};

}  // namespace engine

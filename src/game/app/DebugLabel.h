#pragma once
// The debug overlay's label: text drawn in a fixed screen rectangle as a button-styled label.
// Draw hands it to the engine's immediate-mode debug GUI for this frame.
#include <string>

class DebugLabel {
public:
    static constexpr float kX = 0.f, kY = 0.f, kWidth = 300.f, kHeight = 100.f;
    static constexpr int kFontSize = 40;
    static void Draw(const std::string& text);
};

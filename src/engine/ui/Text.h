/*
 * Carries a label's string, size and alignment as plain public data on top of what Graphic
 * provides.
 */
#pragma once
// A text label in the interface.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text final : public Graphic {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    // Set in the body because an inherited member cannot stand in the initializer list.
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.f); }

    std::string text;
    int fontSize = 14;
    Anchor alignment = Anchor::UpperLeft;
};

}  // namespace engine

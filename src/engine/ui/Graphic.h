#pragma once
// Base of what an interface draws (images, labels): a colour and whether it catches the pointer.
// It is drawn while it is enabled on an active object; what shows is its colour with the alpha of
// the canvas groups above it.
#include "engine/core/Core.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour as drawn: alpha multiplied by the canvas groups above.
    Color drawnColor() const;
    // Catches the pointer now: a raycast target, enabled, on an active object, under groups that
    // block the pointer.
    bool CatchesPointer() const;

    // Interface objects always have a rectangle: one is added when content left it out.
    void Awake() override;
};

}  // namespace engine

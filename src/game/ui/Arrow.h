#pragma once
// Declared for its callers; behaviour lands with its own module work.
// The screen-edge pointer toward the current tutorial goal (MenuUI::Arrow): it stands on the
// screen edge nearest the goal and turns away from it.
#include "engine/core/Core.h"
#include "engine/render/Rect.h"
#include "game/ui/UIForm.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class Arrow : public Kelvo::UI::UIForm {
public:
    // The HUD canvas and the pointer's own rectangle.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rect;
    // Rectangle in canvas units inside which the pointer may stand (computed at initialisation).
    engine::Rect extent{};

    // Places the pointer for the character at p and the goal at t (called every frame while a
    // goal is set).
    void Show(engine::Transform* /*p*/, engine::Transform* /*t*/) {}
};

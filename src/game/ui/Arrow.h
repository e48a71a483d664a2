#pragma once
// The screen-edge pointer toward the current tutorial goal (MenuUI::Arrow). It follows the goal's
// canvas position, held inside the canvas above a 250-unit band at the bottom, and turns so that
// its up axis points away from the goal as seen from the character. The pointer's x is measured
// from the canvas centre and its y from the canvas' lower edge, so its anchor sits at the middle
// of the bottom edge.
#include "engine/core/Core.h"
#include "engine/render/Rect.h"
#include "game/ui/UIForm.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class Arrow : public Kelvo::UI::UIForm {
public:
    // Height of the band at the bottom of the canvas the pointer keeps out of.
    static constexpr float kBottomMargin = 250.f;

    // The HUD canvas and the pointer's own rectangle.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rect;
    // Rectangle in canvas units inside which the pointer may stand (computed at initialisation).
    engine::Rect extent{};

    void InitInternal() override;

    using UIForm::Show;
    // Places the pointer for the character at p and the goal at t (called every frame while a
    // goal is set).
    void Show(engine::Transform* p, engine::Transform* t);
};

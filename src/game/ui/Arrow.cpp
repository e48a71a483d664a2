/*
 * Places and turns the goal pointer in canvas units. InitInternal measures the allowed rectangle,
 * and Show depends on it to clamp the goal's position. The turn is taken from the unclamped
 * positions, so it stays true when the pointer is held at an edge.
 */
#include "game/ui/Arrow.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/util/CanvasExtensions.h"

using engine::Mathf::Clamp;
using engine::Vector2;

void Arrow::InitInternal() {
    UIForm::InitInternal();
    const engine::RectTransform* canvasRect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    if (!canvasRect) {
        engine::Log::Error("Arrow '" + name() + "' has no canvas rectangle");
        return;
    }
    const engine::Rect r = canvasRect->rect();
    // The canvas' own width and height from its left edge at the bottom, minus the bottom band.
    extent = engine::Rect(r.x, kBottomMargin, r.width, r.height - kBottomMargin);
}

void Arrow::Show(engine::Transform* p, engine::Transform* t) {
    engine::RectTransform* pointer = rect.get();
    if (!canvas || !pointer || !p || !t) return;
    const Vector2 tc = CanvasExtensions::WorldToCanvas(*canvas, t->position());
    const Vector2 pc = CanvasExtensions::WorldToCanvas(*canvas, p->position());
    // Half the width moves the origin from the left edge to the centre: on a canvas 1080 wide, a
    // goal at x = 1000 becomes 460.
    const float x = Clamp(tc.x - extent.width * 0.5f, extent.xMin(), extent.xMax());
    const float y = Clamp(tc.y, extent.yMin(), extent.yMax());
    pointer->SetAnchoredPosition({x, y});
    const Vector2 n = (tc - pc).normalized();
    // n runs from the character to the goal and its negative becomes the up axis, so a goal
    // straight above, n = (0, 1), gives up = (0, -1).
    pointer->transform()->SetRotation(engine::Quaternion::LookRotation({0, 0, -1}, {-n.x, -n.y, 0}));
}

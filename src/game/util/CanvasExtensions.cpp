/*
 * Converts a world point to canvas units through the camera's viewport.
 */
#include "game/util/CanvasExtensions.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

engine::Vector2 CanvasExtensions::WorldToCanvas(const engine::Canvas& canvas, engine::Vector3 worldPosition,
                                                const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("CanvasExtensions - no camera to place a world point on the canvas");
        return {};
    }
    const engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    const engine::RectTransform* rt = canvas.GetComponent<engine::RectTransform>();
    const engine::Vector2 size = rt ? rt->rect().size() : canvas.size();
    // On a canvas of 1920 by 1080, the viewport point (0.5, 0.25) becomes (960, 270). Nothing is
    // clamped here, so a viewport value above 1 lands beyond the canvas edge.
    return {viewport.x * size.x, viewport.y * size.y};
}

#pragma once
// Places world points on a canvas: the point's viewport position (0..1 from the lower-left
// corner) scaled by the canvas' size, for markers such as the tutorial pointer.
#include "engine/core/Core.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

class CanvasExtensions {
public:
    // With the main camera when none is given; zero (and one log line) without any camera.
    static engine::Vector2 WorldToCanvas(const engine::Canvas& canvas, engine::Vector3 worldPosition,
                                         const engine::Camera* camera = nullptr);
};

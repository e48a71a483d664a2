#pragma once
// The primary pointer: the first touch on a phone, the left mouse button on a desktop. Tests, the
// autoplay bot and front-ends drive it with SetPointer and friends at any time; game code reads
// it. What a frame sees is fixed when the frame first looks (at the latest before Update): "went
// down" and "went up" are true for exactly one frame, and a press and release that both happen
// between two frames (a tap) show as down and up in the same frame.
//
// Positions are screen pixels from the lower-left corner.
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};  // since the previous frame
    TouchPhase phase = TouchPhase::Stationary;
};

class Input {
public:
    // Button 0 is the primary pointer; other buttons never report anything.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector3 mousePosition();
    // 1 while the pointer is pressed and on the frame it is released, else 0.
    static int touchCount();
    static Touch GetTouch(int index);

    static void SetPointer(Vector2 position, bool pressed);
    static void PointerDown(Vector2 position) { SetPointer(position, true); }
    static void PointerUp();  // where the pointer is
    static void PointerUp(Vector2 position) { SetPointer(position, false); }
    static void MovePointer(Vector2 position);
    // Press and release before the next frame.
    static void Tap(Vector2 position);

    // For session recorders and players: what the current frame latched and what the drivers have
    // said since, read without latching (a look must not change which frame sees a press).
    struct PointerSnapshot {
        bool latched = false;  // the current frame has latched the pointer
        Vector2 position{};
        bool down = false, up = false, held = false;
        Vector2 rawPosition{};
        bool rawPressed = false;
    };
    static PointerSnapshot Peek();
};

}  // namespace engine

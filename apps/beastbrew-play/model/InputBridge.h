#pragma once
// Turns what a person does at the window into the engine's input: the primary pointer (left mouse
// button or a touch) goes to Input in screen pixels; a press that does not land on the interface
// grabs the on-screen joystick, and dragging away from the press point deflects it; WASD and the
// arrow keys deflect it too while no drag holds it. Window positions have their origin at the
// top-left corner; the engine's screen has it at the bottom-left.
#include "engine/core/Math.h"

namespace engine {
class Joystick;
}

namespace play {

class InputBridge {
public:
    enum class Key { Up, Down, Left, Right };

    // The pointer, in window pixels. `overInterface` says whether the press landed on something of
    // the interface that catches the pointer (then it is a tap, not a joystick grab).
    void PointerDown(engine::Vector2 window, bool overInterface);
    void PointerMove(engine::Vector2 window);
    void PointerUp(engine::Vector2 window);
    void SetKey(Key key, bool down);
    // Lets go of everything (the window lost focus).
    void Release();

    // Writes this frame's deflection to the joystick (when there is one).
    void Apply(engine::Joystick* joystick) const;
    engine::Vector2 Deflection() const;

    // The drag that deflects the stick needs this many window pixels for full deflection.
    void SetDragRange(float pixels) { dragRange_ = pixels > 1.f ? pixels : 1.f; }
    float dragRange() const { return dragRange_; }
    bool dragging() const { return dragging_; }
    engine::Vector2 dragOrigin() const { return origin_; }
    engine::Vector2 dragPoint() const { return point_; }

    // Window pixels (y down) to engine screen pixels (y up) for a window of this height.
    static engine::Vector2 ToScreen(engine::Vector2 window, float windowHeight);
    // Whether a press at this window point lands on interface that catches the pointer (a button,
    // a panel), as the engine's interface system would hit-test it.
    static bool OverInterface(engine::Vector2 window);

private:
    bool keys_[4] = {false, false, false, false};
    bool dragging_ = false;
    engine::Vector2 origin_{};
    engine::Vector2 point_{};
    float dragRange_ = 150.f;
};

}  // namespace play

#pragma once
// Turns what a person does at the window into the engine's input: the primary pointer (left mouse
// button or a touch) goes to Input in screen pixels; a press that does not land on the interface
// grabs the on-screen joystick, and dragging away from the press point deflects it; WASD and the
// arrow keys deflect it too while no drag holds it. Keys steer as a thumb on a phone would: while
// they deflect the stick, a finger holds the pointer where the joystick's touch starts (a spot the
// interface does not catch) and drags it by the deflection, and it lifts when they let go. Window
// positions have their origin at the top-left corner; the engine's screen has it at the
// bottom-left.
#include "content/SteeringTouch.h"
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

    // Once a frame: the keys' finger follows the keys (pressing on the first frame they steer,
    // dragging from the next), and this frame's deflection goes to the joystick (when there is one).
    void Apply(engine::Joystick* joystick);
    engine::Vector2 Deflection() const;

    // The drag that deflects the stick needs this many window pixels for full deflection.
    void SetDragRange(float pixels) { dragRange_ = pixels > 1.f ? pixels : 1.f; }
    float dragRange() const { return dragRange_; }
    bool dragging() const { return dragging_; }
    // The finger the keys hold on the screen.
    const SteeringTouch& keyTouch() const { return keyTouch_; }
    engine::Vector2 dragOrigin() const { return origin_; }
    engine::Vector2 dragPoint() const { return point_; }

    // Window pixels (y down) to engine screen pixels (y up) for a window of this height.
    static engine::Vector2 ToScreen(engine::Vector2 window, float windowHeight);
    // Whether a press at this window point lands on interface that catches the pointer (a button,
    // a panel), as the engine's interface system would hit-test it.
    static bool OverInterface(engine::Vector2 window);

private:
    engine::Vector2 KeyDeflection() const;

    bool keys_[4] = {false, false, false, false};
    SteeringTouch keyTouch_;
    bool dragging_ = false;
    bool mouseDown_ = false;
    engine::Vector2 origin_{};
    engine::Vector2 point_{};
    float dragRange_ = 150.f;
};

}  // namespace play

#include "model/InputBridge.h"

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"

namespace play {

using engine::Vector2;

Vector2 InputBridge::ToScreen(Vector2 window, float windowHeight) { return {window.x, windowHeight - window.y}; }

namespace {
float Height() { return static_cast<float>(engine::Screen::height()); }
}  // namespace

bool InputBridge::OverInterface(Vector2 window) {
    return engine::Engine::Current().system<engine::UISystem>().Raycast(ToScreen(window, Height())) != nullptr;
}

void InputBridge::PointerDown(Vector2 window, bool overInterface) {
    // The mouse takes the pointer from the keys' finger.
    keyTouch_.Lift();
    mouseDown_ = true;
    engine::Input::SetPointer(ToScreen(window, Height()), true);
    point_ = window;
    if (overInterface) return;
    dragging_ = true;
    origin_ = window;
}

void InputBridge::PointerMove(Vector2 window) {
    // A mouse passing over the window leaves the keys' finger where it is.
    if (mouseDown_ || !keyTouch_.held()) engine::Input::MovePointer(ToScreen(window, Height()));
    point_ = window;
}

void InputBridge::PointerUp(Vector2 window) {
    engine::Input::SetPointer(ToScreen(window, Height()), false);
    point_ = window;
    dragging_ = false;
    mouseDown_ = false;
}

void InputBridge::SetKey(Key key, bool down) { keys_[static_cast<int>(key)] = down; }

void InputBridge::Release() {
    for (bool& k : keys_) k = false;
    keyTouch_.Lift();
    if (dragging_ || mouseDown_) engine::Input::SetPointer(ToScreen(point_, Height()), false);
    dragging_ = false;
    mouseDown_ = false;
}

Vector2 InputBridge::Deflection() const {
    if (dragging_) {
        // Window y grows downward; the stick's vertical grows upward (forward).
        const Vector2 d = point_ - origin_;
        Vector2 v{d.x / dragRange_, -d.y / dragRange_};
        return v.magnitude() > 1.f ? v.normalized() : v;
    }
    return KeyDeflection();
}

Vector2 InputBridge::KeyDeflection() const {
    Vector2 v{(keys_[3] ? 1.f : 0.f) - (keys_[2] ? 1.f : 0.f), (keys_[0] ? 1.f : 0.f) - (keys_[1] ? 1.f : 0.f)};
    return v.magnitude() > 1.f ? v.normalized() : v;
}

void InputBridge::Apply(engine::Joystick* joystick) {
    // A pressed mouse holds the pointer itself; otherwise the keys' finger does while they steer.
    if (!mouseDown_) keyTouch_.Steer(KeyDeflection(), dragRange_);
    if (!joystick) return;
    const Vector2 v = Deflection();
    joystick->SetInput(v.x, v.y);
}

}  // namespace play

#include "content/SteeringTouch.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"

using engine::Vector2;

namespace {
// Spots of the screen, as fractions of its width and height from the bottom left, where a thumb
// on the joystick starts, the usual one first.
constexpr Vector2 kStarts[] = {{0.25f, 0.2f}, {0.5f, 0.2f}, {0.75f, 0.2f}, {0.25f, 0.35f}, {0.75f, 0.35f}};
}  // namespace

std::optional<Vector2> SteeringTouch::StartPoint() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    auto* ui = engine::Engine::Current().findSystem<engine::UISystem>();
    for (Vector2 f : kStarts) {
        const Vector2 p{f.x * w, f.y * h};
        if (!ui || !ui->Raycast(p)) return p;
    }
    return std::nullopt;
}

void SteeringTouch::Steer(Vector2 deflection, float range) {
    if (deflection.sqrMagnitude() <= 0.f) {
        Lift();
        return;
    }
    // Someone else let go of the pointer (a person's click in the window the bot plays in): the
    // finger presses anew.
    if (held_ && !engine::Input::Peek().rawPressed) held_ = false;
    if (!held_) {
        const std::optional<Vector2> start = StartPoint();
        if (!start) return;
        origin_ = point_ = *start;
        held_ = true;
        engine::Input::SetPointer(origin_, true);
        return;
    }
    point_ = origin_ + deflection * range;
    engine::Input::MovePointer(point_);
}

void SteeringTouch::Lift() {
    if (!held_) return;
    engine::Input::SetPointer(point_, false);
    held_ = false;
}


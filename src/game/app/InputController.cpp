/*
 * Turns the state of one pointer into touch, tap, hold, swipe and idle events, and projects screen
 * points onto the ground plane y = 0. Each Update reads the pointer and passes it to Recognise,
 * which handles release, press, holding or the end of a hold, and last the idle check. The flags
 * hold and holdCheckStarted carry the phase of a press from frame to frame, so the order of these
 * steps matters.
 */
#include "game/app/InputController.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

using engine::Vector3;

InputController* InputController::Instance() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Singleton<InputController>() : nullptr;
}

void InputController::Awake() {
    engine::Engine::Current().RegisterSingleton<InputController>(this);
    hold = false;
    holdTime = 0.f;
    holdCheckStarted = false;
    interactable = true;
    userDelayState = false;
}

void InputController::Update() {
    // While this is off the timers and a hold in progress stay frozen as they are.
    if (!interactable) return;
    // Unscaled time keeps holds and the idle delay running when game time is slowed or stopped.
    Recognise(ReadPointer(), engine::Time::unscaledDeltaTime());
}

void InputController::Recognise(const PointerFrame& p, float dt) {
    const bool allowed = CheckRestriction(p.position);
    if (!hold) userDelay += dt;
    // Release comes before EndHold clears hold, so the frame that ends a hold raises no tap. It
    // also comes before the press, whose holdCheckStarted it would otherwise wipe when both fall
    // in one frame.
    if (p.up) Release(allowed);
    if (p.down && allowed) {
        holdStartPosition = p.position;
        holdCheckStarted = true;
        OnTouch.Raise();
    }
    if (p.held) Held(allowed, dt);
    else if (hold) EndHold(p.position);
    CheckUserDelay();
}

void InputController::Release(bool allowed) {
    holdCheckStarted = false;
    // Without a tap subscriber a short press leaves its time in holdTime: the next press
    // continues from it.
    if (OnTap.Count() == 0 || hold || !allowed) return;
    OnTap.Raise();
    holdTime = 0.f;
    userDelay = 0.f;
    AnswerUserDelay();
}

void InputController::Held(bool allowed, float dt) {
    if (hold) {
        OnHold.Raise();
        return;
    }
    // Restricted areas only matter until the hold begins: over them the hold time stands still,
    // but a hold already running goes on wherever the pointer moves.
    if (!allowed || !holdCheckStarted) return;
    holdTime += dt;
    if (holdTime <= kHoldThreshold) return;
    hold = true;
    holdCheckStarted = false;
    // Listeners get the place of the press, not the current one; OnHold follows from the next held
    // frame.
    OnHoldStart.Raise(holdStartPosition);
    userDelay = 0.f;
    AnswerUserDelay();
}

void InputController::EndHold(Vector3 position) {
    hold = false;
    holdTime = 0.f;
    OnHoldEnd.Raise();
    // Only a press that became a hold can swipe. Example: from (100, 200) to (130, 240) is a
    // distance of 50, a swipe when swipeMinDistance is 50 or less.
    if (Vector3::Distance(holdStartPosition, position) >= swipeMinDistance) OnSwipe.Raise();
    userDelay = 0.f;
}

// Sends the false that closes an earlier OnUserDelay(true), and nothing if none is open.
void InputController::AnswerUserDelay() {
    if (!userDelayState) return;
    userDelayState = false;
    OnUserDelay.Raise(false);
}

void InputController::CheckUserDelay() {
    // UserDelay is the limit, with 0 turning the check off, and userDelay is the time counted so
    // far. The flag keeps the event to one per idle spell.
    if (userDelayState || UserDelay == 0.f || userDelay <= UserDelay) return;
    userDelayState = true;
    OnUserDelay.Raise(true);
}

InputController::PointerFrame InputController::ReadPointer() {
    PointerFrame p;
    p.down = engine::Input::GetMouseButtonDown(0);
    p.up = engine::Input::GetMouseButtonUp(0);
    p.held = engine::Input::GetMouseButton(0);
    const Vector3 m = engine::Input::mousePosition();
    p.position = {m.x, m.y, 0.f};
    return p;
}

bool InputController::CheckRestriction(Vector3 point) const {
    for (const auto& ref : Restrictions) {
        const engine::RectTransform* rect = ref.get();
        // Empty references are skipped, and one rectangle under the point is enough to refuse it.
        if (rect && GetScreenCoordinates(*rect).Contains({point.x, point.y})) return false;
    }
    return true;
}

// Takes world corners as screen positions without a camera, which fits a canvas laid out in
// pixels. Example: corners (10, 20) and (110, 70) give a rectangle at (10, 20), 100 wide and 50
// high.
engine::Rect InputController::GetScreenCoordinates(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    // From the lower-left corner to the upper-right one.
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

engine::Ray InputController::GetCameraRay() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    return camera->ScreenPointToRay(ReadPointer().position);
}

Vector3 InputController::ZeroPlanePoint(const engine::Ray& ray) {
    // The plane through the origin with normal up: y = 0.
    const float denom = ray.direction.y;
    // A ray nearly parallel to the plane would divide by almost zero. Otherwise an origin at y =
    // 10 with direction y = -0.5 gives enter = 20; a negative value means the plane lies behind
    // the ray, which also ends in the error and the zero point.
    if (std::fabs(denom) > 1e-6f) {
        const float enter = -ray.origin.y / denom;
        if (enter > 0.f) return ray.GetPoint(enter);
    }
    engine::Log::Error("this case");
    return Vector3::zero();
}

Vector3 InputController::GetZeroPlaneInputPoint(Vector3 screenPos) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("InputController - no main camera");
        return Vector3::zero();
    }
    return ZeroPlanePoint(camera->ScreenPointToRay(screenPos));
}

std::pair<Vector3, Vector3> InputController::GetZeroPlaneExtent() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("InputController - no main camera");
        return {Vector3::zero(), Vector3::zero()};
    }
    // Viewport (0, 0) is the lower-left corner of the view and (1, 1) the upper-right one.
    return {ZeroPlanePoint(camera->ViewportPointToRay({0, 0, 0})), ZeroPlanePoint(camera->ViewportPointToRay({1, 1, 0}))};
}

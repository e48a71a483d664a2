#pragma once
// The touch-gesture recogniser of the main scene. Every frame it reads the primary pointer and
// turns presses into tap, touch, hold start, hold, hold end and swipe, and raises the user-delay
// notification after a stretch of idleness. Presses inside a restriction rectangle are ignored.
// Forms that block game input switch it off while shown; while off it is frozen: nothing is read,
// counted or raised, so a hold in progress ends only once input is back and the button is up.
// All times are unscaled, so gestures keep working while the game is paused.
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace engine {
class RectTransform;
}

class InputController : public engine::Component {
public:
    // How long a press must last before it becomes a hold.
    static constexpr float kHoldThreshold = 0.2f;

    static InputController* Instance();

    // Scene values.
    float UserDelay = 0.f;          // seconds of idleness before OnUserDelay(true); 0 = never
    float swipeMinDistance = 0.f;   // screen pixels between press and release for a swipe
    std::vector<engine::Ref<engine::RectTransform>> Restrictions;

    engine::Event<> OnTap;
    engine::Event<> OnTouch;
    engine::Event<engine::Vector3> OnHoldStart;
    engine::Event<> OnHold;
    engine::Event<> OnHoldEnd;
    engine::Event<> OnSwipe;
    engine::Event<bool> OnUserDelay;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }
    bool Hold() const { return hold; }

    // False when the point lies in one of the restriction rectangles.
    bool CheckRestriction(engine::Vector3 point) const;
    // The screen rectangle covered by an interface rectangle (overlay canvas: world = pixels).
    static engine::Rect GetScreenCoordinates(const engine::RectTransform& rect);
    // The main camera's ray through the pointer.
    engine::Ray GetCameraRay() const;
    // Where the main camera's ray through a screen point meets the ground plane y = 0.
    static engine::Vector3 GetZeroPlaneInputPoint(engine::Vector3 screenPos);
    // Ground points under the viewport corners (0, 0) and (1, 1).
    static std::pair<engine::Vector3, engine::Vector3> GetZeroPlaneExtent();

    // Read-only views for diagnostics and tests.
    float HoldTime() const { return holdTime; }
    float IdleTime() const { return userDelay; }
    bool UserDelayState() const { return userDelayState; }
    bool HoldCheckStarted() const { return holdCheckStarted; }
    engine::Vector3 HoldStartPosition() const { return holdStartPosition; }

    void Awake() override;
    void Update() override;

private:
    struct PointerFrame {
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
        bool held = false;  // is down
        engine::Vector3 position;
    };
    static PointerFrame ReadPointer();
    void Recognise(const PointerFrame& p, float dt);
    void Release(bool allowed);
    void Held(bool allowed, float dt);
    void EndHold(engine::Vector3 position);
    void CheckUserDelay();
    void AnswerUserDelay();
    // Intersects a ray with the ground plane; logs and gives zero when it misses.
    static engine::Vector3 ZeroPlanePoint(const engine::Ray& ray);

    bool interactable = true;
    bool hold = false;
    float holdTime = 0.f;
    float userDelay = 0.f;
    bool userDelayState = false;
    engine::Vector3 holdStartPosition;
    bool holdCheckStarted = false;
};

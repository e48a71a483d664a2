#pragma once
// Pointer down and up on a rectangle: the area's own RectTransform catches the primary pointer
// (no image needed) and raises its events. Components that prefer it can implement the pointer
// handler interfaces themselves instead.
#include "engine/core/Core.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class PointerArea final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    bool raycastTarget = true;

    bool pressed() const { return pressed_; }
    bool CatchesPointer() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    // Adds the RectTransform when content left it out.
    void Awake() override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine

#pragma once
// A button: onClick reaches every listener once per click. A click counts only while the button
// is enabled on an active object and interactable, itself and by every canvas group above it.
// The pointer clicks it through the interface system; tests and bots call Click().
#include "engine/core/Core.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> onClick;
    bool interactable = true;

    bool IsInteractable() const;
    // Raises onClick when the button can be used; returns whether it did.
    bool Click();
    // Held down by the pointer.
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine

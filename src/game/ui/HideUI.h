#pragma once
// An invisible control: pressing and holding its rectangle for 3 s of wall-clock time hides the
// whole interface (MenuUI::HideUI), once per press.
#include "engine/core/Core.h"
#include "engine/ui/PointerHandlers.h"

class HideUI : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr double kHoldSeconds = 3.0;

    bool pressing = false;
    double time = 0;  // wall-clock moment of the last press, seconds

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void Update() override;
};

#include "game/ui/SlowMotionUI.h"

namespace Mathf = engine::Mathf;

namespace Kelvo::UI {
namespace {
constexpr float kMaxAlpha = 0.5f;
constexpr float kLowAlpha = 0.3f;
}  // namespace

void SlowMotionUI::ShowInternal() {
    UIForm::ShowInternal();
    // A run that is still fading out would deactivate the frame under the new one.
    StopRoutine(fade);
    fade = StartRoutine(Pulse());
    show = true;
}

void SlowMotionUI::HideInternal() { show = false; }

void SlowMotionUI::SetAlfa(float a) {
    color.a = a;
    if (Frame) Frame->color = color;
}

engine::Routine SlowMotionUI::Pulse() {
    float a = 0.f;
    auto set = [&](float alpha) {
        a = alpha;
        SetAlfa(alpha);
    };
    // Fade in over 0.5 s.
    float t = 0.f;
    set(Mathf::Lerp(0.f, kMaxAlpha, t));
    co_await engine::NextFrame();
    for (t += 2.f * engine::Time::deltaTime(); t < 1.f; t += 2.f * engine::Time::deltaTime()) {
        set(Mathf::Lerp(0.f, kMaxAlpha, t));
        co_await engine::NextFrame();
    }
    // Pulse: half-cycles of 1 s, down from 0.5 to 0.3 first, then up again.
    bool down = true;
    while (show) {
        t = 0.f;
        do {
            set(Mathf::Lerp(kLowAlpha, kMaxAlpha, down ? 1.f - t : t));
            co_await engine::NextFrame();
            t += engine::Time::deltaTime();
        } while (t < 1.f && show);
        down = !down;
    }
    // Fade out, starting from the alpha last set.
    for (t = a; t > 0.f; t -= 2.f * engine::Time::deltaTime()) {
        SetAlfa(Mathf::Lerp(0.f, kMaxAlpha, t));
        co_await engine::NextFrame();
    }
    UIForm::HideInternal();
}

}  // namespace Kelvo::UI

/*
 * Runs both fades through one routine, Fade, which writes the alpha once a frame through SetAlfa
 * and raises onFadeFinish as its last step.
 */
#include "game/ui/ActiveSplashUI.h"

namespace Kelvo::UI {

void ActiveSplashUI::InitInternal() {
    UIForm::InitInternal();
    color = engine::Color::black();
}

void ActiveSplashUI::ShowInternal() {
    UIForm::ShowInternal();
    SetAlfa(0.f);
    StartRoutine(Fade(0.f, 1.f, false));
}

void ActiveSplashUI::HideInternal() {
    if (!gameObject()->activeInHierarchy()) return;
    // The base hide is left to the end of the fade; deactivating the splash here would take it
    // away before it could fade.
    StartRoutine(Fade(1.f, 0.f, true));
}

void ActiveSplashUI::ShowInstant() {
    SetAlfa(1.f);
    // Calls the base directly, since this class's own ShowInternal would reset the alpha to 0 and
    // start a fade.
    UIForm::ShowInternal();
}

void ActiveSplashUI::SetAlfa(float a) {
    color.a = a;
    if (Image) Image->color = color;
}

engine::Routine ActiveSplashUI::Fade(float from, float to, bool hideAtEnd) {
    SetAlfa(from);
    // Elapsed time is summed in double so a 1 s fade ends on the same frame on every run.
    double t = 0;
    SetAlfa(engine::Mathf::Lerp(from, to, 0.f));
    co_await engine::NextFrame();
    for (;;) {
        t += engine::Time::deltaTime();
        // Leaves before interpolating at 1 s or more, so the exact end value is written below. At
        // t = 0.25 a fade in stands at 0.25 and a fade out at 0.75.
        if (t >= 1.0) break;
        SetAlfa(engine::Mathf::Lerp(from, to, static_cast<float>(t)));
        co_await engine::NextFrame();
    }
    SetAlfa(to);
    if (hideAtEnd) UIForm::HideInternal();
    onFadeFinish.Raise();
}

}  // namespace Kelvo::UI

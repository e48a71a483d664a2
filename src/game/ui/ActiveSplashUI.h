#pragma once
// The fading full-screen splash. Show fades it in from transparent to opaque over 1 s of game
// time and then raises onFadeFinish; Hide fades it out over 1 s, deactivates it and raises
// onFadeFinish (only when it is active: hiding an inactive splash does nothing). ShowInstant
// covers the screen at once, with no fade and no event.
#include "engine/ui/Image.h"
#include "game/ui/UIForm.h"

namespace Kelvo::UI {

class ActiveSplashUI : public UIForm {
public:
    engine::Ref<engine::Image> Image;
    float fadeTime = 1.f;  // scene value; the fade always lasts 1 s
    engine::Color color = engine::Color::black();
    engine::Event<> onFadeFinish;

    void InitInternal() override;
    void ShowInternal() override;
    void HideInternal() override;
    void ShowInstant();
    void SetAlfa(float a);

private:
    engine::Routine Fade(float from, float to, bool hideAtEnd);
};

}  // namespace Kelvo::UI

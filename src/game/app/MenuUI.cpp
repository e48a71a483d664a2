/*
 * Drives the forms of the menu root through small templates that compile whether or not a form's
 * class has a header yet. Defined tests for a complete type, and the helpers do nothing for a
 * class that is only declared or for an empty reference. Init and HideUI are then mostly ordered
 * lists of helper calls, while Awake registers the root so that Instance can find it.
 */
#include "game/app/MenuUI.h"

#include <type_traits>

#include "game/ui/AboutUI.h"
#include "game/ui/ActiveSplashUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/SlowMotionUI.h"
#include "game/ui/SplashUI.h"
#include "game/ui/UIForm.h"

// The HUD and panel classes, as far as they exist yet.
#if __has_include("game/ui/WinUI.h")
#include "game/ui/WinUI.h"
#endif
#if __has_include("game/ui/LoseUI.h")
#include "game/ui/LoseUI.h"
#endif
#if __has_include("game/ui/AntForm.h")
#include "game/ui/AntForm.h"
#endif
#if __has_include("game/ui/ScorpionForm.h")
#include "game/ui/ScorpionForm.h"
#endif
#if __has_include("game/ui/CrabForm.h")
#include "game/ui/CrabForm.h"
#endif
#if __has_include("game/ui/BronForm.h")
#include "game/ui/BronForm.h"
#endif
#if __has_include("game/ui/Stages.h")
#include "game/ui/Stages.h"
#endif
#if __has_include("game/ui/NextWaveForm.h")
#include "game/ui/NextWaveForm.h"
#endif
#if __has_include("game/ui/Arrow.h")
#include "game/ui/Arrow.h"
#endif
#if __has_include("game/ui/ResoursesShower.h")
#include "game/ui/ResoursesShower.h"
#endif
#if __has_include("game/ui/TutorialController.h")
#include "game/ui/TutorialController.h"
#endif
#if __has_include("game/ui/SettingsUI.h")
#include "game/ui/SettingsUI.h"
#endif

namespace {
using Kelvo::UI::UIForm;

// Whether a class declared above has been defined by one of the headers found.
template <class T, class = void>
struct Defined : std::false_type {};
// Chosen when sizeof(T) is valid, which it is not for an incomplete type. The answer is fixed at
// first use, so the optional headers must stay above this point.
template <class T>
struct Defined<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

template <class T>
UIForm* Form(const engine::Ref<T>& r) {
    // The pointer converts to UIForm only if T's base class is known, so the conversion must sit
    // in the branch discarded for incomplete types.
    if constexpr (Defined<T>::value) return r.get();
    else return nullptr;
}
template <class T>
void InitForm(const engine::Ref<T>& r) {
    if (UIForm* f = Form(r)) f->Init();
}
template <class T>
void ShowForm(const engine::Ref<T>& r) {
    if (UIForm* f = Form(r)) f->Show();
}
template <class T>
void HideForm(const engine::Ref<T>& r) {
    if (UIForm* f = Form(r)) f->Hide();
}
// Calls T's own Init, so unlike InitForm it does not need T to derive from UIForm.
template <class T>
void InitShower(const engine::Ref<T>& r) {
    if constexpr (Defined<T>::value)
        if (r) r->Init();
}
template <class T>
void HideTutorial(const engine::Ref<T>& r) {
    if constexpr (Defined<T>::value)
        if (r) r->HideTutorial();
}
template <class T>
void DeactivateObject(const engine::Ref<T>& r) {
    if constexpr (Defined<T>::value)
        if (r) r->gameObject()->SetActive(false);
}
}  // namespace

MenuUI* MenuUI::Instance() {
    // There may be no current engine; callers get null then.
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Singleton<MenuUI>() : nullptr;
}

void MenuUI::Awake() {
    engine::Engine::Current().RegisterSingleton(this);
    if (iPhoneMask) iPhoneMask->SetActive(false);
}

void MenuUI::Init() {
    InitForm(winUI);
    InitForm(loseUI);
    InitForm(antUI);
    InitForm(scorpionUI);
    InitForm(crabUI);
    InitForm(bronUI);
    InitForm(Stages);
    ShowForm(antUI);
    InitForm(splashUI);
    InitForm(LostMonsterPanel);
    if (activeSlashUI) activeSlashUI->ShowInstant();
    InitForm(levelUI);
    InitForm(aboutUI);
    InitForm(Arrow);
    InitShower(ResoursesShower);
}

void MenuUI::HideUI() {
    DeactivateObject(settingsUI);
    HideForm(levelUI);
    HideTutorial(Tutorial);
    HideForm(antUI);
    HideForm(winUI);
    HideForm(loseUI);
}

// Null also while the class has no header, so callers must check.
UIForm* MenuUI::WinForm() const { return Form(winUI); }
UIForm* MenuUI::LoseForm() const { return Form(loseUI); }
UIForm* MenuUI::StagesForm() const { return Form(Stages); }

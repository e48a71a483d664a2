/*
 * Builds the in-game interface under the canvas and stores its forms in MenuUI, through which
 * other code reaches them. Place and Fill make the rectangles, Label and Picture put content on
 * them, and the Build functions combine these into counters, feedback, settings, tutorial and
 * controls. The canvas object must already carry its Canvas component, and menu.activeSlashUI
 * should be set beforehand, since the loading label goes on that form. BuildAudio stands apart: it
 * takes no menu and creates its sound objects outside the canvas.
 */
#include "content/MainSceneHud.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/MenuUI.h"
#include "game/ui/ActiveSplashUI.h"
#include "game/ui/AntForm.h"
#include "game/ui/Arrow.h"
#include "game/ui/BronForm.h"
#include "game/ui/CoinForm.h"
#include "game/ui/CrabForm.h"
#include "game/ui/HideUI.h"
#include "game/ui/InformationMassage.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/ResoursesShower.h"
#include "game/ui/ScorpionForm.h"
#include "game/ui/SetDamag.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/TutorialController.h"
#include "game/ui/Tutorial_HoldToMove.h"
#include "game/util/AudioSource.h"
#include "game/util/MusicManager.h"
#include "game/util/SoundManager.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Scene;
using engine::Transform;
using engine::Vector2;

namespace {

// An interface object placed by its anchor point, pivot, position and size.
RectTransform* Place(Scene& s, Transform* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                     Vector2 position, Vector2 size, bool active = true) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->SetActive(active);
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors are the same point, so the rectangle does not stretch with its parent and the
    // size delta is its actual size.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

// Stretched over the whole parent.
RectTransform* Fill(Scene& s, Transform* parent, const std::string& name, bool active = true) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->SetActive(active);
    auto* rt = go->AddComponent<RectTransform>();
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // means exactly as large as the parent.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    // A new rectangle keeps its object's place as its offset; stretched, it must sit on the parent.
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

engine::Text* Label(Scene& s, Transform* parent, const std::string& text, int fontSize) {
    // The text gets a stretched child of its own, which centres it in the parent and leaves the
    // parent object free for a picture.
    auto* label = Fill(s, parent, "Text")->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::Text::Anchor::MiddleCenter;
    // Text would otherwise catch touches meant for the control it lies on.
    label->raycastTarget = false;
    return label;
}

// Pictures ignore the pointer unless asked, so decoration and full-screen images do not block
// touches. Anything that has to be pressed must pass true.
engine::Image* Picture(GameObject* go, const std::string& sprite, bool catchesPointer = false) {
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->raycastTarget = catchesPointer;
    return image;
}

// T can be any form with a coinsCount field that accepts a Text. Rows count downwards from 0: row
// 0 sits at kCounterTop and row 3 three spacings lower. The pivot is the top left corner, so the
// 30 is the margin from the screen's left edge.
template <class T>
T* Counter(Scene& s, Transform* canvas, const std::string& name, const std::string& icon, int row) {
    RectTransform* rt = Place(s, canvas, name, {0, 1}, {0, 1}, {30, MainSceneHud::kCounterTop - row * MainSceneHud::kCounterSpacing},
                              {MainSceneHud::kCounterWidth, MainSceneHud::kCounterHeight});
    Picture(rt->gameObject(), icon);
    auto* form = rt->gameObject()->AddComponent<T>();
    form->coinsCount = Label(s, rt->transform(), "0", 44);
    return form;
}

void BuildCounters(Scene& s, MenuUI& menu, Transform* canvas) {
    menu.antUI = Counter<AntForm>(s, canvas, "AntForm", "part_ant", 0);
    menu.scorpionUI = Counter<ScorpionForm>(s, canvas, "ScorpionForm", "part_scorpion", 1);
    menu.crabUI = Counter<CrabForm>(s, canvas, "CrabForm", "part_crab", 2);
    menu.bronUI = Counter<BronForm>(s, canvas, "BronForm", "part_bron", 3);
    // Mirrors the first counter row on the right: anchor and pivot are both the top right corner,
    // so -30 leaves the same margin on that side.
    RectTransform* coins = Place(s, canvas, "CoinForm", {1, 1}, {1, 1}, {-30, MainSceneHud::kCounterTop},
                                 {MainSceneHud::kCounterWidth, MainSceneHud::kCounterHeight});
    Picture(coins->gameObject(), "coin");
    auto* coinForm = coins->gameObject()->AddComponent<CoinForm>();
    coinForm->coinsCount = Label(s, coins->transform(), "0", 44);
    menu.coinsUI = coinForm;

    auto* shower = s.CreateGameObject("ResoursesShower", canvas)->AddComponent<ResoursesShower>();
    // Reads the counters back from the menu, so the four must be created first. The list follows
    // the row order: ant, scorpion, crab, bron.
    shower->res = {menu.antUI.get(), menu.scorpionUI.get(), menu.crabUI.get(), menu.bronUI.get()};
    menu.ResoursesShower = shower;
}

void BuildFeedback(Scene& s, MenuUI& menu, Transform* canvas, engine::Canvas* canvasComponent) {
    // Anchored to the bottom edge but pivoted at its centre, so kMessageY is the height of the
    // line's middle. It starts hidden and empty.
    RectTransform* line = Place(s, canvas, "InformationMassage", {0.5f, 0}, {0.5f, 0.5f}, {0, MainSceneHud::kMessageY},
                                {1000, 120}, /*active=*/false);
    auto* massage = line->gameObject()->AddComponent<InformationMassage>();
    massage->text = Label(s, line->transform(), "", 48);
    menu.InformationMassage = massage;

    // The pointer's anchor sits at the middle of the bottom edge: its x runs from the centre, its y
    // from the bottom.
    RectTransform* arrowRoot = Fill(s, canvas, "Arrow");
    auto* arrow = arrowRoot->gameObject()->AddComponent<Arrow>();
    arrow->AutoHideOnInit = true;  // the player controller shows it while a goal is set
    arrow->canvas = canvasComponent;
    RectTransform* pointer = Place(s, arrowRoot->transform(), "Pointer", {0.5f, 0}, {0.5f, 0.5f}, {0, Arrow::kBottomMargin},
                                   {MainSceneHud::kPointerSize, MainSceneHud::kPointerSize});
    Picture(pointer->gameObject(), "arrow");
    arrow->rect = pointer;
    menu.Arrow = arrow;

    RectTransform* flash = Fill(s, canvas, "SetDamag");
    auto* damag = flash->gameObject()->AddComponent<SetDamag>();
    damag->Image = Picture(flash->gameObject(), "damage_vignette");
    // Alpha zero keeps the tint invisible until something raises it. The picture covers the whole
    // screen, and touches still get through because it does not catch the pointer.
    damag->Image->color = {0.85f, 0.05f, 0.05f, 0.f};
    menu.SetDamag = damag;
}

// The button starts both inactive and fully transparent, so showing it takes activation as well as
// a rise in alpha. The name doubles as the sprite name, so renaming the object changes its
// picture.
engine::Button* PanelButton(Scene& s, Transform* panel, const std::string& name, float y) {
    RectTransform* rt = Place(s, panel, name, {1, 1}, {1, 1}, {-30, y}, {130, 130}, /*active=*/false);
    auto* image = Picture(rt->gameObject(), name, true);
    image->color.a = 0.f;
    return rt->gameObject()->AddComponent<engine::Button>();
}

void BuildSettings(Scene& s, MenuUI& menu, Transform* canvas) {
    RectTransform* panel = Fill(s, canvas, "SettingsUI");
    auto* settings = panel->gameObject()->AddComponent<SettingsUI>();
    settings->soundOn = "sound_on";
    settings->soundOff = "sound_off";
    settings->vibrationOn = "vibration_on";
    settings->vibrationOff = "vibration_off";
    // The gear and the three buttons hang from the top right corner at steps of 150. At 130 high
    // that leaves gaps of 20: the gear covers 30 to 160 below the top, the sound button 180 to
    // 310, and so on down to 610.
    RectTransform* gear = Place(s, panel->transform(), "Settings", {1, 1}, {1, 1}, {-30, -30}, {130, 130});
    settings->settings = Picture(gear->gameObject(), "gear", true);
    gear->gameObject()->AddComponent<engine::Button>();
    settings->soundButton = PanelButton(s, panel->transform(), "SoundButton", -180);
    settings->vibrationButton = PanelButton(s, panel->transform(), "VibrationButton", -330);
    settings->aboutButton = PanelButton(s, panel->transform(), "AboutButton", -480);
    // The toggles' state pictures sit on their buttons and fade with them.
    settings->sound = Picture(Fill(s, settings->soundButton->transform(), "Icon")->gameObject(), settings->soundOn);
    settings->vibration =
        Picture(Fill(s, settings->vibrationButton->transform(), "Icon")->gameObject(), settings->vibrationOn);
    // Starts transparent like the buttons; otherwise the icons would show at full strength as soon
    // as their buttons are activated.
    settings->sound->color.a = 0.f;
    settings->vibration->color.a = 0.f;
    menu.settingsUI = settings;
}

void BuildTutorial(Scene& s, MenuUI& menu, Transform* canvas) {
    RectTransform* root = Fill(s, canvas, "Tutorial");
    auto* controller = root->gameObject()->AddComponent<Kelvo::UI::TutorialController>();
    RectTransform* hint = Fill(s, root->transform(), "HoldToMove");
    auto* item = hint->gameObject()->AddComponent<Kelvo::UI::Tutorial_HoldToMove>();
    // The pivot lies towards the upper left of the picture, 0.3 * 180 = 54 from its left side and
    // 0.9 * 220 = 198 from its bottom. That point, not the centre, is what sits 500 above the
    // bottom edge and what a move positions.
    RectTransform* hand = Place(s, hint->transform(), "Hand", {0.5f, 0}, {0.3f, 0.9f}, {0, 500}, {180, 220});
    Picture(hand->gameObject(), "tutorial_hand");
    item->hand = hand;
    item->moveTime = MainSceneHud::kTutorialMoveTime;
    item->pressTime = MainSceneHud::kTutorialPressTime;
    item->interval = MainSceneHud::kTutorialInterval;
    Label(s, hint->transform(), "按住并拖动来移动 / Hold and drag to move", 40);
    // The controller works from this list, so a further hint has to be added here as well as
    // created above.
    controller->tutorialItems = {item};
    menu.Tutorial = controller;
}

void BuildControls(Scene& s, MenuUI& menu, Transform* canvas) {
    // The loading label sits on the full-screen splash, so it shows while a level loads.
    if (Kelvo::UI::ActiveSplashUI* splash = menu.activeSlashUI.get()) {
        // LoadingScreen goes on the label's own object, which is why the GetComponent call below
        // finds the Text.
        auto* loading = Label(s, splash->transform(), "Loading", 56)->gameObject()->AddComponent<LoadingScreen>();
        loading->text = loading->GetComponent<engine::Text>();
        loading->dotsSpeed = MainSceneHud::kLoadingDotsSpeed;
        loading->text->color = engine::Color::white();
    }
    RectTransform* corner = Place(s, canvas, "HideUI", {0, 1}, {0, 1}, {0, 0}, {MainSceneHud::kHideUiSize, MainSceneHud::kHideUiSize});
    // Fully transparent but still catching the pointer, so the corner can be pressed without being
    // seen. Without the true argument HideUI's area would receive no touches.
    Picture(corner->gameObject(), "", true)->color = engine::Color::clear();
    corner->gameObject()->AddComponent<HideUI>();
}

void BuildAudio(Scene& s) {
    static const char* const kEffects[] = {"block_1",       "block_2", "bonus_bust_speed", "fail_block",
                                           "fail_star",     "smile_1", "smile_chicken",    "Victory"};
    auto* sound = s.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    // Each clip name serves as both the child's name and the clip to play, and the sources enter
    // Clips in the order of the array.
    for (const char* clip : kEffects) {
        auto* source = s.CreateGameObject(clip, sound->transform())->AddComponent<AudioSource>();
        source->clip = clip;
        sound->Clips.push_back(source);
    }
    // Music has its own object and source, apart from the effects, so its volume and looping are
    // set without touching theirs.
    GameObject* musicObject = s.CreateGameObject("MusicManager");
    auto* music = musicObject->AddComponent<MusicManager>();
    music->Volume = MainSceneHud::kMusicVolume;
    auto* source = musicObject->AddComponent<AudioSource>();
    source->clip = "music";
    source->loop = true;
    music->music = source;
}

}  // namespace

void MainSceneHud::Build(Scene& s, MenuUI& menu, Transform* canvas) {
    BuildCounters(s, menu, canvas);
    // The Canvas component is looked up on the transform's own object and passed on for the arrow,
    // so the transform given to Build must be the canvas itself, not a child of it.
    BuildFeedback(s, menu, canvas, canvas->gameObject()->GetComponent<engine::Canvas>());
    BuildSettings(s, menu, canvas);
    BuildTutorial(s, menu, canvas);
    BuildControls(s, menu, canvas);
    BuildAudio(s);
}

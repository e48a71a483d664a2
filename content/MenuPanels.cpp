/*
 * Builds the main scene's offer panels, death panel, stage track, wave panel, result screens and
 * about form on one canvas. Build calls the section builders in a fixed order; each creates its
 * objects through UiKit, adds the form component, fills the form's fields and then stores the form
 * in MenuUI, the handle through which the rest of the game reaches it. Offer buttons get their
 * callback here, while the win, lose and about buttons are made without one and handed to their
 * forms as pointers.
 */
#include "content/MenuPanels.h"

#include <string>

#include "content/UiKit.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/MenuUI.h"
#include "game/ui/AboutUI.h"
#include "game/ui/DeadPanel.h"
#include "game/ui/LoseUI.h"
#include "game/ui/NextWaveForm.h"
#include "game/ui/StageIcon.h"
#include "game/ui/Stages.h"
#include "game/ui/StarsUI.h"
#include "game/ui/WinUI.h"
#include "game/world/ChestPanel.h"
#include "game/world/ColbaPlace.h"
#include "game/world/GatePanel.h"
#include "game/world/PiggyBankPanel.h"
#include "game/world/ReceptionPanel.h"
#include "game/world/ResouresChestPanel.h"

using namespace engine;

namespace {

constexpr Vector2 kPanelSize{900.f, 700.f};
// Both offsets share x = 0 and differ by 150 units in y, so a decline button always lands straight
// below the offer and never on top of it.
constexpr Vector2 kOfferButton{0.f, -150.f};
constexpr Vector2 kDeclineButton{0.f, -300.f};

// A centred panel object carrying the form T; panels start hidden until the game shows them.
template <class T>
T* Panel(Scene& s, Transform* canvas, const char* name, bool active = false) {
    // The active flag is applied as the object is made, before the form is added, so the form of a
    // hidden panel is attached to an object that is already inactive.
    RectTransform* rt = UiKit::Place(s, canvas, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize, active);
    UiKit::Picture(rt->gameObject(), "panel", true);
    return rt->gameObject()->AddComponent<T>();
}

// Adds a button that runs an operation of the form. The callback keeps a Ref instead of the raw
// pointer and asks it again at each press, so a press after the form is gone does nothing. The
// form is handed to the call as an argument, which lets callers pass lambdas without captures.
template <class T, class F>
Button* Offer(Scene& s, T* form, const char* name, const std::string& caption, Vector2 at, F call, bool active = true) {
    Ref<T> ref(form);
    return UiKit::ButtonAt(s, form->transform(), name, caption, at, [ref, call] {
        if (T* f = ref.get()) call(*f);
    }, active);
}

}  // namespace

void MenuPanels::Build(Scene& s, MenuUI& menu, Transform* canvas) {
    // Later children of the canvas cover earlier ones, so this order is also the layering: the
    // result screens lie over the offers, and the about form over both.
    Offers(s, menu, canvas);
    DeathPanel(s, menu, canvas);
    StageTrack(s, menu, canvas);
    Results(s, menu, canvas);
    About(s, menu, canvas);
    Text* countdown = UiKit::Label(s, canvas, "CD", "", 160);
    // The label is made without a visibility argument, so it has to be switched off in a step of
    // its own.
    countdown->gameObject()->SetActive(false);
    menu.CD = countdown;
    // The {0.5, 1} pairs tie the indicator to the top centre, so y = -420 hangs it 420 units down
    // from the top edge; the last argument builds it hidden.
    RectTransform* boss = UiKit::Place(s, canvas, "Boss", {0.5f, 1.f}, {0.5f, 1.f}, {0, -420.f}, {300.f, 120.f}, false);
    UiKit::Picture(boss->gameObject(), "boss_indicator");
    menu.Boss = boss->gameObject();
}

void MenuPanels::Offers(Scene& s, MenuUI& menu, Transform* canvas) {
    auto* reception = Panel<ReceptionPanel>(s, canvas, "ReceptionPanel");
    UiKit::Label(s, reception->transform(), "Title", "获取药水 / Get the potion", 48);
    Offer(s, reception, "GetPotion", "AD", kOfferButton, [](ReceptionPanel& p) { p.GetPotion(); });
    menu.ReceptionPanel = reception;

    auto* gate = Panel<GatePanel>(s, canvas, "GatePanel");
    // The field is called cost, but what goes in is the amount the reward pays, 50 coins.
    gate->cost = kGateReward;
    gate->costText = UiKit::Label(s, gate->transform(), "CostText", "", 56);
    Offer(s, gate, "GetMoney", "AD", kOfferButton, [](GatePanel& p) { p.GetMoney(); });
    menu.GatePanel = gate;

    auto* chest = Panel<ChestPanel>(s, canvas, "ChestPanel");
    // The field called index carries the multiplier. The button caption below is made from the
    // same constant, so the offer reads "AD x3" and cannot drift from the value the panel holds.
    chest->index = kChestMultiplier;
    chest->Cost = UiKit::Label(s, chest->transform(), "Cost", "", 48);
    chest->CostPercent = UiKit::Label(s, chest->transform(), "CostPercent", "", 64);
    // Both labels come out of UiKit::Label at the same default place; moving this one to y = 120
    // keeps the two texts apart.
    chest->CostPercent->rectTransform()->SetAnchoredPosition({0, 120.f});
    Offer(s, chest, "Open", "AD x" + std::to_string(kChestMultiplier), kOfferButton, [](ChestPanel& p) { p.Open(); });
    // The decline button starts hidden. The panel is given its game object, not the Button,
    // because that is what has to be switched on to show it.
    chest->noThanks = Offer(s, chest, "NoThanks", "No thanks", kDeclineButton, [](ChestPanel& p) { p.NoThanks(); }, false)
                          ->gameObject();
    menu.ChestPanel = chest;

    auto* piggy = Panel<PiggyBankPanel>(s, canvas, "PiggyBankPanel");
    piggy->text = UiKit::Label(s, piggy->transform(), "Text", "0", 56);
    Offer(s, piggy, "Open", "AD", kOfferButton, [](PiggyBankPanel& p) { p.Open(); });
    menu.PiggyBankPanel = piggy;

    auto* box = Panel<ResouresChestPanel>(s, canvas, "ResouresChestPanel");
    RectTransform* picture = UiKit::Place(s, box->transform(), "Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150.f}, {200.f, 200.f});
    box->image = UiKit::Picture(picture->gameObject(), "");
    // The entries run in the same order as the resource kinds in ReplaySnapshotActors::KindName
    // (Null, Ant, Scorpoion, Crab, Bron, Coin), so entry 3 is the crab part and entry 5 the coin.
    // Keep that order when a kind is added.
    box->sprites = {"", "part_ant", "part_scorpion", "part_crab", "part_bron", "coin"};
    box->text = UiKit::Label(s, box->transform(), "Text", "", 56);
    Offer(s, box, "StartAds", "AD", kOfferButton, [](ResouresChestPanel& p) { p.StartAds(); });
    menu.ResouresChestPanel = box;

    auto* slot = Panel<ColbaPlace>(s, canvas, "ColbaPlace");
    UiKit::Label(s, slot->transform(), "Title", "打开第四个槽 / Open the fourth slot", 44);
    Offer(s, slot, "GetMoney", "AD", kOfferButton, [](ColbaPlace& p) { p.GetMoney(); });
    menu.ColbaPlace = slot;
}

void MenuPanels::DeathPanel(Scene& s, MenuUI& menu, Transform* canvas) {
    auto* dead = Panel<::DeadPanel>(s, canvas, "DeadPanel");
    UiKit::Label(s, dead->transform(), "Title", "复活? / Revive?", 64);
    Offer(s, dead, "Revive", "AD", kOfferButton, [](::DeadPanel& p) { p.Dead(false); });
    // Both buttons end in the same operation with opposite flags: Revive passes false, and this
    // one passes true to accept the death. Like the chest's decline button it starts hidden.
    dead->noThanks =
        Offer(s, dead, "NoThanks", "No thanks", kDeclineButton, [](::DeadPanel& p) { p.Dead(true); }, false)->gameObject();
    menu.DeadPanel = dead;
}

void MenuPanels::StageTrack(Scene& s, MenuUI& menu, Transform* canvas) {
    RectTransform* rt = UiKit::Place(s, canvas, "Stages", {0.5f, 1.f}, {0.5f, 1.f}, {0, -40.f}, {900.f, 160.f});
    auto* stages = rt->gameObject()->AddComponent<::Stages>();
    stages->AutoHideOnInit = true;  // the wave header shows it
    stages->curStage = UiKit::Label(s, rt->transform(), "CurStage", "1", 48);
    // These slots count from the right edge leftwards: x is -20 for the first and -140 for the
    // second, which leaves 20 units between pictures 100 wide. Each slot adds one entry to
    // iconsEmpty and one to nextLevel, so the same index in both lists means the same slot.
    for (int i = 0; i < 2; ++i) {
        RectTransform* empty = UiKit::Place(s, rt->transform(), "IconsEmpty" + std::to_string(i), {1.f, 0.5f}, {1.f, 0.5f},
                                            {-20.f - 120.f * static_cast<float>(i), 0}, {100.f, 100.f}, false);
        UiKit::Picture(empty->gameObject(), "stage_empty");
        stages->iconsEmpty.push_back(empty->gameObject());
        stages->nextLevel.push_back(UiKit::Label(s, empty->transform(), "NextLevel", "2", 40));
    }
    // The wave icons count from the left edge: x is 120, 250, 380 and 510, a step of 130 for icons
    // 110 wide, so 20 units stay free between neighbours.
    for (int i = 0; i < kStageIcons; ++i) {
        RectTransform* icon = UiKit::Place(s, rt->transform(), "Icon" + std::to_string(i), {0.f, 0.5f}, {0.f, 0.5f},
                                           {120.f + 130.f * static_cast<float>(i), 0}, {110.f, 110.f}, false);
        UiKit::Picture(icon->gameObject(), "stage_icon");
        auto* stageIcon = icon->gameObject()->AddComponent<StageIcon>();
        // Lays a picture over the whole icon as a child and returns its object, so that each mark
        // can be switched by itself. It captures the current icon by reference and is used only
        // within this pass of the loop.
        auto mark = [&](const char* name, const char* sprite, bool shown) {
            RectTransform* m = UiKit::Fill(s, icon->transform(), name, shown);
            UiKit::Picture(m->gameObject(), sprite);
            return m->gameObject();
        };
        stageIcon->Curent = mark("Curent", "stage_current", false);
        stageIcon->Next = mark("Next", "stage_done", false);
        // The boss fights in the third wave of a stage: that slot's mark is on as built (it shows
        // whenever a stage has three waves); a four-wave stage moves it to the fourth slot.
        stageIcon->Boss = mark("Boss", "stage_boss", i == kBossSlot);
        stages->icons.push_back(stageIcon);
    }
    // Fills in the names boss_0 to boss_7. This must come before the boss picture is made, because
    // that reads the first entry; with kBossPictures at 0 there would be no entry to read.
    for (int i = 0; i < kBossPictures; ++i) stages->bosss.push_back("boss_" + std::to_string(i));
    // At x = -260 the picture takes the next place in the row of empty slots, which stand at -20
    // and -140.
    RectTransform* bossPicture = UiKit::Place(s, rt->transform(), "BossPicture", {1.f, 0.5f}, {1.f, 0.5f}, {-260.f, 0}, {100.f, 100.f});
    stages->boss.push_back(UiKit::Picture(bossPicture->gameObject(), stages->bosss[0]));
    menu.Stages = stages;

    RectTransform* wave = UiKit::Place(s, canvas, "LostMonsterPanel", {0.5f, 1.f}, {0.5f, 1.f}, {0, -220.f}, {500.f, 90.f});
    auto* panel = wave->gameObject()->AddComponent<NextWaveForm>();
    panel->AutoHideOnInit = true;  // shown when the transformation ends
    RectTransform* bar = UiKit::Fill(s, wave->transform(), "Image");
    panel->image = UiKit::Picture(bar->gameObject(), "wave_bar");
    // A filled image is cut to a share of its width instead of being resized, so progress needs
    // only a new fill amount. The number is added after the bar and so is drawn on top of it.
    panel->image->type = Image::Type::Filled;
    panel->image->fillMethod = Image::FillMethod::Horizontal;
    panel->coinsCount = UiKit::Label(s, wave->transform(), "CoinsCount", "0", 48);
    menu.LostMonsterPanel = panel;
}

void MenuPanels::Results(Scene& s, MenuUI& menu, Transform* canvas) {
    RectTransform* winRoot = UiKit::Fill(s, canvas, "WinUI");
    auto* win = winRoot->gameObject()->AddComponent<WinUI>();
    // The root is not hidden as it is built, unlike the objects made by Panel; hiding it is left
    // to this flag.
    win->AutoHideOnInit = true;
    win->BlockGameInput = true;
    win->LevelText = UiKit::Label(s, winRoot->transform(), "LevelText", "", 72);
    win->CoinsPerLevel = UiKit::Label(s, winRoot->transform(), "CoinsPerLevel", "0", 56);
    win->CoinsPerLevel->rectTransform()->SetAnchoredPosition({0, -120.f});
    // The null callbacks are deliberate: the form receives the buttons themselves, so the wiring
    // is done on its side.
    win->RestartButton = UiKit::ButtonAt(s, winRoot->transform(), "Restart", "Restart", {-250.f, -500.f}, nullptr);
    win->ContinueButton = UiKit::ButtonAt(s, winRoot->transform(), "Continue", "Continue", {250.f, -500.f}, nullptr);
    win->AdsRewardedButton = UiKit::ButtonAt(s, winRoot->transform(), "Ads", "x3", {0, -320.f}, nullptr);
    // A canvas group lets the button and its caption be faded together through one value.
    win->AdsRewardedCanvas = win->AdsRewardedButton->gameObject()->AddComponent<CanvasGroup>();
    GameObject* effect = s.CreateGameObject("Confetti", winRoot->transform());
    auto* confetti = effect->AddComponent<ParticleSystem>();
    // With both flags off the confetti neither starts along with the screen nor repeats; each
    // start gives one run of two seconds.
    confetti->playOnAwake = false;
    confetti->loop = false;
    confetti->duration = 2.f;
    win->effects.push_back(confetti);
    menu.winUI = win;

    RectTransform* loseRoot = UiKit::Fill(s, canvas, "LoseUI");
    auto* lose = loseRoot->gameObject()->AddComponent<LoseUI>();
    lose->AutoHideOnInit = true;
    lose->BlockGameInput = true;
    lose->LevelText = UiKit::Label(s, loseRoot->transform(), "LevelText", "", 72);
    lose->CoinsPerLevel = UiKit::Label(s, loseRoot->transform(), "CoinsPerLevel", "0", 56);
    lose->CoinsPerLevel->rectTransform()->SetAnchoredPosition({0, -120.f});
    lose->CloseButton = UiKit::ButtonAt(s, loseRoot->transform(), "Close", "OK", {0, -500.f}, nullptr);
    RectTransform* starsRoot = UiKit::Place(s, loseRoot->transform(), "StarsUI", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200.f}, {420.f, 140.f});
    auto* stars = starsRoot->gameObject()->AddComponent<Kelvo::UI::StarsUI>();
    // The icon names must be set before the loop, since each star picture starts out with the
    // background icon, that is, as an empty star.
    stars->starIcon = "star";
    stars->starBackgroundIcon = "star_empty";
    for (int i = 0; i < 3; ++i) {
        // The centres lie at -140, 0 and 140. Three stars of 120 with two gaps of 20 take 400
        // units, which fits the 420 of the row.
        RectTransform* star = UiKit::Place(s, starsRoot->transform(), "Star" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {-140.f + 140.f * static_cast<float>(i), 0}, {120.f, 120.f});
        stars->stars.push_back(UiKit::Picture(star->gameObject(), stars->starBackgroundIcon));
    }
    lose->StarsUI = stars;
    menu.loseUI = lose;
}

void MenuPanels::About(Scene& s, MenuUI& menu, Transform* canvas) {
    // Built after the HUD, so it covers the settings panel it is opened from.
    auto* about = Panel<Kelvo::UI::AboutUI>(s, canvas, "AboutUI");
    about->AutoHideOnInit = true;
    about->BlockGameInput = true;
    UiKit::Label(s, about->transform(), "Title", "关于 / About", 56)->rectTransform()->SetAnchoredPosition({0, 250.f});
    auto aboutButton = [&](const char* name, const char* caption, float y) {
        Button* b = UiKit::ButtonAt(s, about->transform(), name, caption, {0, y}, nullptr);
        // ButtonAt chooses its own size, so the larger one is set afterwards. With a height of
        // 120, the buttons at 90 and -60 leave a gap of 30, and Close at -240 stands 60 clear of
        // the one above.
        b->GetComponent<RectTransform>()->SetSizeDelta(kAboutButton);
        return b;
    };
    about->PPButton = aboutButton("PrivacyPolicy", "隐私政策 / Privacy policy", 90.f);
    about->TUButton = aboutButton("TermsOfUse", "使用条款 / Terms of use", -60.f);
    about->CloseButton = aboutButton("Close", "关闭 / Close", -240.f);
    menu.aboutUI = about;
}

#pragma once
// The UI root of the main scene: the single holder of every form and HUD element, set in the
// scene, and the fixed order in which the forms are initialised.
//
// Each field has the design's class. The HUD and panel classes are declared here in the global
// namespace, the framework's own in Kelvo::UI; each lives in the header named after it
// (game/ui/<Class>.h, or game/world/<Class>.h for the base-object panels). Init and HideUI reach
// a class's operations once its header exists, so the root builds while the HUD is still growing.
#include "engine/core/Core.h"

namespace engine {
class Text;
}
namespace Kelvo::UI {
class UIForm;
class LevelUI;
class SplashUI;
class ActiveSplashUI;
class AboutUI;
class SlowMotionUI;
class TutorialController;
}  // namespace Kelvo::UI

class SettingsUI;
class InformationMassage;
class WinUI;
class LoseUI;
class AntForm;
class ScorpionForm;
class CrabForm;
class BronForm;
class CoinForm;
class DeadPanel;
class Stages;
class NextWaveForm;
class Arrow;
class SetDamag;
class ResoursesShower;
class Resurses;
class ReceptionPanel;
class GatePanel;
class ChestPanel;
class PiggyBankPanel;
class ResouresChestPanel;
class ColbaPlace;

class MenuUI : public engine::Component {
public:
    // The first UI root created in the running engine, or null.
    static MenuUI* Instance();

    engine::Ref<SettingsUI> settingsUI;
    engine::Ref<Kelvo::UI::TutorialController> Tutorial;
    engine::Ref<engine::Text> CD;  // wave countdown label
    engine::Ref<::InformationMassage> InformationMassage;
    engine::Ref<WinUI> winUI;
    engine::Ref<LoseUI> loseUI;
    engine::Ref<Kelvo::UI::LevelUI> levelUI;
    engine::Ref<engine::GameObject> iPhoneMask;  // deactivated when the root is created
    engine::Ref<AntForm> antUI;
    engine::Ref<ScorpionForm> scorpionUI;
    engine::Ref<CrabForm> crabUI;
    engine::Ref<BronForm> bronUI;
    engine::Ref<CoinForm> coinsUI;
    engine::Ref<::DeadPanel> DeadPanel;
    engine::Ref<::Stages> Stages;
    engine::Ref<NextWaveForm> LostMonsterPanel;
    engine::Ref<::Arrow> Arrow;
    engine::Ref<::SetDamag> SetDamag;
    engine::Ref<::ResoursesShower> ResoursesShower;
    engine::Ref<::Resurses> Resurses;
    engine::Ref<::ReceptionPanel> ReceptionPanel;
    engine::Ref<::GatePanel> GatePanel;
    engine::Ref<::ChestPanel> ChestPanel;
    engine::Ref<::PiggyBankPanel> PiggyBankPanel;
    engine::Ref<::ResouresChestPanel> ResouresChestPanel;
    engine::Ref<::ColbaPlace> ColbaPlace;
    engine::Ref<engine::GameObject> Boss;  // boss indicator
    engine::Ref<Kelvo::UI::SplashUI> splashUI;
    engine::Ref<Kelvo::UI::ActiveSplashUI> activeSlashUI;
    engine::Ref<Kelvo::UI::AboutUI> aboutUI;
    engine::Ref<Kelvo::UI::SlowMotionUI> slowUI;

    // Initialises, in this order: winUI, loseUI, antUI, scorpionUI, crabUI, bronUI, Stages; shows
    // antUI; initialises splashUI and LostMonsterPanel; shows activeSlashUI instantly at full
    // opacity; initialises levelUI, aboutUI and Arrow; then ResoursesShower.Init().
    void Init();
    // Deactivates the settings panel, hides levelUI and the current tutorial item, then antUI,
    // winUI and loseUI.
    void HideUI();

    // The win and lose screens through the form base (what the state machine needs of them).
    Kelvo::UI::UIForm* WinForm() const;
    Kelvo::UI::UIForm* LoseForm() const;
    // The stage strip through the form base (the wave header shows it).
    Kelvo::UI::UIForm* StagesForm() const;

    void Awake() override;
};

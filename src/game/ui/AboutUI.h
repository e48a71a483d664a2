#pragma once
// The about form: a close button and the privacy-policy and terms-of-use buttons, which open
// their pages (addresses from the platform settings) in the browser.
#include "engine/ui/Button.h"
#include "game/ui/ButtonUIForm.h"

namespace Kelvo::UI {

class AboutUI : public ButtonUIForm {
public:
    static constexpr const char* kPrivacyPolicySetting = "ui.privacy_policy_url";
    static constexpr const char* kTermsOfUseSetting = "ui.terms_of_use_url";

    engine::Ref<engine::Button> PPButton;
    engine::Ref<engine::Button> TUButton;

    void InitInternal() override;
};

}  // namespace Kelvo::UI

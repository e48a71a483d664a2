/*
 * Adds the two page-opening clicks to the close button wired by the base; the setting is looked up
 * by key at click time.
 */
#include "game/ui/AboutUI.h"

#include "game/app/AppPlatform.h"

namespace Kelvo::UI {

void AboutUI::InitInternal() {
    ButtonUIForm::InitInternal();
    if (PPButton) PPButton->onClick.Subscribe(this, [] { AppPlatform::OpenURLFromSetting(kPrivacyPolicySetting); });
    if (TUButton) TUButton->onClick.Subscribe(this, [] { AppPlatform::OpenURLFromSetting(kTermsOfUseSetting); });
}

}  // namespace Kelvo::UI

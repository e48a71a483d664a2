/*
 * Writes a progress to the fill and the label, either of which may be unset, and starts from an
 * empty bar.
 */
#include "game/ui/ProgressBar.h"

#include "game/util/FormatHelper.h"

namespace Kelvo::UI {

void ProgressBar::InitInternal() {
    UIForm::InitInternal();
    SetProgress(0.f);
}

void ProgressBar::Reset() { SetProgress(0.f); }

void ProgressBar::SetProgress(float progress) {
    if (bar) bar->SetFillAmount(progress);
    if (text) text->text = FormatHelper::Format(format, progress * 100.f);
}

void ProgressBar::SetProgress(int current, int count) {
    // Both sides are cast before dividing, since whole-number division would turn 3 of 4 into 0
    // instead of 0.75. count must not be 0.
    if (bar) bar->SetFillAmount(static_cast<float>(current) / static_cast<float>(count));
    if (text) text->text = FormatHelper::Format(format, current, count);
}

}  // namespace Kelvo::UI

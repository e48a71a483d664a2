/*
 * Runs the base show first, then resets the progress bar if one is set.
 */
#include "game/ui/StageDemoForm.h"

void StageDemoForm::ShowInternal() {
    UIForm::ShowInternal();
    if (ProgressBar) ProgressBar->Reset();
}

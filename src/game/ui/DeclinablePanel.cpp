#include "game/ui/DeclinablePanel.h"

void DeclinablePanel::ShowInternal() {
    UIForm::ShowInternal();
    // Showing again while the wait runs starts it over rather than running two.
    wait_.Stop();
    wait_ = StartRoutine(ShowNoThanks());
}

void DeclinablePanel::HideInternal() {
    UIForm::HideInternal();
    wait_.Stop();
    if (noThanks) noThanks->SetActive(false);
}

engine::Routine DeclinablePanel::ShowNoThanks() {
    if (realTime_) co_await engine::WaitRealSeconds(kDeclineDelay);
    else co_await engine::WaitSeconds(kDeclineDelay);
    if (noThanks) noThanks->SetActive(true);
}

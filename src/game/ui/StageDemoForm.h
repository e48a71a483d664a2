#pragma once
// A template form for the stage demo: shown, it resets its progress bar.
#include "engine/core/Core.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UIForm.h"

class StageDemoForm : public Kelvo::UI::UIForm {
public:
    engine::Ref<Kelvo::UI::ProgressBar> ProgressBar;

    void ShowInternal() override;
};

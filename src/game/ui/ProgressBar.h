#pragma once
// A progress bar: an image filled to the progress, and an optional label written with `format`.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIForm.h"

namespace Kelvo::UI {

class ProgressBar : public UIForm {
public:
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> text;  // optional
    std::string format = "{0, 12:P2}";

    void InitInternal() override;
    void Reset();
    // Fill = progress; the label gets {0} = progress x 100.
    void SetProgress(float progress);
    // Fill = current / count; the label gets {0} = current, {1} = count.
    void SetProgress(int current, int count);
};

}  // namespace Kelvo::UI

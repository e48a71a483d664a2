#pragma once
// A template start form: its level panel shows the saved wave for textShowTime seconds after each
// show, then goes away.
#include "engine/core/Core.h"
#include "game/ui/UIForm.h"
#include "game/util/CoroutineItem.h"

namespace engine {
class Text;
}  // namespace engine

class StartForm : public Kelvo::UI::UIForm {
public:
    engine::Ref<engine::GameObject> levelPanel;
    engine::Ref<engine::Text> levelText;
    float textShowTime = 2.f;

    void InitInternal() override;
    void ShowInternal() override;

private:
    CoroutineItem hidePanel_;
};

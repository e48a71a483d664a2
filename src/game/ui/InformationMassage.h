#pragma once
// The message line (MenuUI::InformationMassage): shows one text and hides itself 4 s after the
// latest Show; a new message replaces the old one at once and restarts the timer. Callers
// usually activate the object first; becoming active starts the timer too.
#include <string>
#include <string_view>

#include "engine/core/Core.h"

namespace engine {
class Text;
}  // namespace engine

class InformationMassage : public engine::Component {
public:
    static constexpr float kShowSeconds = 4.f;

    engine::Ref<engine::Text> text;

    // Replaces the shown text and restarts the 4 s timer.
    void Show(std::string_view s);

    // Takes room in the label for the longest message, so that showing one allocates nothing.
    // Called while the level starts: the line itself first wakes in play, with its first message.
    void KeepRoom();
    void OnEnable() override;

private:
    engine::Routine HideText();
};

#pragma once
// Declared for its callers; behaviour lands with its own module work.
// The message line (MenuUI::InformationMassage): shows one text for 4 s after the latest Show.
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Text;
}  // namespace engine

class InformationMassage : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    // Replaces the shown text and restarts the 4 s timer.
    void Show(const std::string& /*s*/) {}
};

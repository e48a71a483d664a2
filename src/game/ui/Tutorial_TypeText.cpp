#include "game/ui/Tutorial_TypeText.h"

#include "engine/ui/Text.h"

namespace Kelvo::UI {

std::vector<std::string> Tutorial_TypeText::SplitChars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A cut-off sequence at the end is kept as it is rather than read past the text.
        len = std::min(len, s.size() - i);
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

float Tutorial_TypeText::CharInterval() const {
    if (timeType == TimeType::FullTime) return chars.empty() ? 0.f : time / static_cast<float>(chars.size());
    return time;
}

void Tutorial_TypeText::Play() {
    Show();
    if (!text) return;
    // The label's text as placed in the scene is what gets typed, on every play.
    if (!captured) {
        chars = SplitChars(text->text);
        captured = true;
    }
    text->text.clear();
    StopAllRoutines();
    StartRoutine(Type());
}

engine::Routine Tutorial_TypeText::Type() {
    const float interval = CharInterval();
    for (const std::string& c : chars) {
        co_await engine::WaitSeconds(interval);
        if (text) text->text += c;
    }
}

}  // namespace Kelvo::UI

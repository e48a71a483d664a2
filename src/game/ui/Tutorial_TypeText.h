#pragma once
// A hint that types itself: playing it clears its label and adds back the text the label held,
// one character (not byte: the texts are Chinese and English) at a time, either every `time`
// seconds or spread evenly over `time` seconds in all.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/ui/TutorialItem.h"

namespace engine {
class Text;
}

namespace Kelvo::UI {

class Tutorial_TypeText : public TutorialItem {
public:
    enum class TimeType { TimeForEachChar = 0, FullTime = 1 };

    engine::Ref<engine::Text> text;
    float time = 0.05f;
    TimeType timeType = TimeType::TimeForEachChar;

    void Play() override;
    // Seconds between two characters of the held-back text.
    float CharInterval() const;
    // The text split into its characters (UTF-8 code points).
    static std::vector<std::string> SplitChars(const std::string& s);

private:
    engine::Routine Type();
    std::vector<std::string> chars;
    bool captured = false;
};

}  // namespace Kelvo::UI

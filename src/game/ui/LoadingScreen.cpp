#include "game/ui/LoadingScreen.h"

#include <cmath>

#include "engine/ui/Text.h"

void LoadingScreen::Update() {
    engine::Text* label = text.get();
    if (!label) return;
    // Engine time is a double, so the phase stays exact however long the game has run.
    const double phase = std::fmod(engine::Time::timeAsDouble() * static_cast<double>(dotsSpeed), 4.0);
    const int dots = static_cast<int>(std::floor(phase < 0 ? phase + 4.0 : phase));
    label->text = loadingText + std::string(static_cast<size_t>(dots), '.');
}

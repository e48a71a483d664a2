#include "engine/render/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct ScreenState final : EngineSystem {
    explicit ScreenState(Engine&) {}
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    std::optional<Rect> safeArea;
};
ScreenState& State() { return Engine::Current().system<ScreenState>(); }
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }

void Screen::SetResolution(int w, int h) {
    ScreenState& s = State();
    s.width = std::max(1, w);
    s.height = std::max(1, h);
}

void Screen::SetDpi(float d) { State().dpi = d > 0.f ? d : kDefaultDpi; }

Rect Screen::safeArea() {
    const ScreenState& s = State();
    return s.safeArea.value_or(Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height)));
}

void Screen::SetSafeArea(const Rect& area) { State().safeArea = area; }

}  // namespace engine

#include "engine/render/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"

namespace engine {

struct ScreenSizeNotice {
    static void Changed() { ++Screen::sizeChanges_; }
};

namespace {
struct ScreenState final : EngineSystem {
    explicit ScreenState(Engine&) { ScreenSizeNotice::Changed(); }
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    std::optional<Rect> safeArea;
};
// The canvases read the screen many times a frame: the running engine's state is remembered,
// with the engine's serial number, so a read is a compare and a load. A subsystem lives as long
// as its engine, and no other engine ever has the same serial number.
ScreenState& State() {
    struct Kept {
        const Engine* engine = nullptr;
        uint64_t serial = 0;
        ScreenState* state = nullptr;
    };
    thread_local Kept kept;
    Engine& e = Engine::Current();
    if (kept.engine != &e || kept.serial != e.serial()) kept = {&e, e.serial(), &e.system<ScreenState>()};
    return *kept.state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }

void Screen::SetResolution(int w, int h) {
    ScreenState& s = State();
    s.width = std::max(1, w);
    s.height = std::max(1, h);
    ScreenSizeNotice::Changed();
}

void Screen::SetDpi(float d) { State().dpi = d > 0.f ? d : kDefaultDpi; }

Rect Screen::safeArea() {
    const ScreenState& s = State();
    return s.safeArea.value_or(Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height)));
}

void Screen::SetSafeArea(const Rect& area) { State().safeArea = area; }

}  // namespace engine

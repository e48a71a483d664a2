/*
 * Collects labels under the frame number they were drawn in and raises the gui pass from
 * PostLateUpdate. The list is emptied on the first draw or read under a new frame number, while
 * the last label stays.
 */
#include "engine/input/DebugGUI.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct GuiState final : EngineSystem {
    explicit GuiState(Engine& e) : engine(e) {}
    void PostLateUpdate() override { pass.Raise(); }
    Engine& engine;
    std::optional<DebugGUI::DrawnLabel> last;
    std::vector<DebugGUI::DrawnLabel> frame;
    Event<> pass;
};
GuiState& State() { return Engine::Current().system<GuiState>(); }
}  // namespace

void DebugGUI::Label(const Rect& rect, const std::string& text, int fontSize, bool buttonStyle) {
    GuiState& s = State();
    DrawnLabel l{rect, text, fontSize, buttonStyle, s.engine.frameCount()};
    // The entries share one frame number, so the first one tells whether the whole list is old.
    if (!s.frame.empty() && s.frame.front().frame != l.frame) s.frame.clear();
    s.frame.push_back(l);
    s.last = std::move(l);
}

std::optional<DebugGUI::DrawnLabel> DebugGUI::lastLabel() { return State().last; }

std::vector<DebugGUI::DrawnLabel> DebugGUI::frameLabels() {
    GuiState& s = State();
    if (!s.frame.empty() && s.frame.front().frame != s.engine.frameCount()) s.frame.clear();
    return s.frame;
}

Event<>& DebugGUI::guiPass() { return State().pass; }

}  // namespace engine

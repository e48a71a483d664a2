/*
 * Draws the window's own layer through ImGui and reports presses as flags, leaving the caller to
 * act on them. Draw picks what appears: the joystick only when neither panel is up, the status
 * line whenever it has text, and the advertisement ahead of the pause panel. The joystick and
 * status go to the foreground list, so the status stays readable above either panel.
 */
#include "window/Overlays.h"

#include <algorithm>

namespace play {
namespace {

constexpr ImGuiWindowFlags kPlain = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoFocusOnAppearing;

// Text centred on the current line of the window.
void Centered(const std::string& s, float scale = 1.f) {
    // The scale must be set before measuring, because CalcTextSize uses the window's current font
    // size. It returns to 1 afterwards so later widgets keep their normal size.
    ImGui::SetWindowFontScale(scale);
    const float w = ImGui::CalcTextSize(s.c_str()).x;
    // Text wider than the window starts at the left edge instead of at a negative position.
    ImGui::SetCursorPosX(std::max(0.f, (ImGui::GetWindowWidth() - w) * 0.5f));
    ImGui::TextUnformatted(s.c_str());
    ImGui::SetWindowFontScale(1.f);
}

bool CenteredButton(const char* label, float width) {
    ImGui::SetCursorPosX(std::max(0.f, (ImGui::GetWindowWidth() - width) * 0.5f));
    return ImGui::Button(label, {width, 0.f});
}

}  // namespace

Overlays::Actions Overlays::Draw(const std::optional<AdScreen>& ad, bool paused, const InputBridge& input,
                                 const std::string& status) {
    Actions out;
    ImDrawList& fg = *ImGui::GetForegroundDrawList();
    if (!ad && !paused) DrawJoystick(fg, input);
    if (!status.empty()) {
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        const ImVec2 t = ImGui::CalcTextSize(status.c_str());
        // The box leaves 5 pixels on each side of the text and 3 above and below it.
        fg.AddRectFilled({4.f, size.y - t.y - 10.f}, {t.x + 14.f, size.y - 4.f}, IM_COL32(0, 0, 0, 120), 4.f);
        fg.AddText({9.f, size.y - t.y - 7.f}, IM_COL32(255, 255, 255, 220), status.c_str());
    }
    if (ad) DrawAd(*ad, out);
    else if (paused) DrawPause(out);
    return out;
}

void Overlays::DrawAd(const AdScreen& ad, Actions& out) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(size);
    // Begin paints the window background, so the colour has to be pushed before it and popped
    // after the window ends.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ad.rewarded ? IM_COL32(20, 24, 60, 245) : IM_COL32(40, 20, 40, 245));
    ImGui::Begin("##advertisement", nullptr, kPlain);
    ImGui::SetCursorPosY(size.y * 0.3f);
    Centered(AdOverlay::Title(ad), 1.3f);
    ImGui::Spacing();
    Centered(ad.displayed ? "(simulated advertisement)" : "(loading advertisement)");
    ImGui::Spacing();
    Centered(AdOverlay::Countdown(ad), 1.6f);
    ImGui::SetCursorPosY(size.y * 0.62f);
    // While the advertisement is closing the button is not even submitted, so a second press
    // cannot ask for another close.
    if (!ad.closing && CenteredButton("Close advertisement", std::min(size.x * 0.7f, 320.f))) out.closeAd = true;
    ImGui::End();
    ImGui::PopStyleColor();
}

void Overlays::DrawPause(Actions& out) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // Over the game's interface (painted earlier on the same list), under the panel.
    ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, size, IM_COL32(0, 0, 0, 90));
    // In a window 540 wide, 80% would be 432, so the panel stops at 320 and its buttons are 256
    // wide.
    const float w = std::min(size.x * 0.8f, 320.f);
    ImGui::SetNextWindowPos({size.x * 0.5f, size.y * 0.45f}, ImGuiCond_Always, {0.5f, 0.5f});
    // A height of 0 lets ImGui fit the panel to its contents.
    ImGui::SetNextWindowSize({w, 0.f});
    ImGui::Begin("##pause", nullptr, kPlain);
    Centered("Paused", 1.5f);
    ImGui::Spacing();
    if (CenteredButton("Resume (Esc)", w * 0.8f)) out.resume = true;
    if (CenteredButton("Save and quit", w * 0.8f)) out.quit = true;
    ImGui::End();
}

void Overlays::DrawJoystick(ImDrawList& dl, const InputBridge& input) {
    if (!input.dragging()) return;
    const engine::Vector2 o = input.dragOrigin();
    const engine::Vector2 v = input.Deflection();
    const float r = input.dragRange();
    dl.AddCircleFilled({o.x, o.y}, r, IM_COL32(255, 255, 255, 40), 40);
    dl.AddCircle({o.x, o.y}, r, IM_COL32(255, 255, 255, 120), 40, 3.f);
    // Deflection counts y upwards while the screen counts it downwards, hence the minus: with r =
    // 100 and a deflection of (0, 1) the knob sits 100 pixels above the origin.
    dl.AddCircleFilled({o.x + v.x * r, o.y - v.y * r}, r * 0.38f, IM_COL32(255, 255, 255, 150), 28);
}

}  // namespace play

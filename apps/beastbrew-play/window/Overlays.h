#pragma once
// What the window draws over the game that is not the game's own interface: the simulated
// advertisement covering the window with its countdown and close button, the pause panel, the
// on-screen joystick while a drag holds it, and a status line.
#include <optional>
#include <string>

#include <imgui.h>

#include "model/AdOverlay.h"
#include "model/InputBridge.h"

namespace play {

class Overlays {
public:
    struct Actions {
        bool closeAd = false;
        bool resume = false;
        bool quit = false;
    };

    // Inside an ImGui frame. Returns what the person pressed.
    static Actions Draw(const std::optional<AdScreen>& ad, bool paused, const InputBridge& input, const std::string& status);

private:
    static void DrawAd(const AdScreen& ad, Actions& out);
    static void DrawPause(Actions& out);
    static void DrawJoystick(ImDrawList& dl, const InputBridge& input);
};

}  // namespace play

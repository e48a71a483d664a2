#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 context, the game booted as the runner
// boots it, and the loop that hands the person's input to the engine, steps the engine, and draws
// the scene, the interface model and the window's own overlays. Escape pauses (the engine is not
// stepped while paused); closing the window quits the game, which saves. With --bot the game's
// autoplay bot holds the joystick and presses the buttons, while a person may still tap.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "model/InputBridge.h"
#include "model/SceneView.h"
#include "model/UiDraw.h"
#include "content/AutoPilot.h"
#include "window/PlayOptions.h"

namespace engine {
class Engine;
class Joystick;
}

namespace play {

class FontAtlas;
class PlayRecording;
class GlScene;
class UiPainter;

class PlayWindow {
public:
    explicit PlayWindow(PlayOptions options);
    ~PlayWindow();
    PlayWindow(const PlayWindow&) = delete;
    PlayWindow& operator=(const PlayWindow&) = delete;

    // Runs until the window is closed (or the run length is reached). The process exit code.
    int Run();

private:
    bool Open();
    void Close();
    void HandleEvents();
    void HandleMouse(const SDL_Event& e);
    void HandleKey(const SDL_Event& e);
    void StepGame();
    void SetPaused(bool paused);
    void DrawFrame();
    bool overlayShown() const;
    engine::Vector2 ToDrawable(int x, int y) const;
    engine::Joystick* joystick() const;
    std::string Status() const;

    PlayOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<FontAtlas> fonts_;
    std::unique_ptr<GlScene> scene_;
    std::unique_ptr<UiPainter> painter_;
    InputBridge input_;
    std::optional<AutoPilot> bot_;  // the game's autoplay bot, with --bot
    std::unique_ptr<PlayRecording> recording_;  // with --record
    bool running_ = true;
    bool paused_ = false;
    int drawW_ = 0, drawH_ = 0;
    uint64_t lastTicks_ = 0;
    SceneFrame frame_;
    std::vector<UiDraw> ui_;
    int exitCode_ = 0;
};

}  // namespace play

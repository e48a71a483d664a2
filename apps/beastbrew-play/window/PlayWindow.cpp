/*
 * Owns the SDL window, the OpenGL context, the engine and the frame loop. Run opens the window,
 * boots the game, and then repeats the same order: events, one engine step unless paused, drawing,
 * swap. The step's results are collected into frame_ and ui_, which both the painters and the
 * screenshot use. Events and overlay buttons only change running_, paused_ or input_, so a request
 * to quit still lets the current pass finish. Close takes everything down in dependency order and
 * can be called again, as the destructor does after Run.
 */
#include "window/PlayWindow.h"

#include <algorithm>
#include <cstdio>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/Core.h"
#include "engine/input/Application.h"
#include "engine/input/Joystick.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/render/Screen.h"
#include "game/app/GameC.h"
#include "model/AdOverlay.h"
#include "model/PlayBoot.h"
#include "model/PlayRecording.h"
#include "model/UiView.h"
#include "window/FontAtlas.h"
#include "window/GlHeaders.h"
#include "window/GlScene.h"
#include "window/Overlays.h"
#include "window/Screenshot.h"
#include "window/UiPainter.h"

namespace play {
namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // a stall (a dragged window) is not played as one long frame
// The joystick's drag range is given for a phone screen of this size; the window scales it.
constexpr float kReferenceWidth = 1080.f, kReferenceHeight = 1920.f;

}  // namespace

PlayWindow::PlayWindow(PlayOptions options) : options_(std::move(options)) {}

PlayWindow::~PlayWindow() { Close(); }

bool PlayWindow::Open() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "beastbrew-play: SDL: %s\n", SDL_GetError());
        return false;
    }
    // These attributes affect only windows and contexts made afterwards, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("beastbrew", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::fprintf(stderr, "beastbrew-play: window: %s\n", SDL_GetError());
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        std::fprintf(stderr, "beastbrew-play: OpenGL 3.3: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    // With a fixed step the game time does not depend on the display, so waiting for its refresh
    // would only slow the run.
    SDL_GL_SetSwapInterval(options_.fixedStep ? 0 : 1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Keeps ImGui from writing its layout file into the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().FrameRounding = 6.f;
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    fonts_ = std::make_unique<FontAtlas>();
    // The first atlas must exist before the first ImGui frame, and the painter is built on these
    // fonts.
    fonts_->Rebuild();
    scene_ = std::make_unique<GlScene>();
    painter_ = std::make_unique<UiPainter>(*fonts_);
    return true;
}

void PlayWindow::Close() {
    if (engine_) {
        // Closing the window (or SIGINT and SIGTERM, which SDL turns into a quit event) quits
        // the game, which writes what its save window still holds.
        engine::Application::Quit();
        if (recording_ && !recording_->Finish()) exitCode_ = 1;
        recording_.reset();  // it watches the engine
        engine_.reset();  // shutting down saves the record and the preferences
    }
    // Nothing in Open fails once the context exists, so gl_ alone tells whether ImGui and its
    // backends need shutting down. The scene deletes its OpenGL program, so it has to go before
    // the context does.
    if (gl_) {
        painter_.reset();
        scene_.reset();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

int PlayWindow::Run() {
    if (!Open()) return 1;
    std::printf("beastbrew-play: preferences %s%s\n", options_.prefs.c_str(), options_.bot ? ", bot driving" : "");
    // A stepped clock, advanced by each frame's real length: what the game reads from it is then
    // part of the frames' input, which a recording keeps and a replay repeats.
    engine_ = PlayBoot::Start(options_.prefs, options_.seed, /*realClock=*/false, options_.values);
    if (!options_.record.empty()) recording_ = std::make_unique<PlayRecording>(*engine_, options_.record, options_.values);
    if (options_.bot) bot_.emplace(options_.seed);
    // Taken after the boot, so loading time does not count towards the first frame.
    lastTicks_ = SDL_GetPerformanceCounter();
    while (running_) {
        HandleEvents();
        if (!paused_) StepGame();
        DrawFrame();
        // Measured in unscaled engine time, which does not advance while paused because the engine
        // is not stepped then.
        const bool done = options_.seconds > 0 && engine_->unscaledTime() >= options_.seconds;
        // Saved before the swap, since the back buffer's contents are undefined after it. A failed
        // save does not stop the shutdown; it only makes the exit code 1.
        if (done && !options_.screenshot.empty() &&
            !Screenshot::Save(options_.screenshot, drawW_, drawH_, frame_, ui_, engine_->unscaledTime()))
            exitCode_ = 1;
        SDL_GL_SwapWindow(window_);
        if (done) running_ = false;
    }
    bot_.reset();
    Close();
    return exitCode_;
}

engine::Vector2 PlayWindow::ToDrawable(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Mouse events use window units while drawing uses pixels, and the two differ on high-density
    // displays: in a window 540 wide with 1080 pixels, x = 100 becomes 200. The lower bound of 1
    // avoids dividing by zero.
    return {static_cast<float>(x) * static_cast<float>(drawW_) / static_cast<float>(std::max(1, ww)),
            static_cast<float>(y) * static_cast<float>(drawH_) / static_cast<float>(std::max(1, wh))};
}

engine::Joystick* PlayWindow::joystick() const {
    GameC* game = GameC::Instance();
    // Null until the game and its joystick exist; callers must allow for that.
    return game ? game->Joystick.get() : nullptr;
}

bool PlayWindow::overlayShown() const {
    auto* ads = engine_->findSystem<engine::AdsMediationService>();
    return paused_ || (ads && ads->currentAd());
}

void PlayWindow::HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui sees every event first, so its own panels react to the same clicks and keys that
        // are handled below.
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT: running_ = false; break;
            case SDL_WINDOWEVENT:
                // Key and button releases may go to another window once focus is lost, so what is
                // held is let go here.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.Release();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: HandleMouse(e); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: HandleKey(e); break;
            default: break;
        }
    }
}

void PlayWindow::HandleMouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
        input_.PointerMove(ToDrawable(e.motion.x, e.motion.y));
        return;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return;
    const engine::Vector2 at = ToDrawable(e.button.x, e.button.y);
    // Releases are passed on before the overlay check, so a drag begun in the game can end even if
    // a panel has opened since.
    if (e.type == SDL_MOUSEBUTTONUP) {
        input_.PointerUp(at);
        return;
    }
    // Presses on the window's own panels (the advertisement, the pause panel) stay there.
    if (overlayShown() || ImGui::GetIO().WantCaptureMouse) return;
    input_.PointerDown(at, InputBridge::OverInterface(at));
}

void PlayWindow::HandleKey(const SDL_Event& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (ImGui::GetIO().WantTextInput) return;
    switch (e.key.keysym.sym) {
        case SDLK_w: case SDLK_UP: input_.SetKey(InputBridge::Key::Up, down); break;
        case SDLK_s: case SDLK_DOWN: input_.SetKey(InputBridge::Key::Down, down); break;
        case SDLK_a: case SDLK_LEFT: input_.SetKey(InputBridge::Key::Left, down); break;
        case SDLK_d: case SDLK_RIGHT: input_.SetKey(InputBridge::Key::Right, down); break;
        case SDLK_ESCAPE:
            // Key repeat is ignored, or holding Escape would flip the pause on and off.
            if (down && !e.key.repeat) {
                SetPaused(!paused_);
                input_.Release();
            }
            break;
        default: break;
    }
}

void PlayWindow::SetPaused(bool paused) {
    // Only a real change reaches the engine, so repeated requests do not signal a second pause.
    if (paused_ == paused) return;
    paused_ = paused;
    // The game hears of it as of an application pause: a pending save is written now.
    if (engine_) engine::Application::SetPaused(paused);
}

void PlayWindow::StepGame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks_ = now;
    // lastTicks_ stands still during a pause, so the first step after it measures the whole pause;
    // the clamp cuts that to 0.1 s.
    const double dt = options_.fixedStep ? kFixedFrame : std::clamp(real, 0.0, kLongestFrame);
    engine::Screen::SetResolution(drawW_, drawH_);
    // The tighter side decides: a drawable of 540 by 960 gives 0.5, so a range of 150 becomes 75
    // pixels. The floor of 0.3 keeps the range usable in a tiny window.
    const float scale = std::max(0.3f, std::min(drawW_ / kReferenceWidth, drawH_ / kReferenceHeight));
    engine::Joystick* stick = joystick();
    input_.SetDragRange((stick ? stick->handleRange : 150.f) * scale);
    // The bot replaces the person's steering entirely; input_ is not applied to the stick while it
    // drives.
    if (bot_) bot_->Drive();
    else input_.Apply(stick);
    // With a recording the step goes through it instead of the engine call, so a frame must not
    // take both paths.
    if (recording_) recording_->Step(dt);
    else engine_->Step(dt);
}

std::string PlayWindow::Status() const {
    if (bot_) return "bot: " + bot_->activity() + " - Esc pauses";
    return "drag or WASD / arrows to move - Esc pauses";
}

void PlayWindow::DrawFrame() {
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    // A size of at least 1 keeps later divisions by width or height valid.
    drawW_ = std::max(1, drawW_);
    drawH_ = std::max(1, drawH_);
    engine::Screen::SetResolution(drawW_, drawH_);
    frame_ = SceneView::Collect();
    ui_ = UiView::Collect();
    // New characters must be known before the atlas is rebuilt, and the rebuild must come before
    // NewFrame, which locks the atlas. The texture on the graphics card is then remade to match.
    painter_->Prepare(ui_);
    if (fonts_->Rebuild()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    // Draws first because it clears the window; the ImGui output goes over it at the end.
    scene_->Draw(frame_, drawW_, drawH_);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list lies under all ImGui windows, and the pause panel adds its dimming to
    // the same list later, so the game's interface must be painted first.
    painter_->Paint(*ImGui::GetBackgroundDrawList(), ui_);
    auto* ads = engine_->findSystem<engine::AdsMediationService>();
    const auto ad = AdOverlay::Read(ads, engine_->unscaledTime());
    const Overlays::Actions act = Overlays::Draw(ad, paused_, input_, Status());
    // The presses take effect after the overlays are drawn, so this frame still shows the old
    // state and the next one the new.
    if (act.closeAd) AdOverlay::Close(ads);
    if (act.resume) SetPaused(false);
    if (act.quit) running_ = false;
    ImGui::Render();
    glViewport(0, 0, drawW_, drawH_);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace play

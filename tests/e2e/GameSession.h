#pragma once
// One run of the game for the end-to-end tests: the main scene booted on a preference file, the
// autoplay bot driving it through the joystick and the on-screen buttons, frames of 1/60 s. The
// session also keeps what a watcher of the screen would note: every text the message line showed
// and the tutorial steps in the order the saved record reached them. Closing the session (its
// destructor) is closing the game; a new session on the same file is opening it again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "content/AutoPilot.h"
#include "engine/core/Core.h"

class GameData;
class GameScene;
class Player;

namespace e2e {

class GameSession {
public:
    // `prepare` runs on the engine before the main scene loads (ads behaviour, events file).
    explicit GameSession(const std::string& prefs, uint64_t seed = 1,
                         const std::function<void(engine::Engine&)>& prepare = nullptr,
                         AutoPilot::Options options = AutoPilot::Options{});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& engine() { return test_.engine(); }
    AutoPilot& pilot() { return pilot_; }

    // Lets the bot play until `done` holds after a frame, for at most `seconds` of game time (paused
    // time, under an advertisement or the death panel, does not count). True when done.
    bool PlayUntil(const std::function<bool()>& done, double seconds);
    // Frames without the bot (the joystick at rest).
    void Idle(double seconds);
    // Frames without the bot until the save system's throttle window has closed, so the stored
    // record has caught up with the one in memory.
    void SettleSaves();

    // The game as the tests check it.
    static GameData& Game();
    static GameScene* Scene();
    static Player* PlayerController();
    bool Seen(const std::string& massage) const;
    // The first object of that name in the engine's scenes, active or not; null when there is none.
    engine::GameObject* Named(const std::string& name);
    const std::vector<std::string>& massages() const { return massages_; }
    const std::vector<int>& steps() const { return steps_; }

private:
    // One frame: the offline answers first, then the frame, then what a watcher notes.
    void Frame();
    void Watch();

    testing_support::QuietLog quiet_;
    testing_support::TestEngine test_;
    AutoPilot pilot_;
    std::string prefs_;
    std::vector<std::string> massages_;
    std::string lastMassage_;
    std::vector<int> steps_;
};

}  // namespace e2e

#pragma once
// A small world that reacts to every kind of recorded input, and a scripted driver that gives
// that input between frames, for recording and replay tests.
//
// The world: a joystick, a screen canvas with a form "Shop" holding the button "Buttons/Buy"
// (which the pointer can also press), and a Walker that moves with the joystick, counts pointer
// presses and clicks, draws random numbers, asks the advertising service for an ad on each click
// and counts loads and failures. Its counters go into the world state.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/render/Screen.h"
#include "engine/replay/Replay.h"
#include "engine/ui/UIModel.h"

namespace replay_test {

using namespace engine;

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr const char* kRecordKey = "Data";
inline constexpr const char* kUnit = "rewarded-unit";

struct Walker final : Component {
    Ref<Joystick> stick;
    int presses = 0, releases = 0, clicks = 0, loads = 0, failures = 0, hidden = 0, rewards = 0;
    float luck = 0.f;
    Vector2 lastPress{};
    std::string trace;  // the pointer and the screen as each frame saw them, and web answers
    std::vector<std::unique_ptr<WebRequest>> requests;
    std::vector<bool> answered;

    static AdsMediationService& Ads() { return Engine::Current().system<AdsMediationService>(); }
    void Start() override {
        auto& ads = Ads();
        ads.behaviour.loadLatencyMin = ads.behaviour.loadLatencyMax = 0.5;
        ads.SetSdkKey("test-key");
        ads.InitializeSdk();
        ads.OnRewardedAdLoadedEvent.Subscribe(this, [this](const std::string&) { ++loads; });
        ads.OnRewardedAdLoadFailedEvent.Subscribe(this, [this](const std::string&, int) { ++failures; });
        ads.OnRewardedAdHiddenEvent.Subscribe(this, [this](const std::string&) { ++hidden; });
        ads.OnRewardedAdReceivedRewardEvent.Subscribe(this, [this](const std::string&, const AdReward&) { ++rewards; });
    }
    void OnDestroy() override {
        if (auto* ads = Engine::Current().findSystem<AdsMediationService>()) {
            ads->OnRewardedAdLoadedEvent.Unsubscribe(this);
            ads->OnRewardedAdLoadFailedEvent.Unsubscribe(this);
            ads->OnRewardedAdHiddenEvent.Unsubscribe(this);
            ads->OnRewardedAdReceivedRewardEvent.Unsubscribe(this);
        }
    }
    void Update() override {
        if (Joystick* j = stick.get()) {
            const Vector2 d = j->Direction();
            transform()->SetPosition(transform()->position() + Vector3{d.x, 0.f, d.y} * (5.f * Time::deltaTime()));
        }
        if (Input::GetMouseButtonDown(0)) {
            ++presses;
            const Vector3 m = Input::mousePosition();
            lastPress = {m.x, m.y};
            luck += Random::Range(0.f, 1.f);
        }
        if (Input::GetMouseButtonUp(0)) ++releases;
        const Vector3 m = Input::mousePosition();
        trace += std::to_string(Input::GetMouseButtonDown(0)) + std::to_string(Input::GetMouseButtonUp(0)) +
                 std::to_string(Input::GetMouseButton(0)) + "@" + std::to_string(m.x) + "," + std::to_string(m.y) + " " +
                 std::to_string(Screen::width()) + ";";
        for (size_t i = 0; i < requests.size(); ++i)
            if (!answered[i] && requests[i]->isDone()) {
                answered[i] = true;
                trace += "web " + std::to_string(i) + " " + std::to_string(requests[i]->responseCode()) + ";";
            }
    }
    // Shows the ad when one is ready, else asks for one.
    void OnBuy() {
        ++clicks;
        if (Ads().IsRewardedAdReady(kUnit)) Ads().ShowRewardedAd(kUnit, "Buy");
        else Ads().LoadRewardedAd(kUnit);
        // And a web request, answered whenever the network (here the script) answers.
        requests.push_back(WebRequest::Head("https://example.test/buy"));
        requests.back()->SendWebRequest();
        answered.push_back(false);
        // Saving on every click gives the saved record something to differ in.
        PlayerPrefs::SetString(kRecordKey, "{\"clicks\":" + std::to_string(clicks) + "}");
    }
};

struct World {
    Walker* walker = nullptr;
    Joystick* stick = nullptr;
    Button* buy = nullptr;
};

// Builds the world in a fresh scene of the running engine.
inline World BuildWorld(Engine& e) {
    World w;
    Scene& s = e.CreateScene("Replay");
    e.BeginBuild();
    w.stick = s.CreateGameObject("Joystick")->AddComponent<Joystick>();
    GameObject* hud = s.CreateGameObject("HUD");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    GameObject* shop = s.CreateGameObject("Shop", hud->transform());
    shop->AddComponent<RectTransform>()->SetSizeDelta({1080, 1920});
    GameObject* buttons = s.CreateGameObject("Buttons", shop->transform());
    buttons->AddComponent<RectTransform>()->SetSizeDelta({1080, 1920});
    GameObject* buy = s.CreateGameObject("Buy", buttons->transform());
    buy->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    buy->AddComponent<Image>();
    w.buy = buy->AddComponent<Button>();
    w.walker = s.CreateGameObject("Walker")->AddComponent<Walker>();
    w.walker->stick = w.stick;
    Walker* walker = w.walker;
    w.buy->onClick.Subscribe(walker, &Walker::OnBuy);
    e.EndBuild();
    return w;
}

// The walker's counters in the world state.
inline void WriteWalker(Engine& e, StateWriter& w) {
    for (auto& scene : e.scenes())
        for (auto& go : scene->objects())
            if (auto* walker = go->GetComponent<Walker>()) {
                w.Int("presses", walker->presses);
                w.Int("releases", walker->releases);
                w.Int("clicks", walker->clicks);
                w.Int("loads", walker->loads);
                w.Int("failures", walker->failures);
                w.Int("hidden", walker->hidden);
                w.Int("rewards", walker->rewards);
                w.Float("luck", walker->luck);
                w.Text("trace", walker->trace);
            }
}

// What a driver does between frames: called before frame n (from 1) is played.
using Script = std::function<void(uint64_t frame, World&, Engine&)>;

// A script using every kind of input: joystick moves, a tap and a drag with the pointer (the tap
// presses the button, before the ad service is ready), clicks from outside that load an ad (a
// forced failure, a forced fill, one the service decides) and show one, which is closed early,
// a resized screen, and the network answering the clicks' web requests out of order.
inline constexpr int kScriptFrames = 320;
inline void Answer(Engine& e, uint64_t request, long code) {
    e.system<WebRequestSystem>().Deliver(request, false, code, {});
}

inline void FullScript(uint64_t n, World& w, Engine& e) {
    if (n == 1) e.system<WebRequestSystem>().offline = true;  // the script is the network
    if (n == 50) Screen::SetResolution(720, 1280);
    if (n == 150) Answer(e, 2, 204);
    if (n == 160) Answer(e, 1, 200);
    if (n == 200) Answer(e, 3, 503);
    if (n == 10) w.stick->SetInput(1.f, 0.f);
    if (n == 40) w.stick->SetInput(0.3f, -0.7f);
    if (n == 70) w.stick->SetInput(0.f, 0.f);
    if (n == 20) Input::Tap({540, 960});  // on the button
    if (n == 30) Input::PointerDown({100, 100});
    if (n >= 31 && n < 36) Input::MovePointer({100.f + 10.f * static_cast<float>(n - 30), 100});
    if (n == 36) Input::PointerUp();
    if (n == 37) {  // a release and a new press between the same two frames
        Input::PointerDown({300, 300});
        Input::PointerUp();
        Input::PointerDown({310, 300});
    }
    if (n == 39) Input::PointerUp();
    if (n == 100) e.system<AdsMediationService>().SetNextLoadOutcome(false, kUnit);
    if (n == 139) e.system<AdsMediationService>().SetNextLoadOutcome(true, kUnit);
    if (n == 101 || n == 140 || n == 190 || n == 260) w.buy->Click();
    if (n == 250) e.system<AdsMediationService>().CloseAd();
}

}  // namespace replay_test

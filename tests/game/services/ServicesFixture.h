#pragma once
// A small world for the ads and analytics facades: an engine with a wall clock the test sets, the
// simulated mediation service with a fixed load latency, a loopback echo server for the
// connectivity check, and helpers that run frames until the asynchronous reports have arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/TestEngine.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppEventsService.h"
#include "engine/platform/LoopbackHttpServer.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequestSystem.h"
#include "game/services/AdsHelper.h"
#include "game/services/AdsSettings.h"

namespace services_test {

constexpr double kStart = 1.7e9;

struct ServicesFixture {
    testing_support::QuietLog quiet;
    testing_support::LoopbackHttpServer server;
    testing_support::TestEngine t;
    engine::SteppedClock* clock = nullptr;
    engine::AdsMediationService& ads;
    engine::AnalyticsService& analytics;

    explicit ServicesFixture(const std::string& echoPath = "/ok")
        : ads(t.engine().system<engine::AdsMediationService>()),
          analytics(t.engine().system<engine::AnalyticsService>()) {
        auto c = std::make_unique<engine::SteppedClock>(kStart);
        clock = c.get();
        t.engine().SetClock(std::move(c));
        t.engine().system<engine::Settings>().Set(AdsSettings::kEchoServer, server.Url(echoPath));
        ads.behaviour.loadLatencyMin = ads.behaviour.loadLatencyMax = 1.0;
    }

    AdsHelper* MakeHelper() { return t.Create("AdsHelper")->AddComponent<AdsHelper>(); }

    // Init, with the first interstitial and rewarded loads succeeding (or failing), run until both
    // have answered. initTime is the wall-clock moment of Init; tests set the clock relative to it.
    double initTime = 0;
    AdsHelper* InitHelper(bool fill = true) {
        AdsHelper* h = MakeHelper();
        ads.SetNextLoadOutcome(fill);
        ads.SetNextLoadOutcome(fill);
        initTime = clock->Now();
        h->Init();
        t.Seconds(ads.behaviour.initDelay + ads.behaviour.loadLatencyMax + 0.05);
        return h;
    }

    // Every event the analytics service has received, sent or still buffered.
    std::vector<engine::EventRecord> Events() const {
        std::vector<engine::EventRecord> all(analytics.sent().begin(), analytics.sent().end());
        all.insert(all.end(), analytics.pending().begin(), analytics.pending().end());
        return all;
    }
    std::vector<engine::EventRecord> Named(const std::string& name) const {
        std::vector<engine::EventRecord> out;
        for (auto& e : Events())
            if (e.name == name) out.push_back(e);
        return out;
    }

    // Runs frames until no connectivity check is in flight. The wall-clock bound only keeps a broken
    // build from hanging; nothing is asserted on time.
    void SettleChecks() {
        auto& web = t.engine().system<engine::WebRequestSystem>();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            t.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((web.inFlight() > 0 || t.engine().routineCount() > 0) && std::chrono::steady_clock::now() < giveUp);
        t.Frame();
    }
};

}  // namespace services_test

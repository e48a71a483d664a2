#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/TestEngine.h"
#include "engine/platform/LoopbackHttpServer.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestSystem.h"

using namespace engine;
using testing_support::LoopbackHttpServer;
using testing_support::TestEngine;

namespace {
// Runs frames until the request is done. The bound only keeps a broken build from hanging the
// suite; nothing is asserted on how long it took.
bool RunUntilDone(TestEngine& t, const WebRequest& r) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!r.isDone() && std::chrono::steady_clock::now() < giveUp) {
        t.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r.isDone();
}

// A port on the loopback address with nothing listening on it.
int ClosedPort() {
    LoopbackHttpServer probe;
    return probe.port();
}
}  // namespace

TEST(WebRequest, HeadAgainstLoopbackServerReportsStatusAndKind) {
    LoopbackHttpServer server;
    struct Case {
        std::string path;
        WebRequest::Result result;
        long code;
    };
    const Case cases[] = {
        {"/ok", WebRequest::Result::Success, 200},
        {"/missing", WebRequest::Result::ProtocolError, 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TestEngine t;
        auto r = WebRequest::Head(server.Url(c.path));
        r->timeout = 5;
        r->SendWebRequest();
        EXPECT_FALSE(r->isDone());
        ASSERT_TRUE(RunUntilDone(t, *r));
        EXPECT_EQ(r->result(), c.result);
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_EQ(server.lastRequestLine(), "HEAD " + c.path + " HTTP/1.1");
    }
}

TEST(WebRequest, ServerThatNeverAnswersEndsInAConnectionErrorAtTheTimeout) {
    LoopbackHttpServer server;
    TestEngine t;
    auto r = WebRequest::Head(server.Url("/silent"));
    r->timeout = 1;
    r->SendWebRequest();
    ASSERT_TRUE(RunUntilDone(t, *r));
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_FALSE(r->error().empty());
}

TEST(WebRequest, UnreachableHostAndForbiddenSchemeAreConnectionErrors) {
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",
        "file:///etc/hostname",
        "not a url",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        TestEngine t;
        auto r = WebRequest::Head(url);
        r->timeout = 2;
        r->SendWebRequest();
        ASSERT_TRUE(RunUntilDone(t, *r));
        EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    }
}

TEST(WebRequest, OutcomeReachesTheMainThreadOnlyInAFramePhase) {
    LoopbackHttpServer server;
    TestEngine t;
    auto r = WebRequest::Head(server.Url("/ok"));
    r->SendWebRequest();
    // However long the worker takes, nothing changes between frames.
    while (server.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->result(), WebRequest::Result::InProgress);
    ASSERT_TRUE(RunUntilDone(t, *r));
    EXPECT_EQ(r->result(), WebRequest::Result::Success);
}

TEST(WebRequest, DisposingOrShuttingDownAbortsTransfersInFlight) {
    LoopbackHttpServer server;
    {
        TestEngine t;
        auto r = WebRequest::Head(server.Url("/silent"));  // no timeout: would wait for ever
        r->SendWebRequest();
        t.Frame();
        r->Dispose();
        auto& sys = t.engine().system<WebRequestSystem>();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (sys.inFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
            t.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(sys.inFlight(), 0u);
    }
    {
        TestEngine t;
        auto r = WebRequest::Head(server.Url("/silent"));
        r->SendWebRequest();
        t.Frame();
        // The engine goes first: its shutdown must stop the worker rather than wait for the peer.
    }
    SUCCEED();
}

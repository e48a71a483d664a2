#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/TestEngine.h"
#include "engine/platform/LoopbackHttpServer.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"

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

// Offline, transfers are reused only once nothing holds them: two requests alive at once have
// transfers of their own, every request gets the next number, and a reused transfer starts clean
// (no outcome, no error text, no cancel left from before).
TEST(WebRequestSystem, PooledTransfersAreReusedOnlyWhenFreeAndStartClean) {
    TestEngine t;
    auto& web = t.engine().system<WebRequestSystem>();
    web.offline = true;
    std::vector<uint64_t> ids;
    for (int round = 0; round < 20; ++round) {
        auto a = WebRequest::Head("https://echo.example.test/" + std::string(static_cast<size_t>(round) * 7, 'p'));
        auto b = WebRequest::Head("http://b.test/");
        EXPECT_FALSE(a->isDone());
        EXPECT_EQ(a->result(), WebRequest::Result::InProgress);
        EXPECT_EQ(a->error(), "");
        a->SendWebRequest();
        b->SendWebRequest();
        // The newest two; disposed requests of earlier rounds wait before them.
        const auto all = web.Waiting();
        ASSERT_EQ(all.size(), 2u + static_cast<size_t>((round + 2) / 3));
        const std::vector<std::shared_ptr<WebTransfer>> waiting(all.end() - 2, all.end());
        EXPECT_NE(waiting[0].get(), waiting[1].get());
        ids.push_back(waiting[0]->id);
        ids.push_back(waiting[1]->id);
        EXPECT_EQ(waiting[0]->url, a->url());
        EXPECT_EQ(a->method(), "HEAD");
        // A long answer and a short one, so a reused text shrinks and grows.
        EXPECT_TRUE(web.Deliver(waiting[0]->id, true, 0, round % 2 ? "连接失败：没有网络，请求没有发出" : "x"));
        EXPECT_TRUE(web.Deliver(waiting[1]->id, false, 200, ""));
        EXPECT_FALSE(web.Deliver(waiting[1]->id, false, 200, ""));  // answered already
        t.Frame();
        EXPECT_EQ(a->result(), WebRequest::Result::ConnectionError);
        EXPECT_EQ(a->error(), round % 2 ? "连接失败：没有网络，请求没有发出" : "x");
        EXPECT_EQ(b->result(), WebRequest::Result::Success);
        EXPECT_EQ(b->responseCode(), 200);
        EXPECT_EQ(b->error(), "");
        if (round % 3 == 0) {
            // Disposed while waiting: its transfer is cancelled and stays out of the pool while
            // the system still waits on it.
            auto c = WebRequest::Head("http://c.test/");
            c->SendWebRequest();
            c->Dispose();
        }
    }
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);
    EXPECT_EQ(web.DeliverWaiting(true, 0, "late"), 7u);  // the disposed ones, still waiting
}

#pragma once
// A web request as the game sees it: created on the main thread, sent, then polled with isDone()
// from a timed routine. The transfer runs on the platform's network worker (WebRequestSystem);
// its outcome becomes visible on the main thread only in the frame phase where the system picks
// finished transfers up, so game code never sees a value change under its feet.
//
//   auto request = WebRequest::Head(url);
//   request->timeout = 5;
//   request->SendWebRequest();
//   co_await WaitUntil([r = request.get()] { return r->isDone(); });
//   bool ok = request->result() == WebRequest::Result::Success && request->responseCode() == 200;
//
// Destroying (or disposing) a request that is still running aborts its transfer.
//
// A request made while an engine runs takes its transfer from the engine's pool at once and
// writes its address there, so a request that lives in a routine's frame (std::optional) takes
// nothing from the heap in steady play.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct WebTransfer;

class WebRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };

    explicit WebRequest(std::string_view url, std::string_view method = "HEAD");
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static std::unique_ptr<WebRequest> Head(std::string_view url);

    // Seconds the whole transfer may take before it fails; 0 waits as long as the transfer lasts.
    int timeout = 0;

    // Hands the request to the running engine's network worker. Sending twice does nothing.
    void SendWebRequest();
    bool isDone() const;
    Result result() const;
    // The last HTTP status received (0 when none came).
    long responseCode() const;
    // Text of a connection or protocol error; empty on success.
    std::string error() const;
    // Stops a transfer in progress and releases the worker's side of it.
    void Dispose();

    const std::string& url() const;
    const std::string& method() const;

private:
    std::shared_ptr<WebTransfer> transfer_;
    bool sent_ = false;
};

}  // namespace engine

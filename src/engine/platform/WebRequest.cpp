/*
 * Fronts a transfer shared with the network system: the constructor fills in address and method,
 * SendWebRequest submits it, and the getters read the outcome. Those outcome getters ask isDone
 * first, because the worker may still be writing the fields until the system sets done on the main
 * thread.
 */
#include "engine/platform/WebRequest.h"

#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"

namespace engine {

WebRequest::WebRequest(std::string_view url, std::string_view method) {
    Engine* e = Engine::CurrentOrNull();
    // Without a running engine the request gets a transfer of its own, so it can still be built
    // and asked for its address.
    transfer_ = e ? e->system<WebRequestSystem>().Acquire() : std::make_shared<WebTransfer>();
    transfer_->url.assign(url);
    transfer_->method.assign(method);
}

WebRequest::~WebRequest() { Dispose(); }

std::unique_ptr<WebRequest> WebRequest::Head(std::string_view url) { return std::make_unique<WebRequest>(url, "HEAD"); }

const std::string& WebRequest::url() const { return transfer_->url; }
const std::string& WebRequest::method() const { return transfer_->method; }

void WebRequest::SendWebRequest() {
    if (sent_) return;
    sent_ = true;
    // The timeout is copied at this moment; changing it after sending has no effect.
    transfer_->timeoutSeconds = timeout;
    Engine::Current().system<WebRequestSystem>().Submit(transfer_);
}

bool WebRequest::isDone() const { return sent_ && transfer_->done; }

WebRequest::Result WebRequest::result() const {
    if (!isDone()) return Result::InProgress;
    if (transfer_->connectionError) return Result::ConnectionError;
    // Status 404 is a ProtocolError, while anything below 400 counts as Success.
    if (transfer_->httpCode >= 400) return Result::ProtocolError;
    return Result::Success;
}

long WebRequest::responseCode() const { return isDone() ? transfer_->httpCode : 0; }

std::string WebRequest::error() const {
    if (!isDone()) return {};
    if (transfer_->connectionError) return transfer_->errorText;
    if (transfer_->httpCode >= 400) return "HTTP/1.1 " + std::to_string(transfer_->httpCode);
    return {};
}

void WebRequest::Dispose() {
    // Only raises a flag. The system's own shared pointers keep the transfer alive after this
    // request is gone.
    if (sent_ && !transfer_->done) transfer_->cancel = true;
}

}  // namespace engine

#include "engine/platform/WebRequest.h"

#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"

namespace engine {

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() { Dispose(); }

std::unique_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::make_unique<WebRequest>(std::move(url), "HEAD");
}

void WebRequest::SendWebRequest() {
    if (transfer_) return;
    transfer_ = std::make_shared<WebTransfer>();
    transfer_->url = url_;
    transfer_->method = method_;
    transfer_->timeoutSeconds = timeout;
    Engine::Current().system<WebRequestSystem>().Submit(transfer_);
}

bool WebRequest::isDone() const { return transfer_ && transfer_->done; }

WebRequest::Result WebRequest::result() const {
    if (!isDone()) return Result::InProgress;
    if (transfer_->connectionError) return Result::ConnectionError;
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
    if (transfer_ && !transfer_->done) transfer_->cancel = true;
}

}  // namespace engine

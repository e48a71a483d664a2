#pragma once
// The platform's network worker: one thread running a libcurl multi handle, started with the first
// request and stopped (transfers aborted) when the engine shuts down. Finished transfers are
// handed back to the main thread in PreUpdate, before Update and the timed routines, so a routine
// waiting on a request resumes in a frame phase like any other wait.
// Only http and https are allowed, also after redirects.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct WebTransfer;

class WebRequestSystem final : public EngineSystem {
public:
    explicit WebRequestSystem(Engine&) {}
    ~WebRequestSystem() override;

    void Submit(std::shared_ptr<WebTransfer> transfer);
    // Transfers handed to the worker whose outcome has not reached the main thread yet.
    size_t inFlight() const;

    void PreUpdate(float dt) override;
    void Shutdown() override { Stop(); }

private:
    void StartWorker();
    void Stop();
    void Run();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> queue_;     // submitted, not yet taken by the worker
    std::vector<std::shared_ptr<WebTransfer>> inFlight_;  // main thread's list, waiting for pickup
    bool stop_ = false;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::thread worker_;
};

}  // namespace engine

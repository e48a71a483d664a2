#pragma once
// The platform's network worker: one thread running a libcurl multi handle, started with the first
// request and stopped (transfers aborted) when the engine shuts down. Finished transfers are
// handed back to the main thread in PreUpdate, before Update and the timed routines, so a routine
// waiting on a request resumes in a frame phase like any other wait.
// Only http and https are allowed, also after redirects.
//
// Offline, nothing goes to the network: submitted transfers wait until Deliver gives them an
// outcome, which reaches the game in the next PreUpdate like a real answer. A replay delivers the
// recorded answers on their recorded frames; a run that must repeat exactly answers at once.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

struct WebTransfer;

class WebRequestSystem final : public EngineSystem {
public:
    explicit WebRequestSystem(Engine&);
    ~WebRequestSystem() override;

    void Submit(std::shared_ptr<WebTransfer> transfer);
    // A transfer to fill and submit: one from the system's pool that nothing holds any more
    // (its strings keep their storage), or a new one. Transfers are reused only once the request
    // and the worker have both let go of them.
    std::shared_ptr<WebTransfer> Acquire();
    // Transfers handed to the worker whose outcome has not reached the main thread yet.
    size_t inFlight() const;

    void PreUpdate(float dt) override;

    // Every transfer whose outcome reaches the main thread, as it does (session recorders).
    Event<const WebTransfer&> OnDelivered;
    // Set before the first request: transfers are not sent but wait for Deliver.
    bool offline = false;
    // Offline: gives the waiting transfer with that id its outcome; false when it does not wait.
    bool Deliver(uint64_t id, bool connectionError, long httpCode, std::string_view errorText);
    // Offline: gives every waiting transfer this outcome, oldest first; returns how many.
    size_t DeliverWaiting(bool connectionError, long httpCode, std::string_view errorText);
    // Offline: the transfers still waiting for an outcome, oldest first.
    std::vector<std::shared_ptr<WebTransfer>> Waiting() const;
    // Offline: the waiting transfer with that id, or null (valid until it is delivered).
    const WebTransfer* FindWaiting(uint64_t id) const;
    void Shutdown() override { Stop(); }

private:
    void StartWorker();
    void Stop();
    void Run();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> queue_;     // submitted, not yet taken by the worker
    std::vector<std::shared_ptr<WebTransfer>> inFlight_;  // main thread's list, waiting for pickup
    std::vector<std::shared_ptr<WebTransfer>> delivered_;  // PreUpdate's list, kept for its storage
    std::vector<std::shared_ptr<WebTransfer>> pool_;       // main thread only
    bool stop_ = false;
    uint64_t nextId_ = 1;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::thread worker_;
};

}  // namespace engine

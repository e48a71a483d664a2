#pragma once
// State shared between a WebRequest (main thread) and the network worker. The worker fills the
// outcome and sets `finished` under the system's lock; the system's frame phase copies that into
// `done` on the main thread, which is the only flag game code reads.
#include <atomic>
#include <cstdint>
#include <string>

namespace engine {

struct WebTransfer {
    std::string url;
    std::string method;
    // Number of the transfer among those the system was given, from 1 (set by Submit): names a
    // request across two runs that make the same requests.
    uint64_t id = 0;
    int timeoutSeconds = 0;

    // Set by the main thread to abort the transfer.
    std::atomic<bool> cancel{false};

    // Written by the worker under WebRequestSystem's lock.
    bool finished = false;
    bool connectionError = false;
    long httpCode = 0;
    std::string errorText;

    // Main thread only.
    bool done = false;
};

}  // namespace engine

/*
 * Runs transfers on one worker thread over a libcurl multi handle and brings their outcomes back
 * to the main thread. Submit puts a transfer in inFlight_ for the main thread and in queue_ for
 * the worker; Run drives it and sets finished under mutex_, and PreUpdate then sets done and drops
 * it from inFlight_. Offline, Deliver and DeliverWaiting set the outcome in the worker's place. A
 * pooled transfer can be used again once the pool holds the last pointer to it.
 */
#include "engine/platform/WebRequestSystem.h"

#include <curl/curl.h>

#include <atomic>
#include <map>

#include "engine/platform/WebTransfer.h"

namespace engine {

namespace {
// How long the worker sleeps between checks for cancelled transfers when nothing wakes it.
constexpr int kPollMilliseconds = 100;
// One redirect more than this makes libcurl fail the transfer, which the game sees as a connection
// error.
constexpr long kMaxRedirects = 8;
// Transfers kept for reuse: more than the game ever has in flight at once. The first few are
// made with the system, with room for an address and an error text.
constexpr size_t kPooled = 32;
constexpr size_t kMadeAhead = 8;
constexpr size_t kTextRoom = 96;

// A field added to WebTransfer has to be reset here as well, or a reused transfer starts with the
// last request's value.
void Reset(WebTransfer& t) {
    t.url.clear();
    t.method.clear();
    t.id = 0;
    t.timeoutSeconds = 0;
    t.cancel = false;
    t.finished = false;
    t.connectionError = false;
    t.httpCode = 0;
    t.errorText.clear();
    t.done = false;
}

// libcurl's global setup has to come before its other calls; call_once keeps it to one run even
// when the worker is started again.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The worker's record of a running transfer. libcurl keeps the address of errorBuffer, so the
// record must not move and must outlive its easy handle; Run therefore holds it in a unique_ptr.
struct Active {
    std::shared_ptr<WebTransfer> transfer;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

CURL* MakeEasy(Active& a) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    const WebTransfer& t = *a.transfer;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    // NOBODY makes libcurl send HEAD and expect no body. CUSTOMREQUEST changes only the method
    // word, so a HEAD sent that way could wait for a body that never comes.
    if (t.method == "HEAD") curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    else curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    // A timeout of 5 becomes 5000 ms; at 0 the option stays unset, which means no limit.
    if (t.timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutSeconds) * 1000L);
    // Keeps libcurl from using signals for its timeouts, which do not mix with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "beastbrew");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.errorBuffer);
    return easy;
}
}  // namespace

WebRequestSystem::WebRequestSystem(Engine&) {
    pool_.reserve(kPooled);
    inFlight_.reserve(kPooled);
    delivered_.reserve(kPooled);
    for (size_t i = 0; i < kMadeAhead; ++i) {
        auto t = std::make_shared<WebTransfer>();
        t->url.reserve(kTextRoom);
        t->errorText.reserve(kTextRoom);
        pool_.push_back(std::move(t));
    }
}

WebRequestSystem::~WebRequestSystem() { Stop(); }

void WebRequestSystem::Submit(std::shared_ptr<WebTransfer> transfer) {
    transfer->id = nextId_++;
    if (offline) {
        // Offline the transfer goes only into inFlight_, and no thread is started.
        inFlight_.push_back(std::move(transfer));
        return;
    }
    // Has to come first, as it creates the multi_ that the wakeup below uses.
    StartWorker();
    // Run never touches inFlight_, so the lock is needed only for queue_.
    inFlight_.push_back(transfer);
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(transfer));
    // Cuts the worker's poll short, so a new transfer need not wait out kPollMilliseconds.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<WebTransfer> WebRequestSystem::Acquire() {
    for (auto& t : pool_) {
        // Only the pool holds it: the request is gone and the worker has dropped its copies (the
        // fence orders the worker's last writes, released with its count, before the reuse).
        if (t.use_count() != 1) continue;
        std::atomic_thread_fence(std::memory_order_acquire);
        Reset(*t);
        return t;
    }
    auto t = std::make_shared<WebTransfer>();
    // Beyond kPooled the transfer is not kept and is freed when its last holder lets go.
    if (pool_.size() < kPooled) pool_.push_back(t);
    return t;
}

size_t WebRequestSystem::inFlight() const { return inFlight_.size(); }

void WebRequestSystem::PreUpdate(float) {
    if (inFlight_.empty()) return;
    // Kept from call to call for its storage; taken out while in use, as a handler may submit.
    std::vector<std::shared_ptr<WebTransfer>> delivered = std::move(delivered_);
    delivered.clear();
    {
        std::lock_guard lock(mutex_);
        std::erase_if(inFlight_, [&](const std::shared_ptr<WebTransfer>& t) {
            // The outcome is written under this same lock before it is released, so once finished
            // is seen here the other fields are complete.
            if (!t->finished) return false;
            t->done = true;
            delivered.push_back(t);
            return true;
        });
    }
    // Raised after the lock is released, because a handler that calls Submit takes the same mutex.
    for (auto& t : delivered) OnDelivered.Raise(*t);
    // Letting go of these pointers is part of what allows Acquire to reuse the transfers.
    delivered.clear();
    delivered_ = std::move(delivered);
}

size_t WebRequestSystem::DeliverWaiting(bool connectionError, long httpCode, std::string_view errorText) {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& t : inFlight_) {
        if (t->finished) continue;
        t->connectionError = connectionError;
        t->httpCode = httpCode;
        t->errorText.assign(errorText);
        t->finished = true;
        ++n;
    }
    return n;
}

bool WebRequestSystem::Deliver(uint64_t id, bool connectionError, long httpCode, std::string_view errorText) {
    std::lock_guard lock(mutex_);
    for (auto& t : inFlight_) {
        // A transfer that has its outcome but was not picked up yet no longer waits, so a second
        // Deliver with the same id returns false.
        if (t->finished || t->id != id) continue;
        t->connectionError = connectionError;
        t->httpCode = httpCode;
        t->errorText.assign(errorText);
        t->finished = true;
        return true;
    }
    return false;
}

// The returned pointers keep the transfers alive, and also out of Acquire's reach, for as long as
// the caller holds them.
std::vector<std::shared_ptr<WebTransfer>> WebRequestSystem::Waiting() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<WebTransfer>> out;
    for (auto& t : inFlight_)
        if (!t->finished) out.push_back(t);
    return out;
}

const WebTransfer* WebRequestSystem::FindWaiting(uint64_t id) const {
    std::lock_guard lock(mutex_);
    for (auto& t : inFlight_)
        if (!t->finished && t->id == id) return t.get();
    return nullptr;
}

void WebRequestSystem::StartWorker() {
    // The thread stays joinable until Stop joins it, so later calls do nothing; a Submit after
    // Stop starts a new worker.
    if (worker_.joinable()) return;
    GlobalInit();
    multi_ = curl_multi_init();
    stop_ = false;
    worker_ = std::thread([this] { Run(); });
}

void WebRequestSystem::Stop() {
    // Shutdown and the destructor both come here, so a second call has to be harmless.
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    // Run still removes its handles from multi_ on the way out, so the cleanup must wait for the
    // join.
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

// The worker: adds new transfers, drives libcurl, and reports each finished or cancelled one.
void WebRequestSystem::Run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Active>> active;
    // Ends a transfer that was added to the multi handle. The status is read while the easy handle
    // still exists, and the handle leaves the multi handle before its cleanup, as libcurl
    // requires. The record is erased last because t is reached through it.
    auto finish = [&](CURL* easy, bool connectionError, const std::string& text) {
        auto it = active.find(easy);
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        std::lock_guard lock(mutex_);
        WebTransfer& t = *it->second->transfer;
        t.httpCode = code;
        t.connectionError = connectionError;
        t.errorText = text;
        t.finished = true;
        active.erase(it);
    };
    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            // Taking the whole queue in one swap keeps the lock short while the transfers are set
            // up below.
            fresh.swap(queue_);
        }
        for (auto& t : fresh) {
            auto a = std::make_unique<Active>();
            a->transfer = t;
            CURL* easy = MakeEasy(*a);
            if (!easy) {
                std::lock_guard lock(mutex_);
                t->connectionError = true;
                t->errorText = "could not create a transfer";
                t->finished = true;
                continue;
            }
            curl_multi_add_handle(multi, easy);
            active.emplace(easy, std::move(a));
        }
        // Collected first, because finish erases from active and would invalidate the running
        // loop's iterator.
        std::vector<CURL*> cancelled;
        for (auto& [easy, a] : active)
            if (a->transfer->cancel) cancelled.push_back(easy);
        for (CURL* easy : cancelled) finish(easy, true, "Request aborted");
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
            if (m->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out, since the message does not survive the handle's
            // removal in finish.
            CURL* easy = m->easy_handle;
            const CURLcode rc = m->data.result;
            const Active& a = *active.at(easy);
            // Copied to a string because finish frees errorBuffer. libcurl may leave that buffer
            // empty, in which case its general text for the code is used.
            const std::string text = rc == CURLE_OK ? "" : (a.errorBuffer[0] ? a.errorBuffer : curl_easy_strerror(rc));
            // An answer such as 404 is still CURLE_OK, so it is reported through httpCode and not
            // as a connection error.
            finish(easy, rc != CURLE_OK, text);
        }
        // Returns on network activity, a wakeup or the time limit. Setting cancel wakes nothing,
        // so the limit bounds how long an abort can go unnoticed here.
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // What still runs at shutdown gets an outcome too, and its handle is freed before Stop cleans
    // up the multi handle.
    std::vector<CURL*> rest;
    for (auto& [easy, a] : active) rest.push_back(easy);
    for (CURL* easy : rest) finish(easy, true, "Request aborted: the engine shut down");
}

}  // namespace engine

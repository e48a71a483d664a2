/*
 * Passes texts to a single writing thread through two slots: Submit swaps a text into the waiting
 * slot, and Run swaps that into the writing slot and writes it with the mutex released. The mutex
 * guards the flags, counts and errors, while wake_ rouses the thread and idle_ releases Start and
 * Wait.
 */
#include "engine/platform/BackgroundWriter.h"

#include <utility>

#include "engine/platform/SafeFile.h"

namespace engine {

BackgroundWriter::BackgroundWriter(std::string path, WriteFunction write)
    : path_(std::move(path)), write_(write ? write : &WriteFileAtomically) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that the thread cannot check its condition, miss the notification
        // and then sleep for good.
        stop_ = true;
    }
    wake_.notify_all();
    // The thread writes what it still holds before it ends.
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::Start() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    idle_.wait(lock, [this] { return ready_; });
}

void BackgroundWriter::Submit(std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (hasWaiting_) ++replaced_;
        // The caller gets back whatever the slot held, which can be an old text already written,
        // so the returned string is not necessarily empty.
        waiting_.swap(text);
        hasWaiting_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void BackgroundWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !hasWaiting_ && !busy_; });
}

std::vector<std::string> BackgroundWriter::TakeErrors() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(errors_);
    hasErrors_.store(false, std::memory_order_release);
    return out;
}

size_t BackgroundWriter::written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

size_t BackgroundWriter::replaced() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return replaced_;
}

void BackgroundWriter::Run() {
    PrepareAtomicWrites(path_);
    std::unique_lock<std::mutex> lock(mutex_);
    ready_ = true;
    idle_.notify_all();
    for (;;) {
        wake_.wait(lock, [this] { return hasWaiting_ || stop_; });
        if (!hasWaiting_) break;  // stopping with nothing left to write
        // The waiting text moves to the writing slot; the slot's old storage goes back to be
        // reused by the next Submit.
        writing_.swap(waiting_);
        hasWaiting_ = false;
        busy_ = true;
        // Submit can take the mutex during a slow write; writing_ is touched by this thread alone,
        // and busy_ keeps Wait blocked meanwhile.
        lock.unlock();
        std::string error;
        const bool ok = write_(path_, writing_, &error);
        lock.lock();
        ++written_;
        if (!ok) {
            errors_.push_back(error.empty() ? "the file " + path_ + " could not be written" : error);
            hasErrors_.store(true, std::memory_order_release);
        }
        busy_ = false;
        // A text submitted during the write keeps waiters blocked for another round. If B and then
        // C arrive while A is being written, C replaces B: written_ ends at 2 and replaced_ at 1.
        if (!hasWaiting_) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine

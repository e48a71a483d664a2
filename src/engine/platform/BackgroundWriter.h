#pragma once
// Writes whole texts to one file on a thread of its own, so the caller never waits for the disk.
// Each text goes through WriteFileAtomically, in the order the texts were handed over. A text
// that is still waiting when a newer one arrives is replaced by it (only the newest content of
// the file matters), but a newer text is never written before an older one: the file only ever
// moves forward. Wait() returns once everything handed over is on disk (or has failed).
//
// Failures are kept for the owner's thread to collect (TakeErrors), so they are reported where
// the rest of the log is written. The thread starts with the first text (or Start) and ends with
// the writer, which first waits for the writes in hand.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
public:
    // The function that writes a text to the file: WriteFileAtomically unless a test puts
    // another in its place.
    using WriteFunction = bool (*)(const std::string& path, const std::string& text, std::string* error);

    explicit BackgroundWriter(std::string path, WriteFunction write = nullptr);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    const std::string& path() const { return path_; }
    // Starts the thread ahead of the first text and returns once it has worked out the names its
    // writes use, so that the first Submit and the first write take nothing from the heap.
    void Start();
    // Hands a text over; it replaces the text still waiting, if any. text is left with the
    // replaced text's storage, so a caller that keeps a buffer reuses it.
    void Submit(std::string& text);
    // Blocks until every text handed over so far has been written or has failed.
    void Wait();
    // Whether a write failed since the last TakeErrors (cheap: no lock).
    bool HasErrors() const { return hasErrors_.load(std::memory_order_acquire); }
    // The failures since the last call, oldest first.
    std::vector<std::string> TakeErrors();
    // How many texts were written (successfully or not) and how many were replaced unwritten.
    size_t written() const;
    size_t replaced() const;

private:
    void Run();

    const std::string path_;
    const WriteFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a text is waiting, or the writer ends
    std::condition_variable idle_;  // nothing waiting and nothing being written, or the thread is ready
    std::string waiting_;
    std::string writing_;
    bool hasWaiting_ = false;
    bool busy_ = false;
    bool stop_ = false;
    bool ready_ = false;  // the thread is running and has its names
    size_t written_ = 0;
    size_t replaced_ = 0;
    std::vector<std::string> errors_;
    std::atomic<bool> hasErrors_{false};
    std::thread thread_;
};

}  // namespace engine

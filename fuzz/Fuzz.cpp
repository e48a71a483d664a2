// beastbrew-fuzz: feeds the saved-record reader, the preference-file reader and the recording
// reader with seeded mutations of real files, and now and then starts the game on a mutated
// record for a few seconds of play, where out-of-range values would overflow.
//
//   beastbrew-fuzz [--seconds S] [--seed N] [--jobs J] [--faults DIR]
//   beastbrew-fuzz --input record|prefs|recording|game FILE     (one input, in this process)
//
// The real files come from a short game the program plays first. The inputs run in child
// processes; a child that crashes, throws, trips the sanitizer or stops making progress is a
// fault: its input is written to the faults folder, counted, and a new child goes on with the
// next seed. The program prints the inputs tried per reader and the faults found, and exits 1
// when there was any fault.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/replay/RecordingFile.h"
#include "fuzz/Mutator.h"
#include "fuzz/Targets.h"
#include "game/save/SaveLoadData.h"

namespace {

using fuzz::Target;
using Clock = std::chrono::steady_clock;

constexpr size_t kMaxInput = 8u << 20;
// A sanitizer report ends a child with these codes (set below), so it is told from a crash.
constexpr int kAsanExit = 86;
constexpr int kUbsanExit = 87;

struct Options {
    double seconds = 60;
    uint64_t seed = 1;
    int jobs = 1;
    double seedSeconds = 12;    // game time played to make the real files
    double gameShare = 0.1;     // share of the time spent playing games on mutated records
    double hangSeconds = 20;    // a child that makes no progress this long is hung
    std::string faults = "fuzz-faults";
};

// One child's window for the parent: counters and the input it is working on.
struct Slot {
    std::atomic<uint64_t> tried[fuzz::kTargets];
    std::atomic<uint64_t> heartbeat;
    std::atomic<int> target;
    std::atomic<uint64_t> length;
    char input[kMaxInput];
};

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string Grouped(uint64_t n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return s;
}

// A record as the preference file's string (bytes that are not UTF-8 become U+FFFD, as no
// writer of the file can store them).
std::string Quoted(const std::string& record) {
    return nlohmann::json(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class Child {
public:
    Child(Slot& slot, const fuzz::Seeds& seeds, const Options& o, uint64_t seed, Clock::time_point end)
        : slot_(slot), seeds_(seeds), o_(o), m_(seed), seed_(seed), end_(end) {
        for (const std::string& bytes : seeds_.recordings) {
            engine::Recording r;
            if (engine::RecordingFile::Decode(bytes, r, nullptr)) decoded_.push_back(std::move(r));
        }
    }

    void Run() {
        const Clock::time_point start = Clock::now();
        double inGames = 0;
        while (Clock::now() < end_) {
            if (inGames < o_.gameShare * Since(start)) {
                const Clock::time_point g = Clock::now();
                OneGame();
                inGames += Since(g);
                continue;
            }
            // A batch between clock reads keeps the loop's own cost small.
            for (int i = 0; i < 16; ++i) OneRead();
        }
    }

private:
    void Hold(Target t, const std::string& input) {
        const size_t n = std::min(input.size(), kMaxInput);
        std::memcpy(slot_.input, input.data(), n);
        slot_.length.store(n, std::memory_order_relaxed);
        slot_.target.store(static_cast<int>(t), std::memory_order_relaxed);
    }
    void Done(Target t) {
        slot_.tried[static_cast<int>(t)].fetch_add(1, std::memory_order_relaxed);
        slot_.heartbeat.fetch_add(1, std::memory_order_relaxed);
    }

    void OneRead() {
        const uint64_t pick = m_.Below(100);
        if (pick < 45) {
            const std::string input = m_.Json(m_.Pick(seeds_.records), seeds_.records);
            Hold(Target::Record, input);
            fuzz::ReadRecord(input);
            Done(Target::Record);
        } else if (pick < 70) {
            std::string input;
            if (m_.Chance(50)) input = m_.Json(m_.Pick(seeds_.prefs), seeds_.prefs);
            else
                input = R"({"strings":{"Data":)" + Quoted(m_.Json(m_.Pick(seeds_.records), seeds_.records)) +
                        R"(},"ints":{"count":3}})";
            Hold(Target::Prefs, input);
            fuzz::ReadPrefs(input);
            Done(Target::Prefs);
        } else {
            const std::string input = RecordingInput();
            Hold(Target::Recording, input);
            fuzz::ReadRecording(input);
            Done(Target::Recording);
        }
    }

    std::string RecordingInput() {
        const uint64_t how = m_.Below(10);
        if (how < 6 || decoded_.empty()) {
            std::string bytes = m_.Bytes(m_.Pick(seeds_.recordings));
            return how < 5 ? fuzz::WithChecksum(std::move(bytes)) : bytes;
        }
        // A well-formed file with odd content: a mutated start record or header numbers.
        engine::Recording r = m_.Pick(decoded_);
        const double inf = std::numeric_limits<double>::infinity();
        const std::vector<double> odd = {0.0, -0.02, 1e-300, -1e300, 1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN()};
        switch (m_.Below(4)) {
            case 0: r.fixedDeltaTime = m_.Pick(odd); break;
            case 1: r.frameTime = m_.Pick(odd); break;
            case 2: r.maximumDeltaTime = m_.Pick(odd); break;
            default: break;
        }
        if (auto it = r.startStrings.find(r.recordKey); it != r.startStrings.end())
            it->second = m_.Json(it->second, seeds_.records);
        if (r.finalRecord && m_.Chance(50)) r.finalRecord = m_.Json(*r.finalRecord, seeds_.records);
        if (m_.Chance(20)) r.frameCount = m_.Chance(50) ? ~0ull : r.frameCount + 1;
        return engine::RecordingFile::Encode(r);
    }

    void OneGame() {
        // A record the reader accepts, most often with values it had to move.
        std::string record;
        for (int tries = 0; tries < 20; ++tries) {
            record = m_.JsonValues(m_.Pick(seeds_.records));
            if (SaveLoadData::FromJson(record)) break;
        }
        Hold(Target::Game, record);
        const int frames = 60 + static_cast<int>(m_.Below(240));
        fuzz::PlayGame(record, frames, seed_ + m_.Below(1000));
        Done(Target::Game);
    }

    Slot& slot_;
    const fuzz::Seeds& seeds_;
    const Options& o_;
    fuzz::Mutator m_;
    uint64_t seed_;
    Clock::time_point end_;
    std::vector<engine::Recording> decoded_;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TargetOf(const std::string& name, Target& t) {
    for (int i = 0; i < fuzz::kTargets; ++i)
        if (name == fuzz::NameOf(static_cast<Target>(i))) {
            t = static_cast<Target>(i);
            return true;
        }
    return false;
}

int RunOne(const std::string& kind, const std::string& path) {
    Target t;
    if (!TargetOf(kind, t)) {
        std::fprintf(stderr, "beastbrew-fuzz: --input takes record, prefs, recording or game, not %s\n", kind.c_str());
        return 2;
    }
    const std::string input = ReadFile(path);
    switch (t) {
        case Target::Record: fuzz::ReadRecord(input); break;
        case Target::Prefs: fuzz::ReadPrefs(input); break;
        case Target::Recording: fuzz::ReadRecording(input); break;
        case Target::Game: fuzz::PlayGame(input, 300, 1); break;
    }
    std::printf("beastbrew-fuzz: %s input %s (%zu bytes) read without fault\n", kind.c_str(), path.c_str(), input.size());
    return 0;
}

// Sanitizer reports end a child with their own exit codes; later options override earlier ones.
// The sanitizers read their options when the process starts, so the program starts itself again
// with them set (children are forked and keep them).
void TagSanitizerExits(char** argv) {
    if (std::getenv("BEASTBREW_FUZZ_TAGGED")) return;
    auto add = [](const char* var, const std::string& first, const std::string& last) {
        const char* was = std::getenv(var);
        const std::string v = first + (was && *was ? std::string(was) + ":" : std::string()) + last;
        ::setenv(var, v.c_str(), 1);
    };
    // Short allocation stacks make the many small parses much cheaper (unless the caller asks
    // for longer ones); `--input` on a kept input shows the whole stack again.
    add("ASAN_OPTIONS", "malloc_context_size=4:", "abort_on_error=0:exitcode=" + std::to_string(kAsanExit));
    add("UBSAN_OPTIONS", "", "halt_on_error=1:print_stacktrace=1:exitcode=" + std::to_string(kUbsanExit));
    ::setenv("BEASTBREW_FUZZ_TAGGED", "1", 1);
    ::execv("/proc/self/exe", argv);
    std::perror("beastbrew-fuzz: cannot start again with the sanitizer options; going on without them");
}

struct Faults {
    int crashes = 0, hangs = 0, sanitizer = 0;
    int total() const { return crashes + hangs + sanitizer; }
};

class Parent {
public:
    Parent(const Options& o, const fuzz::Seeds& seeds) : o_(o), seeds_(seeds) {
        void* mem = ::mmap(nullptr, sizeof(Slot) * static_cast<size_t>(o.jobs), PROT_READ | PROT_WRITE,
                           MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) {
            std::perror("beastbrew-fuzz: mmap");
            std::exit(2);
        }
        slots_ = static_cast<Slot*>(mem);
        for (int j = 0; j < o.jobs; ++j) new (&slots_[j]) Slot{};
    }

    int Run() {
        start_ = Clock::now();
        end_ = start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o_.seconds));
        std::vector<Running> kids(static_cast<size_t>(o_.jobs));
        for (int j = 0; j < o_.jobs; ++j) Start(kids[static_cast<size_t>(j)], j);
        double nextReport = 10;
        for (;;) {
            ::usleep(50'000);
            bool anyRunning = false;
            for (int j = 0; j < o_.jobs; ++j) anyRunning |= Watch(kids[static_cast<size_t>(j)], j);
            if (Since(start_) >= nextReport) {
                Report("");
                nextReport += 10;
            }
            if (!anyRunning) break;
        }
        Report("done: ");
        return faults_.total() == 0 ? 0 : 1;
    }

private:
    struct Running {
        pid_t pid = -1;
        uint64_t beat = 0;
        Clock::time_point lastBeat;
    };

    void Start(Running& r, int j) {
        const uint64_t seed = o_.seed * 1'000'003ull + static_cast<uint64_t>(j) * 7919ull + restarts_++;
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::perror("beastbrew-fuzz: fork");
            std::exit(2);
        }
        if (pid == 0) {
            Child(slots_[j], seeds_, o_, seed, end_).Run();
            std::exit(0);
        }
        r.pid = pid;
        r.beat = slots_[j].heartbeat.load();
        r.lastBeat = Clock::now();
    }

    // False once this child has ended for good.
    bool Watch(Running& r, int j) {
        if (r.pid < 0) return false;
        Slot& s = slots_[j];
        int status = 0;
        const pid_t got = ::waitpid(r.pid, &status, WNOHANG);
        if (got == r.pid) {
            r.pid = -1;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return false;
            const bool sanitizer =
                WIFEXITED(status) && (WEXITSTATUS(status) == kAsanExit || WEXITSTATUS(status) == kUbsanExit);
            (sanitizer ? faults_.sanitizer : faults_.crashes) += 1;
            const std::string what = WIFSIGNALED(status) ? std::string("signal ") + strsignal(WTERMSIG(status))
                                                          : "exit code " + std::to_string(WEXITSTATUS(status));
            Keep(s, sanitizer ? "sanitizer" : "crash", what);
        } else {
            const uint64_t beat = s.heartbeat.load();
            if (beat != r.beat) {
                r.beat = beat;
                r.lastBeat = Clock::now();
                return true;
            }
            if (Since(r.lastBeat) < o_.hangSeconds) return true;
            ::kill(r.pid, SIGKILL);
            ::waitpid(r.pid, &status, 0);
            r.pid = -1;
            faults_.hangs += 1;
            Keep(s, "hang", "no progress for " + std::to_string(static_cast<int>(o_.hangSeconds)) + " s");
        }
        // The child died on an input: count that input too, then go on with a fresh child.
        s.tried[s.target.load()].fetch_add(1);
        if (Clock::now() < end_) Start(r, j);
        return r.pid >= 0;
    }

    void Keep(const Slot& s, const char* kind, const std::string& what) {
        std::filesystem::create_directories(o_.faults);
        const Target t = static_cast<Target>(s.target.load());
        const std::string path = o_.faults + "/" + kind + "-" + std::to_string(faults_.total()) + "." + fuzz::NameOf(t);
        std::ofstream(path, std::ios::binary).write(s.input, static_cast<std::streamsize>(s.length.load()));
        std::printf("beastbrew-fuzz: FAULT (%s, %s) on a %s input, kept as %s; reproduce with: beastbrew-fuzz --input %s %s\n",
                    kind, what.c_str(), fuzz::NameOf(t), path.c_str(), fuzz::NameOf(t), path.c_str());
        std::fflush(stdout);
    }

    void Report(const char* prefix) {
        uint64_t per[fuzz::kTargets] = {};
        for (int j = 0; j < o_.jobs; ++j)
            for (int t = 0; t < fuzz::kTargets; ++t) per[t] += slots_[j].tried[t].load();
        const uint64_t reads = per[0] + per[1] + per[2];
        std::printf("beastbrew-fuzz: %s%s inputs in %.0f s (record %s, prefs %s, recording %s, games played %s): "
                    "%d crashes, %d hangs, %d sanitizer reports\n",
                    prefix, Grouped(reads + per[3]).c_str(), Since(start_), Grouped(per[0]).c_str(), Grouped(per[1]).c_str(),
                    Grouped(per[2]).c_str(), Grouped(per[3]).c_str(), faults_.crashes, faults_.hangs, faults_.sanitizer);
        std::fflush(stdout);
    }

    const Options& o_;
    const fuzz::Seeds& seeds_;
    Slot* slots_ = nullptr;
    Faults faults_;
    uint64_t restarts_ = 0;
    Clock::time_point start_, end_;
};

bool Number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && out == out;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: beastbrew-fuzz [--seconds S] [--seed N] [--jobs J] [--faults DIR]\n"
                 "       beastbrew-fuzz --input record|prefs|recording|game FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        double v = 0;
        if (a == "--input" && i + 2 < argc) {
            engine::Log::SetConsole(false);
            return RunOne(argv[i + 1], argv[i + 2]);
        } else if (a == "--seconds" && more && Number(argv[++i], v) && v > 0 && v <= 1e6) {
            o.seconds = v;
        } else if (a == "--seed" && more && Number(argv[++i], v) && v >= 0 && v <= 1e15) {
            o.seed = static_cast<uint64_t>(v);
        } else if (a == "--jobs" && more && Number(argv[++i], v) && v >= 1 && v <= 64) {
            o.jobs = static_cast<int>(v);
        } else if (a == "--faults" && more) {
            o.faults = argv[++i];
        } else {
            return Usage();
        }
    }
    engine::Log::SetConsole(false);
    TagSanitizerExits(argv);
    const Clock::time_point t = Clock::now();
    const fuzz::Seeds seeds = fuzz::MakeSeeds(o.seedSeconds, o.seed);
    std::printf("beastbrew-fuzz: %zu records, %zu preference files and %zu recordings from %.0f s of play (%.1f s); "
                "fuzzing for %.0f s with %d job%s, seed %llu\n",
                seeds.records.size(), seeds.prefs.size(), seeds.recordings.size(), o.seedSeconds, Since(t), o.seconds,
                o.jobs, o.jobs == 1 ? "" : "s", static_cast<unsigned long long>(o.seed));
    for (const std::string& r : seeds.recordings) {
        engine::Recording decoded;
        std::string error;
        if (!engine::RecordingFile::Decode(fuzz::WithChecksum(r), decoded, &error)) {
            std::fprintf(stderr, "beastbrew-fuzz: a resealed recording does not read (%s)\n", error.c_str());
            return 2;
        }
    }
    return Parent(o, seeds).Run();
}

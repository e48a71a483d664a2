/*
 * Plays many bot games as child processes and reports on them, or joins the figures of earlier
 * sweeps. Execute turns the options into sets (one per group of values) and jobs (one per set and
 * seed), PlayAll runs the jobs in parallel, and each game's output files are then read back into
 * its set for WriteReport. Parent and children share nothing but files: a child is this same
 * program started with its run command. The exit code is 0 for success, 2 for unusable input
 * files, and 1 for a failed game or output that could not be written.
 */
#include "BalanceCommand.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "BalanceReport.h"
#include "content/DesignValueTable.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SafeFile.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One game to play: the index of its set in the list of sets, its seed, and the files that belong
// to it alone. Games running side by side must not share any of these paths.
struct Job {
    size_t set = 0;
    uint64_t seed = 0;
    fs::path out, events, prefs, err;
};

// A game's own output file, read only when it is a regular file below the cap; empty otherwise.
std::string ReadText(const fs::path& p, size_t cap) {
    return engine::ReadRegularFile(p.string(), cap, engine::Links::Refuse).text;
}

// Starts `self run ...` for one game with its output in the job's files; the process id, or -1.
pid_t Start(const std::string& self, const Job& job, const BalanceSet& set) {
    // The arguments are built before the fork, and argv later points into them. Minutes become
    // seconds, so 30 is passed as 1800.000000. The last flag makes the game print its coin changes
    // to standard output, which ends up in the job's out file.
    std::vector<std::string> args = {self,         "run",       "--seed",    std::to_string(job.seed),
                                     "--seconds",  std::to_string(set.minutes * 60),
                                     "--offline",  "--clock-start", std::to_string(static_cast<long long>(set.clockStart)),
                                     "--prefs",    job.prefs.string(), "--events", job.events.string(), "--coin-lines"};
    if (!set.valuesFile.empty()) {
        args.push_back("--values");
        args.push_back(set.valuesFile);
    }
    // The output files are opened here, before the fork: only regular files, never through a link.
    std::string error;
    const int out = engine::OpenRegularForWriting(job.out.string(), engine::WriteMode::Truncate, &error);
    // The second file is tried only when the first one opened, so the message keeps the first
    // error.
    const int err = out < 0 ? -1 : engine::OpenRegularForWriting(job.err.string(), engine::WriteMode::Truncate, &error);
    if (out < 0 || err < 0) {
        if (out >= 0) ::close(out);
        std::fprintf(stderr, "\nbalance: %s\n", error.c_str());
        // Zero tells PlayAll that the reason has already been printed; after a failed fork errno
        // is left set, and PlayAll reports it.
        errno = 0;
        return -1;
    }
    // From here two processes run. The parent, or a failed fork with -1, closes its copies of the
    // files and returns, while the child sends its output into them.
    const pid_t pid = ::fork();
    if (pid != 0) {
        ::close(out);
        ::close(err);
        return pid;
    }
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The array has to end with a null pointer for execv. If execv returns, it has failed, and the
    // child leaves with 127 through _exit, which skips the parent's exit handlers and buffered
    // output; PlayAll then counts the game as failed.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(self.c_str(), argv.data());
    ::_exit(127);
}

// Reports progress on stderr: a bar redrawn in place on a terminal, otherwise a line now and then,
// so that a log stays short. The clock starts at construction, which is why Execute can also use
// one as a plain timer.
class Progress {
public:
    explicit Progress(size_t total) : total_(total), tty_(::isatty(2)), start_(std::chrono::steady_clock::now()) {}
    void Update(size_t done, size_t running) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // Assumes that the remaining games take as long as the finished ones: 10 of 100 done in 20
        // s leaves 20 / 10 * 90 = 180 s. Before the first game ends there is no estimate.
        const double left = done ? elapsed / static_cast<double>(done) * static_cast<double>(total_ - done) : 0;
        if (tty_) {
            constexpr int kWidth = 30;
            // With 25 of 100 games done, 30 * 25 / 100 rounds down to 7 marks. The total is raised
            // to at least 1 to avoid a division by zero.
            const int filled = static_cast<int>(kWidth * done / std::max<size_t>(total_, 1));
            std::fprintf(stderr, "\r[%s%s] %zu/%zu games, %zu playing, %.0f s%s   ", std::string(filled, '#').c_str(),
                         std::string(kWidth - filled, '.').c_str(), done, total_, running, elapsed,
                         done ? (", about " + std::to_string(static_cast<int>(left)) + " s left").c_str() : "");
        } else if (done == total_ || done * 10 / std::max<size_t>(total_, 1) != lastTenth_) {
            // A line appears only when another tenth is complete or all games are done: with 100
            // games that means at 10, 20 and so on.
            lastTenth_ = done * 10 / std::max<size_t>(total_, 1);
            std::fprintf(stderr, "balance: %zu/%zu games, %.0f s\n", done, total_, elapsed);
        }
        if (tty_ && done == total_) std::fprintf(stderr, "\n");
    }
    double Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    size_t total_;
    bool tty_;
    size_t lastTenth_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// Plays every job, at most `jobs` at a time. False when a game could not be played.
bool PlayAll(const std::string& self, const std::vector<Job>& jobs, const std::vector<BalanceSet>& sets, int parallel) {
    Progress progress(jobs.size());
    // Keeps the job of every living child by process id. The pointers refer into the jobs vector,
    // which must not change while games are running.
    std::map<pid_t, const Job*> running;
    size_t next = 0, done = 0;
    bool ok = true;
    progress.Update(0, 0);
    while (done < jobs.size()) {
        // Fills the free places first; the wait below then blocks until a child ends and frees
        // one.
        while (next < jobs.size() && running.size() < static_cast<size_t>(parallel)) {
            const Job& job = jobs[next++];
            std::error_code ec;
            // Files left by an earlier sweep into the same folder are removed, so that they cannot
            // mix with this game. A file that does not exist is no error here.
            fs::remove(job.prefs, ec);
            fs::remove(job.events, ec);
            const pid_t pid = Start(self, job, sets[job.set]);
            if (pid < 0) {
                if (errno != 0) std::fprintf(stderr, "balance: cannot start a game: %s\n", std::strerror(errno));
                return false;
            }
            running[pid] = &job;
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        // A game counts as failed when a signal ended it or its exit code is not zero, which
        // includes the 127 of a failed execv. The other games go on, and the result becomes false
        // at the end.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "\nbalance: the game of seed %llu failed (see %s)\n", static_cast<unsigned long long>(it->second->seed),
                         it->second->err.c_str());
            ok = false;
        }
        running.erase(it);
        // Failed games count as done too; otherwise the loop would wait for them without end.
        progress.Update(++done, running.size());
    }
    return ok;
}

bool WriteReport(const fs::path& dir, const std::vector<BalanceSet>& sets, double wall, int jobs) {
    std::string error;
    // The figures are written first, and if that fails the page is not attempted. A merge passes 0
    // for both the time and the jobs, since it played nothing itself.
    const std::string json = BalanceReport::ToJson(sets, wall, jobs).dump(1) + "\n";
    if (!engine::WriteFileAtomically((dir / "balance.json").string(), json, &error) ||
        !engine::WriteFileAtomically((dir / "report.html").string(), BalanceReport::Html(sets, wall, jobs), &error)) {
        std::fprintf(stderr, "balance: cannot write the report: %s\n", error.c_str());
        return false;
    }
    std::printf("balance: report %s, figures %s\n", (dir / "report.html").c_str(), (dir / "balance.json").c_str());
    return true;
}

// Reads the balance files of other sweeps (a folder holding balance.json, or the file itself) and
// joins sets of the same name and values; a seed already present in a set is kept once.
bool Merge(const std::vector<std::string>& inputs, std::vector<BalanceSet>& merged) {
    for (const std::string& input : inputs) {
        fs::path file = input;
        std::error_code ec;
        if (fs::is_directory(file, ec)) file /= "balance.json";
        if (!fs::is_regular_file(file, ec)) {
            std::fprintf(stderr, "balance: %s is no balance file\n", file.c_str());
            return false;
        }
        constexpr size_t kCap = 512u << 20;
        // Checked before reading, because ReadText returns an empty text above the cap and the
        // message would then wrongly speak of invalid JSON.
        if (fs::file_size(file, ec) > kCap) {
            std::fprintf(stderr, "balance: %s is larger than 512 MB\n", file.c_str());
            return false;
        }
        // Parsing with exceptions turned off yields a discarded value for malformed text, which
        // the next test catches.
        const Json j = Json::parse(ReadText(file, kCap), nullptr, false);
        std::vector<BalanceSet> sets;
        std::string error;
        if (j.is_discarded() || !BalanceReport::FromJson(j, sets, error)) {
            std::fprintf(stderr, "balance: %s: %s\n", file.c_str(), j.is_discarded() ? "not valid JSON" : error.c_str());
            return false;
        }
        for (BalanceSet& s : sets) {
            // Both the name and the values must match, so files of the same name with different
            // contents stay separate sets.
            BalanceSet* into = nullptr;
            for (BalanceSet& m : merged)
                if (m.name == s.name && m.values == s.values) into = &m;
            if (!into) {
                // The new set starts without games, so that its own games also pass the check for
                // repeated seeds below. The pointer is taken after the insertion, which may move
                // the elements.
                merged.push_back(BalanceSet{s.name, s.valuesFile, s.values, s.minutes, s.clockStart, {}});
                into = &merged.back();
            }
            // Different playing times only cause a warning; the games are still joined, and the
            // set keeps the minutes of the first file.
            if (into->minutes != s.minutes)
                std::fprintf(stderr, "balance: %s: set \"%s\" played %g minutes, the others %g\n", file.c_str(), s.name.c_str(),
                             s.minutes, into->minutes);
            // Joining seeds 1 to 100 with seeds 51 to 150 keeps 150 games and prints 50 messages;
            // the copy that was read first stays.
            std::set<uint64_t> have;
            for (const BalanceGame& g : into->games) have.insert(g.seed);
            for (BalanceGame& g : s.games) {
                if (have.count(g.seed)) {
                    std::fprintf(stderr, "balance: %s: seed %llu of \"%s\" is already in the report; kept once\n", file.c_str(),
                                 static_cast<unsigned long long>(g.seed), s.name.c_str());
                    continue;
                }
                have.insert(g.seed);
                into->games.push_back(std::move(g));
            }
        }
    }
    // Sorting by seed makes the order of the games independent of the order in which the files
    // were named.
    for (BalanceSet& s : merged)
        std::sort(s.games.begin(), s.games.end(), [](const BalanceGame& a, const BalanceGame& b) { return a.seed < b.seed; });
    return !merged.empty();
}

std::string SetName(const std::string& file, const std::string& other) {
    if (file.empty()) return "default";
    std::string name = fs::path(file).filename().string();
    // When both compared files have the same file name, as in a/values.json and b/values.json, the
    // paths as given are used to tell the sets apart.
    if (!other.empty() && fs::path(other).filename().string() == name) name = file;
    return name;
}

}  // namespace

BalanceCommand::BalanceCommand(CLI::App& app, CLI::App& run, bool& coinLines) {
    // The replay subcommand must be registered before this constructor runs, since CLI11 throws
    // when asked for an unknown one. Both commands set the same flag, which has to outlive the
    // parsing.
    for (CLI::App* c : {&run, app.get_subcommand("replay")})
        c->add_flag("--coin-lines", coinLines, "also print a line at every change of the coins held");
    command_ = app.add_subcommand("balance", "play many bot games and report what the values do to the game");
    command_->add_option("--seeds", seeds_, "games to play, one per seed (default 100)")->check(CLI::Range(1, 100000));
    command_->add_option("--first-seed", firstSeed_, "seed of the first game (default 1); the others follow");
    command_->add_option("--minutes", minutes_, "game minutes per game (default 30)")->check(CLI::Range(0.05, 24 * 60.0));
    command_->add_option("--jobs", jobs_, "games played at once (default: every core)")->check(CLI::Range(1, 256));
    auto* values = command_->add_option("--values", values_, "JSON file of designer values to play with");
    // Exactly two files are required, and Execute relies on that when it takes the other file as 1
    // - i.
    command_->add_option("--compare", compare_, "play the same seeds under two value files, side by side")
        ->expected(2)
        ->type_name("FILE_A FILE_B")
        ->excludes(values);
    command_->add_option("--merge", merge_, "build the report from balance.json files (or their folders) made elsewhere")
        ->expected(1, 1000)
        ->excludes(values);
    command_->add_option("--out", out_, "folder for report.html, balance.json and the games (default balance-report)");
}

int BalanceCommand::Execute() const {
    const fs::path dir = out_;
    std::error_code ec;
    // The error is not looked at here, since the test that follows decides: a folder that already
    // exists is fine.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "balance: cannot make the folder %s\n", dir.c_str());
        return 1;
    }
    if (!merge_.empty()) {
        std::vector<BalanceSet> merged;
        if (!Merge(merge_, merged)) return 2;
        return WriteReport(dir, merged, 0, 0) ? 0 : 1;
    }

    // The sets: the defaults or one values file, or the two files compared.
    std::vector<std::string> files = compare_.empty() ? std::vector<std::string>{values_} : compare_;
    std::vector<BalanceSet> sets;
    for (size_t i = 0; i < files.size(); ++i) {
        BalanceSet set;
        set.name = SetName(files[i], files.size() > 1 ? files[1 - i] : std::string());
        set.minutes = minutes_;
        set.clockStart = kClockStart;
        if (!files[i].empty()) {
            set.valuesFile = fs::absolute(files[i], ec).string();
            DesignValues checked;
            std::vector<std::string> errors;
            // Values are checked before any game starts, so a bad file ends the command at once
            // instead of failing every child. The table filled in here is not used further; the
            // values kept for the report go into the set.
            if (!DesignValueTable::ApplyFile(files[i], checked, errors, &set.values)) {
                for (const std::string& e : errors) std::fprintf(stderr, "balance: %s: %s\n", files[i].c_str(), e.c_str());
                return 2;
            }
        }
        sets.push_back(std::move(set));
    }

    std::vector<Job> jobs;
    for (size_t s = 0; s < sets.size(); ++s) {
        // Compared sets play the same seeds and so use the same file names; the folders a and b
        // keep them apart.
        const fs::path games = dir / "games" / (sets.size() > 1 ? (s == 0 ? "a" : "b") : "default");
        fs::create_directories(games, ec);
        for (int n = 0; n < seeds_; ++n) {
            // Starting at seed 5 with three games plays 5, 6 and 7.
            const uint64_t seed = firstSeed_ + static_cast<uint64_t>(n);
            const std::string base = "seed-" + std::to_string(seed);
            jobs.push_back({s, seed, games / (base + ".txt"), games / (base + ".events.jsonl"), games / (base + ".prefs.json"),
                            games / (base + ".err")});
        }
    }
    // The number of cores may be reported as 0 when it is unknown, so at least one game runs.
    const int parallel = jobs_ > 0 ? jobs_ : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // On Linux this link leads to the running program, so the children play with the same build
    // whatever name or folder it was started from.
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    std::printf("balance: %zu games of %g game minutes on %d jobs, into %s\n", jobs.size(), minutes_, parallel, dir.c_str());
    // Flushed now, so that the line is visible before the games begin even when the output goes to
    // a file.
    std::fflush(stdout);
    Progress timing(0);
    const bool played = PlayAll(self, jobs, sets, parallel);
    const double wall = timing.Elapsed();

    // Results are read only after the games have been played, in job order, so the games of a set
    // are in seed order however they finished. The preference files are deleted, while the output,
    // event and error files stay for inspection.
    for (const Job& job : jobs) {
        constexpr size_t kCap = 256u << 20;
        sets[job.set].games.push_back(BalanceGame::Read(job.seed, ReadText(job.out, kCap), ReadText(job.events, kCap)));
        fs::remove(job.prefs, ec);
    }
    if (!WriteReport(dir, sets, wall, parallel)) return 1;
    std::printf("balance: played in %.0f s\n", wall);
    // A report is still written when some games failed, and only the exit code tells of it.
    return played ? 0 : 1;
}

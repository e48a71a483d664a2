#pragma once
// Runs the beastbrew runner (and the desktop window) as separate processes, as a person filing a
// bug report would, and reads what they printed. Both are the programs of the same build
// (apps/beastbrew and apps/beastbrew-play next to the test program).
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace replay_e2e {

namespace fs = std::filesystem;

struct Ran {
    int exitCode = -1;
    std::string out;
    std::string err;
    // The event lines ("[  time] ...") in order, without the header and the summary.
    std::vector<std::string> events() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '[') lines.push_back(line);
        return lines;
    }
};

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

inline fs::path Runner() { return fs::read_symlink("/proc/self/exe").parent_path() / "apps" / "beastbrew"; }

// A scratch folder of one test, removed with it.
class Scratch {
public:
    explicit Scratch(const std::string& name)
        : dir_(fs::temp_directory_path() / ("beastbrew-replay-e2e-" + std::to_string(::getpid()) + "-" + name)) {
        fs::create_directories(dir_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// The desktop window of the same build; it exists only where SDL2, OpenGL and Dear ImGui are.
inline fs::path Window() { return Runner().parent_path() / "beastbrew-play" / "beastbrew-play"; }

// Starts a program with the arguments (no shell in between) and extra environment, its output
// going to <tag>.out and <tag>.err in the scratch folder; returns its process id.
inline pid_t StartProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& scratchDir,
                          const std::string& tag, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const fs::path outPath = scratchDir / (tag + ".out"), errPath = scratchDir / (tag + ".err");
    const std::string runner = program.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        FILE* out = std::fopen(outPath.c_str(), "wb");
        FILE* err = std::fopen(errPath.c_str(), "wb");
        if (!out || !err) ::_exit(126);
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(err), 2);
        for (auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(runner.c_str())};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(runner.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits for a started program and reads what it printed (exit code -1 when it was killed).
inline Ran WaitProgram(pid_t pid, const fs::path& scratchDir, const std::string& tag) {
    Ran r;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = ReadFile(scratchDir / (tag + ".out"));
    r.err = ReadFile(scratchDir / (tag + ".err"));
    return r;
}

// Runs a program and waits for it.
inline Ran RunProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& scratchDir,
                      const std::string& tag, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return WaitProgram(StartProgram(program, args, scratchDir, tag, env), scratchDir, tag);
}

// Runs the runner.
inline Ran RunBeastbrew(const std::vector<std::string>& args, const fs::path& scratchDir, const std::string& tag) {
    return RunProgram(Runner(), args, scratchDir, tag);
}

// The names in a folder, to show that nothing was renamed into or written beside it.
inline std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// What a path is (its file type) and which node it names, without following a link: equal before
// and after a run when the run left the path alone.
inline std::pair<mode_t, ino_t> Identity(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return {0, 0};
    return {st.st_mode & S_IFMT, st.st_ino};
}

}  // namespace replay_e2e

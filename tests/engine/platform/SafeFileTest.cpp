// The preference store and the file writer on hostile paths: oversized files, planted links,
// devices, FIFOs, sockets and folders where a file belongs, set-aside names that meet, folders
// that cannot be written and file-size limits. Device nodes are made with mknod in a scratch
// folder, never taken from /dev.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "common/TestEngine.h"
#include "engine/platform/PreferenceStore.h"
#include "common/TempDir.h"
#include "engine/platform/SafeFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct Scratch : TempDir {
    using TempDir::TempDir;
    // Every name in the folder, sorted.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(path)) names.insert(e.path().filename().string());
        return names;
    }
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The node kinds that are not regular files, each made in the scratch folder. A device row
// needs root for mknod; without it that row is skipped.
struct Node {
    const char* kind;
    std::function<bool(const std::string&)> make;
};
const std::vector<Node>& Nodes() {
    static const std::vector<Node> nodes = {
        {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
        {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"socket",
         [](const std::string& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
             const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
             ::close(fd);
             return ok;
         }},
        {"character device",
         [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"symbolic link",
         [](const std::string& p) {
             Write(p + ".target", R"({"strings":{"Data":"x"},"ints":{}})");
             return ::symlink((p + ".target").c_str(), p.c_str()) == 0;
         }},
    };
    return nodes;
}

// The type and identity of what a path names, without following a link.
std::pair<mode_t, ino_t> Identity(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {0, 0};
    return {st.st_mode & S_IFMT, st.st_ino};
}

// Sees whether anything opens the watched paths (a link itself, not what it points to).
class OpenWatch {
public:
    explicit OpenWatch(const std::vector<std::string>& paths) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const std::string& p : paths) ::inotify_add_watch(fd_, p.c_str(), IN_OPEN | IN_DONT_FOLLOW);
    }
    ~OpenWatch() { ::close(fd_); }
    bool Opened() const {
        char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

// Runs fn in a child process and returns its exit status (as waitpid reports it).
int InChild(const std::function<int()>& fn) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(fn());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}
}  // namespace

TEST(SafeFile, AFileAboveTheCapIsSetAsideWholeWithoutBeingRead) {
    testing_support::QuietLog quiet;
    Scratch dir;
    const std::string file = dir / "prefs.json";
    // Valid JSON, only too large: a store that read it would carry it into every save.
    const std::string big = R"({"strings":{"Data":")" + std::string(PreferenceStore::kMostFileBytes, 'x') + "\"}}";
    Write(file, big);
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_TRUE(s.strings().empty());
    EXPECT_FALSE(s.problem());
    ASSERT_TRUE(s.setAside());
    EXPECT_NE(s.unreadable().value_or("").find("larger than 8388608 bytes"), std::string::npos);
    EXPECT_EQ(fs::file_size(*s.setAside()), big.size());
    EXPECT_TRUE(log.Contains("kept as " + *s.setAside()));
    s.SetString("Data", "{}");
    EXPECT_TRUE(s.Save());
    EXPECT_LT(fs::file_size(file), 100u);
}

TEST(SafeFile, ReadsStopAtTheCapAndTakeOnlyRegularFiles) {
    Scratch dir;
    Write(dir / "ten", "0123456789");
    EXPECT_TRUE(ReadRegularFile(dir / "ten", 10).ok());
    EXPECT_EQ(ReadRegularFile(dir / "ten", 10).text, "0123456789");
    EXPECT_EQ(ReadRegularFile(dir / "ten", 9).status, FileText::Status::TooLarge);
    EXPECT_EQ(ReadRegularFile(dir / "none", 9).status, FileText::Status::Missing);
    for (const Node& n : Nodes()) {
        const std::string p = dir / (std::string("node-") + n.kind);
        if (!n.make(p)) continue;
        const FileText r = ReadRegularFile(p, 100, Links::Refuse);
        EXPECT_EQ(r.status, FileText::Status::NotRegular) << n.kind;
        EXPECT_NE(r.error.find(std::string("is a ") + n.kind), std::string::npos) << r.error;
    }
}

// A link planted where the old writer put its fixed temporary file, or in place of the file
// itself, never makes a write land on the link's target.
TEST(SafeFile, PlantedLinksAreNeverWrittenThrough) {
    testing_support::QuietLog quiet;
    Scratch dir;
    Scratch outside("-outside");
    const std::string victim = outside / "victim";
    Write(victim, "precious");
    const std::string file = dir / "prefs.json";
    ASSERT_EQ(::symlink(victim.c_str(), (file + ".tmp").c_str()), 0);
    PreferenceStore s(file);
    s.SetString("Data", "{\"Game\":{}}");
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(PreferenceStore(file).GetString("Data"), "{\"Game\":{}}");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing is left beside it but the planted link.
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"prefs.json", "prefs.json.tmp"}));

    const std::string linked = dir / "linked.json";
    ASSERT_EQ(::symlink(victim.c_str(), linked.c_str()), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(linked, "new", &error));
    EXPECT_NE(error.find("is a symbolic link, not a regular file"), std::string::npos) << error;
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(Identity(linked).first, static_cast<mode_t>(S_IFLNK));
}

// Writers of one target never share a temporary file: every write lands whole.
TEST(SafeFile, WritersOfOneTargetNeverMeetInATemporaryFile) {
    Scratch dir;
    const std::string file = dir / "shared";
    const std::string a(200000, 'a'), b(150000, 'b');
    const pid_t other = ::fork();
    if (other == 0) {
        for (int i = 0; i < 100; ++i) WriteFileAtomically(file, b);
        ::_exit(0);
    }
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(WriteFileAtomically(file, a));
        const std::string now = Read(file);
        EXPECT_TRUE(now == a || now == b) << "a torn file of " << now.size() << " bytes";
    }
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"shared"});
}

// A path that is not a regular file is refused whole: nothing is renamed, replaced or written,
// and saving says so.
TEST(SafeFile, APathThatIsNotARegularFileIsNeverMovedOrWritten) {
    testing_support::QuietLog quiet;
    for (const Node& n : Nodes()) {
        Scratch dir;
        const std::string p = dir / "prefs.json";
        if (!n.make(p)) {
            std::printf("(no %s here: that case is skipped)\n", n.kind);
            continue;
        }
        const auto before = Identity(p);
        const auto names = dir.Names();
        LogCapture log;
        PreferenceStore s(p);
        ASSERT_TRUE(s.problem()) << n.kind;
        EXPECT_NE(s.problem()->find(std::string("is a ") + n.kind + ", not a regular file"), std::string::npos)
            << *s.problem();
        EXPECT_FALSE(s.setAside()) << n.kind;
        s.SetString("Data", "{}");
        EXPECT_FALSE(s.Save()) << n.kind;
        EXPECT_EQ(log.Count("Preferences not saved"), 1) << n.kind;
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(log.Count("Preferences not saved"), 1) << "one line, not one per save";
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(p, "{}", &error)) << n.kind;
        EXPECT_FALSE(MoveAside(p, "unreadable", &error)) << n.kind;
        EXPECT_EQ(Identity(p), before) << n.kind;
        EXPECT_EQ(dir.Names(), names) << n.kind;
    }
}

TEST(SafeFile, SetAsideNamesNeverCollide) {
    testing_support::QuietLog quiet;
    Scratch dir;
    const std::string file = dir / "prefs.json";
    std::set<std::string> kept;
    for (int i = 0; i < 4; ++i) {
        Write(file, "not json " + std::to_string(i));
        PreferenceStore s(file);
        ASSERT_TRUE(s.setAside());
        kept.insert(*s.setAside());
        EXPECT_EQ(Read(*s.setAside()), "not json " + std::to_string(i));
    }
    EXPECT_EQ(kept.size(), 4u);
    // Texts written aside beside a file are named the same way and never replace one another.
    std::set<std::string> written;
    for (int i = 0; i < 3; ++i) {
        auto p = WriteAside(file, "Data.unreadable", "text " + std::to_string(i), nullptr);
        ASSERT_TRUE(p);
        EXPECT_EQ(Read(*p), "text " + std::to_string(i));
        EXPECT_EQ(p->rfind(file + ".Data.unreadable-", 0), 0u) << *p;
        written.insert(*p);
    }
    EXPECT_EQ(written.size(), 3u);
}

// In a folder the game cannot write to, the unreadable file stays where it is, the log says the
// move failed, and no save replaces the file. As root the store runs as another user.
TEST(SafeFile, AFailedMoveAsideIsReportedAndTheFileIsNeverSavedOver) {
    Scratch dir;
    const std::string file = dir / "prefs.json";
    Write(file, "{ not json");
    ::chmod(file.c_str(), 0644);
    ::chmod(dir.path.c_str(), 0555);
    const int status = InChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
        Log::SetConsole(false);
        LogCapture log;
        PreferenceStore s(file);
        if (s.setAside()) return 11;
        if (!s.unreadable() || s.problem()) return 12;
        if (log.Contains("kept as")) return 13;
        if (!log.Contains("was not moved aside (cannot rename it to " + file + ".unreadable-")) return 14;
        if (!log.Contains("Permission denied")) return 15;
        s.SetString("Data", "{}");
        if (s.Save()) return 16;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(file), "{ not json");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json"});
}

// Under a file-size limit a write fails with a message instead of the process being killed; the
// old file stays and no temporary file is left.
TEST(SafeFile, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
    Scratch dir;
    const std::string file = dir / "prefs.json";
    {
        PreferenceStore s(file);
        s.SetString("Data", "old");
        ASSERT_TRUE(s.Save());
    }
    const std::string old = Read(file);
    const int status = InChild([&] {
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        Log::SetConsole(false);
        LogCapture log;
        PreferenceStore s(file);
        s.SetString("Data", std::string(100000, 'n'));
        if (s.Save()) return 11;
        if (!log.Contains("File too large")) return 12;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(file), old);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json"});
}

// An inspecting store reads what a store would, and moves or writes nothing.
TEST(SafeFile, AnInspectingStoreNeverMovesOrWrites) {
    testing_support::QuietLog quiet;
    Scratch dir;
    const std::string file = dir / "prefs.json";
    Write(file, "{ not json");
    LogCapture log;
    PreferenceStore s(file, PreferenceStore::Access::Inspect);
    EXPECT_TRUE(s.unreadable());
    EXPECT_FALSE(s.setAside());
    s.SetString("Data", "{}");
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.KeepAside("Data.unreadable", "x"));
    EXPECT_EQ(Read(file), "{ not json");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json"});
    Write(file, R"({"strings":{"Data":"{}"},"ints":{"n":3}})");
    const PreferenceStore good(file, PreferenceStore::Access::Inspect);
    EXPECT_EQ(good.GetString("Data"), "{}");
    EXPECT_EQ(good.GetInt("n"), 3);
}

// A writer killed mid-write leaves its temporary file; opening the store clears those left long
// enough ago that no live writer can own them, and nothing else.
TEST(SafeFile, TemporariesOfKilledWritersAreCleared) {
    Scratch dir;
    const std::string file = dir / "prefs.json";
    Write(file, R"({"strings":{},"ints":{}})");
    auto age = [](const std::string& p, int seconds) {
        const timespec old[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), old, AT_SYMLINK_NOFOLLOW);
    };
    Write(dir / ".prefs.json.tmp-AbC123", "stale");
    age(dir / ".prefs.json.tmp-AbC123", 120);
    Write(dir / ".prefs.json.tmp-XyZ789", "a live writer's");
    Write(dir / ".other.json.tmp-AbC123", "another file's");
    age(dir / ".other.json.tmp-AbC123", 120);
    Write(dir / ".prefs.json.tmp-longer-name", "not a temporary");
    age(dir / ".prefs.json.tmp-longer-name", 120);
    ASSERT_EQ(::symlink("prefs.json", (dir / ".prefs.json.tmp-Link00").c_str()), 0);
    age(dir / ".prefs.json.tmp-Link00", 120);
    PreferenceStore s(file);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"prefs.json", ".prefs.json.tmp-XyZ789", ".other.json.tmp-AbC123",
                                                  ".prefs.json.tmp-longer-name", ".prefs.json.tmp-Link00"}));
    const PreferenceStore inspect(file, PreferenceStore::Access::Inspect);
    EXPECT_EQ(dir.Names().size(), 5u);
}

TEST(SafeFile, TheWriterOpensOnlyRegularFilesAndNeverThroughALink) {
    for (const Node& n : Nodes()) {
        Scratch dir;
        const std::string p = dir / "events.jsonl";
        if (!n.make(p)) {
            std::printf("(no %s here: that case is skipped)\n", n.kind);
            continue;
        }
        const auto before = Identity(p);
        const auto names = dir.Names();
        const bool linked = fs::exists(p + ".target");
        const std::string targetText = linked ? Read(p + ".target") : "";
        for (WriteMode mode : {WriteMode::Append, WriteMode::Truncate}) {
            const OpenWatch watch({p, p + ".target"});
            std::string error;
            const int fd = OpenRegularForWriting(p, mode, &error);
            EXPECT_LT(fd, 0) << n.kind;
            if (fd >= 0) ::close(fd);
            EXPECT_NE(error.find(p + " is a " + std::string(n.kind) + ", not a regular file"), std::string::npos) << error;
            EXPECT_FALSE(watch.Opened()) << n.kind << ": it is not even opened";
        }
        EXPECT_EQ(Identity(p), before) << n.kind;
        EXPECT_EQ(dir.Names(), names) << n.kind;
        if (linked) {
            EXPECT_EQ(Read(p + ".target"), targetText);
        }
    }
}

TEST(SafeFile, TheWriterMakesPrivateFilesAppendsAndTruncates) {
    Scratch dir;
    const std::string p = dir / "out.txt";
    auto write = [&](WriteMode mode, const std::string& text) {
        std::string error;
        const int fd = OpenRegularForWriting(p, mode, &error);
        ASSERT_GE(fd, 0) << error;
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
    };
    write(WriteMode::Append, "one\n");
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    write(WriteMode::Append, "two\n");
    EXPECT_EQ(Read(p), "one\ntwo\n");
    write(WriteMode::Truncate, "three\n");
    EXPECT_EQ(Read(p), "three\n");
}

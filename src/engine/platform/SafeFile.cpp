#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Clock.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Tries "-2", "-3", ... up to this many names before giving up on setting a file aside.
constexpr int kMostAsideNames = 10000;

std::string Errno(int e) { return std::strerror(e); }

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return S_ISREG(mode) ? "" : "not a regular file";
}

FileText Problem(FileText::Status status, std::string error) {
    FileText r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path().string() : "."; }

void SyncFolder(const std::string& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

// The name pattern of the temporary files beside target (mkostemp fills in the X's).
std::string TemporaryPattern(const fs::path& target) {
    return (fs::path(FolderOf(target)) / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
}

// A new temporary file named after pattern, created exclusively (never an existing file or a
// link) with mode 0600, holding text, written through and closed. Its path is left in name; false
// with *error set (naming target) and nothing left behind, and *failure the errno.
bool WriteTemporaryAs(const std::string& pattern, const std::string& target, const std::string& text, std::string& name,
                      std::string* error, int* failure = nullptr) {
    IgnoreFileSizeSignal();
    name.assign(pattern);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (failure) *failure = errno;
        *error = "cannot create a temporary file beside " + target + ": " + Errno(errno);
        return false;
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(name.c_str());
        if (failure) *failure = e;
        *error = "cannot write " + name + ": " + Errno(e);
        return false;
    }
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(name.c_str());
        if (failure) *failure = e;
        *error = "cannot write " + name + ": " + Errno(e);
        return false;
    }
    return true;
}

// As WriteTemporaryAs, beside target; returns the path, or empty on failure.
std::string WriteTemporary(const fs::path& target, const std::string& text, std::string* error) {
    std::string name;
    if (!WriteTemporaryAs(TemporaryPattern(target), target.string(), text, name, error)) return {};
    return name;
}

// What writing one file takes besides its text, worked out once per path and thread: a writer
// replaces the same file again and again, and the names would otherwise be built (on the heap)
// at every write.
struct TargetNames {
    bool valid = false;
    std::string path, folder, pattern, temporary;
    fs::path parent;  // empty for a bare file name; made a path once, ready for the folder to be made
    bool folderMade = false;  // the folder was made (or found) by an earlier write
};

TargetNames& NamesFor(const std::string& path) {
    thread_local TargetNames names;
    if (!names.valid || names.path != path) {
        const fs::path target(path);
        names.valid = true;
        names.path = path;
        names.parent = target.has_parent_path() ? target.parent_path() : fs::path();
        names.folder = FolderOf(target);
        names.pattern = TemporaryPattern(target);
        names.folderMade = false;
    }
    return names;
}

void MakeFolder(const TargetNames& n) {
    std::error_code ec;
    if (!n.parent.empty()) fs::create_directories(n.parent, ec);
}

// Renames from to to unless to exists. 0, or the errno of the failure (EEXIST: to is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link is made only where no name exists.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Moves from to "<base>.<tag>-<stamp>[-n]". Returns the name, or empty with *error.
std::string MoveToFreeName(const std::string& from, const std::string& base, const std::string& tag,
                           std::string* error) {
    const std::string stem = base + "." + tag + "-" + std::to_string(static_cast<long long>(SystemNow()));
    for (int n = 1; n <= kMostAsideNames; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        const int e = RenameNoReplace(from, name);
        if (e == 0) return name;
        if (e != EEXIST) {
            *error = "cannot rename it to " + name + ": " + Errno(e);
            return {};
        }
    }
    *error = "every name " + stem + "-N is taken";
    return {};
}
}  // namespace

void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
    });
}

std::string NonRegularKind(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return KindOf(st.st_mode);
}

FileText ReadRegularFile(const std::string& path, size_t maxBytes, Links links) {
    using S = FileText::Status;
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device may
    // do something by itself.
    struct stat st {};
    const int looked = links == Links::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (looked != 0) {
        if (errno == ENOENT) return Problem(S::Missing, path + " does not exist");
        return Problem(S::Failed, "cannot read " + path + ": " + Errno(errno));
    }
    if (!S_ISREG(st.st_mode)) return Problem(S::NotRegular, path + " is " + KindOf(st.st_mode) + ", not a regular file");
    const std::string tooLarge = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return Problem(S::TooLarge, tooLarge);
    const int fd = ::open(path.c_str(),
                          O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        if (errno == ENOENT) return Problem(S::Missing, path + " does not exist");
        if (errno == ELOOP) return Problem(S::NotRegular, path + " is a symbolic link, not a regular file");
        return Problem(S::Failed, "cannot read " + path + ": " + Errno(errno));
    }
    // The path may name something else by now; the open file is what counts.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Problem(S::NotRegular, path + " is not a regular file");
    }
    FileText r;
    r.status = S::Read;
    r.text.resize(std::min<size_t>(static_cast<size_t>(st.st_size), maxBytes) + 1);
    size_t got = 0;
    while (true) {
        if (got == r.text.size()) {
            if (got > maxBytes) break;
            r.text.resize(std::min(maxBytes + 1, got * 2 + 1));
        }
        const ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return Problem(S::Failed, "cannot read " + path + ": " + Errno(e));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) return Problem(S::TooLarge, tooLarge);  // it grew while it was read
    r.text.resize(got);
    return r;
}

int OpenRegularForWriting(const std::string& path, WriteMode mode, std::string* error) {
    auto fail = [&](std::string what) {
        if (error) *error = std::move(what);
        return -1;
    };
    IgnoreFileSizeSignal();
    // Looked at before it is opened: opening a device may do something by itself.
    if (const std::string kind = NonRegularKind(path); !kind.empty())
        return fail(path + " is " + kind + ", not a regular file");
    // Not truncated on open: only once the open file is known to be a regular one.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                              (mode == WriteMode::Append ? O_APPEND : 0),
                          0600);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP) return fail(path + " is a symbolic link, not a regular file");
        if (e == ENXIO) return fail(path + " is a FIFO, not a regular file");
        return fail("cannot open " + path + " for writing: " + Errno(e));
    }
    // The path may name something else by now; the open file is what counts.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return fail("cannot open " + path + " for writing: " + Errno(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(path + " is " + KindOf(st.st_mode) + ", not a regular file");
    }
    if (mode == WriteMode::Truncate && ::ftruncate(fd, 0) != 0) {
        const int e = errno;
        ::close(fd);
        return fail("cannot empty " + path + ": " + Errno(e));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
    std::string message;
    auto fail = [&](std::string what) {
        if (error) *error = std::move(what);
        return false;
    };
    TargetNames& n = NamesFor(path);
    if (!n.folderMade) {
        MakeFolder(n);
        n.folderMade = true;
    }
    if (const std::string kind = NonRegularKind(path); !kind.empty())
        return fail(path + " is " + kind + ", not a regular file; it is left as it is");
    int failure = 0;
    if (!WriteTemporaryAs(n.pattern, path, text, n.temporary, &message, &failure)) {
        if (failure != ENOENT) return fail(message);
        // The folder went away since an earlier write: made again, as the first write makes it.
        MakeFolder(n);
        if (!WriteTemporaryAs(n.pattern, path, text, n.temporary, &message)) return fail(message);
    }
    // rename replaces a link or a file put in the target's place meanwhile, never what a link
    // points to.
    if (::rename(n.temporary.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(n.temporary.c_str());
        return fail("cannot replace " + path + ": " + Errno(e));
    }
    SyncFolder(n.folder);
    return true;
}

void PrepareAtomicWrites(const std::string& path) {
    TargetNames& n = NamesFor(path);
    n.temporary.reserve(n.pattern.size());
}

int RemoveStaleTemporaries(const std::string& path, double olderThanSeconds) {
    const fs::path target(path);
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code e;
        if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
        const auto changed = fs::last_write_time(it->path(), e);
        if (e || std::chrono::duration<double>(now - changed).count() < olderThanSeconds) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& tag, std::string* error) {
    std::string message;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) message = "cannot look at it: " + Errno(errno);
    else if (!S_ISREG(st.st_mode)) message = "it is " + KindOf(st.st_mode) + ", not a regular file";
    if (message.empty()) {
        const std::string moved = MoveToFreeName(path, path, tag, &message);
        if (!moved.empty()) {
            SyncFolder(FolderOf(fs::path(path)));
            return moved;
        }
    }
    if (error) *error = path + " was not moved aside (" + message + ")";
    return std::nullopt;
}

std::optional<std::string> WriteAside(const std::string& base, const std::string& tag, const std::string& text,
                                      std::string* error) {
    std::string message;
    const std::string temporary = WriteTemporary(fs::path(base), text, &message);
    if (!temporary.empty()) {
        const std::string kept = MoveToFreeName(temporary, base, tag, &message);
        if (!kept.empty()) {
            SyncFolder(FolderOf(fs::path(base)));
            return kept;
        }
        ::unlink(temporary.c_str());
    }
    if (error) *error = message;
    return std::nullopt;
}

}  // namespace engine

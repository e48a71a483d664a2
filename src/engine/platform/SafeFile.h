#pragma once
// Every file the engine reads from or writes to disk goes through here:
//   - a read takes only a regular file, up to a size cap, and never blocks on a FIFO or reads a
//     device without end (the path is looked at before it is opened, and the open file again);
//   - a write replaces only a regular file, through a temporary file created exclusively, with a
//     unique name, in the target's folder, mode 0600, never through a link; the target then holds
//     either its old or its new content, never a mix;
//   - a file set aside (moved away, or a text written beside another file) gets a name that no
//     other file has: "-2", "-3", ... are added rather than replacing anything.
// A file-size limit (ulimit -f) makes a write fail with "File too large" instead of killing the
// process: the first write turns the limit's signal off.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Whether a read may go through a symbolic link. Files the engine later replaces or moves are
// read without following links, so the file that is read is the file that is replaced.
enum class Links { Follow, Refuse };

struct FileText {
    enum class Status {
        Read,        // text holds the whole file
        Missing,     // nothing at the path
        NotRegular,  // a directory, device, FIFO, socket (or a link, when links are refused)
        TooLarge,    // a regular file above the cap: nothing of it was kept
        Failed,      // it could not be opened or read (permissions, I/O errors)
    };
    Status status = Status::Missing;
    std::string text;
    std::string error;  // when not Read: what is wrong, naming the path
    bool ok() const { return status == Status::Read; }
};

FileText ReadRegularFile(const std::string& path, size_t maxBytes, Links links = Links::Follow);

// What a path names, in words ("a directory", "a FIFO", ...), without following a link; empty
// when it is a regular file or nothing.
std::string NonRegularKind(const std::string& path);

// Writes text to a file so that readers see either the old or the new content, never a mix.
// False with *error set when the target exists and is not a regular file, or on any failure;
// the old file is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);
// Works out, for the calling thread, the names WriteFileAtomically uses for path (its folder and
// temporary file pattern), without touching the disk, so that thread's first write of path takes
// nothing from the heap.
void PrepareAtomicWrites(const std::string& path);

// Opens a regular file for writing, created with mode 0600 when it does not exist, never through
// a link: Append writes at its end, Truncate empties it first. A path that names a directory,
// device, FIFO, socket or link is not opened (a FIFO cannot make the open wait for a reader).
// Returns the open descriptor (closed on exec), or -1 with *error naming the path.
enum class WriteMode { Append, Truncate };
int OpenRegularForWriting(const std::string& path, WriteMode mode, std::string* error);

// Moves the regular file at path to "<path>.<tag>-<stamp>" (stamp: seconds since 1970), or to
// that name with "-2", "-3", ... when it is taken. Returns the new path; nullopt with *error
// (saying that nothing was moved) when path is not a regular file or the move fails.
std::optional<std::string> MoveAside(const std::string& path, const std::string& tag, std::string* error);

// Writes text whole into a new file "<base>.<tag>-<stamp>" beside base, named as MoveAside names,
// never replacing a file. Returns its path; nullopt with *error on failure (nothing is left).
std::optional<std::string> WriteAside(const std::string& base, const std::string& tag, const std::string& text,
                                      std::string* error);

// Removes the temporary files a writer of path left when it was killed mid-write: regular files
// of the writer's naming beside path, last changed more than olderThanSeconds ago (a live writer
// renames its own within moments). Returns how many it removed.
int RemoveStaleTemporaries(const std::string& path, double olderThanSeconds = 60);

// Turns off the signal a file-size limit sends, so writes past it fail with EFBIG instead.
void IgnoreFileSizeSignal();

}  // namespace engine

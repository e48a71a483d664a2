#pragma once
// Which program made a recording: a hash of the running executable's bytes. A replay is exact
// only on the build that recorded it; comparing the two says when it is not.
#include <string>

namespace engine {

class BuildId {
public:
    // The program's file name, ':' and 16 hex digits ("beastbrew:0123456789abcdef"); empty when
    // the executable cannot be read.
    static std::string OfThisProgram();
    // Whether a recording made by `recorded` may differ when replayed by `replaying`: both are
    // the same program and their executables differ. Another program (the desktop window's
    // recordings replayed by the runner) cannot be told apart this way, so it is not reported.
    static bool OtherBuild(const std::string& recorded, const std::string& replaying);
};

}  // namespace engine

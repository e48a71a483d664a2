/*
 * Hashes the running executable through Linux's /proc/self/exe and compares such identifiers by
 * program and by hash.
 */
#include "engine/replay/BuildId.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/replay/detail/WordHash.h"

namespace engine {

std::string BuildId::OfThisProgram() {
    // Worked out once per process, as the whole file is read.
    static const std::string id = [] {
        std::error_code ec;
        const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
        std::ifstream in("/proc/self/exe", std::ios::binary);
        if (ec || !in) return std::string();
        replay_detail::WordHash h;
        std::vector<char> chunk(1 << 20);
        // The last chunk usually does not fill the buffer, so read reports failure while gcount
        // still counts its bytes.
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
            h.Tagged(0, std::string_view(chunk.data(), static_cast<size_t>(in.gcount())));
        char text[32];
        std::snprintf(text, sizeof text, ":%016llx", static_cast<unsigned long long>(h.value()));
        return program + text;
    }();
    return id;
}

bool BuildId::OtherBuild(const std::string& recorded, const std::string& replaying) {
    // Cuts at the last colon, so a program name may contain colons itself.
    const auto program = [](const std::string& id) { return id.substr(0, id.rfind(':')); };
    return !recorded.empty() && !replaying.empty() && program(recorded) == program(replaying) && recorded != replaying;
}

}  // namespace engine

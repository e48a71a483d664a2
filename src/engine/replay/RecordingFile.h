#pragma once
// The recording file. It opens with one line of text, "BEASTBREW-REPLAY <version>", so the kind
// and version of a file can be told (and a file of another version refused with a clear
// message) before anything else is read. A binary body follows: the start, the joystick names,
// the frames that had input (frame numbers as deltas, a flag byte saying what the frame holds,
// varints and little-endian floats; the flags are joysticks, pointer, clicks, ad viewer input, ad
// load outcomes, web answers, screen size and a frame time of its own), the end (final saved record, final world hash, one 32-bit
// world hash per frame), and a 64-bit checksum of everything before it.
#include <string>
#include <string_view>

#include "engine/replay/Recording.h"

namespace engine {

class RecordingFile {
public:
    static constexpr std::string_view kMagic = "BEASTBREW-REPLAY";
    // Largest file Load reads (days of play; a minute takes about 30 KB).
    static constexpr size_t kMostFileBytes = 256u << 20;

    static std::string Encode(const Recording& recording);
    // False, with a message saying what is wrong, for a file that is not a recording, has a
    // version this build does not read, is truncated, or is damaged.
    static bool Decode(std::string_view bytes, Recording& out, std::string* error);

    static bool Save(const std::string& path, const Recording& recording, std::string* error);
    static bool Load(const std::string& path, Recording& out, std::string* error);

    // The version a file declares in its first line; false when it has no such line.
    static bool ReadVersion(std::string_view bytes, uint32_t& version);
};

}  // namespace engine

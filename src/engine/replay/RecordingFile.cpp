/*
 * Turns a Recording into bytes and back, and saves and loads those bytes as a file. The layout is
 * a text header line with the format version, then the start values, the frames with input, the
 * end, the named sections and an 8-byte checksum of everything before it. The content carries no
 * field names, so each writing function and its reading counterpart must handle the same fields in
 * the same order and widths. Decode checks the version and the checksum before it reads the
 * content, and hands over a Recording only when all of it was read.
 */
#include "engine/replay/RecordingFile.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/platform/PreferenceStore.h"
#include "engine/replay/detail/ByteReader.h"
#include "engine/replay/detail/ByteWriter.h"
#include "engine/replay/detail/Fnv64.h"

namespace engine {

namespace {
using replay_detail::ByteReader;
using replay_detail::ByteWriter;

// One bit for each part a frame may carry. The values are stored in recordings, so renumbering
// them changes the file format.
enum FrameFlags : uint8_t {
    kDt = 1,
    kJoysticks = 2,
    kPointer = 4,
    kClicks = 8,
    kAdInputs = 16,
    kAdOutcomes = 32,
    kWeb = 64,
    kScreen = 128,
    // All eight bits are taken: one more part would need a wider flag field, and with it a new
    // Recording::kVersion.
    kKnownFlags = 255,
};

uint64_t Checksum(std::string_view bytes) {
    replay_detail::Fnv64 h;
    h.Bytes(bytes.data(), bytes.size());
    return h.value();
}

// ---- Writing -------------------------------------------------------------------------------

void WriteStart(ByteWriter& w, const Recording& r) {
    w.U64(r.seed);
    w.F64(r.fixedDeltaTime);
    w.F64(r.maximumDeltaTime);
    w.F64(r.clockStart);
    w.F64(r.frameTime);
    w.Str(r.label);
    w.Str(r.build);
    w.Str(r.recordKey);
    w.Varint(r.startStrings.size());
    // The maps iterate in key order, so equal recordings give equal bytes.
    for (auto& [k, v] : r.startStrings) {
        w.Str(k);
        w.Str(v);
    }
    w.Varint(r.startInts.size());
    for (auto& [k, v] : r.startInts) {
        w.Str(k);
        w.SVarint(v);
    }
    // The joystick paths go before the frames because ReadFrame checks each joystick index against
    // this list.
    w.Varint(r.joysticks.size());
    for (auto& j : r.joysticks) w.Str(j);
}

// An empty list counts as absent, so it comes back empty without taking any bytes of its own. A
// frame with only its own dt and a pointer gives 1 | 4 = 5.
uint8_t FlagsOf(const FrameInput& f) {
    uint8_t flags = 0;
    if (f.dt) flags |= kDt;
    if (!f.joysticks.empty()) flags |= kJoysticks;
    if (f.pointer) flags |= kPointer;
    if (!f.clicks.empty()) flags |= kClicks;
    if (!f.adInputs.empty()) flags |= kAdInputs;
    if (!f.adOutcomes.empty()) flags |= kAdOutcomes;
    if (!f.webResponses.empty()) flags |= kWeb;
    if (f.screen) flags |= kScreen;
    return flags;
}

void WriteFrame(ByteWriter& w, const FrameInput& f, uint64_t previous) {
    // Stores the distance from the previous stored frame: frames 3, 7 and 8 are written as 3, 4
    // and 1. Frames must ascend, or the unsigned subtraction wraps around.
    w.Varint(f.frame - previous);
    const uint8_t flags = FlagsOf(f);
    w.U8(flags);
    if (flags & kDt) w.F64(*f.dt);
    if (flags & kJoysticks) {
        w.Varint(f.joysticks.size());
        for (auto& j : f.joysticks) {
            w.Varint(j.joystick);
            w.F32(j.horizontal);
            w.F32(j.vertical);
        }
    }
    if (flags & kPointer) {
        w.F32(f.pointer->position.x);
        w.F32(f.pointer->position.y);
        // The three states share one byte: a pointer pressed in this frame and held gives 1 + 4 =
        // 5.
        w.U8(static_cast<uint8_t>((f.pointer->down ? 1 : 0) | (f.pointer->up ? 2 : 0) | (f.pointer->held ? 4 : 0)));
    }
    // The screen sits between pointer and clicks although its flag is the highest bit. ReadFrame
    // follows this order, not the order of the bits.
    if (flags & kScreen) {
        w.SVarint(f.screen->width);
        w.SVarint(f.screen->height);
        w.F32(f.screen->dpi);
    }
    if (flags & kClicks) {
        w.Varint(f.clicks.size());
        for (auto& c : f.clicks) {
            w.Str(c.form);
            w.Str(c.button);
        }
    }
    if (flags & kAdInputs) {
        w.Varint(f.adInputs.size());
        for (auto& a : f.adInputs) {
            // The enumerator's number goes into the file, so reordering the kinds would change
            // what existing recordings mean. The same holds for the format of a load outcome
            // below.
            w.U8(static_cast<uint8_t>(a.kind));
            w.SVarint(a.errorCode);
            w.U8(a.fills ? 1 : 0);
            w.Str(a.unit);
        }
    }
    if (flags & kAdOutcomes) {
        w.Varint(f.adOutcomes.size());
        for (auto& o : f.adOutcomes) {
            w.U8(static_cast<uint8_t>(o.format));
            w.Str(o.unit);
            w.U8(o.fills ? 1 : 0);
        }
    }
    if (flags & kWeb) {
        w.Varint(f.webResponses.size());
        for (auto& r : f.webResponses) {
            w.Varint(r.request);
            w.Str(r.url);
            w.Str(r.method);
            w.U8(r.connectionError ? 1 : 0);
            w.SVarint(r.httpCode);
            w.Str(r.errorText);
        }
    }
}

enum EndFlags : uint8_t { kHasFinalRecord = 1, kCutShort = 2, kKnownEndFlags = 3 };

void WriteEnd(ByteWriter& w, const Recording& r) {
    // The flag keeps a missing final record apart from one that is present but empty.
    w.U8(static_cast<uint8_t>((r.finalRecord ? kHasFinalRecord : 0) | (r.cutShort ? kCutShort : 0)));
    if (r.finalRecord) w.Str(*r.finalRecord);
    w.U64(r.finalHash);
    w.Varint(r.frameHashes.size());
    for (uint32_t h : r.frameHashes) w.U32(h);
}

// The application's named sections, after the end.
void WriteSections(ByteWriter& w, const Recording& r) {
    w.Varint(r.sections.size());
    for (auto& [name, text] : r.sections) {
        w.Str(name);
        w.Str(text);
    }
}

// ---- Reading -------------------------------------------------------------------------------

bool Fail(std::string* error, const std::string& message) {
    // Callers may pass null when they don't want the message. The constant false lets them write
    // "return Fail(...)".
    if (error) *error = message;
    return false;
}

void ReadStart(ByteReader& in, Recording& r) {
    r.seed = in.U64();
    r.fixedDeltaTime = in.F64();
    r.maximumDeltaTime = in.F64();
    r.clockStart = in.F64();
    r.frameTime = in.F64();
    r.label = in.Str();
    r.build = in.Str();
    r.recordKey = in.Str();
    // The number given to Count matches the fewest bytes one entry can take, here one for each of
    // two strings. It has to follow any change to the fields of an entry. Testing ok() on each
    // round ends the loop once a read has failed.
    for (uint64_t n = in.Count(2); n > 0 && in.ok(); --n) {
        // The key needs its own statement: in an assignment the right side is evaluated first, so
        // reading both in one line would take the value before the key.
        std::string k = in.Str();
        r.startStrings[k] = in.Str();
    }
    for (uint64_t n = in.Count(2); n > 0 && in.ok(); --n) {
        std::string k = in.Str();
        r.startInts[k] = static_cast<int>(in.SVarint());
    }
    for (uint64_t n = in.Count(1); n > 0 && in.ok(); --n) r.joysticks.push_back(in.Str());
}

// False with a message when the frame's content cannot be right.
bool ReadFrame(ByteReader& in, FrameInput& f, const Recording& r, std::string* error) {
    const uint8_t flags = in.U8();
    if (flags & ~kKnownFlags) return Fail(error, "the recording is damaged (unknown frame content)");
    if (flags & kDt) f.dt = in.F64();
    // Nine bytes at least for each joystick: one for the index and four for each of the two
    // floats.
    if (flags & kJoysticks)
        for (uint64_t n = in.Count(9); n > 0 && in.ok(); --n) {
            JoystickInput j;
            j.joystick = static_cast<uint32_t>(in.Varint());
            j.horizontal = in.F32();
            j.vertical = in.F32();
            // An index must name one of the paths ReadStart has already read.
            if (j.joystick >= r.joysticks.size()) return Fail(error, "the recording is damaged (unknown joystick)");
            f.joysticks.push_back(j);
        }
    if (flags & kPointer) {
        PointerInput p;
        p.position.x = in.F32();
        p.position.y = in.F32();
        const uint8_t bits = in.U8();
        p.down = bits & 1;
        p.up = bits & 2;
        p.held = bits & 4;
        f.pointer = p;
    }
    if (flags & kScreen) {
        ScreenInput s;
        s.width = static_cast<int>(in.SVarint());
        s.height = static_cast<int>(in.SVarint());
        s.dpi = in.F32();
        f.screen = s;
    }
    if (flags & kClicks)
        for (uint64_t n = in.Count(2); n > 0 && in.ok(); --n) {
            ButtonClickInput c;
            c.form = in.Str();
            c.button = in.Str();
            f.clicks.push_back(std::move(c));
        }
    if (flags & kAdInputs)
        for (uint64_t n = in.Count(4); n > 0 && in.ok(); --n) {
            AdViewerInput a;
            const uint8_t kind = in.U8();
            // Checked before the cast, so no number beyond the last accepted kind becomes an
            // enumerator. A kind added after NextLoadOutcome needs this bound moved; Rewarded
            // plays the same part for formats below.
            if (kind > static_cast<uint8_t>(AdViewerInput::Kind::NextLoadOutcome))
                return Fail(error, "the recording is damaged (unknown advertising input)");
            a.kind = static_cast<AdViewerInput::Kind>(kind);
            a.errorCode = static_cast<int>(in.SVarint());
            a.fills = in.U8() != 0;
            a.unit = in.Str();
            f.adInputs.push_back(std::move(a));
        }
    if (flags & kAdOutcomes)
        for (uint64_t n = in.Count(3); n > 0 && in.ok(); --n) {
            AdLoadOutcome o;
            const uint8_t format = in.U8();
            if (format > static_cast<uint8_t>(AdFormat::Rewarded))
                return Fail(error, "the recording is damaged (unknown advertising format)");
            o.format = static_cast<AdFormat>(format);
            o.unit = in.Str();
            o.fills = in.U8() != 0;
            f.adOutcomes.push_back(std::move(o));
        }
    if (flags & kWeb)
        for (uint64_t n = in.Count(6); n > 0 && in.ok(); --n) {
            WebResponseInput r;
            r.request = in.Varint();
            r.url = in.Str();
            r.method = in.Str();
            r.connectionError = in.U8() != 0;
            r.httpCode = static_cast<long>(in.SVarint());
            r.errorText = in.Str();
            f.webResponses.push_back(std::move(r));
        }
    // True means only that no impossible value was met. Bytes that ran out show in in.ok(), which
    // the loops and Decode test.
    return true;
}

bool ReadFrames(ByteReader& in, Recording& r, std::string* error) {
    r.frameCount = in.Varint();
    uint64_t previous = 0;
    for (uint64_t n = in.Count(2); n > 0 && in.ok(); --n) {
        FrameInput f;
        const uint64_t delta = in.Varint();
        f.frame = previous + delta;
        // A distance of 0 would repeat a frame, or name frame 0 at the start, while numbering
        // begins at 1. With 10 frames played, a distance of 4 after frame 7 gives 11 and is
        // refused.
        if (delta == 0 || f.frame > r.frameCount) return Fail(error, "the recording is damaged (frames out of order)");
        if (!ReadFrame(in, f, r, error)) return false;
        previous = f.frame;
        r.frames.push_back(std::move(f));
    }
    return true;
}

bool ReadEnd(ByteReader& in, Recording& r, std::string* error) {
    const uint8_t flags = in.U8();
    if (flags & ~kKnownEndFlags) return Fail(error, "the recording is damaged (unknown end)");
    r.cutShort = flags & kCutShort;
    if (flags & kHasFinalRecord) r.finalRecord = in.Str();
    r.finalHash = in.U64();
    for (uint64_t n = in.Count(4); n > 0 && in.ok(); --n) r.frameHashes.push_back(in.U32());
    return true;
}

void ReadSections(ByteReader& in, Recording& r) {
    for (uint64_t n = in.Count(2); n > 0 && in.ok(); --n) {
        std::string name = in.Str();
        r.sections[name] = in.Str();
    }
}

// The newline is part of the format: ReadVersion ends the number at it, and Decode starts reading
// the content just after it.
std::string HeaderLine(uint32_t version) { return std::string(RecordingFile::kMagic) + " " + std::to_string(version) + "\n"; }
}  // namespace

std::string RecordingFile::Encode(const Recording& r) {
    ByteWriter w;
    w.Raw(HeaderLine(Recording::kVersion));
    WriteStart(w, r);
    w.Varint(r.frameCount);
    w.Varint(r.frames.size());
    uint64_t previous = 0;
    for (const FrameInput& f : r.frames) {
        WriteFrame(w, f, previous);
        previous = f.frame;
    }
    WriteEnd(w, r);
    WriteSections(w, r);
    // The checksum is computed before U64 appends it, so it covers the header and all content but
    // not itself.
    w.U64(Checksum(w.bytes()));
    return std::move(w.bytes());
}

bool RecordingFile::ReadVersion(std::string_view bytes, uint32_t& version) {
    // Asks for the magic text, a space and at least one more byte.
    if (bytes.substr(0, kMagic.size()) != kMagic || bytes.size() < kMagic.size() + 2 || bytes[kMagic.size()] != ' ')
        return false;
    const size_t eol = bytes.find('\n');
    // Leaves room for at most 11 characters of version, enough for any 32-bit number, so a distant
    // newline is not taken for the header's end.
    if (eol == std::string_view::npos || eol > kMagic.size() + 12) return false;
    const char* first = bytes.data() + kMagic.size() + 1;
    const char* last = bytes.data() + eol;
    auto [p, ec] = std::from_chars(first, last, version);
    // The whole text up to the newline must be the number: "2x" stops at the x and is refused,
    // though version may already hold 2. Use version only when this returns true.
    return ec == std::errc() && p == last;
}

// Checks the structure of the file, not whether its values are in range, which is what
// Recording::Unplayable does.
bool RecordingFile::Decode(std::string_view bytes, Recording& out, std::string* error) {
    uint32_t version = 0;
    if (!ReadVersion(bytes, version)) return Fail(error, "not a beastbrew recording (no \"BEASTBREW-REPLAY\" header)");
    // The version is compared before the checksum and the content, so a recording in another
    // layout is reported as such and not as damaged.
    if (version < Recording::kVersion)
        return Fail(error, "recording format version " + std::to_string(version) +
                               " is older than this build reads (version " + std::to_string(Recording::kVersion) +
                               "); it cannot be replayed here: record the session again with this build");
    if (version > Recording::kVersion)
        return Fail(error, "recording format version " + std::to_string(version) +
                               " is newer than this build reads (version " + std::to_string(Recording::kVersion) +
                               "); replay it with the build that made it");
    if (bytes.size() < 8) return Fail(error, "the recording is truncated");
    const std::string_view content = bytes.substr(0, bytes.size() - 8);
    ByteReader trailer(bytes.substr(bytes.size() - 8));
    if (trailer.U64() != Checksum(content))
        return Fail(error, "the recording is truncated or damaged (checksum mismatch)");
    ByteReader in(content.substr(bytes.find('\n') + 1));
    // Filled apart from out, so a failure at any later step leaves the caller's recording as it
    // was.
    Recording r;
    ReadStart(in, r);
    // Each part is read only while the reader is still good. A false from these two has already
    // set its message; a reader that ran out gets its message below.
    if (in.ok() && !ReadFrames(in, r, error)) return false;
    if (in.ok() && !ReadEnd(in, r, error)) return false;
    if (in.ok()) ReadSections(in, r);
    if (!in.ok()) return Fail(error, "the recording is damaged (its content ends early)");
    if (in.remaining() != 0) return Fail(error, "the recording is damaged (unexpected data at the end)");
    // The frame hashes may be left out altogether, but if there are some, there must be one for
    // each frame played.
    if (!r.frameHashes.empty() && r.frameHashes.size() != r.frameCount)
        return Fail(error, "the recording is damaged (frame hashes do not match the frame count)");
    out = std::move(r);
    return true;
}

bool RecordingFile::Save(const std::string& path, const Recording& recording, std::string* error) {
    return WriteFileAtomically(path, Encode(recording), error);
}

bool RecordingFile::Load(const std::string& path, Recording& out, std::string* error) {
    // Binary mode matters: where text mode translates line endings, the bytes would change and the
    // checksum would no longer match.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    if (!Decode(text.str(), out, error)) {
        // Decode doesn't know the file, so the path is put in front of its message here.
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace engine

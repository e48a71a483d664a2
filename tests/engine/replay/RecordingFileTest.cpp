/*
 * Checks that a Recording written by RecordingFile comes back unchanged, and that a file which
 * cannot be trusted is refused with a message saying why. Sample() builds one recording full of
 * awkward values. The round-trip test compares it field by field with ExpectSame, and the refusal
 * tests spoil either its encoded bytes or its fields before decoding. WithChecksum lets spoiled
 * bytes pass the checksum, so that the checks behind it are reached. The last test covers the
 * build name stored with a recording and when two such names count as different builds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/replay/BuildId.h"
#include "engine/replay/RecordingFile.h"
#include "engine/replay/detail/Fnv64.h"

using namespace engine;

namespace {
// A recording with every kind of content, including the awkward values.
Recording Sample() {
    Recording r;
    r.seed = 0xfedcba9876543210ull;
    r.fixedDeltaTime = 0.02;
    // A third has no exact binary or decimal form, and ExpectSame compares doubles with plain
    // equality, so a format that rounds would fail here.
    r.maximumDeltaTime = 1.0 / 3.0;
    r.clockStart = 1712345678.123456;
    r.frameTime = 1.0 / 60.0;
    r.label = "beastbrew run --seconds 60 --seed 7";
    r.build = "exe:0123456789abcdef";
    r.recordKey = "Data";
    r.startStrings = {{"Data", "{\"Game\":{\"Level\":3,\"名字\":\"蜘蛛\"}}"}, {"empty", ""}};
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int, so the
    // literal with a minus sign before it would have a wider type and be a narrowing error inside
    // the braces.
    r.startInts = {{"volume", -3}, {"big", 2147483647}, {"small", -2147483647 - 1}};
    r.joysticks = {"MainScene:Canvas/Joystick", "MainScene:Canvas/Joystick#2"};
    r.sections = {{"values", "{\"gate.0.cost\":45}"}, {"empty", ""}};
    r.frameCount = 400;
    // Only frames 1, 2 and 399 of the 400 have an entry: frames without input are left out of the
    // list, and the entries stay in ascending order below frameCount.
    FrameInput a;
    a.frame = 1;
    // These indices point into r.joysticks, which has two entries, so 0 and 1 are the valid values
    // here.
    a.joysticks = {{0, 1.f, -0.f}, {1, -0.70710677f, 0.70710677f}};
    a.pointer = PointerInput{{12.5f, -3.25f}, true, false, true};
    FrameInput b;
    b.frame = 2;
    b.dt = 0.033333333333;
    b.pointer = PointerInput{{0.f, 0.f}, true, true, false};
    b.clicks = {{"ChestPanel", "Buttons/X3"}, {"", "MenuUI/Orphan"}};
    b.screen = ScreenInput{1920, 1080, 96.5f};
    b.webResponses = {{7, "https://example.com/", "HEAD", false, 200, ""},
                      {9, "https://example.com/x", "HEAD", true, 0, "Could not resolve host"}};
    FrameInput c;
    c.frame = 399;
    c.adInputs = {{AdViewerInput::Kind::Close, 0, false, {}},
                  {AdViewerInput::Kind::Click, 0, false, {}},
                  {AdViewerInput::Kind::FailNextDisplay, -23, false, {}},
                  {AdViewerInput::Kind::NextLoadOutcome, 0, true, "unit-id"}};
    c.adOutcomes = {{AdFormat::Rewarded, "rewarded-unit", true}, {AdFormat::Interstitial, "inter", false}};
    r.frames = {a, b, c};
    r.finalRecord = "{\"Game\":{\"Level\":4}}";
    r.finalHash = 0x0123456789abcdefull;
    // One hash for each frame, as Decode demands when there are hashes at all. The product wraps
    // modulo 2^32, which spreads the values over all four bytes: i = 2 gives 1013904226.
    for (uint32_t i = 0; i < r.frameCount; ++i) r.frameHashes.push_back(i * 2654435761u);
    return r;
}

void ExpectSame(const Recording& a, const Recording& b) {
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.fixedDeltaTime, b.fixedDeltaTime);
    EXPECT_EQ(a.maximumDeltaTime, b.maximumDeltaTime);
    EXPECT_EQ(a.clockStart, b.clockStart);
    EXPECT_EQ(a.frameTime, b.frameTime);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.build, b.build);
    EXPECT_EQ(a.recordKey, b.recordKey);
    EXPECT_EQ(a.startStrings, b.startStrings);
    EXPECT_EQ(a.startInts, b.startInts);
    EXPECT_EQ(a.joysticks, b.joysticks);
    EXPECT_EQ(a.sections, b.sections);
    EXPECT_EQ(a.frameCount, b.frameCount);
    // An ASSERT, since the loop indexes both lists by the size of the first. It leaves only this
    // helper; the calling test carries on.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const FrameInput &x = a.frames[i], &y = b.frames[i];
        EXPECT_EQ(x.frame, y.frame);
        EXPECT_EQ(x.dt, y.dt);
        EXPECT_EQ(x.joysticks, y.joysticks);
        EXPECT_EQ(x.pointer.has_value(), y.pointer.has_value());
        // The EXPECT above does not stop the helper, so both sides are checked again before they
        // are dereferenced.
        if (x.pointer && y.pointer) {
            EXPECT_TRUE(*x.pointer == *y.pointer);
        }
        EXPECT_EQ(x.clicks, y.clicks);
        ASSERT_EQ(x.adInputs.size(), y.adInputs.size());
        for (size_t k = 0; k < x.adInputs.size(); ++k) {
            EXPECT_EQ(x.adInputs[k].kind, y.adInputs[k].kind);
            EXPECT_EQ(x.adInputs[k].errorCode, y.adInputs[k].errorCode);
            EXPECT_EQ(x.adInputs[k].fills, y.adInputs[k].fills);
            EXPECT_EQ(x.adInputs[k].unit, y.adInputs[k].unit);
        }
        EXPECT_EQ(x.adOutcomes, y.adOutcomes);
        EXPECT_EQ(x.screen, y.screen);
        EXPECT_EQ(x.webResponses, y.webResponses);
    }
    EXPECT_EQ(a.finalRecord, b.finalRecord);
    EXPECT_EQ(a.cutShort, b.cutShort);
    EXPECT_EQ(a.finalHash, b.finalHash);
    EXPECT_EQ(a.frameHashes, b.frameHashes);
}

// Appends the 64-bit FNV hash of the content as eight bytes, lowest byte first, which is the
// ending Decode looks for. A hash of 0x0102030405060708 is appended as 08 07 06 and so on down to
// 01.
std::string WithChecksum(std::string content) {
    replay_detail::Fnv64 h;
    h.Bytes(content.data(), content.size());
    for (int i = 0; i < 8; ++i) content.push_back(static_cast<char>(h.value() >> (8 * i)));
    return content;
}

// Decodes bytes that must be refused and returns the message. If Decode accepts them, the failure
// is recorded here and the caller still gets whatever is in error.
std::string DecodeError(const std::string& bytes) {
    Recording r;
    std::string error;
    EXPECT_FALSE(RecordingFile::Decode(bytes, r, &error));
    return error;
}
}  // namespace

TEST(RecordingFile, EveryFieldSurvivesTheFile) {
    const Recording r = Sample();
    const std::string bytes = RecordingFile::Encode(r);
    // The 19 is 17 characters of name and space, one digit of version and the newline. A version
    // of two digits needs 20.
    EXPECT_EQ(bytes.substr(0, 19), "BEASTBREW-REPLAY " + std::to_string(Recording::kVersion) + "\n");
    Recording back;
    std::string error;
    ASSERT_TRUE(RecordingFile::Decode(bytes, back, &error)) << error;
    ExpectSame(r, back);
    EXPECT_TRUE(std::signbit(back.frames[0].joysticks[0].vertical));  // -0 stays -0
    EXPECT_EQ(back.startRecord(), r.startRecord());

    // Through a real file, and a record that was never saved.
    Recording unsaved = r;
    // An absent final record must come back absent, not as empty text. The hash list may be empty
    // although frameCount stays 400; a list that is merely one short is refused, as a later test
    // shows.
    unsaved.finalRecord.reset();
    unsaved.cutShort = true;
    unsaved.frameHashes.clear();
    const std::string path = (std::filesystem::temp_directory_path() / "beastbrew-replay-test.bbr").string();
    ASSERT_TRUE(RecordingFile::Save(path, unsaved, &error)) << error;
    // back still holds the first recording, with its final record and 400 hashes, so this also
    // proves that Load replaces old contents instead of adding to them.
    ASSERT_TRUE(RecordingFile::Load(path, back, &error)) << error;
    ExpectSame(unsaved, back);
    // Removing the file cleans up and also sets up the next check, where the same path no longer
    // exists.
    std::filesystem::remove(path);
    EXPECT_FALSE(RecordingFile::Load(path, back, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(RecordingFile, FramesWithoutInputCostOnlyTheirHash) {
    Recording r = Sample();
    const size_t before = RecordingFile::Encode(r).size();
    r.frameCount += 36000;  // ten idle minutes at 60 frames a second
    // Keeps one hash per frame, now 36400. The growth allowed below is 36000 hashes of 4 bytes,
    // 144000 in all, plus 4 bytes for anything else that grows with the count.
    r.frameHashes.resize(r.frameCount, 7u);
    const size_t after = RecordingFile::Encode(r).size();
    EXPECT_LE(after - before, 36000u * 4 + 4);
}

TEST(RecordingFile, OtherVersionsAndBrokenFilesAreRefusedClearly) {
    const std::string good = RecordingFile::Encode(Sample());
    // Everything after the version line, including the eight checksum bytes at the end. The
    // older-version case cuts those off and appends a fresh checksum over its changed header.
    const std::string body = good.substr(good.find('\n') + 1);
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const std::string ours = std::to_string(Recording::kVersion), newer = std::to_string(Recording::kVersion + 1);
    // The newer-version case keeps a checksum that no longer fits its header, yet expects the
    // version message, so the version must be judged before the checksum. The last two cases get a
    // fresh checksum, because otherwise the mismatch would hide the error they are after. The
    // older version has to stay first: the check after the loop uses cases[0].
    const Case cases[] = {
        {"an older version", WithChecksum("BEASTBREW-REPLAY 0\n" + body.substr(0, body.size() - 8)),
         "recording format version 0 is older than this build reads (version " + ours + ")"},
        {"a newer version", "BEASTBREW-REPLAY " + newer + "\n" + body,
         "recording format version " + newer + " is newer than this build reads (version " + ours + ")"},
        {"no version", "BEASTBREW-REPLAY x\n" + body, "not a beastbrew recording"},
        {"another file", "{\"strings\":{}}", "not a beastbrew recording"},
        {"empty", "", "not a beastbrew recording"},
        {"truncated", good.substr(0, good.size() - 100), "truncated or damaged (checksum mismatch)"},
        {"a byte changed", [&] {
             std::string b = good;
             // Flips one bit well past the 19-byte version line, so the header still reads
             // correctly and only the checksum can notice.
             b[40] ^= 0x10;
             return b;
         }(),
         "truncated or damaged (checksum mismatch)"},
        {"content ends early", WithChecksum(good.substr(0, 60)), "damaged (its content ends early)"},
        {"trailing data", WithChecksum(good.substr(0, good.size() - 8) + "xx"), "damaged (unexpected data at the end)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = DecodeError(c.bytes);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The older-version message says what to do.
    EXPECT_NE(DecodeError(cases[0].bytes).find("record the session again"), std::string::npos);
}

TEST(RecordingFile, DamagedContentIsRefusedEvenWithAGoodChecksum) {
    struct Case {
        const char* what;
        std::function<void(Recording&)> damage;
        const char* message;
    };
    // The damage is done to the fields before encoding, so the checksum fits and only the checks
    // on meaning can refuse the file. Joystick 9 is beyond the two listed. Cutting frameCount to
    // 100 leaves the entry for frame 399 outside, and the hashes are cut along with it so that
    // their count is not what fails. Dropping one hash leaves 399 for 400 frames.
    const Case cases[] = {
        {"unknown joystick", [](Recording& r) { r.frames[0].joysticks[0].joystick = 9; }, "unknown joystick"},
        {"frame past the end", [](Recording& r) { r.frameCount = 100; r.frameHashes.resize(100); }, "frames out of order"},
        {"hash count", [](Recording& r) { r.frameHashes.pop_back(); }, "frame hashes do not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording r = Sample();
        c.damage(r);
        const std::string error = DecodeError(RecordingFile::Encode(r));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(BuildId, NamesTheProgramAndToldApartOnlyWithinIt) {
    const std::string me = BuildId::OfThisProgram();
    // rfind with position 0 can only match at the very start, so this means "begins with". The
    // test program must keep this name, and 16 characters follow the colon.
    EXPECT_EQ(me.rfind("test_engine_replay:", 0), 0u) << me;
    EXPECT_EQ(me.size(), std::string("test_engine_replay:").size() + 16);
    EXPECT_EQ(BuildId::OfThisProgram(), me);
    struct Case {
        const char *recorded, *replaying;
        bool other;
    };
    // Another build is reported only when the names before the colon agree and the parts after it
    // differ. A recording made by a different program, or one with no build at all, gives no
    // ground for comparison and yields false.
    const Case cases[] = {
        {"beastbrew:00000000000000aa", "beastbrew:00000000000000aa", false},
        {"beastbrew:00000000000000aa", "beastbrew:00000000000000bb", true},
        {"beastbrew-play:00000000000000aa", "beastbrew:00000000000000bb", false},
        {"", "beastbrew:00000000000000bb", false},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildId::OtherBuild(c.recorded, c.replaying), c.other) << c.recorded;
}

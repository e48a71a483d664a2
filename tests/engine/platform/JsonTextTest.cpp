// The direct JSON writer against the JSON library: every value must come out byte for byte as
// the library writes it, since the files written with it were written by the library before.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/platform/JsonText.h"

using namespace engine;

namespace {
// The JSON type the saved record uses: floats stored as float.
using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

std::string Direct(float v) {
    std::string out;
    json_text::AppendFloat(out, v);
    return out;
}
std::string Direct(const std::string& s) {
    std::string out;
    json_text::AppendString(out, s);
    return out;
}
}  // namespace

TEST(JsonText, FloatsAreWrittenAsTheLibraryWritesThem) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {0.f, -0.f, 0.1f, 3.f, -3.f, 5.98669f, 22.503162f, 1e7f, 1234567.f, 12345678.f, 1e-4f, 1e-5f,
                    0.00012345f, 100000.f, 999999.f, 1e38f, -1e38f, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                    std::numeric_limits<float>::quiet_NaN(), inf, -inf})
        EXPECT_EQ(Direct(v), FloatJson(v).dump()) << v;
    // Every kind of float: random bit patterns over the whole range.
    std::mt19937 rng(17);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(Direct(v), FloatJson(v).dump()) << "bits " << bits;
    }
}

TEST(JsonText, IntegersAndBooleansAreWrittenAsTheLibraryWritesThem) {
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{7}, std::int64_t{INT_MAX},
                           std::int64_t{INT_MIN}, std::numeric_limits<std::int64_t>::max(),
                           std::numeric_limits<std::int64_t>::min()}) {
        std::string out;
        json_text::AppendInt(out, v);
        EXPECT_EQ(out, nlohmann::json(v).dump());
    }
    std::string out;
    json_text::AppendBool(out, true);
    out += ',';
    json_text::AppendBool(out, false);
    EXPECT_EQ(out, "true,false");
}

TEST(JsonText, StringsAreEscapedAsTheLibraryEscapesThem) {
    std::string everyControl;
    for (int c = 0; c < 0x20; ++c) everyControl += static_cast<char>(c);
    const std::string cases[] = {
        "",
        "plain",
        "quote \" and backslash \\ and slash /",
        "\b\f\n\r\t",
        everyControl,
        "\x7f delete stays",
        "中文 金币 药水",
        "mixed 中 \"文\"\n",
        "\xF0\x9F\x90\x9C four-byte",
        R"({"Game":{"Coins":{"Value":647}},"TutorialData":{"Passed":{"Value":[]}}})",
        std::string("nul \0 inside", 12),
    };
    for (const std::string& s : cases) EXPECT_EQ(Direct(s), nlohmann::json(s).dump()) << s;
}

TEST(JsonText, InvalidUtf8IsReplacedAsTheLibraryReplacesIt) {
    // The library refuses these by default; its replacing mode is what the writer does instead of
    // failing the save.
    const std::string cases[] = {
        "\x80",         "\xff",         "a\xc3",         "\xc3(",          "\xc0\xaf",     "\xe0\x80\xaf",
        "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf0\x9f\x90", "\xf0\x9f\x90x", "\xe4\xb8", "ok\xe4\xb8\xadok\x80\x80",
        "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
        "\xf5\x80\x80\x80", "\xe1\x80\xe1\x80\x80",
    };
    for (const std::string& s : cases)
        EXPECT_EQ(Direct(s), nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
            << testing::PrintToString(s);
    // Random bytes, mostly of the high half.
    std::mt19937 rng(5);
    for (int i = 0; i < 20000; ++i) {
        std::string s(rng() % 12, ' ');
        for (char& c : s) c = static_cast<char>(rng() % 3 ? 0x80 + rng() % 0x80 : rng() % 0x80);
        ASSERT_EQ(Direct(s), nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
            << testing::PrintToString(s);
    }
}

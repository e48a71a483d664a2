// Runs the window under Xvfb with the bot driving for a few game seconds, keeps the last frame as
// a screenshot under the build tree and checks from its pixels that the level and the HUD were
// drawn. The window writes a note beside the screenshot saying where each interface element was
// drawn, so the checks look at the right pixels without hard-coding the layout.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kGameSeconds = 10.0;

const fs::path kDir = PLAY_ARTEFACTS;
const fs::path kShot = kDir / "play-bot.png";
const fs::path kPrefs = kDir / "prefs.json";

struct Rgb {
    int r = 0, g = 0, b = 0;
    int DistanceTo(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class Image {
public:
    bool Load(const fs::path& p) {
        int n = 0;
        unsigned char* data = stbi_load(p.string().c_str(), &w, &h, &n, 3);
        if (!data) return false;
        px.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        stbi_image_free(data);
        return true;
    }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
    int w = 0, h = 0;
    std::vector<unsigned char> px;
};

class PlayWindowRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::create_directories(kDir);
        for (const fs::path& p : {kShot, fs::path(kShot.string() + ".json"), kPrefs}) fs::remove(p);
        // Under the sanitizers the window still stops on any memory error, but not on leaks: the GL
        // driver keeps memory in a library it unloads before the leak check, so its allocations
        // cannot even be named, let alone suppressed. The model tests keep the leak check.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
        const std::string cmd = env + PLAY_XVFB_RUN + " -a -s '-screen 0 1280x1024x24' '" + PLAY_BINARY +
                                "' --bot --fixed-step --seconds " + std::to_string(kGameSeconds) + " --size " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --prefs '" + kPrefs.string() +
                                "' --screenshot '" + kShot.string() + "' > '" + (kDir / "run.log").string() + "' 2>&1";
        status_ = std::system(cmd.c_str());
        loaded_ = image_.Load(kShot);
        std::ifstream in(kShot.string() + ".json");
        if (in) note_ = json::parse(in, nullptr, /*allow_exceptions=*/false);
    }

    // The window rectangle of the first drawn element whose path ends with `suffix`.
    static const json* Find(const std::string& suffix, const std::string& kind) {
        if (!note_.is_object()) return nullptr;
        for (const json& d : note_["draws"]) {
            const std::string path = d["path"];
            if (d["kind"] == kind && path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return &d;
        }
        return nullptr;
    }

    static int status_;
    static bool loaded_;
    static Image image_;
    static json note_;
};

int PlayWindowRun::status_ = -1;
bool PlayWindowRun::loaded_ = false;
Image PlayWindowRun::image_;
json PlayWindowRun::note_;

TEST_F(PlayWindowRun, RunsTheBotAndSavesOnTheGivenPreferenceFile) {
    ASSERT_EQ(status_, 0) << "see " << (kDir / "run.log");
    ASSERT_TRUE(loaded_) << kShot;
    EXPECT_EQ(image_.w, kWidth);
    EXPECT_EQ(image_.h, kHeight);
    ASSERT_TRUE(note_.is_object());
    EXPECT_GE(note_["gameTime"].get<double>(), kGameSeconds);
    // The game saved its record where the window was told to keep it, as `beastbrew run` does.
    std::ifstream prefs(kPrefs);
    ASSERT_TRUE(prefs) << kPrefs;
    const json stored = json::parse(prefs, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_NE(stored.dump().find("Data"), std::string::npos);
}

TEST_F(PlayWindowRun, CoinCounterShowsItsNumber) {
    ASSERT_TRUE(loaded_);
    const json* label = Find("CoinForm/Text", "text");
    ASSERT_NE(label, nullptr) << "the coin counter's label was not drawn";
    const std::array<float, 4> r = (*label)["rect"];
    const int x0 = std::max(0, static_cast<int>(r[0])), y0 = std::max(0, static_cast<int>(r[1]));
    const int x1 = std::min(image_.w - 1, static_cast<int>(r[2])), y1 = std::min(image_.h - 1, static_cast<int>(r[3]));
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    // Glyph strokes: dark pixels on the light counter badge, inside the label's rectangle.
    const Rgb badge = image_.At(x1 - 3, (y0 + y1) / 2);
    int strokes = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (image_.At(x, y).DistanceTo(badge) > 200) ++strokes;
    EXPECT_GT(strokes, 30) << "the coin counter's text area is empty";
}

TEST_F(PlayWindowRun, HudCountersArePainted) {
    ASSERT_TRUE(loaded_);
    for (const char* counter : {"CoinForm", "AntForm"}) {
        const json* badge = Find(counter, "image");
        ASSERT_NE(badge, nullptr) << counter;
        const std::array<float, 4> r = (*badge)["rect"];
        // The badge's light panel, right of its icon.
        const Rgb c = image_.At(static_cast<int>(r[2]) - 6, static_cast<int>((r[1] + r[3]) / 2));
        EXPECT_GT(c.r + c.g + c.b, 3 * 170) << counter << " badge is not painted";
    }
}

TEST_F(PlayWindowRun, LevelFillsTheLowerPartOfTheWindow) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(note_.is_object());
    ASSERT_TRUE(note_["hasCamera"].get<bool>()) << "no level camera was found";
    const std::array<float, 3> bgf = note_["background"];
    const Rgb background{static_cast<int>(bgf[0] * 255), static_cast<int>(bgf[1] * 255), static_cast<int>(bgf[2] * 255)};
    // The most common colour (quantised) of the lower third is the ground: it covers much of it and
    // is not the camera's background.
    std::map<int, int> counts;
    std::map<int, Rgb> sample;
    int total = 0;
    for (int y = image_.h * 2 / 3; y < image_.h; y += 2)
        for (int x = 0; x < image_.w; x += 2) {
            const Rgb c = image_.At(x, y);
            const int key = (c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16;
            ++counts[key];
            sample[key] = c;
            ++total;
        }
    const auto top = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_GT(top->second * 100 / total, 25) << "no single surface fills the lower part";
    EXPECT_GT(sample[top->first].DistanceTo(background), 40) << "the lower part shows only the background";
    EXPECT_GT(note_["shapes"].get<int>(), 10);
    // Lighting scales a surface's colour but keeps its hue: the ground is one of the level's shapes.
    const Rgb ground = sample[top->first];
    auto chroma = [](float r, float g, float b) {
        const float sum = std::max(1e-3f, r + g + b);
        return std::array<float, 2>{r / sum, g / sum};
    };
    const auto seen = chroma(static_cast<float>(ground.r), static_cast<float>(ground.g), static_cast<float>(ground.b));
    bool matches = false;
    for (const json& c : note_["shapeColours"]) {
        const auto want = chroma(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
        if (std::abs(want[0] - seen[0]) < 0.03f && std::abs(want[1] - seen[1]) < 0.03f) matches = true;
    }
    EXPECT_TRUE(matches) << "the lower part's colour " << ground.r << "," << ground.g << "," << ground.b
                         << " is not the colour of any shape of the level";
}

}  // namespace

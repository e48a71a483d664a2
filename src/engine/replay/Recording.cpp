/*
 * Answers two questions about a recording: what input a given frame stored, and whether its
 * numbers lie in the ranges accepted for replay. Unplayable checks the session-wide values first,
 * then each stored frame through FrameProblem, and returns the first problem as text, or an empty
 * string when it finds none. InputOf depends on the stored frames being in ascending order.
 * Neither method changes the recording.
 */
#include "engine/replay/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/PreferenceStore.h"

namespace engine {

namespace {
// Nine significant digits, so a frame time of 1/60 reads 0.0166666667. The longest such text, with
// sign and exponent, fits well within the buffer.
std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Both ends are allowed values. NaN and the infinities fail whatever the bounds are.
bool Within(double v, double least, double most) { return std::isfinite(v) && v >= least && v <= most; }

// "its <what> of <value> is outside <least> to <most>"
std::string Outside(const std::string& what, double v, double least, double most, const char* unit = "") {
    // The unit follows the number directly, so callers pass it with its own leading space, as in "
    // s".
    return "its " + what + " of " + Number(v) + unit + " is outside " + Number(least) + unit + " to " + Number(most) +
           unit;
}

std::string FrameProblem(const FrameInput& f) {
    const std::string at = " (frame " + std::to_string(f.frame) + ")";
    if (f.dt && !Within(*f.dt, Recording::kLeastFrameTime, Recording::kMostFrameTime))
        return Outside("frame time", *f.dt, Recording::kLeastFrameTime, Recording::kMostFrameTime, " s") + at;
    // Joystick deflections need no bound here: a joystick keeps its input finite and at most 1 long.
    const float p = Recording::kMostPointerCoordinate;
    // A NaN coordinate also ends up here, since Within refuses it.
    if (f.pointer && (!Within(f.pointer->position.x, -p, p) || !Within(f.pointer->position.y, -p, p)))
        return "a pointer position is outside -" + Number(p) + " to " + Number(p) + at;
    if (f.screen) {
        const int most = Recording::kMostScreenSide;
        if (f.screen->width < 1 || f.screen->width > most || f.screen->height < 1 || f.screen->height > most)
            return "a screen of " + std::to_string(f.screen->width) + " x " + std::to_string(f.screen->height) +
                   " is outside 1 to " + std::to_string(most) + " pixels a side" + at;
        // The lower bound is above zero, so a density of 0 (the default of ScreenInput) is refused
        // along with negative ones.
        if (!Within(f.screen->dpi, 1e-3, Recording::kMostDpi))
            return Outside("screen density", f.screen->dpi, 1e-3, Recording::kMostDpi, " dpi") + at;
    }
    for (const WebResponseInput& w : f.webResponses)
        if (w.httpCode < 0 || w.httpCode > 999)
            return "a web answer's status " + std::to_string(w.httpCode) + " is outside 0 to 999" + at;
    return {};
}
}  // namespace

const FrameInput* Recording::InputOf(uint64_t frame) const {
    // A binary search for the first stored frame not below the one asked for, which is right only
    // while frames ascend.
    auto it = std::lower_bound(frames.begin(), frames.end(), frame,
                               [](const FrameInput& f, uint64_t n) { return f.frame < n; });
    // With frames 3 and 7 stored, asking for 5 lands on 7; the numbers differ, so the answer is
    // null. The pointer leads into frames and lasts only until that vector changes.
    return it != frames.end() && it->frame == frame ? &*it : nullptr;
}

std::string Recording::Unplayable() const {
    if (!Within(fixedDeltaTime, kLeastFixedStep, kMostFixedStep))
        return Outside("fixed step", fixedDeltaTime, kLeastFixedStep, kMostFixedStep, " s");
    // The fixed step is the lower bound here, so it has to be checked first. With a fixed step of
    // 0.02, a longest step of 0.01 is refused and 0.02 passes.
    if (!Within(maximumDeltaTime, fixedDeltaTime, kMostMaximumDeltaTime))
        return Outside("longest frame step", maximumDeltaTime, fixedDeltaTime, kMostMaximumDeltaTime, " s");
    if (!Within(frameTime, kLeastFrameTime, kMostFrameTime))
        return Outside("frame time", frameTime, kLeastFrameTime, kMostFrameTime, " s");
    if (!Within(clockStart, 0, kLatestClockStart))
        return Outside("clock start", clockStart, 0, kLatestClockStart, " s");
    // The starting preferences are read as a live start reads its preference file: no larger.
    size_t start = 0;
    for (auto& [k, v] : startStrings) start += k.size() + v.size();
    if (start > PreferenceStore::kMostFileBytes)
        return "its starting preferences of " + std::to_string(start) + " bytes are more than a preference file holds (" +
               std::to_string(PreferenceStore::kMostFileBytes) + ")";
    // This counts the frames played, not the entries in frames, which leave out frames without
    // input.
    if (frameCount > kMostFrames)
        return "its " + std::to_string(frameCount) + " frames are more than " + std::to_string(kMostFrames);
    for (const FrameInput& f : frames)
        if (std::string p = FrameProblem(f); !p.empty()) return p;
    return {};
}

}  // namespace engine

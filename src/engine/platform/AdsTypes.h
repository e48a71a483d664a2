#pragma once
// Values the advertising mediation service hands to the game with its events.
#include <string>

namespace engine {

// Whether a consent dialog applies to this user, as the service reports when it has initialised.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class AdFormat { Interstitial, Rewarded };

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

// What the viewer's side did to the service (closing or clicking the ad on screen, forcing the
// next display to fail or the next load's outcome), as reported to session recorders.
struct AdViewerInput {
    enum class Kind { Close, Click, FailNextDisplay, NextLoadOutcome };
    Kind kind = Kind::Close;
    int errorCode = 0;   // FailNextDisplay
    bool fills = false;  // NextLoadOutcome
    std::string unit;    // NextLoadOutcome: the unit, empty for any
};

// Error codes of load and display failures.
namespace AdError {
constexpr int kNoFill = 204;
constexpr int kNotInitialized = -5601;
constexpr int kNotReady = -24;
constexpr int kDisplayFailed = -23;
constexpr int kAnotherAdShowing = -25;
}  // namespace AdError

}  // namespace engine

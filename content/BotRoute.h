#pragma once
// How the autoplay bot walks: straight lines inside a zone and, between zones, through the doors
// and gates the map shows (LevelLayout), lining up in front of each gap before crossing it. It
// turns a goal into the joystick deflection for this frame, and notices when the character is
// stuck against something (then it steps aside for a moment).
#include <optional>

#include "content/LevelLayout.h"
#include "engine/core/Math.h"

class BotRoute {
public:
    // How far in front of a gap the bot lines up, and how close counts as lined up.
    static constexpr float kLineUp = 2.5f;
    static constexpr float kLinedUp = 1.2f;
    static constexpr float kStuckSeconds = 1.5f;
    static constexpr float kStuckDistance = 0.3f;
    static constexpr float kSidestepSeconds = 0.7f;

    // Works out the level's routes if no route was made before (so a walk never allocates).
    BotRoute();

    // The next point to walk to on the way from `from` to `to`; none when there is no way.
    static std::optional<engine::Vector3> NextPoint(engine::Vector3 from, engine::Vector3 to);

    // Deflection toward `to` (unit length, or zero within `arrive`), with the stuck check applied.
    engine::Vector2 Toward(engine::Vector3 from, engine::Vector3 to, float arrive, double now);
    // Standing still on purpose: the stuck check starts over.
    void Rest(engine::Vector3 at, double now);

private:
    engine::Vector3 lastPos_{};
    double lastCheck_ = 0;
    double sidestepUntil_ = -1;
    engine::Vector2 sidestep_{};
    int sidesteps_ = 0;
};

#pragma once
// The two places where the ads and analytics facades meet the application controller: the
// controller's LevelCount (read by the ad reports) and its StartTime (restarted by a stage start).
// Both do nothing, or answer 0, while no controller is registered.
class AppControllerLink {
public:
    static int LevelCount();
    static void SetStartTimeNow();
};

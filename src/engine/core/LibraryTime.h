#pragma once
// Time spent inside the third-party libraries the engine drives (the physics and the navigation
// library), so a benchmark can set the engine's and the game's own cost against theirs on the
// same frames. A view of FrameProfile, which books the time: a library scope inside a scope of
// the same library is not counted twice, and work the engine asks of a library for its own ends
// (the exact trigger tests) is booked to the engine, not to the library. Main thread only.
#include "engine/core/FrameProfile.h"

namespace engine {

enum class Library { Physics, Navigation };

class LibraryTime {
public:
    static void SetEnabled(bool on) { FrameProfile::SetEnabled(on); }
    static bool enabled() { return FrameProfile::enabled(); }
    // Seconds spent in the library since the last Reset.
    static double seconds(Library lib) {
        if (lib == Library::Navigation) return FrameProfile::seconds(Work::Detour);
        return FrameProfile::seconds(Work::BulletStep) + FrameProfile::seconds(Work::BulletPairs) +
               FrameProfile::seconds(Work::Bullet);
    }
    static void Reset() { FrameProfile::Reset(); }

    class Scope {
    public:
        explicit Scope(Library lib) : scope_(lib == Library::Navigation ? Work::Detour : Work::Bullet) {}

    private:
        FrameProfile::Scope scope_;
    };
};

}  // namespace engine

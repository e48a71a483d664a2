#include "engine/replay/Recording.h"

#include <algorithm>

namespace engine {

const FrameInput* Recording::InputOf(uint64_t frame) const {
    auto it = std::lower_bound(frames.begin(), frames.end(), frame,
                               [](const FrameInput& f, uint64_t n) { return f.frame < n; });
    return it != frames.end() && it->frame == frame ? &*it : nullptr;
}

}  // namespace engine

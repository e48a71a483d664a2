/*
 * Builds the engine from the seed, then the scene Create fills.
 */
#include "common/TestEngine.h"

namespace testing_support {

TestEngine::TestEngine(uint64_t seed) : engine_(engine::EngineConfig{0.02, seed, 1.0 / 3.0}) {
    scene_ = &engine_.CreateScene("Test");
}

}  // namespace testing_support

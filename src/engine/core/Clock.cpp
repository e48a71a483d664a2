#include "engine/core/Clock.h"

#include <chrono>

namespace engine {
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
double SystemClock::Now() const { return SystemNow(); }
}  // namespace engine

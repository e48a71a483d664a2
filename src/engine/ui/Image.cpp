/*
 * Stores the fill amount, testing for NaN before clamping.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount); }

}  // namespace engine

#pragma once
// A static full-screen splash: a form with no behaviour of its own.
#include "game/ui/UIForm.h"

namespace Kelvo::UI {
class SplashUI : public UIForm {};
}  // namespace Kelvo::UI

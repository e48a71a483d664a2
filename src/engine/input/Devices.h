#pragma once
// The input and device module in one include: pointer, joystick, haptics, device queries,
// quality presets, the application (frame rate, web addresses, quitting) and the debug GUI.
#include "engine/input/Application.h"
#include "engine/input/DebugGUI.h"
#include "engine/input/Device.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/QualitySettings.h"

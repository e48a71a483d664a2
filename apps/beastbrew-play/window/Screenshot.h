#pragma once
// Saves what the window shows: the frame as a PNG, read back from the GL back buffer, and beside
// it a JSON note of what was drawn where (each interface draw's path, text and window rectangle,
// the camera's background colour), so a test can look at the right pixels.
#include <string>
#include <vector>

#include "model/SceneView.h"
#include "model/UiDraw.h"

namespace play {

class Screenshot {
public:
    // The note goes to `png` with ".json" appended. False (with a line on stderr) on failure.
    static bool Save(const std::string& png, int width, int height, const SceneFrame& scene, const std::vector<UiDraw>& ui,
                     double gameTime);
};

}  // namespace play

#pragma once
// Builders for the main scene's interface objects, so a form reads as its parts: rectangles placed
// by anchor, pivot, position and size, pictures, labels and buttons wired to a form's operation.
#include <functional>
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UiKit {
public:
    static engine::RectTransform* Place(engine::Scene& s, engine::Transform* parent, const std::string& name,
                                        engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                                        engine::Vector2 size, bool active = true);
    // Stretched over the whole parent.
    static engine::RectTransform* Fill(engine::Scene& s, engine::Transform* parent, const std::string& name, bool active = true);
    static engine::Image* Picture(engine::GameObject* go, const std::string& sprite, bool catchesPointer = false);
    static engine::Text* Label(engine::Scene& s, engine::Transform* parent, const std::string& name, const std::string& text,
                               int fontSize);
    // A button with its picture and caption at a place of its panel; a click runs `onClick` (none:
    // the form attaches its own handler).
    static engine::Button* ButtonAt(engine::Scene& s, engine::Transform* panel, const std::string& name,
                                    const std::string& caption, engine::Vector2 position, std::function<void()> onClick,
                                    bool active = true);
};

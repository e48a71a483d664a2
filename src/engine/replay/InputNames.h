#pragma once
// Names that find the same input device again in another run of the same game: joysticks by
// their scene and object path, buttons by the form they belong to and their path below it. The
// form of a button is what the game says it is (SetFormResolver: the game's form class); by
// default it is the object just below the outermost canvas above the button.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/replay/Recording.h"

namespace engine {

class Button;
class Engine;
class GameObject;
class Joystick;

class InputNames {
public:
    using FormResolver = std::function<const GameObject*(const GameObject& button)>;
    // An empty resolver restores the default. A resolver that returns null means "no form".
    static void SetFormResolver(FormResolver resolver);

    static ButtonClickInput NameOf(const Button& button);
    // The button of that name, preferring one that can be clicked now; null when there is none.
    static Button* FindButton(Engine& engine, const ButtonClickInput& name);

    // Every joystick in the loaded scenes with its name ("MainScene:Canvas/Joystick"), in scene
    // and creation order; a name used twice gets "#2", "#3" appended.
    static std::vector<std::pair<std::string, Joystick*>> Joysticks(Engine& engine);
};

}  // namespace engine

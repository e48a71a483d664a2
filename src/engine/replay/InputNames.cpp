/*
 * Turns buttons and joysticks into names and searches the loaded scenes for them. NameOf splits a
 * button's place into its form and the path below it, and FindButton names the buttons it meets
 * the same way and compares, so a name is found again only under a resolver that gives the same
 * forms. The resolver is one static function shared by the whole process.
 */
#include "engine/replay/InputNames.h"

#include <map>

#include "engine/core/Core.h"
#include "engine/input/Joystick.h"
#include "engine/replay/WorldState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
InputNames::FormResolver& Resolver() {
    static InputNames::FormResolver resolver;
    return resolver;
}

// The object just below the outermost canvas above the button, else the top of its hierarchy.
const GameObject* DefaultForm(const GameObject& button) {
    const GameObject* below = &button;
    const GameObject* form = nullptr;
    for (const Transform* t = button.transform()->parent(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        // Overwritten at each canvas on the way up, so the outermost wins: for
        // Root/Canvas/Shop/Buy with a canvas only on Canvas, the form is Shop.
        if (go->GetComponent<Canvas>()) form = below;
        below = go;
    }
    return form ? form : below;
}

std::string PathBelow(const GameObject& form, const GameObject& button) {
    std::string path = button.name;
    for (const Transform* t = button.transform()->parent(); t && t->gameObject() != &form; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

template <class T, class F>
void ForEachComponent(Engine& engine, F f) {
    for (auto& scene : engine.scenes())
        for (auto& go : scene->objects())
            for (auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get())) f(*scene, *go, *t);
}
}  // namespace

void InputNames::SetFormResolver(FormResolver resolver) { Resolver() = std::move(resolver); }

ButtonClickInput InputNames::NameOf(const Button& button) {
    const GameObject& go = *button.gameObject();
    const GameObject* form = Resolver() ? Resolver()(go) : DefaultForm(go);
    // By default a button directly below the outermost canvas is its own form, so its full path is
    // used instead of a path below the form.
    if (!form || form == &go) return {form ? form->name : std::string(), WorldState::PathOf(go)};
    return {form->name, PathBelow(*form, go)};
}

Button* InputNames::FindButton(Engine& engine, const ButtonClickInput& name) {
    Button* fallback = nullptr;
    Button* found = nullptr;
    ForEachComponent<Button>(engine, [&](Scene&, GameObject&, Button& b) {
        // The first clickable match is kept; without one, the first match of all is returned.
        if (found || !(NameOf(b) == name)) return;
        if (b.isActiveAndEnabled() && b.IsInteractable()) found = &b;
        else if (!fallback) fallback = &b;
    });
    return found ? found : fallback;
}

std::vector<std::pair<std::string, Joystick*>> InputNames::Joysticks(Engine& engine) {
    std::vector<std::pair<std::string, Joystick*>> out;
    std::map<std::string, int> uses;
    // Joystick is final, so its exact type identifies it without a cast per component.
    for (auto& scene : engine.scenes())
        for (auto& go : scene->objects())
            for (auto& c : go->components())
                if (typeid(*c) == typeid(Joystick)) {
                    std::string name = scene->name() + ":" + WorldState::PathOf(*go);
                    // Counted under the plain name, before the suffix is added, so the third use
                    // gets #3.
                    if (const int n = ++uses[name]; n > 1) name += "#" + std::to_string(n);
                    out.emplace_back(std::move(name), static_cast<Joystick*>(c.get()));
                }
    return out;
}

}  // namespace engine

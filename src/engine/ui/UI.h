#pragma once
// Finding and working interface objects the way a player would, for tests, the autoplay bot and
// tools. A form is found by its object's name in any loaded scene (shown or hidden); its parts by
// name (or a path of names, "Panel/Ok") among its descendants.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Rect.h"

namespace engine {

class Button;
class KeptLookup;
class RectTransform;

class UI {
public:
    // The first object with the name in any loaded scene, active or not.
    static GameObject* FindObject(const std::string& name);
    // The root itself or a descendant, active or not, found by name or by a path of names.
    static GameObject* FindChild(GameObject* root, const std::string& path);
    // The same, for a name or path the caller asks for again and again: the answer is kept in the
    // handle (a handle asked below another root searches again).
    static GameObject* FindObject(KeptLookup& name);
    static GameObject* FindChild(GameObject* root, KeptLookup& path);
    template <class T>
    static T* Find(const std::string& form, const std::string& path) {
        GameObject* f = FindObject(form);
        GameObject* g = f ? FindChild(f, path) : nullptr;
        return g ? g->GetComponent<T>() : nullptr;
    }
    static Button* FindButton(const std::string& form, const std::string& name);
    // Clicks the button as Button::Click does; false when it is missing, hidden or not usable.
    static bool Click(const std::string& form, const std::string& name);
    // Buttons a player could press now: shown, enabled and interactable, under an enabled canvas.
    static std::vector<Button*> ClickableButtons();

    static bool IsShown(const GameObject* go) { return go && go->activeInHierarchy(); }
    static bool IsPointerOverUI();
    // The bounding rectangle on screen, in pixels (empty when it cannot be seen).
    static Rect ScreenRect(const RectTransform& rt);
    // Presses and releases the pointer on the centre of the rectangle before the next frame, so
    // the interface system delivers it as a player's tap; false when the centre is off screen.
    static bool TapOn(const RectTransform& rt);
};

}  // namespace engine

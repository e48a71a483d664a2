/*
 * Constructing the fixture starts a test engine and puts a canvas object in it. Tests then call
 * Element or MakeButton to hang rectangles below that canvas, or below an element made earlier.
 * The raw pointers handed out refer to objects made through the fixture's own engine, so they are
 * meant for use while the fixture lives.
 */
#pragma once
// A screen canvas and a helper that adds interface elements to it, as a content builder would.
#include "common/TestEngine.h"
#include "engine/ui/UIModel.h"

namespace ui_test {

class UIFixture {
public:
    UIFixture() {
        canvasObject = t.Create("HUD");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    engine::RectTransform* Element(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                                   engine::Vector2 size) {
        // A null parent stands for the canvas, which makes a top-level element.
        auto* go = t.Create(name, (parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                               engine::Vector2 size) {
        auto* rt = Element(name, parent, pos, size);
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<engine::Button>();
    }

    testing_support::TestEngine t;
    engine::GameObject* canvasObject;
    engine::Canvas* canvas;
};

}  // namespace ui_test

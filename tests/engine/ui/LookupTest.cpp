// Lookups by name and path are remembered between calls; each case changes the world between two
// identical lookups and expects the second to give what a fresh search gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
struct World {
    TestEngine t;
    GameObject* root = t.Create("Root");
    GameObject* panel = t.Create("Panel", root->transform());
    GameObject* label = t.Create("Label", panel->transform());
    GameObject* other = t.Create("Other");
};

struct Case {
    const char* what;
    std::function<GameObject*(World&)> look;   // asked before and after the change
    std::function<void(World&)> change;
    std::function<GameObject*(World&)> expect;  // the answer after the change
};
}  // namespace

TEST(Lookups, ARememberedAnswerFollowsEveryChangeOfTheWorld) {
    auto byPath = [](World& w) { return UI::FindChild(w.root, "Panel/Label"); };
    auto byName = [](World& w) { return UI::FindChild(w.root, "Label"); };
    auto object = [](World&) { return UI::FindObject("Label"); };
    auto inScene = [](World& w) { return w.root->scene()->Find("Label"); };
    const std::vector<Case> cases = {
        {"a path whose end is destroyed", byPath, [](World& w) { Destroy(w.label); w.t.Frame(); },
         [](World&) { return nullptr; }},
        {"a name below a root, moved away", byName, [](World& w) { w.label->transform()->SetParent(w.other->transform()); },
         [](World&) { return nullptr; }},
        {"a name below a root, another one moved in first", byName,
         [](World& w) {
             GameObject* second = w.t.Create("Label", w.other->transform());
             second->transform()->SetParent(w.root->transform());
             w.root->transform()->Find("Panel")->SetAsLastSibling();
         },
         [](World& w) { return w.root->transform()->Find("Label")->gameObject(); }},
        {"a missing path that appears", [](World& w) { return UI::FindChild(w.root, "Panel/Icon"); },
         [](World& w) { w.t.Create("Icon", w.panel->transform()); },
         [](World& w) { return w.panel->transform()->Find("Icon")->gameObject(); }},
        {"an object being destroyed is no longer found by name", object, [](World& w) { Destroy(w.label); },
         [](World&) { return nullptr; }},
        {"an object made with the name is found", [](World&) { return UI::FindObject("Fresh"); },
         [](World& w) { w.t.Create("Fresh"); }, [](World&) { return UI::FindObject("Other")->scene()->Find("Fresh"); }},
        {"a scene lookup of an object turned inactive", inScene, [](World& w) { w.panel->SetActive(false); },
         [](World&) { return nullptr; }},
        {"a scene lookup of an object turned active again", inScene,
         [](World& w) {
             w.panel->SetActive(false);
             (void)w.root->scene()->Find("Label");
             w.panel->SetActive(true);
         },
         [](World& w) { return w.label; }},
    };
    for (const Case& c : cases) {
        World w;
        (void)c.look(w);
        (void)c.look(w);  // now remembered
        c.change(w);
        EXPECT_EQ(c.look(w), c.expect(w)) << c.what;
    }
}

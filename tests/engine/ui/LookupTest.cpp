// Lookups by name, path and tag are remembered between calls, in the engine and in handles the
// callers keep; each case changes the world between two identical lookups and expects the second
// to give what a fresh search gives.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/core/Core.h"
#include "engine/core/LookupCache.h"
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
    std::function<void(World&)> prepare = nullptr;  // before the first lookup
};
}  // namespace

namespace {
// The cases, with the lookups of the engine's memory (kept = false) or through handles a caller
// keeps (kept = true, one handle per lookup for the whole case).
std::vector<Case> Cases(bool kept) {
    auto handle = [kept](const char* name) -> std::function<KeptLookup&()> {
        if (!kept) return nullptr;
        auto h = std::make_shared<KeptLookup>(name);
        return [h]() -> KeptLookup& { return *h; };
    };
    auto child = [](const char* path, std::function<KeptLookup&()> h) {
        return [path, h](World& w) { return h ? UI::FindChild(w.root, h()) : UI::FindChild(w.root, path); };
    };
    auto byPath = child("Panel/Label", handle("Panel/Label"));
    auto byName = child("Label", handle("Label"));
    auto missing = child("Panel/Icon", handle("Panel/Icon"));
    auto missingName = child("Icon", handle("Icon"));
    auto object = [h = handle("Label")](World&) { return h ? UI::FindObject(h()) : UI::FindObject("Label"); };
    auto fresh = [h = handle("Fresh")](World&) { return h ? UI::FindObject(h()) : UI::FindObject("Fresh"); };
    auto inScene = [h = handle("Label")](World& w) { return h ? w.root->scene()->Find(h()) : w.root->scene()->Find("Label"); };
    auto byTag = [h = handle("Marked")](World&) { return h ? GameObject::FindWithTag(h()) : GameObject::FindWithTag("Marked"); };
    return {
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
        {"a name below a root, its parent moved behind another holding the name", byName,
         [](World& w) { w.panel->transform()->SetAsLastSibling(); },
         [](World& w) { return w.root->transform()->Find("Second/Label")->gameObject(); },
         [](World& w) { w.t.Create("Label", w.t.Create("Second", w.root->transform())->transform()); }},
        {"a missing name made deep below a root", missingName, [](World& w) { w.t.Create("Icon", w.label->transform()); },
         [](World& w) { return w.label->transform()->Find("Icon")->gameObject(); }},
        {"a name below a root, made and destroyed elsewhere", byName,
         [](World& w) {
             GameObject* elsewhere = w.t.Create("Label", w.other->transform());
             Destroy(elsewhere);
             w.t.Frame();
         },
         [](World& w) { return w.label; }},
        {"a missing path that appears", missing, [](World& w) { w.t.Create("Icon", w.panel->transform()); },
         [](World& w) { return w.panel->transform()->Find("Icon")->gameObject(); }},
        {"an object being destroyed is no longer found by name", object, [](World& w) { Destroy(w.label); },
         [](World&) { return nullptr; }},
        {"an object destroyed and gone is no longer found by name", object,
         [](World& w) {
             Destroy(w.label);
             w.t.Frame();
         },
         [](World&) { return nullptr; }},
        {"a scene lookup of an object destroyed and gone", inScene,
         [](World& w) {
             Destroy(w.panel);
             w.t.Frame();
         },
         [](World&) { return nullptr; }},
        {"a name below a root whose parent is destroyed", byName,
         [](World& w) {
             Destroy(w.panel);
             w.t.Frame();
         },
         [](World&) { return nullptr; }},
        {"an object made with the name is found", fresh, [](World& w) { w.t.Create("Fresh"); },
         [](World& w) { return w.root->scene()->Find("Fresh"); }},
        {"a scene lookup of an object turned inactive", inScene, [](World& w) { w.panel->SetActive(false); },
         [](World&) { return nullptr; }},
        {"a scene lookup of an object turned active again", inScene,
         [](World& w) {
             w.panel->SetActive(false);
             (void)w.root->scene()->Find("Label");
             w.panel->SetActive(true);
         },
         [](World& w) { return w.label; }},
        {"a tag given to an object", byTag, [](World& w) { w.other->tag = "Marked"; }, [](World& w) { return w.other; }},
        {"a tag given to an earlier object than the one found", byTag, [](World& w) { w.root->tag = "Marked"; },
         [](World& w) { return w.root; }, [](World& w) { w.other->tag = "Marked"; }},
        {"a tag taken away", byTag, [](World& w) { w.panel->tag = "Untagged"; }, [](World&) { return nullptr; },
         [](World& w) { w.panel->tag = "Marked"; }},
        {"a tagged object turned inactive", byTag, [](World& w) { w.panel->SetActive(false); },
         [](World&) { return nullptr; }, [](World& w) { w.label->tag = "Marked"; }},
        {"a tagged object being destroyed", byTag, [](World& w) { Destroy(w.label); }, [](World&) { return nullptr; },
         [](World& w) { w.label->tag = "Marked"; }},
        {"a tagged object made", byTag, [](World& w) { w.t.Create("New")->tag = "Marked"; },
         [](World& w) { return w.root->scene()->Find("New"); }},
    };
}
}  // namespace

TEST(Lookups, ARememberedAnswerFollowsEveryChangeOfTheWorld) {
    for (bool kept : {false, true})
        for (const Case& c : Cases(kept)) {
            World w;
            if (c.prepare) c.prepare(w);
            (void)c.look(w);
            (void)c.look(w);  // now remembered
            c.change(w);
            EXPECT_EQ(c.look(w), c.expect(w)) << c.what << (kept ? " (kept handle)" : "");
        }
}

TEST(Lookups, AKeptHandleAskedElsewhereSearchesThere) {
    World w;
    GameObject* otherLabel = w.t.Create("Label", w.other->transform());
    KeptLookup label("Label");
    EXPECT_EQ(UI::FindChild(w.root, label), w.label);
    EXPECT_EQ(UI::FindChild(w.other, label), otherLabel);
    EXPECT_EQ(UI::FindChild(w.root, label), w.label);
    EXPECT_EQ(UI::FindChild(nullptr, label), nullptr);
    // The root's own name and an empty path give the root, as the plain lookup does.
    KeptLookup self("Root"), empty;
    EXPECT_EQ(UI::FindChild(w.root, self), w.root);
    EXPECT_EQ(UI::FindChild(w.root, empty), w.root);
    EXPECT_EQ(UI::FindChild(w.panel, empty), w.panel);
    // A scene lookup kept for one scene looks again in another.
    Scene& second = w.t.engine().CreateScene("Second");
    GameObject* elsewhere = second.CreateGameObject("Label");
    KeptLookup inScene("Label");
    EXPECT_EQ(w.root->scene()->Find(inScene), w.label);
    EXPECT_EQ(second.Find(inScene), elsewhere);
}

TEST(Lookups, AKeptAnswerOfOneEngineIsNotTakenInAnother) {
    KeptLookup missing("Nowhere"), found("Root");
    {
        World w;
        EXPECT_EQ(UI::FindObject(missing), nullptr);
        EXPECT_EQ(UI::FindObject(found), w.root);
    }
    // The second engine's counts start where the first one's did: only the engine tells them apart.
    TestEngine t;
    GameObject* nowhere = t.Create("Nowhere");
    GameObject* root = t.Create("Root");
    for (int i = 0; i < 2; ++i) (void)t.Create("Filler");
    EXPECT_EQ(UI::FindObject(missing), nowhere);
    EXPECT_EQ(UI::FindObject(found), root);
}

TEST(Lookups, TheFirstObjectWinsWhateverWasAskedBefore) {
    // Two objects share a name and a tag: each lookup gives the first in scene order, through the
    // engine's memory and through a kept handle, before and after the first one goes.
    TestEngine t;
    GameObject* a = t.Create("Twin");
    GameObject* b = t.Create("Twin");
    a->tag = b->tag = "Pair";
    KeptLookup name("Twin"), tag("Pair");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(UI::FindObject("Twin"), a);
        EXPECT_EQ(UI::FindObject(name), a);
        EXPECT_EQ(t.scene().Find(name), a);
        EXPECT_EQ(GameObject::FindWithTag("Pair"), a);
        EXPECT_EQ(GameObject::FindWithTag(tag), a);
    }
    Destroy(a);
    EXPECT_EQ(UI::FindObject(name), b);
    EXPECT_EQ(t.scene().Find(name), b);
    EXPECT_EQ(GameObject::FindWithTag(tag), b);
    EXPECT_EQ(GameObject::FindWithTag("Pair"), b);
    t.Frame();
    EXPECT_EQ(UI::FindObject(name), b);
    EXPECT_EQ(GameObject::FindWithTag(tag), b);
}

TEST(Lookups, ATransformPathTriesEverySiblingOfTheName) {
    // Transform::Find goes on to the next child of the same name when the rest of the path is not
    // below the first; UI::FindChild follows the first child of each name only.
    TestEngine t;
    GameObject* root = t.Create("Root");
    GameObject* first = t.Create("Box", root->transform());
    GameObject* second = t.Create("Box", root->transform());
    GameObject* lid = t.Create("Lid", second->transform());
    t.Create("Base", first->transform());
    EXPECT_EQ(root->transform()->Find("Box"), first->transform());
    EXPECT_EQ(root->transform()->Find("Box/Lid"), lid->transform());
    EXPECT_EQ(root->transform()->Find("Box/Lid/Knob"), nullptr);
    EXPECT_EQ(root->transform()->Find("Lid"), nullptr) << "a name is looked for among the children only";
    EXPECT_EQ(UI::FindChild(root, "Box/Lid"), nullptr);
    KeptLookup kept("Box/Lid");
    EXPECT_EQ(UI::FindChild(root, kept), nullptr);
    EXPECT_EQ(UI::FindChild(root, "Box/Base"), first->transform()->Find("Base")->gameObject());
}

TEST(Lookups, AKeptAnswerFollowsObjectsOfTheNameTurnedOnAndOffMadeMovedAndDestroyed) {
    // Several objects share a name, some of them inside hidden parents or below the root the
    // lookups below a root search. At random, objects are turned active and inactive, destroyed at
    // once or at the end of the frame, made (with the name or another, anywhere), moved to another
    // parent or to the end of their siblings: after each change the kept handles, asked every
    // step, give what a fresh handle's search gives, whether the answer is the one met before, an
    // earlier one or a later one, with more objects of the name than a handle notes on its way,
    // and whether the change was below the root or elsewhere.
    for (int twins : {1, 3, 4, 5, 8}) {
        for (bool structure : {false, true}) {
            TestEngine t;
            GameObject* root = t.Create("Root");
            std::vector<Ref<GameObject>> objects;
            for (int i = 0; i < twins; ++i) {
                GameObject* holder = t.Create("Holder", i % 2 ? root->transform() : nullptr);
                objects.push_back(holder);
                objects.push_back(t.Create("Twin", holder->transform()));
                objects.push_back(t.Create(i % 3 ? "Other" : "Twin", i % 2 ? root->transform() : nullptr));
            }
            KeptLookup inScene("Twin"), anywhere("Twin"), below("Twin");
            std::mt19937 rng(static_cast<unsigned>(twins * 2 + structure));
            for (int step = 0; step < 600; ++step) {
                std::vector<GameObject*> alive;
                for (const Ref<GameObject>& g : objects)
                    if (g) alive.push_back(g.get());
                if (alive.empty()) break;
                GameObject* g = alive[rng() % alive.size()];
                GameObject* place = rng() % 3 == 0 ? root : alive[rng() % alive.size()];
                const unsigned op = rng() % (structure ? 14 : 10);
                if (op < 7) g->SetActive(!g->activeSelf());
                else if (op < 9) Destroy(g);
                else if (op < 10) t.Frame();
                else if (op < 11) objects.push_back(t.Create(rng() % 2 ? "Twin" : "Other", rng() % 4 ? place->transform() : nullptr));
                else if (op < 13) {
                    if (!place->transform()->IsChildOf(g->transform())) g->transform()->SetParent(rng() % 4 ? place->transform() : nullptr);
                } else {
                    g->transform()->SetAsLastSibling();
                }
                KeptLookup freshScene("Twin"), freshAnywhere("Twin"), freshBelow("Twin");
                const auto where = [&] { return std::to_string(twins) + " twins, step " + std::to_string(step); };
                ASSERT_EQ(t.scene().Find(inScene), t.scene().Find(freshScene)) << where();
                ASSERT_EQ(UI::FindObject(anywhere), UI::FindObject(freshAnywhere)) << where();
                ASSERT_EQ(UI::FindChild(root, below), UI::FindChild(root, freshBelow)) << where();
            }
        }
    }
}

TEST(Lookups, AKeptAnswerLooksAgainWhenAnObjectOfTheNameIsRenamed) {
    // An object renamed away from the name is not given again once anything else changed.
    TestEngine t;
    GameObject* first = t.Create("Twin");
    GameObject* second = t.Create("Twin");
    KeptLookup kept("Twin");
    EXPECT_EQ(t.scene().Find(kept), first);
    first->SetActive(false);
    EXPECT_EQ(t.scene().Find(kept), second);
    second->name = "Renamed";
    first->SetActive(true);
    EXPECT_EQ(t.scene().Find(kept), first);
    first->name = "Gone";
    second->SetActive(false);
    EXPECT_EQ(t.scene().Find(kept), nullptr);
}

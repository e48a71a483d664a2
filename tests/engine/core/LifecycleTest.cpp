#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
std::vector<std::string> journal;

struct Recorder : Component {
    explicit Recorder(std::string i = {}) : id(std::move(i)) {}
    std::string id;
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

Recorder* AddRecorder(GameObject* go, const std::string& id) {
    return go->AddComponent<Recorder>(id);
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    TestEngine t;
};
}  // namespace

TEST_F(Lifecycle, SceneObjectsAllWakeBeforeAnyStartAndStartPrecedesUpdate) {
    t.engine().RegisterScene("Two", [](Scene& s) {
        AddRecorder(s.CreateGameObject("a"), "a");
        AddRecorder(s.CreateGameObject("b"), "b");
        // Inactive objects are neither woken nor updated.
        auto* off = s.CreateGameObject("off");
        off->SetActive(false);
        AddRecorder(off, "off");
    });
    t.engine().LoadSceneAsync("Two", LoadSceneMode::Additive);
    t.Frame(3);
    std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                      "a.Update", "b.Update", "a.Update", "b.Update"};
    EXPECT_EQ(journal, expected);
}

TEST_F(Lifecycle, ReactivationCallsOnEnableAgainButStartOnce) {
    auto* go = t.Create("x");
    AddRecorder(go, "x");
    t.Frame();
    go->SetActive(false);
    t.Frame();
    go->SetActive(true);
    t.Frame();
    std::vector<std::string> expected{"x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.OnDisable", "x.OnEnable",
                                      "x.Update"};
    EXPECT_EQ(journal, expected);
}

TEST_F(Lifecycle, ObjectCreatedInactiveWakesOnFirstActivation) {
    auto* go = t.Create("late");
    go->SetActive(false);
    AddRecorder(go, "late");
    t.Frame();
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    auto* parent = t.Create("p");
    auto* child = t.Create("c", parent->transform());
    AddRecorder(child, "c");
    t.Frame();
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    t.Frame();
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    auto* go = t.Create("doomed");
    auto* r = AddRecorder(go, "d");
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    t.Frame();
    journal.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends, and updated in it
    t.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(journal, (std::vector<std::string>{"d.Update", "d.OnDisable", "d.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsGameTime) {
    auto* go = t.Create("later");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    t.Seconds(0.45);
    EXPECT_TRUE(ref);
    t.Seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DelayedDestroysGoEachOnItsOwnFrameInTheOrderAsked) {
    // Requests made out of order of their due times, one of them for a component, one whose
    // object is gone before it is due and one asked while others wait: each goes on the frame its
    // delay ends, those due together in the order they were asked, and nothing else is touched.
    struct Ask {
        std::string id;
        float delay;
        bool component;
    };
    const std::vector<Ask> asks = {{"a", 0.5f, false}, {"b", 0.2f, false}, {"c", 0.4f, true}, {"d", 0.3f, false},
                                   {"e", 0.2f, false}};
    std::vector<GameObject*> objects;
    std::vector<Recorder*> recorders;
    for (const Ask& a : asks) {
        objects.push_back(t.Create(a.id));
        recorders.push_back(AddRecorder(objects.back(), a.id));
    }
    auto* gone = t.Create("gone");
    Ref<GameObject> goneRef(gone);
    t.Frame();
    journal.clear();
    for (size_t i = 0; i < asks.size(); ++i) {
        if (asks[i].component) Destroy(recorders[i], asks[i].delay);
        else Destroy(objects[i], asks[i].delay);
    }
    Destroy(gone, 0.1f);
    Destroy(gone);  // gone at the end of this frame, long before its delayed request is due
    t.Frame();
    EXPECT_FALSE(goneRef);
    std::vector<std::pair<double, std::string>> seen;  // game time, object
    auto destroyedSoFar = [&] {
        std::vector<std::string> out;
        for (const std::string& line : journal)
            if (line.ends_with(".OnDestroy")) out.push_back(line.substr(0, line.find('.')));
        return out;
    };
    size_t known = 0;
    bool askedLate = false;
    Ref<GameObject> late;
    while (t.engine().time() < 1.0) {
        t.Frame();
        if (!askedLate && t.engine().time() >= 0.25) {
            // Asked while three requests still wait, due before two of them.
            askedLate = true;
            late = Ref<GameObject>(t.Create("late"));
            AddRecorder(late.get(), "late");
            Destroy(late.get(), 0.1f);
        }
        const auto names = destroyedSoFar();
        for (; known < names.size(); ++known) seen.emplace_back(t.engine().time(), names[known]);
    }
    ASSERT_EQ(seen.size(), 6u);
    const std::vector<std::string> order = {"b", "e", "d", "late", "c", "a"};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(seen[i].second, order[i]) << i;
    // Game time at 1/60 s frames: asked on frame 1 (time 1/60), each goes on the first frame at
    // least its delay later; the late one was asked at the first frame past 0.25 s.
    const double frame = TestEngine::kFrame;
    EXPECT_NEAR(seen[0].first, frame + 0.2, frame / 2);
    EXPECT_DOUBLE_EQ(seen[1].first, seen[0].first);
    EXPECT_NEAR(seen[2].first, frame + 0.3, frame / 2);
    EXPECT_GE(seen[3].first, 0.25 + 0.1 - 1e-6);
    EXPECT_LT(seen[3].first, 0.25 + 0.1 + 2 * frame);
    EXPECT_NEAR(seen[4].first, frame + 0.4, frame / 2);
    EXPECT_NEAR(seen[5].first, frame + 0.5, frame / 2);
    EXPECT_TRUE(objects[2]->alive());  // only its component went
    EXPECT_EQ(objects[2]->GetComponent<Recorder>(), nullptr);
}

namespace {
// Destroys another object from its own OnDestroy, as game code cleaning up after itself does.
struct TakesAlong : Component {
    GameObject* other = nullptr;
    void OnDestroy() override {
        if (other) Destroy(other);
    }
};
}  // namespace

TEST_F(Lifecycle, TheSceneDropsExactlyTheDestroyedObjectsAndKeepsTheOthersInOrder) {
    // Subtrees, objects destroyed by the hooks of others in the same frame, and objects left
    // standing between them: the scene's list ends with just the survivors, in their order.
    std::vector<GameObject*> made;
    auto make = [&](const std::string& n, GameObject* parent = nullptr) {
        made.push_back(t.Create(n, parent ? parent->transform() : nullptr));
        return made.back();
    };
    GameObject* keep1 = make("keep1");
    GameObject* parent = make("parent");
    GameObject* child = make("child", parent);
    make("grandchild", child);
    GameObject* keep2 = make("keep2");
    GameObject* cleaner = make("cleaner");
    GameObject* helper = make("helper");
    GameObject* keep3 = make("keep3", keep2);
    make("lateChild", helper);
    cleaner->AddComponent<TakesAlong>()->other = helper;
    t.Frame();
    const size_t before = t.scene().objects().size();
    Destroy(parent);
    Destroy(cleaner);
    t.Frame();
    std::vector<GameObject*> left;
    for (const auto& g : t.scene().objects()) left.push_back(g.get());
    EXPECT_EQ(left, (std::vector<GameObject*>{keep1, keep2, keep3}));
    EXPECT_EQ(t.engine().objectCount(), before - 6);
    // A later frame that destroys nothing leaves the list as it is.
    t.Frame();
    EXPECT_EQ(t.scene().objects().size(), 3u);
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
    auto* parent = t.Create("p");
    auto* child = t.Create("c", parent->transform());
    AddRecorder(child, "c");
    Ref<GameObject> childRef(child);
    t.Frame();
    Destroy(parent);
    t.Frame();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(t.engine().objectCount(), 0u);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdate) {
    auto* r = AddRecorder(t.Create("x"), "x");
    t.Frame();
    r->SetEnabled(false);
    journal.clear();
    t.Frame(2);
    EXPECT_EQ(journal, (std::vector<std::string>{}));
}

TEST_F(Lifecycle, InstantiateWakesTheTemplateAfterItIsBuilt) {
    Prefab p{"thing", [](GameObject& g) {
                 auto* r = g.AddComponent<Recorder>();
                 r->id = "fresh";  // set after AddComponent, seen by Awake
             }};
    auto* go = Instantiate(p, Vector3{1, 2, 3});
    EXPECT_EQ(go->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(journal, (std::vector<std::string>{"fresh.Awake", "fresh.OnEnable"}));
}

TEST(Singletons, FirstRegistrationWinsAndIsForgottenWithTheEngine) {
    struct Solo : Component {};
    {
        TestEngine t;
        auto* a = t.Create("a")->AddComponent<Solo>();
        auto* b = t.Create("b")->AddComponent<Solo>();
        EXPECT_TRUE(t.engine().RegisterSingleton(a));
        EXPECT_FALSE(t.engine().RegisterSingleton(b));
        EXPECT_EQ(t.engine().Singleton<Solo>(), a);
    }
    TestEngine fresh;
    EXPECT_EQ(fresh.engine().Singleton<Solo>(), nullptr);
}

TEST(Singletons, ADestroyedSingletonLeavesItsPlaceToTheNext) {
    struct Solo : Component {};
    struct Other : Component {};
    TestEngine t;
    EXPECT_EQ(t.engine().Singleton<Other>(), nullptr) << "asking for a class never registered";
    auto* a = t.Create("a")->AddComponent<Solo>();
    auto* b = t.Create("b")->AddComponent<Solo>();
    ASSERT_TRUE(t.engine().RegisterSingleton(a));
    EXPECT_EQ(t.engine().Singleton<Other>(), nullptr) << "one class's singleton is not another's";
    Destroy(a->gameObject());
    t.Frame();
    EXPECT_EQ(t.engine().Singleton<Solo>(), nullptr);
    EXPECT_TRUE(t.engine().RegisterSingleton(b));
    EXPECT_EQ(t.engine().Singleton<Solo>(), b);
}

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

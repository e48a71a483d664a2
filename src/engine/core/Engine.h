#pragma once
// The running engine: time, scenes, the frame loop, timed routines, scheduled calls, deferred
// destruction, singletons and subsystems. One engine is current at a time; statics such as Time,
// Random and SceneManager read it.
//
// Frame order of Step(dt): advance time; subsystems' BeginFrame; fixed steps of fixedDeltaTime (FixedUpdate, then the
// subsystems' fixed step: physics and its callbacks); pending Starts; subsystems' PreUpdate
// (navigation); Update; timed routines and scheduled calls that are due; subsystems' Animate
// (animators and their events); LateUpdate; subsystems' PostLateUpdate; deferred destruction;
// scene loads and unloads that were requested on an earlier frame; subsystems' EndFrame.
#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;

namespace detail {
// The next free subsystem (or singleton) slot number: 0, 1, 2, ... in the order classes are
// first looked up.
size_t NextSystemSlot();
size_t NextSingletonSlot();
template <class T>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}
template <class T>
size_t SingletonSlot() {
    static const size_t slot = NextSingletonSlot();
    return slot;
}
}  // namespace detail

// A subsystem of the engine (physics, navigation, animation, platform services). It is created
// on first use and destroyed with the engine; the phase hooks run in creation order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // The first step of a frame, once its time has advanced, before any fixed step.
    virtual void BeginFrame() { idle_ |= kHookBeginFrame; }
    virtual void FixedStep(float /*dt*/) { idle_ |= kHookFixedStep; }
    virtual void PreUpdate(float /*dt*/) { idle_ |= kHookPreUpdate; }
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) { idle_ |= kHookAnimate; }
    virtual void PostLateUpdate() { idle_ |= kHookPostLateUpdate; }
    virtual void SceneLoaded(Scene& /*scene*/) {}
    // The last step of a frame, after its scene loads and unloads have completed.
    virtual void EndFrame() { idle_ |= kHookEndFrame; }
    // Before any object of the engine is torn down.
    virtual void Shutdown() {}

private:
    friend class Engine;
    // The frame phases. A hook left as it is here does nothing: the first call of it sets its
    // phase's bit, and the engine stops calling it (most subsystems use one or two phases).
    enum Phase : std::uint8_t {
        kHookBeginFrame = 1,
        kHookFixedStep = 2,
        kHookPreUpdate = 4,
        kHookAnimate = 8,
        kHookPostLateUpdate = 16,
        kHookEndFrame = 32
    };
    static constexpr int kHookPhases = 6;
    std::uint8_t idle_ = 0;
};

struct EngineConfig {
    double fixedDeltaTime = 0.02;
    uint64_t seed = 1;
    // Longest stretch of game time one frame may simulate with fixed steps.
    double maximumDeltaTime = 1.0 / 3.0;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Asked on almost every line of engine and game code, so answered inline.
    static Engine& Current() {
        assert(current_ && "no engine is running");
        return *current_;
    }
    static Engine* CurrentOrNull() { return current_; }

    // Runs one frame of dt seconds of unscaled time.
    void Step(double dt);
    void RunFrames(int frames, double dt) {
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    // Steps until the given unscaled time has passed.
    void RunSeconds(double seconds, double dt);

    // Time.
    double time() const { return inFixed_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double dt) { fixedDeltaTime_ = dt; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }
    uint64_t frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixed_; }
    // True while Step runs a frame (from its time advance to its subsystems' EndFrame).
    bool inFrame() const { return inFrame_; }

    Clock& clock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
    RandomGenerator& random() { return random_; }
    uint64_t seed() const { return config_.seed; }
    // A number no other engine of this program has had: remembered answers of one engine are
    // never taken for another's.
    uint64_t serial() const { return serial_; }
    const EngineConfig& config() const { return config_; }

    // Subsystems and services, one of each type, created on first use. Each class has a slot
    // number of its own (given on its first lookup in the program), so finding one is an index.
    template <class T>
    T& system() {
        if (T* found = findSystem<T>()) return *found;
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        AddSystem(detail::SystemSlot<T>(), std::move(sys));
        return ref;
    }
    template <class T>
    T* findSystem() {
        const size_t slot = detail::SystemSlot<T>();
        return slot < systems_.size() ? static_cast<T*>(systems_[slot].get()) : nullptr;
    }
    // Installs a subsystem in place of the one of its type (which is destroyed).
    template <class T>
    void setSystem(std::unique_ptr<T> sys) {
        AddSystem(detail::SystemSlot<T>(), std::move(sys));
    }

    // Raised when a subsystem joins the engine, so observers (session recorders) can attach to
    // services without creating them early and changing the order their hooks run in.
    Event<EngineSystem&> systemCreated;

    // Singletons: the first object registered for a type stays registered while it lives. Each
    // class has a slot number of its own, as subsystems do.
    template <class T>
    bool RegisterSingleton(T* obj) {
        const size_t index = detail::SingletonSlot<T>();
        if (index >= singletons_.size()) singletons_.resize(index + 1);
        auto& slot = singletons_[index];
        if (slot.get()) return false;
        slot = Ref<Object>(obj);
        return true;
    }
    template <class T>
    T* Singleton() const {
        const size_t index = detail::SingletonSlot<T>();
        return index < singletons_.size() ? static_cast<T*>(singletons_[index].get()) : nullptr;
    }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool IsSceneRegistered(const std::string& name) const { return builders_.count(name) != 0; }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    Scene* activeScene() const { return activeScene_; }
    bool SetActiveScene(Scene* s);
    Scene* GetSceneByName(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // A scene created empty and loaded at once (tests and the persistent scene of the app).
    Scene& CreateScene(const std::string& name);
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    // Objects built between BeginBuild and the matching EndBuild are woken (Awake, OnEnable) at the
    // end, in creation order, so builders can wire references before any component runs.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    // Where objects created without a parent go: the scene being built, else the active scene.
    Scene* buildTarget() const { return buildScene_ ? buildScene_ : activeScene_; }

    // Routines and scheduled calls (used through Component).
    uint64_t StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(Component* owner);
    bool RoutineRunning(uint64_t id) const;
    size_t routineCount() const;
    void AddInvoke(Component* owner, std::string_view name, double delay, double rate, std::function<void()> fn);
    // Keeps a name that Invoke will be given, ahead of its first use (while a level loads), so
    // that scheduling it the first time in play allocates nothing.
    void KeepInvokeName(std::string_view name);
    void CancelInvoke(Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Destruction (used through Destroy).
    void RequestDestroy(GameObject* obj, double delay);
    void RequestDestroy(Component* comp, double delay);

    // Number of objects alive in all scenes.
    size_t objectCount() const;
    // Grows whenever an object is made or moves in the hierarchy (a new parent, scene or sibling
    // place): a lookup by name or path answered at one value gives the same answer while the value
    // holds, unless an object it found is gone. The activation version grows whenever an object
    // turns active or inactive in the hierarchy, for lookups that see only active objects.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    uint64_t activationVersion() const { return activationVersion_; }
    // Grows whenever objects are destroyed (before their memory goes): while it holds, an object
    // seen alive at that value is still there.
    uint64_t destroyVersion() const { return destroyVersion_; }
    // Grows whenever an object is marked for destruction (its destroyRequested() turns true):
    // with the versions above it says when no look at which objects stand can have changed.
    uint64_t destroyRequests() const { return destroyRequests_; }
    // Objects made since the engine started, in every scene.
    uint64_t objectsMade() const { return objectsMade_; }
    void HierarchyChanged() { ++hierarchyVersion_; }
    void ActivationChanged() { ++activationVersion_; }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend struct NextFrame;
    friend struct WaitSeconds;
    friend struct WaitRealSeconds;
    friend struct WaitUntil;
    friend struct Routine::ChildAwaiter;

    // The wait of a suspended routine is copied here from its promise, so the per-frame check
    // walks one contiguous array instead of touching every coroutine frame.
    struct RoutineEntry {
        Routine::Handle h;
        uint64_t id;
        Component* owner;
        double until = 0;
        uint64_t mark = 0;  // frame for NextFrame, routine id for Child
        WaitKind kind = WaitKind::None;
        bool stopped = false;
        bool running = false;
    };
    struct InvokeEntry {
        Component* owner;
        Ref<Component> ref;
        const std::string* name;  // in invokeNames_
        double due;
        double rate;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct PendingScene {
        enum Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        uint64_t requestFrame;
        std::shared_ptr<AsyncOperation> op;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        bool isObject;
        double due;
    };

    void RunFixedSteps();
    void RunStarts();
    template <class F>
    void RunList(std::vector<Component*>& list, bool& dirty, F call);
    void RunRoutines();
    void RunInvokes();
    void FlushDestroy();
    void FlushScenes();
    void CompactRoutines();
    void Resume(size_t index);
    bool RoutineReady(const RoutineEntry& e) const;

    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void QueueWake(GameObject* go);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void BuildScene(Scene& scene, const SceneBuilder& builder);
    void UnloadNow(Scene& scene);

    static inline Engine* current_ = nullptr;

    EngineConfig config_;
    double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedTime_ = 0;
    double fixedDeltaTime_;
    float timeScale_ = 1.f;
    uint64_t frame_ = 0;
    uint64_t serial_;
    uint64_t hierarchyVersion_ = 0;
    uint64_t activationVersion_ = 0;
    uint64_t destroyVersion_ = 0;
    uint64_t destroyRequests_ = 0;
    uint64_t objectsMade_ = 0;
    bool inFixed_ = false;
    bool inFrame_ = false;
    std::unique_ptr<Clock> clock_;
    RandomGenerator random_;

    void AddSystem(size_t slot, std::unique_ptr<EngineSystem> sys);
    // Calls one phase's hook of the subsystems that still may do something in it, in the order
    // their hooks run in (systems made during the phase are called in it too).
    template <class Call>
    void RunPhase(int phase, Call call);

    // Subsystems by their class's slot number (empty where that class has none here);
    // systemOrder_ is the order their hooks run in (and, reversed, the order they are destroyed in).
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;
    // Per phase (bit n of EngineSystem::Phase is phase n), systemOrder_ without the subsystems
    // whose hook of that phase was found to do nothing.
    std::vector<EngineSystem*> phases_[EngineSystem::kHookPhases];
    std::vector<Ref<Object>> singletons_;

    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<PendingScene> pendingScenes_;

    int buildDepth_ = 0;
    Scene* buildScene_ = nullptr;
    Component* runningOwner_ = nullptr;
    Engine* previous_ = nullptr;
    std::vector<GameObject*> wakeQueue_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startSpare_;  // an emptied batch's room, for the next one
    std::vector<Component*> updateList_, fixedList_, lateList_;
    bool updateDirty_ = false, fixedDirty_ = false, lateDirty_ = false;

    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;
    bool routinesDirty_ = false;
    int routinePhaseDepth_ = 0;
    std::vector<InvokeEntry> invokes_;
    // Every name a call was scheduled under, kept once, so scheduling copies no string.
    std::set<std::string, std::less<>> invokeNames_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    double nextDelayedDue_ = std::numeric_limits<double>::infinity();  // the earliest due time of delayedDestroys_
    bool tearingDown_ = false;
};

}  // namespace engine

/*
 * Drives a game frame by frame: Step advances the times, then runs system phases, fixed steps,
 * queued Starts, component updates, routines and timed calls in one set order, and leaves
 * destruction and scene changes to the end of the frame. Hooks may add or remove entries while a
 * list is being walked, so entries are marked or cleared in place and the lists are compacted
 * after the pass. Routine frames have to be destroyed before the components that own them, since
 * compaction writes to the owner.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
size_t NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
size_t NextSingletonSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

namespace {
std::atomic<uint64_t> gEngines{0};
// Waits compare against times with a margin of a microsecond, so a wait of 0.1 s (a float, a hair
// above 0.1) at 1/60 s frames resumes on frame 6, where accumulated time reaches 0.1.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config), fixedDeltaTime_(config.fixedDeltaTime), serial_(++gEngines), clock_(std::make_unique<SteppedClock>()),
      random_(config.seed) {
    // Engines nest like a stack: the new one becomes current and the destructor puts the earlier
    // one back, so a nested engine has to go first.
    previous_ = current_;
    current_ = this;
    // Room for the delayed destroys a busy level has waiting at once (effects, coins, parts), so a
    // request in play does not grow the list.
    constexpr size_t kDelayedRoom = 128;
    delayedDestroys_.reserve(kDelayedRoom);
    // Room for the calls scheduled at once, so the first ones scheduled in play do not grow the list.
    constexpr size_t kInvokeRoom = 64;
    invokes_.reserve(kInvokeRoom);
}

// Systems shut down in creation order while everything still exists; then go routine frames, timed
// calls, scenes from the newest, singletons, and last the systems in reverse order. tearingDown_
// keeps UnloadNow from raising sceneUnloaded.
Engine::~Engine() {
    tearingDown_ = true;
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Shutdown();
    // Routine frames go before the objects their code refers to.
    for (auto& r : routines_)
        if (r.h) r.h.destroy();
    routines_.clear();
    invokes_.clear();
    while (!scenes_.empty()) UnloadNow(*scenes_.back());
    singletons_.clear();
    // Later subsystems may use earlier ones until they go.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it)
        for (auto& sys : systems_)
            if (sys.get() == *it) sys.reset();
    systemOrder_.clear();
    for (auto& list : phases_) list.clear();
    systems_.clear();
    current_ = previous_;
}

void Engine::AddSystem(size_t index, std::unique_ptr<EngineSystem> sys) {
    EngineSystem& ref = *sys;
    if (index >= systems_.size()) systems_.resize(index + 1);
    auto& slot = systems_[index];
    // A replaced system has to leave the lists before the move into the slot deletes it.
    if (slot) {
        std::erase(systemOrder_, slot.get());
        for (auto& list : phases_) std::erase(list, slot.get());
    }
    systemOrder_.push_back(sys.get());
    for (auto& list : phases_) list.push_back(sys.get());
    slot = std::move(sys);
    systemCreated.Raise(ref);
}

void Engine::RunSeconds(double seconds, double dt) {
    // The slack keeps rounding from adding a frame: 0.1 s at 1/60 s ends after six steps even if
    // they sum to a hair less. dt has to be above 0 for the loop to end.
    const double end = unscaledTime_ + seconds - kTimeSlack;
    while (unscaledTime_ < end) Step(dt);
}

void Engine::Step(double dt) {
    struct FrameScope {
        bool& flag;
        explicit FrameScope(bool& f) : flag(f) { flag = true; }
        ~FrameScope() { flag = false; }
    } scope(inFrame_);
    ++frame_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    clock_->Advance(dt);
    // Only game time is cut and scaled; unscaled time and the clock get the whole frame. With a
    // maximum of 0.1 s and a time scale of 0.5, a frame of 0.4 s moves game time by 0.05 s.
    deltaTime_ = std::min(dt, config_.maximumDeltaTime) * timeScale_;
    time_ += deltaTime_;

    RunPhase(0, [](EngineSystem* s) { s->BeginFrame(); });
    RunFixedSteps();
    // A component enabled in a fixed step is started in time for this frame's Update; one enabled
    // in an Update waits for the next frame.
    RunStarts();
    RunPhase(2, [this](EngineSystem* s) { s->PreUpdate(static_cast<float>(deltaTime_)); });
    RunList(updateList_, updateDirty_, [](Component* c) { c->Update(); });
    RunRoutines();
    RunInvokes();
    RunPhase(3, [this](EngineSystem* s) {
        s->Animate(static_cast<float>(deltaTime_), static_cast<float>(unscaledDeltaTime_));
    });
    RunList(lateList_, lateDirty_, [](Component* c) { c->LateUpdate(); });
    RunPhase(4, [](EngineSystem* s) { s->PostLateUpdate(); });
    FlushDestroy();
    FlushScenes();
    RunPhase(5, [](EngineSystem* s) { s->EndFrame(); });
}

// Calls one hook on each system of a phase. A system whose idle_ has the phase's bit set after its
// call is dropped from that list, so later frames pass it by. The removal waits for the end of the
// loop, which goes by index because a hook may add systems.
template <class Call>
void Engine::RunPhase(int phase, Call call) {
    std::vector<EngineSystem*>& list = phases_[phase];
    const auto bit = static_cast<std::uint8_t>(1u << phase);
    bool idle = false;
    for (size_t i = 0; i < list.size(); ++i) {
        EngineSystem* s = list[i];
        call(s);
        // A hook may replace its own subsystem (which then is no longer in the list).
        if (i < list.size() && list[i] == s && (s->idle_ & bit)) idle = true;
    }
    if (idle) std::erase_if(list, [bit](const EngineSystem* s) { return (s->idle_ & bit) != 0; });
}

void Engine::RunFixedSteps() {
    // Runs the whole steps that fit into game time and leaves the rest for later frames. From
    // zero, with steps of 0.02 s and frames of 1/60 s, frame 1 runs none and frames 2 to 6 run one
    // each; at frame 6 both times are 0.1 s and the slack absorbs the rounding.
    while (fixedTime_ + fixedDeltaTime_ <= time_ + kTimeSlack) {
        inFixed_ = true;
        fixedTime_ += fixedDeltaTime_;
        RunList(fixedList_, fixedDirty_, [](Component* c) { c->FixedUpdate(); });
        RunPhase(1, [this](EngineSystem* s) { s->FixedStep(static_cast<float>(fixedDeltaTime_)); });
        inFixed_ = false;
    }
}

void Engine::RunStarts() {
    // Repeats until the queue stays empty, so components enabled by a Start are started in the
    // same frame.
    while (!startQueue_.empty()) {
        // The queue takes the room of the last batch, so queueing starts does not allocate once
        // the lists have grown; a Start that starts more takes an empty spare and leaves its own.
        std::vector<Ref<Component>> batch = std::move(startSpare_);
        startSpare_ = {};
        batch.clear();
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the checks, so a component disabled ahead of its Start is dropped
            // here and can be queued again by its next enable.
            c->startQueued_ = false;
            if (c->started_ || !c->active_) continue;
            c->started_ = true;
            FrameProfile::Hook timed(c->profiledAs());
            c->Start();
        }
        batch.clear();
        if (batch.capacity() > startSpare_.capacity()) startSpare_ = std::move(batch);
    }
}

// Calls one hook on the started components listed when the pass begins. One registered meanwhile
// is appended and waits for the next pass; one unregistered leaves a null, so the positions of the
// others hold until the compaction below.
template <class F>
void Engine::RunList(std::vector<Component*>& list, bool& dirty, F call) {
    const size_t n = list.size();
    // Components live wherever they were allocated; fetching a few ahead hides the memory
    // latency of large worlds, whose components no longer fit the processor's caches. Almost
    // every hook reads its object's transform, so that is fetched too, in a second stage: the
    // component fetched further ahead is in the cache by the time its transform pointer is read.
    constexpr size_t kAhead = 8;
    constexpr size_t kFarAhead = 16;
    // The main loop fetches 16 ahead and so begins with entry 16; entries 8 to 15 are fetched here
    // because it reads their transform pointers right away.
    for (size_t j = kAhead; j < kFarAhead && j < n; ++j) {
        const char* c = reinterpret_cast<const char*>(list[j]);
        __builtin_prefetch(c);
        __builtin_prefetch(c + 64);
    }
    for (size_t i = 0; i < n; ++i) {
        if (i + kFarAhead < n) {
            // The component's first two cache lines: its engine state and its own first fields.
            const char* far = reinterpret_cast<const char*>(list[i + kFarAhead]);
            __builtin_prefetch(far);
            __builtin_prefetch(far + 64);
        }
        if (i + kAhead < n) {
            if (const Component* ahead = list[i + kAhead]) {
                // The lines of the transform's own fields (local and world values, parent,
                // children, marks and turn): past the component's, some 170 bytes.
                const char* t = reinterpret_cast<const char*>(ahead->transform_);
                __builtin_prefetch(t + 76);
                __builtin_prefetch(t + 140);
                __builtin_prefetch(t + 204);
                __builtin_prefetch(t + 248);
            }
        }
        Component* c = list[i];
        // A component enabled in a fixed step is listed at once, but is passed by until RunStarts
        // has started it.
        if (c && c->started_) {
            FrameProfile::Hook timed(c->profiledAs());
            call(c);
        }
    }
    if (!dirty) return;
    dirty = false;
    // The list's address tells which index field belongs to it. In [A, null, C], C moves to slot 1
    // and its index becomes 1; a stale index would make Unregister clear the wrong slot.
    int Component::*idx = &list == &updateList_ ? &Component::updateIdx_
                          : &list == &fixedList_ ? &Component::fixedIdx_
                                                 : &Component::lateIdx_;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->*idx = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
}

// Lists the component for the hooks its class overrides. The stored index spares Unregister a
// search, and an index of 0 or more means already listed.
void Engine::Register(Component* c) {
    if (c->hasUpdate_ && c->updateIdx_ < 0) {
        c->updateIdx_ = static_cast<int>(updateList_.size());
        updateList_.push_back(c);
    }
    if (c->hasFixedUpdate_ && c->fixedIdx_ < 0) {
        c->fixedIdx_ = static_cast<int>(fixedList_.size());
        fixedList_.push_back(c);
    }
    if (c->hasLateUpdate_ && c->lateIdx_ < 0) {
        c->lateIdx_ = static_cast<int>(lateList_.size());
        lateList_.push_back(c);
    }
}

// Clears slots instead of erasing them, because this may run inside RunList, whose loop and stored
// indices depend on positions. The dirty mark has RunList close the gaps.
void Engine::Unregister(Component* c) {
    if (c->updateIdx_ >= 0) {
        updateList_[static_cast<size_t>(c->updateIdx_)] = nullptr;
        c->updateIdx_ = -1;
        updateDirty_ = true;
    }
    if (c->fixedIdx_ >= 0) {
        fixedList_[static_cast<size_t>(c->fixedIdx_)] = nullptr;
        c->fixedIdx_ = -1;
        fixedDirty_ = true;
    }
    if (c->lateIdx_ >= 0) {
        lateList_[static_cast<size_t>(c->lateIdx_)] = nullptr;
        c->lateIdx_ = -1;
        lateDirty_ = true;
    }
}

void Engine::QueueStart(Component* c) {
    if (c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

void Engine::QueueWake(GameObject* go) { wakeQueue_.push_back(go); }

void Engine::EndBuild() {
    assert(buildDepth_ > 0);
    // Builds nest, and only the outermost one wakes the objects, so that hooks meet the finished
    // hierarchy.
    if (--buildDepth_ > 0) return;
    std::vector<GameObject*> batch;
    batch.swap(wakeQueue_);
    // The raw pointers serve the loops that run before any hook; after that a hook may destroy
    // objects of the batch, so the last loop goes through Refs.
    std::vector<Ref<GameObject>> live(batch.begin(), batch.end());
    for (GameObject* go : batch) go->building_ = false;
    // Activity is a property of the finished hierarchy, so compute it for all before any hook runs.
    for (GameObject* go : batch) {
        bool active = true;
        for (Transform* t = go->transform(); t && active; t = t->parent())
            active = t->gameObject()->activeSelf_ && !t->gameObject()->destroyRequested_;
        go->activeInHierarchy_ = active;
    }
    for (auto& ref : live) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) go->components_[i]->RefreshActive();
    }
}

// ---- Routines -------------------------------------------------------------------------------

uint64_t Engine::StartRoutine(Component* owner, Routine routine) {
    // The entry takes over the coroutine frame. Resume then runs the body up to its first wait,
    // before the caller has the id.
    const uint64_t id = nextRoutineId_++;
    routines_.push_back(RoutineEntry{routine.Release(), id, owner});
    ++owner->routineCount_;
    Resume(routines_.size() - 1);
    return id;
}

// Runs a routine up to its next wait and notes what it waits for. The raised depth holds off
// compaction, so index still names this entry afterwards. The running owner is saved because a
// routine may start another from its body.
void Engine::Resume(size_t index) {
    Component* savedOwner = runningOwner_;
    runningOwner_ = routines_[index].owner;
    routines_[index].running = true;
    Routine::Handle h = routines_[index].h;
    ++routinePhaseDepth_;
    {
        FrameProfile::Hook timed(runningOwner_->profiledAs());
        h.resume();
    }
    --routinePhaseDepth_;
    // The vector may have grown while the routine ran.
    RoutineEntry& e = routines_[index];
    e.running = false;
    if (h.done()) {
        e.stopped = true;
        routinesDirty_ = true;
    } else {
        const auto& p = h.promise();
        e.kind = p.kind;
        // The kind decides whether until holds a time or mark holds a child's id or a frame
        // number. A next-frame wait made in frame 7 stores 7 and is ready from frame 8.
        switch (p.kind) {
            case WaitKind::GameTime: e.until = time() + static_cast<double>(p.seconds); break;
            case WaitKind::RealTime: e.until = unscaledTime_ + static_cast<double>(p.seconds); break;
            case WaitKind::Child: e.mark = p.child; break;
            default: e.mark = frame_; break;
        }
    }
    runningOwner_ = savedOwner;
}

// A child counts as over when it has finished, was stopped or is no longer listed, so stopping a
// child releases its parent. An Until wait needs a predicate to become ready.
bool Engine::RoutineReady(const RoutineEntry& e) const {
    switch (e.kind) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return frame_ > e.mark;
        case WaitKind::GameTime: return time_ + kTimeSlack >= e.until;
        case WaitKind::RealTime: return unscaledTime_ + kTimeSlack >= e.until;
        case WaitKind::Until: {
            const auto& pred = e.h.promise().pred;
            return pred && pred();
        }
        case WaitKind::Child: return !RoutineRunning(e.mark);
    }
    return true;
}

__attribute__((flatten)) void Engine::RunRoutines() {
    ++routinePhaseDepth_;
    // A routine started during the pass has already run to its first wait, so it is first looked
    // at in the next frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.stopped || e.running) continue;
        if (RoutineReady(e)) Resume(i);
    }
    --routinePhaseDepth_;
    CompactRoutines();
}

// Frees the frames of stopped routines and closes the gaps, keeping the order. It writes to each
// owner's routineCount_, so it has to run before an owner's memory goes. While a routine runs it
// does nothing, and the dirty flag stays set for a later call.
void Engine::CompactRoutines() {
    if (!routinesDirty_ || routinePhaseDepth_ > 0) return;
    routinesDirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < routines_.size(); ++r) {
        RoutineEntry& e = routines_[r];
        if (e.stopped && !e.running) {
            e.h.destroy();
            --e.owner->routineCount_;
            continue;
        }
        if (w != r) routines_[w] = routines_[r];
        ++w;
    }
    routines_.resize(w);
}

// Only marks the entry, which lets a routine stop itself: its frame is still executing and must
// not be destroyed before CompactRoutines.
void Engine::StopRoutine(uint64_t id) {
    for (auto& e : routines_)
        if (e.id == id) {
            if (!e.stopped) routinesDirty_ = true;
            e.stopped = true;
            return;
        }
}

void Engine::StopRoutinesOf(Component* owner) {
    if (owner->routineCount_ == 0) return;
    for (auto& e : routines_)
        if (e.owner == owner && !e.stopped) {
            e.stopped = true;
            routinesDirty_ = true;
        }
}

bool Engine::RoutineRunning(uint64_t id) const {
    for (auto& e : routines_)
        if (e.id == id) return !e.stopped;
    return false;
}

size_t Engine::routineCount() const {
    size_t n = 0;
    for (auto& e : routines_) n += !e.stopped;
    return n;
}

// ---- Scheduled calls ------------------------------------------------------------------------

void Engine::AddInvoke(Component* owner, std::string_view name, double delay, double rate, std::function<void()> fn) {
    // Entries point at one stored copy of the name, so a known name needs no new string. The owner
    // is kept as a plain pointer to compare and as a Ref to notice that it has gone.
    auto kept = invokeNames_.find(name);
    if (kept == invokeNames_.end()) kept = invokeNames_.emplace(name).first;
    invokes_.push_back(InvokeEntry{owner, Ref<Component>(owner), &*kept, time_ + delay, rate, std::move(fn)});
}

void Engine::KeepInvokeName(std::string_view name) {
    if (invokeNames_.find(name) == invokeNames_.end()) invokeNames_.emplace(name);
}

// A null name cancels all calls of the owner. Entries are only marked, since this may run from a
// call inside RunInvokes, which walks them by index.
void Engine::CancelInvoke(Component* owner, const std::string* name) {
    for (auto& e : invokes_)
        if (e.owner == owner && (!name || *e.name == *name)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string& name) const {
    for (auto& e : invokes_)
        if (e.owner == owner && !e.cancelled && *e.name == name && e.ref) return true;
    return false;
}

// Runs each due entry at most once per frame; calls scheduled meanwhile wait for the next frame.
// The function is moved or copied out before it runs, because it may schedule calls and so move
// the entries.
void Engine::RunInvokes() {
    const size_t n = invokes_.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) {
            any = true;
            continue;
        }
        if (!invokes_[i].ref) {
            invokes_[i].cancelled = true;
            any = true;
            continue;
        }
        if (time_ + kTimeSlack < invokes_[i].due) continue;
        std::function<void()> fn;
        if (invokes_[i].rate < 0) {
            // Marked before the call, so IsInvoking no longer counts this entry while its function
            // runs.
            invokes_[i].cancelled = true;
            any = true;
            fn = std::move(invokes_[i].fn);
        } else {
            // Adding to the due time instead of the current time prevents drift: due at 1.0 with a
            // rate of 0.25 and reached at 1.01, the next call is due at 1.25. After a long frame
            // the calls catch up one per frame.
            invokes_[i].due += invokes_[i].rate;
            fn = invokes_[i].fn;
        }
        FrameProfile::Hook timed(invokes_[i].owner->profiledAs());
        fn();
    }
    if (any) std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- Destruction ----------------------------------------------------------------------------

void Engine::RequestDestroy(GameObject* obj, double delay) {
    // A delayed request does not mark the object, which stays active meanwhile and can still be
    // destroyed earlier by another request.
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(obj), true, time_ + delay});
        nextDelayedDue_ = std::min(nextDelayedDue_, time_ + delay);
        return;
    }
    if (obj->destroyRequested_) return;
    obj->destroyRequested_ = true;
    ++destroyRequests_;
    destroyObjects_.push_back(obj);
}

void Engine::RequestDestroy(Component* comp, double delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(comp), false, time_ + delay});
        nextDelayedDue_ = std::min(nextDelayedDue_, time_ + delay);
        return;
    }
    if (comp->destroying_) return;
    destroyComponents_.push_back(comp);
}

void Engine::FlushDestroy() {
    // The delayed requests are looked at only on a frame where the earliest of them is due
    // (one whose target has gone meanwhile does nothing then either).
    if (!delayedDestroys_.empty() && time_ + kTimeSlack >= nextDelayedDue_) {
        for (auto& d : delayedDestroys_) {
            if (time_ + kTimeSlack < d.due) continue;
            if (Object* o = d.target.get()) {
                // Delay 0 uses the immediate queues, so the target goes in this same flush and the
                // list being walked does not grow.
                if (d.isObject) RequestDestroy(static_cast<GameObject*>(o), 0);
                else RequestDestroy(static_cast<Component*>(o), 0);
            }
            d.target.reset();
        }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
        nextDelayedDue_ = std::numeric_limits<double>::infinity();
        for (const DelayedDestroy& d : delayedDestroys_) nextDelayedDue_ = std::min(nextDelayedDue_, d.due);
    }
    std::vector<Scene*> touched;
    // The objects this flush destroys (each root with the subtree DestroyObjectNow takes with
    // it, listed before its hooks run, as it lists them), so the scenes drop exactly these by
    // their addresses instead of asking every object of the scene whether it is alive. The list
    // keeps its room from flush to flush, and starts with room for a large one, so destroying
    // does not allocate for it in the middle of a game.
    thread_local std::vector<GameObject*> deadKept = [] {
        std::vector<GameObject*> room;
        room.reserve(256);
        return room;
    }();
    std::vector<GameObject*> dead = std::move(deadKept);
    dead.clear();
    // OnDisable and OnDestroy may request more destruction, so rounds repeat until both queues
    // stay empty. Each queue is swapped out first, leaving the hooks a fresh one.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        for (Component* c : comps) DestroyComponentNow(c);
        std::vector<GameObject*> objs;
        objs.swap(destroyObjects_);
        for (GameObject* g : objs) {
            // A parent destroyed earlier in the flush may have taken this object along. Its memory
            // stays until the scenes drop it below, so the pointer can still be asked.
            if (!g->alive()) continue;
            touched.push_back(g->scene_);
            const size_t first = dead.size();
            dead.push_back(g);
            for (size_t i = first; i < dead.size(); ++i)
                for (Transform* c : dead[i]->transform()->children()) dead.push_back(c->gameObject());
            DestroyObjectNow(g);
        }
    }
    if (!touched.empty()) {
        // Routine frames of the dead go before the memory they refer to.
        CompactRoutines();
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        std::sort(dead.begin(), dead.end());
        for (Scene* s : touched)
            std::erase_if(s->objects_, [&dead](const std::unique_ptr<GameObject>& g) {
                return std::binary_search(dead.begin(), dead.end(), g.get());
            });
    }
    dead.clear();
    deadKept = std::move(dead);
}

// With destroying_ set, RefreshActive can only lead to OnDisable, and OnDestroy runs only if Awake
// did. Compaction comes before Detach because it still writes to the component's routineCount_.
void Engine::DestroyComponentNow(Component* c) {
    if (!c->alive() || c->destroying_) return;
    GameObject* go = c->go_;
    c->destroying_ = true;
    go->ComponentsChanged();
    c->RefreshActive();
    StopRoutinesOf(c);
    if (c->awoken_) c->OnDestroy();
    CompactRoutines();
    go->Detach(c);
}

void Engine::DestroyObjectNow(GameObject* root) {
    // The whole subtree goes; hooks first, then the tokens, then (by the caller) the memory.
    ++destroyVersion_;
    std::vector<GameObject*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform()->children()) subtree.push_back(c->gameObject());
    ++destroyRequests_;
    // The whole subtree is disabled before its first OnDestroy runs, parents ahead of children.
    // Nothing is marked dead until both loops of hooks are through, so alive() still holds inside
    // them.
    for (GameObject* g : subtree) {
        g->destroyRequested_ = true;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroying_ = true;
            g->ComponentsChanged();
            StopRoutinesOf(c);
            c->RefreshActive();
        }
    }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_ && !c->isTransform_) c->OnDestroy();
        }
    if (Transform* p = root->transform()->parent(); p && p->alive()) {
        std::erase(p->children_, root->transform());
        p->SubtreeChanged();
    }
    root->transform()->SetParentPointer(nullptr);
    for (GameObject* g : subtree) {
        g->activeInHierarchy_ = false;
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    }
}

size_t Engine::objectCount() const {
    size_t n = 0;
    for (auto& s : scenes_) n += s->objects_.size();
    return n;
}

// ---- Scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!builders_.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pendingScenes_.push_back({PendingScene::Load, name, mode, frame_, op});
    return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(const std::string& name) {
    if (!GetSceneByName(name)) {
        Log::Error("Scene '" + name + "' couldn't be unloaded because it is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pendingScenes_.push_back({PendingScene::Unload, name, LoadSceneMode::Additive, frame_, op});
    return op;
}

bool Engine::SetActiveScene(Scene* s) {
    if (!s || !s->loaded_) return false;
    activeScene_ = s;
    return true;
}

Scene* Engine::GetSceneByName(const std::string& name) const {
    // The first match in load order wins, so of two scenes with the same name the older one is
    // found, and unloaded.
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

Scene& Engine::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(this, name, nextSceneHandle_++));
    Scene& s = *scenes_.back();
    s.loaded_ = true;
    if (!activeScene_) activeScene_ = &s;
    return s;
}

void Engine::BuildScene(Scene& scene, const SceneBuilder& builder) {
    Scene* saved = buildScene_;
    // Set only while the builder runs, then put back for an outer build. EndBuild comes last, so
    // Awake and OnEnable find the scene marked as loaded.
    buildScene_ = &scene;
    BeginBuild();
    builder(scene);
    buildScene_ = saved;
    scene.loaded_ = true;
    EndBuild();
}

void Engine::FlushScenes() {
    if (pendingScenes_.empty()) return;
    std::vector<PendingScene> due;
    std::vector<PendingScene> later;
    // A request made in frame 10 is carried out at the end of frame 11. The due ones are taken out
    // before any is handled, since hooks and listeners may queue new ones.
    for (auto& p : pendingScenes_) (p.requestFrame < frame_ ? due : later).push_back(std::move(p));
    pendingScenes_ = std::move(later);
    for (auto& p : due) {
        if (p.kind == PendingScene::Load) {
            if (p.mode == LoadSceneMode::Single)
                while (!scenes_.empty()) UnloadNow(*scenes_.back());
            scenes_.push_back(std::make_unique<Scene>(this, p.name, nextSceneHandle_++));
            Scene& s = *scenes_.back();
            // Awake and OnEnable run in here, before the systems and then the listeners of
            // sceneLoaded are told; Start follows in the next frame.
            BuildScene(s, builders_[p.name]);
            if (!activeScene_ || p.mode == LoadSceneMode::Single) activeScene_ = &s;
            for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneLoaded(s);
            sceneLoaded.Raise(&s, p.mode);
        } else if (Scene* s = GetSceneByName(p.name)) {
            UnloadNow(*s);
        }
        // Also reached when the scene to unload has already gone, so that operation completes too.
        // done_ is set first for the handlers to see.
        p.op->done_ = true;
        p.op->completed.Raise(*p.op);
    }
}

void Engine::UnloadNow(Scene& scene) {
    // Only living roots are passed on, as each takes its subtree along.
    for (auto& g : scene.objects_)
        if (g->alive() && !g->transform()->parent()) DestroyObjectNow(g.get());
    // Objects destroyed earlier this frame may still be queued.
    std::erase_if(destroyObjects_, [&](GameObject* g) { return g->scene_ == &scene; });
    std::erase_if(destroyComponents_, [&](Component* c) { return c->go_->scene_ == &scene; });
    CompactRoutines();
    scene.objects_.clear();
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    // Kept past the erase so that listeners of sceneUnloaded still get a valid Scene, by then
    // empty and no longer loaded.
    std::unique_ptr<Scene> keep = std::move(*it);
    scenes_.erase(it);
    if (activeScene_ == &scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    if (!tearingDown_) sceneUnloaded.Raise(keep.get());
}

}  // namespace engine

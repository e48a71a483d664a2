#pragma once
// A handle that starts and stops one timed routine on its owner. The routine is kept as a factory
// (a function returning a fresh run), since an engine routine can run only once: starting an item
// again starts a second run and forgets the first handle, and a copy shares the factory.
#include <functional>

#include "engine/core/Core.h"

class CoroutineItem {
public:
    using RoutineFactory = std::function<engine::Routine()>;

    CoroutineItem() = default;
    CoroutineItem(engine::Component* owner, RoutineFactory routine, bool start);
    // Copies the owner and the routine, not the handle.
    CoroutineItem(const CoroutineItem& other) : owner(other.owner), routine(other.routine) {}
    CoroutineItem& operator=(const CoroutineItem& other);
    // Moving keeps the handle, so an item returned by a factory still controls its run.
    CoroutineItem(CoroutineItem&& other) noexcept = default;
    CoroutineItem& operator=(CoroutineItem&& other) noexcept = default;
    virtual ~CoroutineItem() = default;

    // Asks the owner to run the routine and keeps the handle of that run.
    virtual void Start();
    // Stops the run of the kept handle, if any.
    void Stop();

    const engine::RoutineHandle& handle() const { return handle_; }
    engine::Component* Owner() const { return owner.get(); }
    // True while the run of the kept handle has neither finished nor been stopped.
    bool Running() const { return handle_.Running(); }

protected:
    engine::Ref<engine::Component> owner;
    RoutineFactory routine;

private:
    engine::RoutineHandle handle_;
};

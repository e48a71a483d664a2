#pragma once
// The receivers of one animator's (or legacy animation's) events: handlers registered by name,
// each usually owned by a component of the animated object. A handler whose owner has been
// destroyed is skipped and dropped, so components need not unregister. Handlers may register or
// remove handlers while an event is being delivered; new ones take effect from the next event.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {

class AnimationEventHandlers {
public:
    void Add(const std::string& event, Component* owner, std::function<void()> fn);
    // Removes every handler of the owner, or only those for one event.
    void Remove(const Component* owner);
    void Remove(const std::string& event, const Component* owner);
    void Clear();
    bool Has(const std::string& event) const;
    // Calls the handlers of the event in registration order; returns how many were called.
    int Deliver(const std::string& event);

private:
    struct Entry {
        std::string event;
        bool owned = false;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        std::function<void()> fn;
        bool live = true;
    };
    bool Alive(const Entry& e) const { return e.live && (!e.owned || e.owner); }
    void Compact();
    std::vector<Entry> entries_;
    int delivering_ = 0;
    bool dirty_ = false;
};

}  // namespace engine

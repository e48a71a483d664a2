#pragma once
// The receivers of one animator's (or legacy animation's) events: handlers registered by name,
// each usually owned by a component of the animated object. A handler whose owner has been
// destroyed is skipped and dropped, so components need not unregister. Handlers may register or
// remove handlers while an event is being delivered; new ones take effect from the next event.
//
// The list is made with room for an object's usual handlers, and a handler keeps a short event
// name (as clip event names are) inside its entry: a component that first registers in play, when
// its object is first turned on, takes nothing from the heap.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace engine {

class AnimationEventHandlers {
public:
    AnimationEventHandlers();
    void Add(std::string_view event, Component* owner, std::function<void()> fn);
    // Removes every handler of the owner, or only those for one event.
    void Remove(const Component* owner);
    void Remove(std::string_view event, const Component* owner);
    void Clear();
    bool Has(std::string_view event) const;
    // Calls the handlers of the event in registration order; returns how many were called.
    int Deliver(std::string_view event);

private:
    // An event's name: inside the entry up to kInline characters, on the heap beyond.
    class Name {
    public:
        Name() = default;
        explicit Name(std::string_view text);
        std::string_view view() const { return size_ == kLong ? std::string_view(long_) : std::string_view(inline_, size_); }

    private:
        static constexpr uint8_t kInline = 30;
        static constexpr uint8_t kLong = 0xff;
        char inline_[kInline] = {};
        uint8_t size_ = 0;
        std::string long_;
    };
    struct Entry {
        Name event;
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

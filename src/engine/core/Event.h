#pragma once
// Multicast event. Subscribers are added and removed by value: an object with one of its member
// functions, a free function, or a callable under an explicit key. Raising with no subscriber does
// nothing, and a subscriber may unsubscribe itself (or others) while the event is being raised.
// An object's member function is called through its key (the key holds the object and the member
// pointer), so subscribing one takes nothing from the heap once the list has room.
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    template <class C>
    void Subscribe(C* obj, void (C::*fn)(Args...)) {
        subs_.push_back(Sub{Key::Of(obj, fn), {}, &CallMember<C>, true});
    }
    template <class C>
    void Unsubscribe(C* obj, void (C::*fn)(Args...)) { Remove(Key::Of(obj, fn)); }

    void Subscribe(void (*fn)(Args...)) { Add(Key::Of(fn), fn); }
    void Unsubscribe(void (*fn)(Args...)) { Remove(Key::Of(fn)); }

    // A callable identified by a key of the caller's choosing (usually `this`).
    void Subscribe(const void* key, std::function<void(Args...)> fn) { Add(Key::Of(key), std::move(fn)); }
    void Unsubscribe(const void* key) { Remove(Key::Of(key)); }

    void operator()(Args... args) { Raise(args...); }
    void Raise(Args... args) {
        ++raising_;
        // Subscribers added during the raise are not called by it.
        const size_t n = subs_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!subs_[i].live) continue;
            if (subs_[i].member) subs_[i].member(subs_[i].key, args...);
            else subs_[i].fn(args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }
    // Makes room for this many subscribers ahead of their subscribing, so that subscribing them
    // later (in play) takes nothing from the heap.
    void Reserve(size_t n) { subs_.reserve(n); }
    size_t Count() const {
        size_t c = 0;
        for (auto& s : subs_) c += s.live;
        return c;
    }
    void Clear() {
        if (raising_) {
            for (auto& s : subs_) s.live = false;
            dirty_ = true;
        } else {
            subs_.clear();
        }
    }

private:
    struct Key {
        const void* obj = nullptr;
        unsigned char fn[sizeof(void (Key::*)()) * 2] = {};
        template <class C, class F>
        static Key Of(C* o, F f) {
            static_assert(sizeof(F) <= sizeof(Key::fn));
            Key k;
            k.obj = o;
            std::memcpy(k.fn, &f, sizeof(F));
            return k;
        }
        template <class F>
        static Key Of(F* f) {
            Key k;
            std::memcpy(k.fn, &f, sizeof(f));
            return k;
        }
        static Key Of(const void* o) {
            Key k;
            k.obj = o;
            return k;
        }
        bool operator==(const Key& o) const { return obj == o.obj && std::memcmp(fn, o.fn, sizeof(fn)) == 0; }
    };
    struct Sub {
        Key key;
        std::function<void(Args...)> fn;
        // Set for an object's member function: calls it from the key.
        void (*member)(const Key&, Args...) = nullptr;
        bool live = true;
    };

    template <class C>
    static void CallMember(const Key& k, Args... a) {
        void (C::*fn)(Args...);
        std::memcpy(&fn, k.fn, sizeof(fn));
        (static_cast<C*>(const_cast<void*>(k.obj))->*fn)(a...);
    }

    void Add(Key k, std::function<void(Args...)> fn) { subs_.push_back(Sub{k, std::move(fn), nullptr, true}); }
    void Remove(const Key& k) {
        // Removes the most recent matching subscription, like removing a delegate.
        for (size_t i = subs_.size(); i-- > 0;) {
            if (subs_[i].live && subs_[i].key == k) {
                if (raising_) {
                    subs_[i].live = false;
                    dirty_ = true;
                } else {
                    subs_.erase(subs_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }
    void Compact() {
        std::erase_if(subs_, [](const Sub& s) { return !s.live; });
        dirty_ = false;
    }

    std::vector<Sub> subs_;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace engine

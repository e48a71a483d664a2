#pragma once
// Base of everything that lives in a scene, and the weak reference that knows when its target is gone.
// Each object owns a small shared token; a Ref keeps the token and reads empty once the object has
// been destroyed, so a routine holding a dead monster's Ref sees nothing instead of freed memory.
#include <memory>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
};

namespace detail {
// One address per class: a key for lookups by type that needs no RTTI name compares or hashing.
// (Not const, so no linker or compiler option can fold two of them into one address.)
template <class T>
inline char kTypeKey = 0;
template <class T>
constexpr const void* TypeKey() { return &kTypeKey<T>; }
}  // namespace detail

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { token_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // False once destruction has begun (even while the memory is still there).
    bool alive() const { return token_->alive; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? static_cast<const Object*>(p)->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.get() ? o.token() : nullptr) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; token_.reset(); }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine

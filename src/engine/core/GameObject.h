#pragma once
// An object in a scene: name, tag, layer, active flag, a Transform and components. Objects are
// owned by their scene; children are destroyed with their parent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Setting.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class KeptLookup;

// An object's tag: a string whose every change is counted (over the whole program), so a
// remembered lookup by tag knows when it has to look again.
class Tag {
public:
    Tag() = default;
    Tag(std::string text) : text_(std::move(text)) {}
    Tag(const char* text) : text_(text) {}
    Tag& operator=(std::string text);
    Tag& operator=(const char* text) { return *this = std::string(text); }
    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    friend bool operator==(const Tag& a, std::string_view b) { return a.text_ == b; }
    // How many tag changes the program has seen.
    static uint64_t changes();

private:
    std::string text_;
};

class GameObject final : public Object {
public:
    std::string name;
    Tag tag = "Untagged";
    // A change is told to the watcher of the object's transform (the physics world keeps the
    // layers of the object's colliders).
    Setting<int, GameObject> layer{this, 0};

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True once Destroy has been asked for (the object goes at the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }
    // Whether any of its components' classes has the physics callback (Component::PhysicsHook).
    bool hasPhysicsHook(std::uint8_t hook) const { return (physicsHooks_ & hook) != 0; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        raw->template DetectHooks<T>();
        Attach(std::move(c));
        return raw;
    }
    // Lookups by class are the engine's hottest path (layout, physics and game code ask every
    // frame), so a final class is matched by its type key, and any other class's answer (a
    // dynamic_cast scan) is remembered until the object's components change.
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return transform_->destroying_ ? nullptr : transform_;
        } else if constexpr (kExact<T>) {
            for (size_t i = 0; i < componentTypes_.size(); ++i)
                if (componentTypes_[i] == detail::TypeKey<T>() && !components_[i]->destroying_)
                    return static_cast<T*>(components_[i].get());
            return nullptr;
        } else {
            const void* key = detail::TypeKey<T>();
            for (uint8_t i = 0; i < lookupCount_; ++i)
                if (lookups_[i].type == key) return static_cast<T*>(lookups_[i].found);
            T* found = nullptr;
            for (auto& c : components_)
                if (!c->destroying_)
                    if ((found = dynamic_cast<T*>(c.get()))) break;
            Remember(key, static_cast<void*>(found));
            return found;
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same list written over out, whose storage a caller may keep from call to call.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    // Calls visit(T*) for each component GetComponents<T> would list, in the same order, with no
    // list built. The visit must not add or remove components of this object.
    template <class T, class F>
    void ForEachComponent(F&& visit) const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = As<T>(c.get())) visit(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_->children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same list written over out, whose storage a caller may keep from call to call.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    // Calls visit(T*) for each component GetComponentsInChildren<T> lists, in the same order,
    // with no list built. The visit must not add or remove components or children in the
    // tree it walks.
    template <class T, class F>
    void ForEachInChildren(F&& visit, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = As<T>(c.get())) visit(t);
        for (Transform* ch : transform_->children()) ch->gameObject()->ForEachInChildren<T>(visit, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The physics callbacks of each component, side by side with components(): a walk that
    // delivers a callback skips the components without it unvisited.
    const std::vector<std::uint8_t>& componentPhysicsHooks() const { return componentHooks_; }

    // Creates an object in the active scene (or under the parent, in the parent's scene).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // First active object with this name or tag in any loaded scene.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    // The same, for a tag the caller asks for again and again: its answer is kept in the handle.
    static GameObject* FindWithTag(KeptLookup& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    GameObject(Scene* scene, std::string objName);
    ~GameObject() override;

private:
    template <class, class>
    friend class Setting;
    void SettingWritten();
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        ForEachInChildren<T>([&](T* t) { out.push_back(t); }, includeInactive);
    }
    template <class T>
    static constexpr bool kExact = std::is_final_v<T> && std::is_base_of_v<Component, T>;
    template <class T>
    static T* As(Component* c) {
        if constexpr (kExact<T>) return c->typeKey_ == detail::TypeKey<T>() ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    // Forgets remembered lookups: a component was added or is going.
    void ComponentsChanged() { lookupCount_ = 0; }
    // Keeps an answer in the object itself (no allocation, whenever the first lookup comes);
    // with every place taken, the places give way in turn, and an answer that gave way is
    // found again when next asked.
    void Remember(const void* type, void* found) const {
        if (lookupCount_ < kLookups) {
            lookups_[lookupCount_++] = {type, found};
            return;
        }
        lookups_[nextLookup_] = {type, found};
        nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % kLookups);
    }
    void Attach(std::unique_ptr<Component> c);
    void Detach(Component* c);
    // Recomputes activeInHierarchy for this subtree and runs the enable/disable hooks.
    void PropagateActive();

    Scene* scene_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // The class of each component, side by side with components_: an exact lookup scans this
    // one small array instead of visiting every component.
    std::vector<const void*> componentTypes_;
    std::vector<std::uint8_t> componentHooks_;
    struct Lookup {
        const void* type;
        void* found;  // the answer as that class's pointer (it may be an interface); null: none
    };
    // The few kinds an object is usually asked for.
    static constexpr uint8_t kLookups = 8;
    mutable Lookup lookups_[kLookups];
    mutable uint8_t lookupCount_ = 0;
    mutable uint8_t nextLookup_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    std::uint8_t physicsHooks_ = 0;  // the union of its components' physics callbacks
    bool building_ = false;  // awaiting the end of its scene or template build
};

template <class T>
T* Component::GetComponent() const { return go_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return go_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent() const { return go_->GetComponentInParent<T>(); }

}  // namespace engine

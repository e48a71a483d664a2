#pragma once
// Remembered answers of the lookups by name and path (UI::FindObject, UI::FindChild, Scene::Find),
// which code asks again every frame for the same objects. An answer holds while the hierarchy
// stands (no object made, none moved to another parent, scene or sibling place; for lookups of
// active objects, none turned active or inactive) and the object found is still there; otherwise
// the lookup searches again. So a remembered answer is always the one a search would give.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

class LookupCache final : public EngineSystem {
public:
    explicit LookupCache(Engine& e) : engine_(e) {}

    enum class Kind : uint8_t {
        Object,        // by name in every scene, alive objects not being destroyed
        Child,         // by path below a root, any object (a path)
        ChildByName,   // by name anywhere below a root, objects not being destroyed
        ActiveInScene  // by name in one scene, active objects not being destroyed
    };
    // The remembered answer (which may be none) if it still holds; false when a search is due.
    bool Recall(Kind kind, const void* where, std::string_view name, GameObject** found);
    void Remember(Kind kind, const void* where, std::string_view name, GameObject* found);

private:
    struct Key {
        Kind kind;
        const void* where;
        std::string name;
    };
    struct KeyView {
        Kind kind;
        const void* where;
        std::string_view name;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const {
            return std::hash<std::string_view>{}(k.name) ^ (std::hash<const void*>{}(k.where) * 31u) ^ static_cast<size_t>(k.kind);
        }
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.kind, k.where, k.name}); }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.kind, k.where, k.name}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = View(a), y = View(b);
            return x.kind == y.kind && x.where == y.where && x.name == y.name;
        }
    };
    struct Entry {
        Ref<GameObject> found;
        bool none = false;
        uint64_t hierarchy = 0, activation = 0;
    };
    // Lookups keyed by roots that come and go (every enemy's own parts) would pile up: past this
    // many answers the whole memory starts again.
    static constexpr size_t kMostEntries = 4096;

    Engine& engine_;
    std::unordered_map<Key, Entry, Hash, Equal> entries_;
};

}  // namespace engine

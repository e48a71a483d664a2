#pragma once
// Remembered answers of the lookups by name, path and tag (UI::FindObject, UI::FindChild,
// Scene::Find, GameObject::FindWithTag), which code asks again every frame for the same objects.
// An answer holds while the hierarchy stands (no object made, none moved to another parent, scene
// or sibling place; for lookups of active objects, none turned active or inactive; for lookups by
// tag, no tag changed) and the object found is still there; otherwise the lookup searches again.
// So a remembered answer is always the one a search would give.
//
// Two places keep answers: the engine's own memory (LookupCache, keyed by the name or path asked
// for), and a KeptLookup that a caller holds for one name or path it asks for again and again,
// which needs no string hashing or comparing while its answer holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class LookupKind : uint8_t {
    Object,         // by name in every scene, alive objects not being destroyed
    Child,          // by path below a root, any object (a path)
    ChildByName,    // by name anywhere below a root, objects not being destroyed
    ActiveInScene,  // by name in one scene, active objects not being destroyed
    Tag             // by tag in every scene, active objects not being destroyed
};

// The objects with the name asked for that a search by name met on its way, in the order it met
// them, up to and with the one it found (all of them when it found none). While no object has
// been made or moved since, these are all the objects with that name up to the answer, so when
// only what is active, destroyed or going has changed, the new answer is the first of them that
// still qualifies, or none when the search had found none; only when the answer itself no longer
// qualifies and none before it does must a search look past it again.
class PassedNames {
public:
    static constexpr size_t kMost = 4;
    // A search by name starts: what it meets is noted from here.
    void Start() {
        count_ = 0;
        taken_ = true;
        overflow_ = false;
    }
    void Note(GameObject* g) {
        if (count_ == kMost) {
            overflow_ = true;
            return;
        }
        met_[count_++] = g;
    }
    // A lookup answered without such a search (a path, a tag, the root itself).
    void Drop() { taken_ = false; }
    bool usable() const { return taken_ && !overflow_; }
    size_t count() const { return count_; }
    GameObject* at(size_t i) const { return met_[i].get(); }
    // The answer became the i-th object met: those after it are past the answer.
    void KeepUpTo(size_t i) { count_ = i + 1; }

private:
    Ref<GameObject> met_[kMost];
    size_t count_ = 0;
    bool taken_ = false, overflow_ = false;
};

// What an answer rests on in the hierarchy: either the whole of it (the engine's count of objects
// made and moved), or only what lies below the root a lookup by name searched (that root's
// subtree stamp), which objects made, moved or destroyed elsewhere leave as it was.
struct LookupScope {
    uint64_t stamp = 0;
    bool below = false;
    static LookupScope Whole(const Engine& engine) { return {engine.hierarchyVersion(), false}; }
    static LookupScope Below(const GameObject& root) { return {root.transform()->subtreeStamp(), true}; }
    bool operator==(const LookupScope&) const = default;
};

// One remembered answer (which may be none) and the state of the world it was found in. The
// object found is held by its address: it is only read while no object has been destroyed since
// (or, for an answer resting on a subtree, while that subtree is as it was).
class LookupAnswer {
public:
    // The answer if it still holds; false when a search is due. When only what is active,
    // destroyed or going changed, the answer is worked out from the objects with the name the
    // last search met (and remembered as holding now).
    bool Recall(LookupKind kind, const Engine& engine, std::string_view name, LookupScope scope, GameObject** found) {
        if (!valid_ || serial_ != engine.serial() || !(scope_ == scope)) return false;
        const bool activeOnly = kind == LookupKind::ActiveInScene || kind == LookupKind::Tag;
        if ((scope.below || destroyed_ == engine.destroyVersion()) && (!activeOnly || activation_ == engine.activationVersion()) &&
            (kind != LookupKind::Tag || tags_ == Tag::changes())) {
            if (found_ && kind != LookupKind::Child && found_->destroyRequested())
                return RecallFromPassed(kind, engine, name, scope, found);
            *found = found_;
            return true;
        }
        return RecallFromPassed(kind, engine, name, scope, found);
    }
    bool Recall(LookupKind kind, const Engine& engine, std::string_view name, GameObject** found) {
        return Recall(kind, engine, name, LookupScope::Whole(engine), found);
    }
    void Remember(const Engine& engine, LookupScope scope, GameObject* found) {
        found_ = found;
        valid_ = true;
        serial_ = engine.serial();
        scope_ = scope;
        destroyed_ = engine.destroyVersion();
        activation_ = engine.activationVersion();
        tags_ = Tag::changes();
    }
    void Remember(const Engine& engine, GameObject* found) { Remember(engine, LookupScope::Whole(engine), found); }
    // What the next search meets is noted here.
    PassedNames& passed() { return passed_; }

private:
    bool RecallFromPassed(LookupKind kind, const Engine& engine, std::string_view name, LookupScope scope,
                          GameObject** found) {
        if (kind == LookupKind::Child || kind == LookupKind::Tag || !passed_.usable()) return false;
        for (size_t i = 0; i < passed_.count(); ++i) {
            GameObject* g = passed_.at(i);
            if (!g || !Qualifies(kind, *g, name)) continue;
            passed_.KeepUpTo(i);
            Remember(engine, scope, g);
            *found = g;
            return true;
        }
        // None met qualifies: with no answer before, none is there; else the search goes on past it.
        if (found_) return false;
        Remember(engine, scope, nullptr);
        *found = nullptr;
        return true;
    }
    // What the searches by name ask of the object they give.
    static bool Qualifies(LookupKind kind, const GameObject& g, std::string_view name) {
        if (g.name != name || g.destroyRequested()) return false;
        if (kind == LookupKind::ActiveInScene) return g.activeInHierarchy();
        if (kind == LookupKind::Object) return g.alive();
        return true;
    }

    GameObject* found_ = nullptr;
    bool valid_ = false;
    LookupScope scope_;
    uint64_t serial_ = 0, activation_ = 0, destroyed_ = 0, tags_ = 0;
    PassedNames passed_;
};

// A lookup a caller keeps for one name (or path, or tag) it asks for again and again: the string
// is given once, and the answer is remembered in the handle, tied to where it was looked for (the
// root or scene), so asking again costs a few number compares while the answer holds. Asked in
// another place, it searches again. Used through the overloads of UI::FindObject, UI::FindChild,
// Scene::Find and GameObject::FindWithTag that take one.
class KeptLookup {
public:
    KeptLookup() = default;
    explicit KeptLookup(std::string name) : name_(std::move(name)), path_(name_.find('/') != std::string::npos) {}
    const std::string& name() const { return name_; }
    // The name holds a '/': a path of names below a root.
    bool isPath() const { return path_; }

    bool Recall(LookupKind kind, const void* where, const Engine& engine, LookupScope scope, GameObject** found) {
        return where == where_ && answer_.Recall(kind, engine, name_, scope, found);
    }
    void Remember(const void* where, const Engine& engine, LookupScope scope, GameObject* found) {
        where_ = where;
        answer_.Remember(engine, scope, found);
    }
    // The remembered answer if it still holds, or else `search(passed)`'s, remembered. A search
    // by name notes in `passed` the objects with the name it meets (PassedNames); one that
    // searches otherwise leaves it alone.
    // `scope` is what the answer rests on (the whole hierarchy unless given).
    template <class Search>
    GameObject* Answer(LookupKind kind, const void* where, const Engine& engine, LookupScope scope, Search&& search) {
        GameObject* found = nullptr;
        if (Recall(kind, where, engine, scope, &found)) return found;
        answer_.passed().Drop();
        found = search(answer_.passed());
        Remember(where, engine, scope, found);
        return found;
    }
    template <class Search>
    GameObject* Answer(LookupKind kind, const void* where, const Engine& engine, Search&& search) {
        return Answer(kind, where, engine, LookupScope::Whole(engine), std::forward<Search>(search));
    }

private:
    std::string name_;
    bool path_ = false;
    const void* where_ = nullptr;
    LookupAnswer answer_;
};

class LookupCache final : public EngineSystem {
public:
    explicit LookupCache(Engine& e) : engine_(e) {}

    using Kind = LookupKind;
    // The remembered answer (which may be none) if it still holds; false when a search is due.
    bool Recall(Kind kind, const void* where, std::string_view name, GameObject** found);
    void Remember(Kind kind, const void* where, std::string_view name, GameObject* found);
    // The remembered answer if it still holds, or else `search()`'s, remembered.
    template <class Search>
    GameObject* Answer(Kind kind, const void* where, std::string_view name, Search&& search) {
        GameObject* found = nullptr;
        if (Recall(kind, where, name, &found)) return found;
        found = search();
        Remember(kind, where, name, found);
        return found;
    }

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
    // Lookups keyed by roots that come and go (every enemy's own parts) would pile up: past this
    // many answers the whole memory starts again.
    static constexpr size_t kMostEntries = 4096;

    Engine& engine_;
    std::unordered_map<Key, LookupAnswer, Hash, Equal> entries_;
};

}  // namespace engine

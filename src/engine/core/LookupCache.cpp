#include "engine/core/LookupCache.h"

namespace engine {

bool LookupCache::Recall(Kind kind, const void* where, std::string_view name, GameObject** found) {
    auto it = entries_.find(KeyView{kind, where, name});
    if (it == entries_.end()) return false;
    const Entry& e = it->second;
    if (e.hierarchy != engine_.hierarchyVersion()) return false;
    if (kind == Kind::ActiveInScene && e.activation != engine_.activationVersion()) return false;
    if (e.none) {
        *found = nullptr;
        return true;
    }
    GameObject* go = e.found.get();
    if (!go || (kind != Kind::Child && go->destroyRequested())) return false;
    *found = go;
    return true;
}

void LookupCache::Remember(Kind kind, const void* where, std::string_view name, GameObject* found) {
    auto it = entries_.find(KeyView{kind, where, name});
    if (it == entries_.end()) {
        if (entries_.size() >= kMostEntries) entries_.clear();
        it = entries_.emplace(Key{kind, where, std::string(name)}, Entry{}).first;
    }
    Entry& e = it->second;
    e.found = found;
    e.none = found == nullptr;
    e.hierarchy = engine_.hierarchyVersion();
    e.activation = engine_.activationVersion();
}

}  // namespace engine

/*
 * Stores lookup answers by kind, place and name; a found entry still decides for itself whether
 * its answer holds.
 */
#include "engine/core/LookupCache.h"

namespace engine {

bool LookupCache::Recall(Kind kind, const void* where, std::string_view name, GameObject** found) {
    auto it = entries_.find(KeyView{kind, where, name});
    return it != entries_.end() && it->second.Recall(kind, engine_, name, found);
}

void LookupCache::Remember(Kind kind, const void* where, std::string_view name, GameObject* found) {
    auto it = entries_.find(KeyView{kind, where, name});
    if (it == entries_.end()) {
        // Only a new key can empty a full table; refreshing a known one leaves the others.
        if (entries_.size() >= kMostEntries) entries_.clear();
        it = entries_.emplace(Key{kind, where, std::string(name)}, LookupAnswer{}).first;
    }
    it->second.Remember(engine_, found);
}

}  // namespace engine

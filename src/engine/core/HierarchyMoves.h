#pragma once
// Counts moves in the hierarchy of every engine: an object given a new parent, scene or sibling
// place. Making an object moves none (it arrives with no children and no components), so answers
// worked out from the parent chains of existing objects (which rectangle or canvas is above one)
// still hold while this count stands, however many objects are made meanwhile. One count for the
// whole program, so an answer is never taken for one of another engine.
#include <cstdint>

namespace engine {

class HierarchyMoves {
public:
    static uint64_t count() { return count_; }
    static void Moved() { ++count_; }

private:
    static inline uint64_t count_ = 0;
};

}  // namespace engine

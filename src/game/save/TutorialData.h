#pragma once
// Tutorials passed, in the order passed. The list is appended to in place (then SLS::Save()).
#include <vector>

#include "game/save/StoredValue.h"

class TutorialData {
public:
    TutorialData() = default;
    TutorialData(const TutorialData&) = delete;
    TutorialData& operator=(const TutorialData&) = delete;

    StoredValue<std::vector<int>> Passed;

    template <class V>
    void Visit(V& v) {
        v("Passed", Passed);
    }
};

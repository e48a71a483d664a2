#pragma once
// The monster-part objects of one body, one list per farm-monster kind. Both bodies show the
// parts of the potions a transformation uses and hide the rest.
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

struct PlayerParts {
    std::vector<engine::Ref<engine::GameObject>> Ant;
    std::vector<engine::Ref<engine::GameObject>> Scorpion;
    std::vector<engine::Ref<engine::GameObject>> Crab;
    std::vector<engine::Ref<engine::GameObject>> Bron;

    // The list of a part kind, or null for Null, Coin and unknown values.
    std::vector<engine::Ref<engine::GameObject>>* ListOf(ResType type);
    // Deactivates every object of the four lists.
    void HideAll();
    // Activates every object of the kind's list; other kinds are skipped.
    void Show(ResType type);
};

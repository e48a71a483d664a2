/*
 * Switches a body's part objects on and off by kind; ListOf is the single mapping from kind to
 * list that Show relies on.
 */
#include "game/player/PlayerParts.h"

using engine::GameObject;
using engine::Ref;

std::vector<Ref<GameObject>>* PlayerParts::ListOf(ResType type) {
    switch (type) {
        case ResType::Ant: return &Ant;
        case ResType::Scorpoion: return &Scorpion;
        case ResType::Crab: return &Crab;
        case ResType::Bron: return &Bron;
        default: return nullptr;
    }
}

namespace {
void SetAll(std::vector<Ref<GameObject>>& list, bool on) {
    for (auto& o : list)
        if (o) o->SetActive(on);
}
}  // namespace

void PlayerParts::HideAll() {
    SetAll(Ant, false);
    SetAll(Scorpion, false);
    SetAll(Crab, false);
    SetAll(Bron, false);
}

// Hides nothing first, so kinds shown one after another add up until HideAll.
void PlayerParts::Show(ResType type) {
    if (auto* list = ListOf(type)) SetAll(*list, true);
}

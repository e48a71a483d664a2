#pragma once
// A spawn point of a wave: each time it becomes enabled it creates one enemy from its template as
// its own child, provided the wave still needs enemies on the field (MonstersOnScene below
// lostMonster); when it becomes disabled it removes the enemy it created. A point enabled while
// the wave is full creates nothing and does not try again until it is enabled anew.
#include "engine/core/Core.h"

class RespawnPoint : public engine::Component {
public:
    // The enemy template.
    engine::Prefab monsterPrefab;
    // The enemy created last.
    engine::Ref<engine::GameObject> curMonster;

    void OnEnable() override;
    void OnDisable() override;
};

/*
 * Switches on the whole list together at each tick, skipping empty references.
 */
#include "game/world/BoxSpawner.h"

#include "game/world/ResoursesChest.h"

void BoxSpawner::Update() {
    if (!ticks_.Tick(spawnTime, time)) return;
    for (const engine::Ref<ResoursesChest>& box : chests)
        if (box) box->gameObject()->SetActive(true);
}

/*
 * Creates an enemy under this point when it is enabled, if the level scene still has room for one,
 * and destroys it when the point is disabled.
 */
#include "game/monsters/RespawnPoint.h"

#include "game/app/GameC.h"
#include "game/world/GameScene.h"

void RespawnPoint::OnEnable() {
    GameC* c = GameC::Instance();
    GameScene* scene = c ? c->GameScene.get() : nullptr;
    if (!scene) {
        engine::Log::Warning("RespawnPoint '" + name() + "' found no level scene to spawn for");
        return;
    }
    // With lostMonster at 5, a count of 4 lets one more in and becomes 5; the next point creates
    // nothing.
    if (scene->MonstersOnScene >= scene->lostMonster) return;
    scene->MonstersOnScene += 1;
    curMonster = engine::Instantiate(monsterPrefab, transform()->position(), engine::Quaternion::identity(), transform());
    // The enemy turns with its point.
    transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
}

void RespawnPoint::OnDisable() {
    if (curMonster) engine::Destroy(curMonster.get());
}

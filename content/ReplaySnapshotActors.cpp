/*
 * Writes the scene, player, creatures, bullets and pickups into a StateWriter, one array per group
 * and one object per entry of the ReplaySnapshotIndex. Nested lambdas mark where an array or
 * object begins and ends, and entries keep the order of the index. The code only reads the game.
 * Recordings hash this state, so adding, dropping or reordering fields changes what is compared
 * between a recording and its replay.
 */
#include "content/ReplaySnapshotActors.h"

#include <string>

#include "content/ReplaySnapshotIndex.h"
#include "engine/anim/Animator.h"
#include "engine/replay/StateWriter.h"
#include "game/monsters/Ant.h"
#include "game/monsters/DamagMonster.h"
#include "game/monsters/EnemyBullet.h"
#include "game/monsters/RespawnPoint.h"
#include "game/monsters/Melle.h"
#include "game/monsters/MelleNoRegdoll.h"
#include "game/monsters/Rush.h"
#include "game/monsters/ShootNoRegdoll.h"
#include "game/monsters/SubmachineGunner.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/world/FarmPart.h"
#include "game/world/GameScene.h"
#include "game/world/Heart.h"
#include "game/world/Money.h"

using engine::StateWriter;

namespace {
// The animation state code a creature is in ("State" for farm monsters and melee enemies,
// "state" for the others), or -1 without an animator.
int AnimState(const engine::Ref<engine::Animator>& a) {
    const engine::Animator* anim = a.get();
    if (!anim) return -1;
    // The capitalised name is tried first and wins if an animator has both. An animator with
    // neither parameter ends at -1, the same as no animator at all.
    if (anim->HasParameter("State")) return anim->GetInteger("State");
    if (anim->HasParameter("state")) return anim->GetInteger("state");
    return -1;
}

// Names the first class in the list that matches. A dynamic_cast also succeeds for derived
// classes, so a class that derives from another one listed here has to be tested before it.
// Anything unlisted is reported under the base name DamagMonster.
const char* EnemyKind(const DamagMonster* m) {
    if (dynamic_cast<const Melle*>(m)) return "Melle";
    if (dynamic_cast<const MelleNoRegdoll*>(m)) return "MelleNoRegdoll";
    if (dynamic_cast<const Rush*>(m)) return "Rush";
    if (dynamic_cast<const SubmachineGunner*>(m)) return "SubmachineGunner";
    if (dynamic_cast<const ShootNoRegdoll*>(m)) return "ShootNoRegdoll";
    return "DamagMonster";
}

// Writes the kinds by name, in the order held and with repeats kept: two ants and a crab give
// "Ant", "Ant", "Crab". Array elements are written without a key.
void WriteTypes(StateWriter& w, std::string_view key, const std::vector<ResType>& types) {
    w.Array(key, [&] {
        for (ResType t : types) w.Text({}, ReplaySnapshotActors::KindName(static_cast<int>(t)));
    });
}

void WriteHumanBody(StateWriter& w, const PlayerBody& b) {
    w.Object("human", [&] {
        w.Bool("active", b.gameObject()->activeInHierarchy());
        w.Float("hp", b.curentHP);
        // The human's maximum is asked from a method, while the monster body below holds its own
        // in a field.
        w.Float("maxHp", b.MaxHitPoints());
        w.Bool("isDead", b.isDead);
        w.Bool("transformation", b.transformation);
        w.Bool("pickUpColba", b.pickUpColba);
        w.Text("colba", ReplaySnapshotActors::KindName(static_cast<int>(b.colbaPickUpType)));
        w.Float("damagPercent", b.damagPercent);
        w.Float("hpPercent", b.hpPercent);
        w.Bool("winer", b.winer);
    });
}

void WriteMonsterBody(StateWriter& w, const PlayerBodyMonster& b) {
    w.Object("monster", [&] {
        w.Bool("active", b.gameObject()->activeInHierarchy());
        w.Float("hp", b.curentHP);
        w.Float("maxHp", b.maxHp);
        w.Float("damag", b.damag);
        w.Bool("isDead", b.isDead);
        w.Int("curBit", b.curBit);
        // The list is written in order, so the same potions taken in another order give a
        // different state.
        WriteTypes(w, "potions", b.curTypeTransform);
    });
}
}  // namespace

// Takes an int so that the header needs no definition of ResType; callers cast. The switch has no
// default, which lets a compiler warn when a new kind is not handled, and a value without a case
// falls out to "?". The results are literals, so the pointers stay valid.
const char* ReplaySnapshotActors::KindName(int resType) {
    switch (static_cast<ResType>(resType)) {
        case ResType::Null: return "Null";
        case ResType::Ant: return "Ant";
        case ResType::Scorpoion: return "Scorpoion";
        case ResType::Crab: return "Crab";
        case ResType::Bron: return "Bron";
        case ResType::Coin: return "Coin";
    }
    return "?";
}

void ReplaySnapshotActors::WriteScene(const ReplaySnapshotIndex& index, StateWriter& w) {
    w.Array("scenes", [&] {
        for (const GameScene* s : index.scenes)
            w.Object({}, [&] {
                w.Text("name", s->gameObject()->name);
                w.Bool("active", s->gameObject()->activeInHierarchy());
                w.Int("curentWave", s->curentWave);
                // WaveIndex is asked only when the scene has waves; -1 marks a scene without any,
                // which keeps it apart from the first wave at index 0.
                w.Int("waveIndex", s->Wave.empty() ? -1 : s->WaveIndex());
                w.Int("lostMonster", s->lostMonster);
                w.Int("MonstersOnScene", s->MonstersOnScene);
                w.Bool("FinishWave", s->FinishWave);
                w.Bool("Boss", s->Boss);
                w.Bool("CanSpawn", s->CanSpawn);
                w.Bool("CanShowAds", s->CanShowAds);
                w.Bool("EndGame", s->EndGame);
                w.Bool("switching", s->Switching());
            });
    });
}

void ReplaySnapshotActors::WritePlayer(const ReplaySnapshotIndex& index, StateWriter& w) {
    w.Array("players", [&] {
        for (const Player* p : index.players)
            w.Object({}, [&] {
                const PlayerBody* human = p->Model.get();
                const PlayerBodyMonster* monster = p->ModelMonster.get();
                // The form is read from which body is active, not from a flag on the player. The
                // whole parent chain counts, so a player whose own object is switched off is
                // reported as human.
                const bool asMonster = monster && monster->gameObject()->activeInHierarchy();
                w.Text("name", p->gameObject()->name);
                w.Vec3("position", p->transform()->position());
                w.Text("form", asMonster ? "monster" : "human");
                // Health follows the active form: with the monster active at 80 and the human at
                // 35 this writes 80, and once the monster is off it writes 35. With no human body
                // to fall back on it is 0.
                w.Float("hp", asMonster ? monster->curentHP : human ? human->curentHP : 0.f);
                w.Bool("Stop", p->Stop);
                w.Bool("IsDead", p->IsDead);
                w.Bool("Winer", p->Winer);
                // Each body that exists is written, the inactive one too, so a change to the
                // hidden body's health still shows. A missing body leaves out its whole object.
                if (human) WriteHumanBody(w, *human);
                if (monster) WriteMonsterBody(w, *monster);
            });
    });
}

void ReplaySnapshotActors::WriteFarmMonsters(const ReplaySnapshotIndex& index, StateWriter& w) {
    w.Array("farmMonsters", [&] {
        for (const FarmMonster* m : index.farmMonsters)
            w.Object({}, [&] {
                const auto* ant = dynamic_cast<const Ant*>(m);
                w.Text("name", m->gameObject()->name);
                w.Bool("active", m->gameObject()->activeInHierarchy());
                w.Vec3("position", m->transform()->position());
                // Current health is read only from an Ant; any other farm monster reports its full
                // health. An Ant with Hp 30 and curHp 12 gives 12 of 30, another kind with Hp 30
                // gives 30 of 30.
                w.Float("hp", ant ? ant->curHp : m->Hp);
                w.Float("maxHp", m->Hp);
                w.Bool("IsDestroy", m->IsDestroy);
                w.Int("state", AnimState(m->animator));
            });
    });
}

void ReplaySnapshotActors::WriteEnemies(const ReplaySnapshotIndex& index, StateWriter& w) {
    w.Array("enemies", [&] {
        // Nothing is filtered here: inactive and destroyed enemies in the index get an entry as
        // well, and the active and IsDestroy flags tell them apart.
        for (const DamagMonster* m : index.enemies)
            w.Object({}, [&] {
                w.Text("name", m->gameObject()->name);
                w.Text("kind", EnemyKind(m));
                w.Bool("active", m->gameObject()->activeInHierarchy());
                w.Vec3("position", m->transform()->position());
                w.Float("hp", m->curHp);
                w.Float("maxHp", m->Hp);
                w.Bool("Boss", m->Boss);
                w.Bool("IsDestroy", m->IsDestroy);
                w.Int("state", AnimState(m->animator));
            });
    });
}

void ReplaySnapshotActors::WriteSpawnsAndPickups(const ReplaySnapshotIndex& index, StateWriter& w) {
    // The fields shared by spawn points, bullets and pickups. It opens no object of its own, so it
    // must be called inside one, and it comes first so that these fields lead each entry.
    auto placed = [&](const engine::Component& c) {
        w.Text("name", c.gameObject()->name);
        w.Bool("active", c.gameObject()->activeInHierarchy());
        w.Vec3("position", c.transform()->position());
    };
    w.Array("respawnPoints", [&] {
        for (const RespawnPoint* r : index.respawnPoints)
            w.Object({}, [&] {
                placed(*r);
                const engine::GameObject* m = r->curMonster.get();
                // A point that holds no monster writes an empty name, so the key is present in
                // each entry. Both branches are string views, which avoids copying the name.
                w.Text("monster", m ? std::string_view(m->name) : std::string_view());
            });
    });
    w.Array("bullets", [&] {
        for (const EnemyBullet* b : index.bullets)
            w.Object({}, [&] {
                placed(*b);
                // Damag and damag are two different members, a number and a flag, told apart only
                // by the capital letter.
                w.Float("Damag", b->Damag);
                w.Bool("damag", b->damag);
            });
    });
    // Three lists share this one array: parts first, then hearts, then coins. The kind field says
    // which it is and so which last field to expect: type, healsPoint or cost.
    w.Array("pickups", [&] {
        for (const FarmPart* p : index.parts)
            w.Object({}, [&] {
                placed(*p);
                w.Text("kind", "part");
                w.Text("type", KindName(static_cast<int>(p->type)));
            });
        for (const Heart* h : index.hearts)
            w.Object({}, [&] {
                placed(*h);
                w.Text("kind", "heart");
                w.Int("healsPoint", h->healsPoint);
            });
        for (const Money* m : index.money)
            w.Object({}, [&] {
                placed(*m);
                w.Text("kind", "coins");
                w.Int("cost", m->cost);
            });
    });
}

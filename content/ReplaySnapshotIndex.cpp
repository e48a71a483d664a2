/*
 * Sorts the components of the loaded scenes into typed lists. For each component the constructor
 * asks CachedKindOf for its kind, which runs the chain of casts in KindOf only when a dynamic type
 * turns up for the first time, and then casts once more to get the typed pointer for the matching
 * list. The lists hold plain pointers and own nothing, so an index is good only while the
 * components it was built from live. The kind cache, in contrast, is shared by all indexes and
 * lasts as long as the program.
 */
#include "content/ReplaySnapshotIndex.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/Core.h"
#include "game/monsters/DamagMonster.h"
#include "game/monsters/EnemyBullet.h"
#include "game/monsters/FarmMonster.h"
#include "game/monsters/RespawnPoint.h"
#include "game/player/Player.h"
#include "game/world/Chest.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/Door.h"
#include "game/world/FarmPart.h"
#include "game/world/GameScene.h"
#include "game/world/Gate.h"
#include "game/world/Heart.h"
#include "game/world/Money.h"
#include "game/world/PiggyBank.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/ResoursesChest.h"
#include "game/world/TransformationStation.h"

namespace {
// A new kind needs three changes that belong together: a value here, a test in KindOf and a case
// in the constructor's switch.
enum class Kind {
    Other, Scene, Player, Point, Slot, Station, Gate, Door, Chest, PiggyBank, ResourceBox, FarmMonster, Enemy,
    Respawn, Bullet, Part, Heart, Money
};

// The first cast that succeeds decides, so the order matters for a class that derives from two of
// these types: it counts only as the earlier one. A subclass of a listed type gets that type's
// kind.
Kind KindOf(engine::Component* c) {
    if (dynamic_cast<GameScene*>(c)) return Kind::Scene;
    if (dynamic_cast<Player*>(c)) return Kind::Player;
    if (dynamic_cast<ReceptionPoint*>(c)) return Kind::Point;
    if (dynamic_cast<ColbaPlaceHolder*>(c)) return Kind::Slot;
    if (dynamic_cast<TransformationStation*>(c)) return Kind::Station;
    if (dynamic_cast<Gate*>(c)) return Kind::Gate;
    if (dynamic_cast<Door*>(c)) return Kind::Door;
    if (dynamic_cast<Chest*>(c)) return Kind::Chest;
    if (dynamic_cast<PiggyBank*>(c)) return Kind::PiggyBank;
    if (dynamic_cast<ResoursesChest*>(c)) return Kind::ResourceBox;
    if (dynamic_cast<FarmMonster*>(c)) return Kind::FarmMonster;
    if (dynamic_cast<DamagMonster*>(c)) return Kind::Enemy;
    if (dynamic_cast<RespawnPoint*>(c)) return Kind::Respawn;
    if (dynamic_cast<EnemyBullet*>(c)) return Kind::Bullet;
    if (dynamic_cast<FarmPart*>(c)) return Kind::Part;
    if (dynamic_cast<::Heart*>(c)) return Kind::Heart;
    if (dynamic_cast<::Money*>(c)) return Kind::Money;
    return Kind::Other;
}

// The kind depends only on the component's dynamic type. Keyed by the type's address: hashing
// type names would cost more than the casts it saves.
Kind CachedKindOf(engine::Component* c) {
    // Lookups and inserts take no lock, so indexes must be built on one thread at a time.
    static std::unordered_map<const std::type_info*, Kind> cache;
    // Dereferencing makes typeid report the dynamic type and not engine::Component. A null pointer
    // would throw std::bad_typeid here, so components must not be null.
    const std::type_info* type = &typeid(*c);
    auto it = cache.find(type);
    // Other is stored as well, so a type that no list wants also goes through the full chain of
    // casts just once.
    if (it == cache.end()) it = cache.emplace(type, KindOf(c)).first;
    return it->second;
}

}  // namespace

ReplaySnapshotIndex::ReplaySnapshotIndex(engine::Engine& engine) {
    for (auto& scene : engine.scenes())
        for (auto& go : scene->objects())
            for (auto& comp : go->components()) {
                engine::Component* c = comp.get();
                // The cast in each case must name the type KindOf tested for that kind; with
                // another type it could put a null into the list.
                switch (CachedKindOf(c)) {
                    case Kind::Other: break;
                    case Kind::Scene: scenes.push_back(dynamic_cast<GameScene*>(c)); break;
                    case Kind::Player: players.push_back(dynamic_cast<Player*>(c)); break;
                    case Kind::Point: points.push_back(dynamic_cast<ReceptionPoint*>(c)); break;
                    case Kind::Slot: slots.push_back(dynamic_cast<ColbaPlaceHolder*>(c)); break;
                    case Kind::Station: stations.push_back(dynamic_cast<TransformationStation*>(c)); break;
                    case Kind::Gate: gates.push_back(dynamic_cast<Gate*>(c)); break;
                    case Kind::Door: doors.push_back(dynamic_cast<Door*>(c)); break;
                    case Kind::Chest: chests.push_back(dynamic_cast<Chest*>(c)); break;
                    case Kind::PiggyBank: piggyBanks.push_back(dynamic_cast<PiggyBank*>(c)); break;
                    case Kind::ResourceBox: resourceBoxes.push_back(dynamic_cast<ResoursesChest*>(c)); break;
                    case Kind::FarmMonster: farmMonsters.push_back(dynamic_cast<FarmMonster*>(c)); break;
                    case Kind::Enemy: enemies.push_back(dynamic_cast<DamagMonster*>(c)); break;
                    case Kind::Respawn: respawnPoints.push_back(dynamic_cast<RespawnPoint*>(c)); break;
                    case Kind::Bullet: bullets.push_back(dynamic_cast<EnemyBullet*>(c)); break;
                    case Kind::Part: parts.push_back(dynamic_cast<FarmPart*>(c)); break;
                    case Kind::Heart: hearts.push_back(dynamic_cast<::Heart*>(c)); break;
                    case Kind::Money: money.push_back(dynamic_cast<::Money*>(c)); break;
                }
            }
}

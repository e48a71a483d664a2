// How many timed routines one enemy keeps running. Attacks, hits and stuns each start a chase or
// an idle watch of their own, and a chase that gives up starts the walk home; whatever mix of them
// an enemy goes through, it settles to a handful of routines, however long the player stays out
// of its reach.
#include <gtest/gtest.h>

#include "game/monsters/ArenaWorld.h"

namespace arena_test {
namespace {

// More than this many routines on one enemy is a pile-up: a watch, a chase, a walk home, a push
// and a stun may overlap for a moment, nothing more.
constexpr size_t kHandful = 5;

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class EnemyRoutines : public ::testing::TestWithParam<Kind>, public ArenaWorld {
protected:
    void SetUp() override {
        Floor();
        p = MakePlayer({0, 0, 0});
        te.Seconds(0.5);
        baseline = te.engine().routineCount();
    }
    size_t Own() {
        const size_t n = te.engine().routineCount();
        return n > baseline ? n - baseline : 0;
    }
    PlayerRig p;
    size_t baseline = 0;
};

TEST_P(EnemyRoutines, AttacksAndHitsThenAPlayerOutOfReachLeaveAHandful) {
    EnemyValues v;
    v.hp = 1000.f;
    v.goDistance = 12.f;
    EnemyRig e = MakeEnemy(GetParam(), {0, 0, 5}, v);
    ASSERT_TRUE(RunUntil([&] { return e.State() == 2; }, 5.0)) << "the enemy attacks";
    // Several attack cycles, each ended by its animation, and hits taken close by while the player
    // follows the knock-back, then steps off: each starts a chase or a watch, stored or not, and
    // two of them are still under way when the player leaves.
    for (int round = 0; round < 4; ++round) {
        const Vector3 at = e.Position();
        p.player->transform()->SetPosition(at + Vector3{0, kStand, -1.8f});
        te.Frame();
        e.animator->FireEvent("FinishBit");
        te.Seconds(0.2);
        e.enemy->SetDamag(1.f, {});
        for (int f = 0; f < 27; ++f) {
            p.player->transform()->SetPosition(e.Position() + Vector3{0, kStand, -2.f});
            te.Frame();
        }
        p.player->transform()->SetPosition(e.Position() + Vector3{0, kStand, -10.f});
        te.Seconds(0.4);
    }
    // The player walks far off: every chase gives up at its path check and the enemy goes home.
    p.player->transform()->SetPosition({25, kStand, -25});
    size_t most = 0;
    for (int s = 0; s < 40; ++s) {
        // An attack under way ends as its animation would.
        if (e.State() == 2) e.animator->FireEvent("FinishBit");
        te.Seconds(1.0);
        most = std::max(most, Own());
    }
    EXPECT_LE(most, kHandful) << "while the player is away";
    EXPECT_LT(Flat(e.Position(), e.enemy->StartPos), 0.6f) << "home again";
    // Back within reach: one chase, not one per routine left behind.
    p.player->transform()->SetPosition({0, kStand, 0});
    most = 0;
    for (int s = 0; s < 20; ++s) {
        te.Seconds(0.5);
        most = std::max(most, Own());
    }
    EXPECT_LE(most, kHandful) << "once the player is back";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EnemyRoutines, ::testing::ValuesIn(AllKinds()),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(KindName(i.param)); });

}  // namespace
}  // namespace arena_test

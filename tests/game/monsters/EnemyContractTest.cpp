// The part every arena enemy kind shares: the level factor, the spawn points, the death
// bookkeeping with the level scene, the coin drop and the return (or removal) at respawn.
#include <gtest/gtest.h>

#include "game/monsters/ArenaWorld.h"

namespace arena_test {
namespace {

// The cases sit on both sides of each step and fit level / 10 - 1 in whole numbers, never below 0:
// 19 gives 1 - 1 = 0, 20 gives 2 - 1 = 1, 35 gives 3 - 1 = 2, and level 1 is held at 0.
TEST(LevelFactor, WholeTensAboveLevelTen) {
    const struct {
        int level, k;
    } cases[] = {{1, 0}, {10, 0}, {11, 0}, {15, 0}, {19, 0}, {20, 1}, {29, 1}, {30, 2}, {35, 2}, {40, 3}};
    for (auto c : cases) EXPECT_EQ(DamagMonster::LevelFactor(c.level), c.k) << "level " << c.level;
}

// The expected damage is 10 * (1 + k), so level 35 with k = 2 gives 30. Three frames are run to
// catch scaling that repeats: at level 20 a second pass would turn 20 into 40.
TEST(LevelFactor, EveryKindScalesItsDamageOnceAtStart) {
    const struct {
        int level;
        float damag;
    } cases[] = {{15, 10.f}, {20, 20.f}, {35, 30.f}};
    for (auto c : cases)
        for (Kind kind : AllKinds()) {
            SCOPED_TRACE(std::string(KindName(kind)) + " at level " + std::to_string(c.level));
            ArenaWorld w;
            // Set before the enemy is made, because the factor is applied once at its start.
            w.Game().Level.SetValue(c.level);
            EnemyRig e = w.MakeEnemy(kind, {0, 0, 0});
            w.te.Frame(3);
            EXPECT_FLOAT_EQ(e.enemy->Damag, c.damag);
            EXPECT_FLOAT_EQ(e.enemy->curHp, e.enemy->Hp) << "health is not scaled";
        }
}

// The fixture is itself the arena, so tests use scene, te and the builders directly, and each test
// gets a fresh one.
class SpawnPoint : public ::testing::Test, public ArenaWorld {};

// There is room while MonstersOnScene is below lostMonster, here 0 against 2. The point turns
// itself by 180 degrees about y, and its enemy, being a child, turns from facing +z to facing -z.
TEST_F(SpawnPoint, EnabledWithRoomCreatesOneEnemyThatTurnsWithIt) {
    scene->lostMonster = 2;
    RespawnPoint* p = MakeSpawnPoint({4, 0, 6}, Template(Kind::MelleNoRegdoll), true);
    ASSERT_TRUE(p->curMonster);
    EXPECT_EQ(scene->MonstersOnScene, 1);
    EXPECT_EQ(p->curMonster->transform()->parent(), p->transform());
    const Vector3 pos = p->curMonster->transform()->position();
    EXPECT_NEAR(Vector3::Distance(pos, {4, 0, 6}), 0.f, 1e-4f);
    EXPECT_NEAR(p->transform()->localEulerAngles().y, 180.f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(p->curMonster->transform()->forward(), {0, 0, -1}), 0.f, 1e-4f);
}

// With one enemy fielded and one needed there is no room. The point looks for room only when it is
// enabled, so the count falling to 0 has no effect by itself.
TEST_F(SpawnPoint, EnabledWithAFullWaveCreatesNothingUntilEnabledAnew) {
    scene->lostMonster = 1;
    scene->MonstersOnScene = 1;
    RespawnPoint* p = MakeSpawnPoint({0, 0, 0}, Template(Kind::Melle), true);
    te.Frame(5);
    EXPECT_FALSE(p->curMonster);
    EXPECT_EQ(scene->MonstersOnScene, 1);
    EXPECT_EQ(CountNamed("Melle"), 0);
    // Room appears, but the point does not look again while it stays enabled.
    scene->MonstersOnScene = 0;
    te.Frame(5);
    EXPECT_EQ(CountNamed("Melle"), 0);
    // Switching off and on makes the point look again, now with 0 fielded against 1 needed.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_TRUE(p->curMonster);
    EXPECT_EQ(scene->MonstersOnScene, 1);
}

// Removal by disabling is not a kill, so MonstersOnScene stays at 1 and lostMonster at 3.
TEST_F(SpawnPoint, DisablingRemovesItsEnemyAndLeavesTheCounters) {
    scene->lostMonster = 3;
    RespawnPoint* p = MakeSpawnPoint({0, 0, 0}, Template(Kind::ShootNoRegdoll), false);
    EXPECT_EQ(scene->MonstersOnScene, 0);
    p->gameObject()->SetActive(true);
    ASSERT_TRUE(p->curMonster);
    te.Frame();
    p->gameObject()->SetActive(false);
    // The removal takes effect by the end of a frame, so one has to pass before the object is
    // looked for.
    te.Frame();
    EXPECT_FALSE(p->curMonster);
    EXPECT_EQ(CountNamed("ShootNoRegdoll"), 0);
    EXPECT_EQ(scene->MonstersOnScene, 1);
    EXPECT_EQ(scene->lostMonster, 3);
}

// A killing hit on each kind, then its respawn with the wave still running or already complete.
class DeathAndReturn : public ::testing::TestWithParam<Kind> {};

// With 50 hp, the hit of 20 leaves 30 and the hit of 30 leaves exactly 0, which already counts as
// death. All the checks follow without a frame in between, so the bookkeeping must happen inside
// SetDamag.
TEST_P(DeathAndReturn, KillingHitCountsTheDeathAndDropsTheCoinsAtOnce) {
    ArenaWorld w;
    w.Floor();
    w.scene->lostMonster = 3;
    EnemyValues v;
    v.boss = true;
    v.dropCost = 9;
    EnemyRig e = w.MakeEnemy(GetParam(), {5, 0, 5}, v);
    // MakeEnemy does not count the enemy, so it is entered by hand; the death then takes this 1
    // down to 0.
    w.scene->MonstersOnScene = 1;
    w.te.Frame(2);
    const Vector3 at = e.Position();
    e.enemy->SetDamag(20.f, {0, 100, 0});
    EXPECT_FALSE(e.enemy->IsDestroy);
    EXPECT_FLOAT_EQ(e.hpBar->fillAmount(), 30.f / 50.f);
    e.enemy->SetDamag(30.f, {0, 100, 0});
    EXPECT_TRUE(e.enemy->IsDestroy);
    EXPECT_EQ(w.scene->MonstersOnScene, 0);
    EXPECT_EQ(w.scene->lostMonster, 2);
    EXPECT_TRUE(w.scene->Boss);
    EXPECT_EQ(w.Game().WaveCount.Value(), 1);
    EXPECT_FALSE(e.hpPanel->activeSelf());
    EXPECT_FLOAT_EQ(e.hpBar->fillAmount(), 0.f);
    EXPECT_EQ(w.Numbers("PlusEnemy"), (std::vector<std::string>{"20", "30"}));
    // One bundle, created at once, next to the body: x in {x-1, x}; height and depth by kind.
    auto drops = w.Drops();
    ASSERT_EQ(drops.size(), 1u);
    const Vector3 d = drops[0]->transform()->position();
    EXPECT_TRUE(d.x == at.x || d.x == at.x - 1.f) << d.x;
    // For a body at (5, 0, 5) the coins of this kind lie at x and z of 4 or 5 with y = 0; those of
    // the other kinds keep z = 5 and have y at 0 or -1. Exact comparison works because the test
    // subtracts the same whole 1 from the position read before the hits.
    if (GetParam() == Kind::MelleNoRegdoll) {
        EXPECT_EQ(d.y, 0.f);
        EXPECT_TRUE(d.z == at.z || d.z == at.z - 1.f) << d.z;
    } else {
        EXPECT_TRUE(d.y == 0.f || d.y == -1.f) << d.y;
        EXPECT_EQ(d.z, at.z);
    }
    EXPECT_EQ(drops[0]->cost, 9);
    // A second killing hit on the dead body is not a second death.
    e.enemy->SetDamag(10.f, {});
    // Counting the death again would give -1 fielded, 1 still needed and a second bundle.
    EXPECT_EQ(w.scene->MonstersOnScene, 0);
    EXPECT_EQ(w.scene->lostMonster, 2);
    EXPECT_EQ(w.Drops().size(), 1u);
}

TEST_P(DeathAndReturn, DeadBodyFallsOnTheDeadLayer) {
    ArenaWorld w;
    w.Floor();
    w.scene->lostMonster = 3;
    EnemyRig e = w.MakeEnemy(GetParam(), {5, 0, 5});
    w.te.Frame(2);
    e.enemy->SetDamag(100.f, {0, 500, 0});
    // Single-body kinds fall with the root body and show a death pose; ragdoll kinds switch the
    // animator off, so that it no longer holds the bones, and let those fall. Both changes are
    // expected within the SetDamag call.
    if (e.ragdoll.empty()) {
        EXPECT_FALSE(e.rb->isKinematic);
        EXPECT_EQ(e.enemy->gameObject()->layer, kDeadEnemyLayer);
        EXPECT_FALSE(e.collider->isTrigger) << "the dead body rests on the ground";
        EXPECT_EQ(e.State(), GetParam() == Kind::MelleNoRegdoll ? 3 : 4);
    } else {
        EXPECT_FALSE(e.animator->enabled());
        for (Rigidbody* b : e.ragdoll) {
            EXPECT_FALSE(b->isKinematic);
            EXPECT_EQ(b->gameObject()->layer, kDeadEnemyLayer);
        }
    }
    // The force becomes speed only when physics steps, so frames are needed before velocity is
    // read.
    w.te.Frame(3);
    // The thrown bodies took the attacker's force.
    const std::vector<Rigidbody*> thrown = e.ragdoll.empty() ? std::vector<Rigidbody*>{e.rb} : e.ragdoll;
    for (Rigidbody* b : thrown) EXPECT_GT(b->velocity().y, 5.f);
}

// Checks stand at 1.9, 2.1 and 3.1 s after death, a tenth beside the due times so that frame steps
// do not matter. The respawn time of 6 s keeps the return, which would show the model again, well
// out of this span.
TEST_P(DeathAndReturn, CoinsTwoParticlesAndTheModelFollowOnTheirTimes) {
    ArenaWorld w;
    w.Floor();
    w.scene->lostMonster = 3;
    EnemyValues v;
    v.dropCost = 12;
    v.respTime = 6.f;
    EnemyRig e = w.MakeEnemy(GetParam(), {5, 0, 5}, v);
    w.te.Frame(2);
    e.enemy->SetDamag(100.f, {});
    w.te.Seconds(1.9);
    EXPECT_FALSE(e.deadParticle->isPlaying());
    w.te.Seconds(0.2);
    EXPECT_TRUE(e.deadParticle->isPlaying()) << "the dead particle plays 2 s after death";
    EXPECT_TRUE(e.model->activeSelf());
    EXPECT_EQ(w.Game().Coins.Value(), 0);
    w.te.Seconds(1.0);
    EXPECT_FALSE(e.model->activeSelf()) << "the model hides 3 s after death";
    EXPECT_EQ(w.Game().Coins.Value(), 12) << "the bundle credits its coins 3 s after death";
    EXPECT_TRUE(w.Drops().empty());
}

// The death lowers MonstersOnScene from 1 to 0 and lostMonster from 3 to 2, so there is room and
// the return raises the first to 1 again. The checks at 3.9 and 4.1 s enclose the respawn time of
// 4 s.
TEST_P(DeathAndReturn, ComesBackHomeWhileTheWaveStillNeedsEnemies) {
    ArenaWorld w;
    w.Floor();
    w.scene->lostMonster = 3;
    EnemyValues v;
    v.respTime = 4.f;
    EnemyRig e = w.MakeEnemy(GetParam(), {5, 0, 5}, v);
    w.scene->MonstersOnScene = 1;
    w.te.Frame(2);
    const Vector3 home = e.enemy->StartPos;
    // About 2.8 away from home, so ending within 0.5 of it shows that the enemy was put back. The
    // tolerance leaves room for walking: 0.1 s at speed 3 is 0.3.
    e.enemy->transform()->SetPosition({7, 0, 7});
    e.enemy->SetDamag(100.f, {});
    w.te.Seconds(3.9);
    EXPECT_TRUE(e.enemy->IsDestroy);
    w.te.Seconds(0.2);
    ASSERT_TRUE(e.enemy->alive());
    EXPECT_FALSE(e.enemy->IsDestroy);
    EXPECT_EQ(w.scene->MonstersOnScene, 1);
    EXPECT_FLOAT_EQ(e.enemy->curHp, e.enemy->Hp);
    EXPECT_FLOAT_EQ(e.hpBar->fillAmount(), 1.f);
    EXPECT_TRUE(e.hpPanel->activeSelf());
    EXPECT_TRUE(e.model->activeSelf());
    EXPECT_LT(Vector3::Distance(e.Position(), home), 0.5f);
    // What death changed must be undone for the kind: kinematic bodies and layer 0 again, plus the
    // trigger on single-body kinds and the animator on ragdoll ones.
    if (e.ragdoll.empty()) {
        EXPECT_TRUE(e.rb->isKinematic);
        EXPECT_EQ(e.enemy->gameObject()->layer, 0);
        EXPECT_TRUE(e.collider->isTrigger);
    } else {
        EXPECT_TRUE(e.animator->enabled());
        for (Rigidbody* b : e.ragdoll) {
            EXPECT_TRUE(b->isKinematic);
            EXPECT_EQ(b->gameObject()->layer, 0);
        }
    }
    EXPECT_TRUE(e.agent->enabled());
}

// The enemy comes from a spawn point here, which enters it in MonstersOnScene and lets the test
// see curMonster become empty. Removal must not count a second time, so the total stays at 0 and
// does not reach -1.
TEST_P(DeathAndReturn, RemovesItselfAtRespawnOnceTheWaveIsComplete) {
    ArenaWorld w;
    w.Floor();
    w.scene->lostMonster = 1;
    RespawnPoint* p = w.MakeSpawnPoint({5, 0, 5}, w.Template(GetParam()), true);
    ASSERT_TRUE(p->curMonster);
    auto* enemy = p->curMonster->GetComponent<DamagMonster>();
    w.te.Frame(2);
    enemy->SetDamag(1000.f, {});
    // The last kill completes the wave: nothing alive, nothing more needed.
    EXPECT_EQ(w.scene->lostMonster, 0);
    EXPECT_EQ(w.scene->MonstersOnScene, 0);
    EXPECT_TRUE(w.scene->FinishWave);
    // RespTime is read before the time runs, while the enemy still exists; the pointer must not be
    // used after this line.
    w.te.Seconds(enemy->RespTime + 0.1);
    EXPECT_FALSE(p->curMonster);
    EXPECT_EQ(w.CountNamed(KindName(GetParam())), 0);
    EXPECT_EQ(w.scene->MonstersOnScene, 0);
}

// The respawn time and the end of the wave fall into the same frame. Nine needed and none fielded
// leaves room, so an old enemy that still returned would raise the new count to 1.
TEST_P(DeathAndReturn, DueBackAsItsWaveIsSwitchedOffItLeavesTheNextWavesCountAlone) {
    ArenaWorld w;
    w.Floor();
    w.scene->lostMonster = 3;
    GameObject* wave = nullptr;
    Build(w.te.engine(), [&] { wave = w.te.Create("Wave"); });
    RespawnPoint* p = w.MakeSpawnPoint({5, 0, 5}, w.Template(GetParam()), true);
    // As a child of the wave, the point is disabled along with it, and that is what removes the
    // enemy.
    p->transform()->SetParent(wave->transform());
    ASSERT_TRUE(p->curMonster);
    auto* enemy = p->curMonster->GetComponent<DamagMonster>();
    w.te.Frame(2);
    // Taken before the hit, as the moment the respawn falls due. The loop below stops one frame
    // short of it, so the next frame reaches it; the 1e-6 absorbs rounding in the summed frame
    // times.
    const double due = w.te.engine().time() + enemy->RespTime;
    enemy->SetDamag(1000.f, {});
    EXPECT_EQ(w.scene->MonstersOnScene, 0);
    while (w.te.engine().time() + testing_support::TestEngine::kFrame < due - 1e-6) w.te.Frame();
    // Between two frames the level switches to the next wave: this one goes off (its enemy is
    // removed at the end of the coming frame) and the next one needs nine, none of them fielded.
    wave->SetActive(false);
    w.scene->lostMonster = 9;
    w.scene->MonstersOnScene = 0;
    w.te.Frame();
    EXPECT_EQ(w.scene->MonstersOnScene, 0) << "the old wave's enemy took no place in the new wave";
    w.te.Frame();
    EXPECT_EQ(w.CountNamed(KindName(GetParam())), 0);
}

// Runs every DeathAndReturn test once per kind. KindName supplies the test name's ending, so it
// must stay unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, DeathAndReturn, ::testing::ValuesIn(AllKinds()),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// Events are fired by hand on the animator, so no clip has to play. They reach the enemy through
// the MonsterBody on the model.
TEST(MonsterBodyRelay, AnimationEventsReachTheOwningEnemy) {
    ArenaWorld w;
    w.Floor();
    PlayerRig p = w.MakePlayer({0, 0, 0});
    p.monster->ShowMonsterFinish({ResType::Ant});
    // At 2.5 from the player the enemy is inside its reach of 3, so the blow counts: 110 hp less
    // 10 leaves 100.
    EnemyRig e = w.MakeEnemy(Kind::Melle, {0, 0, 2.5f});
    w.te.Frame();
    e.animator->FireEvent("FinishBit");
    EXPECT_FLOAT_EQ(p.monster->curentHP, 100.f + 10.f - 10.f) << "the blow landed within 3";
    // Melee kinds do not aim: the event is refused with an error line and changes nothing.
    LogCapture log;
    e.animator->FireEvent("StartAim");
    e.animator->FireEvent("FinishAim");
    // The capture begins after the blow, so only lines from the two refused events can count, one
    // error for each.
    int errors = 0;
    for (auto& line : log.lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 2);
}

}  // namespace
}  // namespace arena_test

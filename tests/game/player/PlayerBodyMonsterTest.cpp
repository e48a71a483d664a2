// The monster body: building it from potions, its four attacks and how they start, regeneration,
// healing, damage, the death decision both ways and the hand-back to the human body.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/monsters/ArenaWorld.h"
#include "game/world/DestroyObject.h"

namespace arena_test {
namespace {

// An enemy that stands still and records the hits it takes.
class ProbeEnemy : public DamagMonster {
public:
    struct HitTaken {
        float damag;
        Vector3 dir;
    };
    // Every blow is kept in order with its push, so tests can check how many landed as well as how
    // strong they were.
    std::vector<HitTaken> hits;
    void Bit() override {}
    void FinishBit() override {}
    // Records and does nothing else: the probe loses no health, so it stays a valid target until a
    // test sets IsDestroy itself.
    void SetDamag(float damag, Vector3 dir) override { hits.push_back({damag, dir}); }
    void Respawn() override {}
    void HideMR() override {}
    Routine DropMoney() override { co_return; }
    void StartAim() override {}
    void FinishAim() override {}
    Routine Push(Transform*) override { co_return; }
};

// Works with a player whose monster body is already the shown one. Tests choose the attack by
// writing curTypeTransform, start it with Tap() or by contact, and then fire the animation events
// for the blow and its end themselves.
class MonsterForm : public ::testing::Test, public ArenaWorld {
protected:
    void SetUp() override {
        Floor();
        p = MakePlayer({0, 0, 0});
        m = p.monster;
    }
    // A kinematic trigger neither falls nor gets pushed nor blocks the player, so it stays where
    // it was put. The small default radius suits attack-reach checks; the contact tests pass 3 so
    // that it overlaps the character.
    ProbeEnemy* Probe(Vector3 at, float radius = 0.3f) {
        ProbeEnemy* e = nullptr;
        Build(te.engine(), [&] {
            GameObject* go = te.Create("Probe");
            go->transform()->SetPosition(at);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->isKinematic = true;
            rb->useGravity = false;
            auto* s = go->AddComponent<SphereCollider>();
            s->isTrigger = true;
            s->radius = radius;
            e = go->AddComponent<ProbeEnemy>();
            e->HitPlace = go->transform();
        });
        return e;
    }
    int StateBody() const { return p.monsterAnimator->GetInteger("StateBody"); }
    // The input is read during a frame, so the tap takes effect only once the frame after it has
    // run.
    void Tap() {
        Input::Tap({100, 100});
        te.Frame();
    }
    // The point `d` ahead of the attack sphere's centre.
    Vector3 Ahead(float d) const { return p.forward->position() + p.monster->transform()->forward() * d; }
    PlayerRig p;
    PlayerBodyMonster* m = nullptr;
};

TEST_F(MonsterForm, PotionsAddTheirBoostersAndShowTheirParts) {
    const struct {
        std::vector<ResType> potions;
        float maxHp, damag;
        // The base is 100 hit points and 10 damage. Ant adds 10 hit points, Scorpoion 20, Crab 30
        // and Bron 40, and damage comes to a tenth of the maximum: two Ants and a Crab give 150
        // and 15. Null and Coin stay in the list but add nothing. Repeats count again for the
        // statistics, while their part is simply shown.
        std::vector<bool> shown;  // Ant, Scorpion, Crab, Bron
    } cases[] = {
        {{ResType::Ant, ResType::Ant, ResType::Crab}, 150.f, 15.f, {true, false, true, false}},
        {{ResType::Bron, ResType::Bron}, 180.f, 18.f, {false, false, false, true}},
        {{ResType::Null, ResType::Coin, ResType::Scorpoion}, 120.f, 12.f, {false, true, false, false}},
    };
    for (const auto& c : cases) {
        ArenaWorld w;
        w.Floor();
        PlayerRig r = w.MakePlayer({0, 0, 0});
        r.monster->ShowMonsterFinish(c.potions);
        EXPECT_FLOAT_EQ(r.monster->maxHp, c.maxHp);
        EXPECT_FLOAT_EQ(r.monster->damag, c.damag);
        EXPECT_FLOAT_EQ(r.monster->curentHP, c.maxHp);
        EXPECT_FLOAT_EQ(r.monster->baseMaxHp, 100.f);
        EXPECT_EQ(r.hpText->text, std::to_string(static_cast<int>(c.maxHp)));
        EXPECT_EQ(r.monster->curTypeTransform, c.potions);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(r.parts[k]->activeSelf(), c.shown[k]) << "part kind " << k + 1;
    }
}

TEST_F(MonsterForm, AfterAWonStageTheBodyIsBaseAgainButKeepsItsAttackKinds) {
    m->ShowMonsterFinish({ResType::Bron, ResType::Bron});
    te.Frame();
    // Returns to the human body and drops the boosters, but leaves curTypeTransform filled.
    m->FinishWave();
    EXPECT_FLOAT_EQ(m->maxHp, 100.f);
    EXPECT_FLOAT_EQ(m->damag, 10.f);
    EXPECT_FLOAT_EQ(m->curentHP, 100.f);
    EXPECT_TRUE(p.body->gameObject()->activeSelf());
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(p.player->transform()->position(), p.player->startPos);
    EXPECT_FALSE(p.rb->isKinematic);
    // The next transformation adds to the kinds of the earlier ones.
    m->ShowMonsterFinish({ResType::Ant});
    EXPECT_EQ(m->curTypeTransform, (std::vector<ResType>{ResType::Bron, ResType::Bron, ResType::Ant}));
    // The list now holds three potions, yet the maximum is 100 + 10: boosters come from the
    // potions of this call alone, not from the kept ones.
    EXPECT_FLOAT_EQ(m->maxHp, 110.f);
}

TEST_F(MonsterForm, EachAttackPlaysItsEffectAndPushesWhatItsSphereReaches) {
    const struct {
        ResType kind;
        float radius;
        Vector3 up, forward;  // push = up + forward x f
    } cases[] = {
        {ResType::Ant, 3.f, {0, 3000, 0}, {}},
        {ResType::Scorpoion, 4.f, {0, 3000, 0}, {3000, 3000, 3000}},
        {ResType::Crab, 4.f, {0, 1, 0}, {3000, 3000, 3000}},
        {ResType::Bron, 4.f, {0, 1, 0}, {3000, 3000, 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ArenaWorld w;
        w.Floor();
        PlayerRig r = w.MakePlayer({0, 0, 0});
        r.monster->ShowMonsterFinish({c.kind});
        // The attack is drawn from this list, so a single entry makes the draw certain.
        r.monster->curTypeTransform = {c.kind};
        const Vector3 centre = r.forward->position();
        const Vector3 f = r.monster->transform()->forward().normalized();
        auto probe = [&](float d) {
            ProbeEnemy* e = nullptr;
            Build(w.te.engine(), [&] {
                GameObject* go = w.te.Create("Probe");
                go->transform()->SetPosition(centre + f * d);
                go->AddComponent<SphereCollider>()->radius = 0.1f;
                e = go->AddComponent<ProbeEnemy>();
                e->HitPlace = go->transform();
            });
            return e;
        };
        // The distances bracket the two radii. A probe reaches 0.1 around its centre, so the one
        // at 3.5 begins at 3.4, outside a sphere of 3 and inside one of 4. The one at 2.5 is
        // within both and the one at 4.5 within neither.
        ProbeEnemy* near = probe(2.5f);
        ProbeEnemy* mid = probe(3.5f);
        ProbeEnemy* far = probe(4.5f);
        // Well within reach of each attack, so IsDestroy alone can explain why it is not hit.
        ProbeEnemy* dead = probe(1.f);
        dead->IsDestroy = true;
        Input::Tap({10, 10});
        w.te.Frame();
        EXPECT_EQ(r.monsterAnimator->GetInteger("StateBody"), static_cast<int>(c.kind) + 10);
        EXPECT_TRUE(r.player->Stop);
        EXPECT_TRUE(r.monster->hit);
        // Compared as a difference, because the tap and earlier cases may already have played
        // some.
        const int light = Haptics::PlayedCount(HapticPattern::Light);
        r.monsterAnimator->FireEvent("Bit");
        EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Light), light + 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r.effects[k]->isPlaying(), k == static_cast<int>(c.kind) - 1);
        // Scaled per component, so the push follows the facing. Looking along +z, f is (0, 0, 1):
        // Scorpoion gives (0, 3000, 3000) and Crab (0, 1, 3000), while Ant throws straight up
        // whatever the facing.
        const Vector3 push = c.up + Vector3::Scale(c.forward, f);
        ASSERT_EQ(near->hits.size(), 1u);
        EXPECT_FLOAT_EQ(near->hits[0].damag, r.monster->damag);
        EXPECT_LT(Vector3::Distance(near->hits[0].dir, push), 1e-2f);
        EXPECT_EQ(mid->hits.size(), c.radius > 3.5f ? 1u : 0u);
        EXPECT_TRUE(far->hits.empty());
        EXPECT_TRUE(dead->hits.empty()) << "a dead enemy is skipped";
        // The attack ends; the body may attack again only after the cool-down.
        r.monsterAnimator->FireEvent("FinishHitMonster");
        EXPECT_EQ(r.monsterAnimator->GetInteger("StateBody"), 0);
        EXPECT_FALSE(r.player->Stop);
    }
}

TEST_F(MonsterForm, TheAttackBreaksPropsAndShowsAHitAtEachEnemy) {
    m->curTypeTransform = {ResType::Crab};
    m->hitParticle = Prefab{"HitParticle", [](GameObject&) {}};
    ProbeEnemy* enemy = Probe(Ahead(1.f));
    DestroyObject* prop = nullptr;
    Build(te.engine(), [&] {
        GameObject* go = te.Create("Crate");
        // Behind the centre but within the radius of 4: the attack reaches all round its sphere,
        // not just ahead.
        go->transform()->SetPosition(Ahead(-1.f));
        go->AddComponent<BoxCollider>();
        prop = go->AddComponent<DestroyObject>();
    });
    Tap();
    p.monsterAnimator->FireEvent("Bit");
    EXPECT_TRUE(prop->isDestroy);
    EXPECT_EQ(enemy->hits.size(), 1u);
    // One hit effect for the enemy and none for the crate, though both were struck.
    EXPECT_EQ(CountNamed("HitParticle"), 1);
}

TEST_F(MonsterForm, TapsDuringAnAttackOrItsCoolDownAreIgnored) {
    m->curTypeTransform = {ResType::Ant, ResType::Scorpoion};
    Tap();
    const int first = StateBody();
    ASSERT_TRUE(first == 11 || first == 12);
    Tap();
    EXPECT_EQ(StateBody(), first);
    p.monsterAnimator->FireEvent("FinishHitMonster");
    // The two waits bracket the cool-down. At about 0.27 s after the attack's end a tap is still
    // refused, and at about 0.37 s the body is ready. The state alone would not tell, since it is
    // 0 in both cases, so `hit` is checked too.
    te.Seconds(0.25);
    Tap();
    EXPECT_EQ(StateBody(), 0) << "still cooling down";
    te.Seconds(0.1);
    EXPECT_FALSE(m->hit);
    Tap();
    EXPECT_NE(StateBody(), 0);
}

TEST_F(MonsterForm, AttackKindsAreDrawnFromTheList) {
    m->curTypeTransform = {ResType::Ant, ResType::Bron};
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        Tap();
        seen.push_back(StateBody());
        p.monsterAnimator->FireEvent("FinishHitMonster");
        // Called in place of waiting out the cool-down. Without it the next tap would be ignored
        // and a 0 would be recorded, which the check on the whole list does not accept.
        m->KostblLb();
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 11 || s == 14; }));
    // Over forty attacks an even draw would practically never miss one of the two kinds.
    EXPECT_NE(std::count(seen.begin(), seen.end(), 11), 0);
    EXPECT_NE(std::count(seen.begin(), seen.end(), 14), 0);
}

TEST_F(MonsterForm, ContactAttackStartsOnlyWhileTheCharacterStandsStill) {
    m->curTypeTransform = {ResType::Crab};
    Probe(p.player->transform()->position(), 3.f);
    // A slight push of the stick already counts as moving. The full second covers several of the
    // 0.2 s checks, so the contact was there to be noticed and was passed over.
    joystick->SetInput(0.2f, 0.f);
    te.Seconds(1.0);
    EXPECT_EQ(StateBody(), 0) << "moving: no contact attack";
    joystick->ResetInput();
    const int frames = FramesUntil([&] { return StateBody() == 13; }, 0.5);
    EXPECT_GT(frames, 0);
    // At 60 frames a second 0.2 s is 12 frames; 14 leaves two for the input and the check to fall
    // into place.
    EXPECT_LE(frames, 14) << "checked every 0.2 s";
}

TEST_F(MonsterForm, NoContactAttackOnADeadEnemyOrForADeadCharacter) {
    m->curTypeTransform = {ResType::Crab};
    ProbeEnemy* e = Probe(p.player->transform()->position(), 3.f);
    e->IsDestroy = true;
    te.Seconds(0.5);
    EXPECT_EQ(StateBody(), 0);
    // The enemy is made valid again before the character is marked dead, so each half second tests
    // one obstacle. Each wait is long enough for at least two contact checks.
    e->IsDestroy = false;
    p.player->IsDead = true;
    te.Seconds(0.5);
    EXPECT_EQ(StateBody(), 0);
}

TEST_F(MonsterForm, RegeneratesOneHitPointPerSecondAfterTheQuietInterval) {
    m->SetDamage(30.5f);
    EXPECT_EQ(p.hpText->text, "69");
    te.Seconds(3.9);
    EXPECT_FLOAT_EQ(m->curentHP, 69.5f);
    // The quiet interval is about 4 s, so at 6.0 s some 2 points have returned: 69.5 + 2 = 71.5.
    // The tolerance covers the frame in which regeneration begins.
    te.Seconds(2.1);
    EXPECT_NEAR(m->curentHP, 71.5f, 0.15f);
    EXPECT_EQ(p.hpText->text, std::to_string(static_cast<int>(m->curentHP)));
    EXPECT_NEAR(p.hpBar->fillAmount(), m->curentHP / 100.f, 1e-5f);
    // It stops at the maximum (overshooting by at most one frame's worth).
    te.Seconds(40.0);
    EXPECT_GE(m->curentHP, 100.f);
    EXPECT_LT(m->curentHP, 100.f + 1.f / 60.f + 1e-4f);
}

TEST_F(MonsterForm, HealingShowsOnlyWhatIsReallyAdded) {
    const struct {
        float before;
        int heal;
        float after;
        const char* shown;
    } cases[] = {{95.f, 10, 100.f, "+5"}, {95.f, 3, 98.f, "+3"}, {97.5f, 5, 100.f, "+2.5"}, {100.f, 5, 100.f, ""}};
    for (auto c : cases) {
        SCOPED_TRACE(c.shown);
        m->curentHP = c.before;
        m->Health(c.heal);
        EXPECT_FLOAT_EQ(m->curentHP, c.after);
        EXPECT_FLOAT_EQ(p.hpBar->fillAmount(), c.after / 100.f);
        EXPECT_EQ(p.hpText->text, std::to_string(static_cast<int>(c.after)));
        const auto shown = Numbers("PlusPlayeHp");
        if (*c.shown) EXPECT_EQ(shown, std::vector<std::string>{c.shown});
        else EXPECT_TRUE(shown.empty());
        // Outlasts the number, so the next case does not collect this one's text.
        te.Seconds(1.1);  // the number goes
    }
}

TEST_F(MonsterForm, DamageShowsTheNumberAndFlashesUntilTheBodyDies) {
    EXPECT_FALSE(m->SetDamage(12.5f));
    EXPECT_FLOAT_EQ(m->curentHP, 87.5f);
    EXPECT_EQ(p.hpText->text, "87");
    EXPECT_FLOAT_EQ(p.hpBar->fillAmount(), 0.875f);
    EXPECT_EQ(Numbers("PlusPlayer"), std::vector<std::string>{"12.5"});
    EXPECT_TRUE(flash->d.Running());
    // The result is true just for the call that causes the death. The blow before it and the one
    // after it both return false, so a caller can react to the death once.
    EXPECT_TRUE(m->SetDamage(100.f)) << "this call made the body die";
    EXPECT_EQ(p.hpText->text, "0");
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(deadPanel->gameObject()->activeSelf());
    EXPECT_TRUE(m->isDead);
    const float hp = m->curentHP;
    EXPECT_FALSE(m->SetDamage(10.f)) << "the panel opens once per death";
    EXPECT_FLOAT_EQ(m->curentHP, hp) << "no lower than it was";
    // The number still there is the 12.5 of the first blow, as time is paused and it cannot fade.
    // Neither the lethal blow nor the one after it added another.
    EXPECT_EQ(Numbers("PlusPlayer").size(), 1u);
}

TEST_F(MonsterForm, RevivedWithFullHealth) {
    m->ShowMonsterFinish({ResType::Crab});
    m->SetDamage(500.f);
    scene->Dead(false);
    // The maximum with the Crab booster, not the base 100; reviving keeps the transformation and
    // its list.
    EXPECT_FLOAT_EQ(m->curentHP, 130.f);
    EXPECT_FLOAT_EQ(p.hpBar->fillAmount(), 1.f);
    EXPECT_EQ(p.hpText->text, "130");
    EXPECT_FALSE(m->isDead);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(p.player->IsDead);
    EXPECT_EQ(m->curTypeTransform, std::vector<ResType>{ResType::Crab});
    // Alive again: the next lethal blow opens the panel again.
    EXPECT_TRUE(m->SetDamage(500.f));
}

TEST_F(MonsterForm, AcceptedDeathEndsInHumanFormAtTheStartWithTheStageLost) {
    m->ShowMonsterFinish({ResType::Scorpoion});
    // Away from the start, so that the return at the end of the death animation can be seen.
    p.player->transform()->SetPosition({6, kStand, 6});
    m->SetDamage(500.f);
    const int heavy = Haptics::PlayedCount(HapticPattern::Heavy);
    scene->Dead(true);
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Heavy), heavy + 1);
    EXPECT_TRUE(p.player->IsDead);
    EXPECT_TRUE(p.player->Stop);
    // Accepting death empties the list at once, before the animation ends, unlike a won stage,
    // which keeps it.
    EXPECT_TRUE(m->curTypeTransform.empty());
    EXPECT_EQ(StateBody(), 66);
    EXPECT_EQ(p.monsterAnimator->GetInteger("state"), 66);
    EXPECT_TRUE(p.rb->isKinematic);
    EXPECT_EQ(Time::timeScale(), 1.f);
    // No attack while dead, tap or not.
    Tap();
    EXPECT_EQ(StateBody(), 66);
    // The death animation ends.
    p.monsterAnimator->FireEvent("FinishDie");
    EXPECT_FALSE(m->isDead);
    EXPECT_TRUE(p.body->gameObject()->activeSelf());
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(p.player->transform()->position(), p.player->startPos);
    EXPECT_FLOAT_EQ(m->maxHp, 100.f);
    EXPECT_FLOAT_EQ(m->curentHP, 100.f);
    EXPECT_FLOAT_EQ(m->damag, 10.f);
    EXPECT_FALSE(p.rb->isKinematic);
    auto& analytics = te.engine().system<AnalyticsService>();
    // An event may be already sent or still queued. Joining both with the queue last keeps them in
    // order, so the final entry is the newest.
    std::vector<EventRecord> all(analytics.sent().begin(), analytics.sent().end());
    all.insert(all.end(), analytics.pending().begin(), analytics.pending().end());
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().name, "stage_finish");
    EXPECT_NE(all.back().ToJsonLine().find("\"result\":\"Lose\""), std::string::npos);
    // In human form the monster body no longer hears the death decision.
    m->curentHP = 40.f;
    // A revival would refill the hit points, so the odd value of 40 staying put shows that the
    // hidden body did not react.
    scene->Dead(false);
    EXPECT_FLOAT_EQ(m->curentHP, 40.f);
}

TEST_F(MonsterForm, AgonyEndHandsBackWithoutResettingTheStatistics) {
    m->ShowMonsterFinish({ResType::Bron});
    LogCapture log;
    p.monsterAnimator->FireEvent("FinishAgonia");
    EXPECT_TRUE(log.Contains("Finish"));
    EXPECT_TRUE(p.body->gameObject()->activeSelf());
    EXPECT_FALSE(m->gameObject()->activeSelf());
    // Bron's 140 and 14 survive, whereas the end of a death or a won stage goes back to 100 and
    // 10.
    EXPECT_FLOAT_EQ(m->maxHp, 140.f);
    EXPECT_FLOAT_EQ(m->damag, 14.f);
    EXPECT_EQ(StateBody(), 0);
}

TEST_F(MonsterForm, ShownBodyDrivesTheControllersAnimatorAndFollowsIt) {
    EXPECT_EQ(p.player->animator.get(), p.monsterAnimator);
    EXPECT_EQ(m->transform()->parent(), nullptr) << "detached at start";
    p.player->transform()->SetPosition({3, kStand, -2});
    p.player->transform()->SetEulerAngles({0, 90, 0});
    // The body has no parent, so moving the player does not carry it along; it catches up during a
    // frame. It copies the place on the ground and the heading, hence a height of 0 while the
    // player is at kStand.
    te.Frame();
    EXPECT_LT(Vector3::Distance(m->transform()->position(), {3, 0, -2}), 1e-3f);
    EXPECT_LT(Quaternion::Angle(m->transform()->rotation(), p.player->transform()->rotation()), 0.01f);
}

}  // namespace
}  // namespace arena_test

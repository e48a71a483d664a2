// Places in the arena where the autoplay bot must go on as a player would: the wave completes
// while the monster body already stands inside the chest's reach behind the chest (the offer
// comes only when the body walks in, so the bot has to step out and come again), and the last enemy
// the wave needs stands outside the arena (the bot hunts it there).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/BotEyes.h"
#include "content/LevelLayout.h"
#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "engine/input/Joystick.h"
#include "engine/nav/Navigation.h"
#include "game/app/GameC.h"
#include "game/monsters/DamagMonster.h"
#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/world/Chest.h"
#include "game/world/GameScene.h"

using e2e::E2eFiles;
using e2e::GameSession;
using engine::Vector3;
using L = LevelLayout;

namespace {

// The tutorial done, the third wave next, a spider potion installed: the bot transforms at once.
std::string ArenaRecord() {
    return R"({"Game":{"Level":{"Value":1},"CurentWave":{"Value":2},"TutorialStep":{"Value":14},"Tutor":{"Value":false},)"
           R"("FirstStart":{"Value":false},"MakeBottels":{"Value":3},"CanShowAds":{"Value":true},"SetStation":[1,0,0,0]}})";
}

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The living enemies of the wave being fought.
std::vector<DamagMonster*> WaveEnemies() {
    std::vector<DamagMonster*> out;
    GameScene* scene = GameSession::Scene();
    if (!scene) return out;
    for (DamagMonster* m : scene->gameObject()->GetComponentsInChildren<DamagMonster>(false))
        if (!m->IsDestroy) out.push_back(m);
    return out;
}

class BotStall : public ::testing::Test {
protected:
    // The bot plays until its monster body fights in the arena.
    void StartFighting(GameSession& s) {
        const BotEyes& eyes = s.pilot().eyes();
        ASSERT_TRUE(s.PlayUntil(
            [&] {
                return eyes.InMonsterForm() && L::ZoneOf(eyes.PlayerPosition()) == L::Zone::Arena &&
                       !WaveEnemies().empty();
            },
            240));
        scene = GameSession::Scene();
        player = GameSession::PlayerController();
        player->ModelMonster->maxHp = player->ModelMonster->curentHP = 100000.f;
    }
    // With the bot's hands off the joystick, the wave loses enemies (all but `keep`) until it needs
    // no more than `left`; the player is held at `at` meanwhile.
    void Thin(GameSession& s, int left, Vector3 at, DamagMonster* keep = nullptr) {
        GameC::Instance()->Joystick->SetInput(0.f, 0.f);
        // The enemy kept outlives the body's own blows meanwhile.
        const float keepHp = keep ? keep->curHp : 0.f;
        if (keep) keep->curHp = 1e9f;
        for (int i = 0; i < 400 && scene->lostMonster > left; ++i) {
            player->transform()->SetPosition(at);
            for (DamagMonster* m : WaveEnemies())
                if (m != keep && scene->lostMonster > left) m->SetDamag(1e6f, {});
            s.Idle(0.25);
        }
        if (keep) keep->curHp = keepHp;
        ASSERT_EQ(scene->lostMonster, left);
    }
    GameScene* scene = nullptr;
    Player* player = nullptr;
};

TEST_F(BotStall, TheWaveDoneWithTheBodyBehindTheChestInItsReachTheBotStepsOutAndComesAgain) {
    E2eFiles files("bot-chest");
    files.Store(ArenaRecord());
    GameSession s(files.prefs());
    StartFighting(s);
    ::Chest* chest = scene->Chest.get();
    ASSERT_NE(chest, nullptr);
    const Vector3 c = chest->transform()->position();
    // Behind the chest, seen from the arena's entrance, close against its solid body.
    const Vector3 behind{c.x, player->transform()->position().y, c.z - 1.25f};
    Thin(s, 0, behind);
    s.Idle(0.5);
    ASSERT_TRUE(scene->FinishWave);
    ASSERT_LT(Flat(player->transform()->position(), c), 1.5f) << "the body stood inside the chest's reach";
    EXPECT_FALSE(BotEyes::FormShown("ChestPanel")) << "standing inside offers nothing";
    ASSERT_TRUE(s.PlayUntil([&] { return BotEyes::FormShown("ChestPanel") || chest->isOpen; }, 30))
        << "the bot left the chest's reach and walked in again";
    EXPECT_TRUE(s.PlayUntil([&] { return chest->isOpen; }, 30));
}

TEST_F(BotStall, TheLastEnemyOfTheWaveLeftInTheBaseIsHuntedThereBeforeTheArena) {
    E2eFiles files("bot-hunt");
    files.Store(ArenaRecord());
    GameSession s(files.prefs());
    const BotEyes& eyes = s.pilot().eyes();
    // Just transformed: the monster body stands in the base, the arena door has opened for it.
    ASSERT_TRUE(s.PlayUntil([&] { return eyes.InMonsterForm() && !WaveEnemies().empty(); }, 120));
    scene = GameSession::Scene();
    player = GameSession::PlayerController();
    player->ModelMonster->maxHp = player->ModelMonster->curentHP = 100000.f;
    const Vector3 start = player->transform()->position();
    ASSERT_EQ(L::ZoneOf(start), L::Zone::Base);
    ASSERT_TRUE(eyes.DoorOpen(true));
    DamagMonster* last = WaveEnemies().front();
    Thin(s, 1, start, last);
    ASSERT_EQ(WaveEnemies().size(), 1u);
    // The wave's last enemy stands in the base, stranded there (it does not walk back by itself),
    // as a charger that had run through the door did.
    last->StopAllRoutines();
    last->Agent->SetEnabled(false);
    last->transform()->SetPosition({3.25f, 0.f, -9.7f});
    ASSERT_TRUE(s.PlayUntil([&] { return scene->FinishWave; }, 90)) << "the bot hunted the enemy down in the base";
    EXPECT_TRUE(s.PlayUntil([&] { return scene->Chest && scene->Chest->isOpen; }, 90)) << "and went on to the chest";
}

}  // namespace

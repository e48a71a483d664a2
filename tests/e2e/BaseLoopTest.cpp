// The base loop from a fresh save, played through the joystick only: the tutorial pointer leads to
// the spiders, ten spider parts send the player home, the parts are deposited and brewed, the first
// potion goes into a slot, the start button opens the machine and walking in ends in monster form.
// Every step is checked in the record as stored in the preference file and in the messages shown;
// then the game is opened again on the same file and finds the same progress.
#include <gtest/gtest.h>

#include "content/DesignValues.h"
#include "content/LevelBase.h"
#include "content/LevelPlayer.h"
#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "engine/platform/AnalyticsService.h"
#include "game/monsters/FarmMonster.h"
#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/world/GameScene.h"
#include "game/world/ReceptionPoint.h"

using e2e::E2eFiles;
using e2e::GameSession;

namespace {

int Step() { return GameSession::Game().TutorialStep.Value(); }

int DeadFarmMonsters() {
    int dead = 0;
    for (FarmMonster* m : GameSession::Scene()->gameObject()->GetComponentsInChildren<FarmMonster>(true)) dead += m->IsDestroy ? 1 : 0;
    return dead;
}

}  // namespace

TEST(BaseLoop, FromAFreshSaveToTheMonsterFormAndTheSameProgressAfterReopening) {
    E2eFiles files("base-loop");
    std::string savedText;
    {
        GameSession s(files.prefs());
        const BotEyes& eyes = s.pilot().eyes();

        // The pointer shows the way from the base into the spider zone; its first goal tells what to do.
        bool pointerLed = false;
        ASSERT_TRUE(s.PlayUntil([&] { return s.Seen("收集10个蜘蛛零件"); }, 40));
        ASSERT_TRUE(s.PlayUntil([&] {
            pointerLed = pointerLed || (Step() >= 1 && Step() <= 4 && eyes.Pointer(nullptr));
            return Step() == 5;
        }, 120));
        EXPECT_TRUE(pointerLed) << "the pointer leads on to the next spiders";
        EXPECT_TRUE(s.Seen("2/10"));
        s.SettleSaves();
        EXPECT_EQ(files.Stored()->Game.TutorialStep.Value(), Step());

        // Ten spider parts carried: step 6 and the way home.
        ASSERT_TRUE(s.PlayUntil([] { return Step() == 6; }, 90));
        EXPECT_TRUE(s.Seen("返回基地制作药水"));
        EXPECT_GE(GameSession::Game().Ant.Value(), 10);
        s.SettleSaves();
        EXPECT_GE(files.Stored()->Game.Ant.Value(), 10);
        EXPECT_EQ(files.Stored()->Game.TutorialStep.Value(), 6);

        // Deposited at the spider point: nothing carried, the point's store holds the parts.
        const int carried = GameSession::Game().Ant.Value();
        ASSERT_TRUE(s.PlayUntil([] { return GameSession::Game().Ant.Value() == 0; }, 60));
        ReceptionPoint* spiders = GameSession::Scene()->points[0].get();
        EXPECT_EQ(spiders->curRes + 0.f, static_cast<float>(GameSession::Game().AntStation.Value()));
        EXPECT_GT(spiders->curMakeTime, 0.f);
        EXPECT_GE(carried, 10);

        // Brewed: the first potion of the game, step 10, and farm monsters come back again.
        const int deadBefore = DeadFarmMonsters();
        ASSERT_TRUE(s.PlayUntil([] { return GameSession::Game().MakeBottels.Value() == 1; },
                                DesignValues::Defaults().points[0].makeTime + 10.f));
        EXPECT_TRUE(s.Seen("获取药水"));
        EXPECT_EQ(Step(), 10);
        EXPECT_TRUE(GameSession::Scene()->CanSpawn);
        EXPECT_GT(deadBefore, 0) << "spiders lay dead while spawning was not allowed";

        // The potion in the hands, then in slot 0 (saved at once), then the machine opens.
        ASSERT_TRUE(s.PlayUntil([&] { return eyes.CarriedPotion() == ResType::Ant; }, 20));
        EXPECT_TRUE(s.Seen("将药水安装到机器"));
        ASSERT_TRUE(s.PlayUntil([] { return GameSession::Game().SetStation[0] == ResType::Ant; }, 30));
        EXPECT_EQ(files.Stored()->Game.SetStation[0], ResType::Ant);
        EXPECT_TRUE(s.Seen("上去改造 "));
        ASSERT_TRUE(s.PlayUntil([&] { return eyes.MachineOpen(); }, 20));

        // Walking in: the monster form, built from the one spider potion; the arena door opens.
        ASSERT_TRUE(s.PlayUntil([&] { return eyes.InMonsterForm(); }, 20));
        PlayerBodyMonster* monster = GameSession::PlayerController()->ModelMonster.get();
        EXPECT_FLOAT_EQ(monster->maxHp, DesignValues::Defaults().monsterHp + DesignValues::Defaults().boosters[1].Hp);
        EXPECT_FLOAT_EQ(monster->damag, DesignValues::Defaults().monsterDamag + DesignValues::Defaults().boosters[1].Dmg);
        EXPECT_TRUE(s.PlayUntil([&] { return eyes.DoorOpen(true); }, 2));
        EXPECT_EQ(s.engine().system<engine::AnalyticsService>().SentNamed("stage_start").size(), 1u);
        // The potion drains from its slot: the record no longer holds it.
        ASSERT_TRUE(s.PlayUntil([] { return GameSession::Game().SetStation[0] == ResType::Null; }, 5));
        EXPECT_EQ(files.Stored()->Game.SetStation[0], ResType::Null);
        EXPECT_EQ(s.steps(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10}));
        savedText = files.Stored()->ToJson();
    }

    // Opened again: the same record, and a level restored from it.
    GameSession again(files.prefs());
    again.Idle(1.0);
    ASSERT_NE(GameSession::Scene(), nullptr);
    EXPECT_EQ(SLS::Data().ToJson(), savedText);
    const GameData& g = GameSession::Game();
    EXPECT_EQ(g.MakeBottels.Value(), 1);
    EXPECT_EQ(g.TutorialStep.Value(), 10);
    EXPECT_FALSE(g.FirstStart.Value());
    EXPECT_TRUE(GameSession::Scene()->CanSpawn) << "a second start lets farm monsters respawn";
    EXPECT_FALSE(again.pilot().eyes().InMonsterForm()) << "a new start is in human form at the base";
    EXPECT_FALSE(GameSession::PlayerController()->target) << "step 10 has no pointer goal";
}

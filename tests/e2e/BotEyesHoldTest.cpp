// What the bot's eyes keep while it decides one move: the base read once stays as it was read
// until the decision ends, and every read outside a held decision (or after holding anew) sees the
// level as it stands now.
#include <gtest/gtest.h>

#include "content/BotEyes.h"
#include "content/LevelNames.h"
#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

using e2e::E2eFiles;
using e2e::GameSession;

TEST(BotEyesHold, AHeldDecisionKeepsWhatItReadAndAFreshOneSeesTheChange) {
    E2eFiles files("bot-eyes-hold");
    GameSession s(files.prefs());
    BotEyes eyes;
    ASSERT_TRUE(s.PlayUntil([&] { return eyes.Refresh(); }, 10));
    engine::GameObject* gate = s.Named(LevelNames::Gate(1));
    engine::GameObject* point = s.Named(LevelNames::ReceptionPoint(1));
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(eyes.Gate(1).present);
    engine::GameObject* panel = engine::UI::FindChild(point, std::string(LevelNames::kPanel));
    ASSERT_NE(panel, nullptr);
    const bool forSale = eyes.Point(1).forSale;
    ASSERT_EQ(forSale, panel->activeInHierarchy());

    // Held: the first reads are kept, whatever changes afterwards.
    eyes.Hold();
    EXPECT_TRUE(eyes.Gate(1).present);
    EXPECT_EQ(eyes.Point(1).forSale, forSale);
    gate->SetActive(false);
    panel->SetActive(!forSale);
    EXPECT_TRUE(eyes.Gate(1).present);
    EXPECT_EQ(eyes.Point(1).forSale, forSale);

    // Holding anew (after a click) and forgetting both read the level again.
    eyes.Hold();
    EXPECT_FALSE(eyes.Gate(1).present);
    EXPECT_EQ(eyes.Point(1).forSale, !forSale);
    gate->SetActive(true);
    panel->SetActive(forSale);
    eyes.Forget();
    EXPECT_TRUE(eyes.Gate(1).present);
    EXPECT_EQ(eyes.Point(1).forSale, forSale);
    // Not held: every read looks again.
    gate->SetActive(false);
    EXPECT_FALSE(eyes.Gate(1).present);
    gate->SetActive(true);
    EXPECT_TRUE(eyes.Gate(1).present);
}

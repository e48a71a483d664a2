// What the bot's eyes keep from one read to the next while the level stands: which objects they
// found and which of them showed. Each read must still give what a fresh look gives: a part turned
// on or off, a part marked for destruction (not yet gone), a part made anew and a label's or a
// bar's new value all show at the next read, held or not.
#include <gtest/gtest.h>

#include "content/BotEyes.h"
#include "content/LevelNames.h"
#include "content/LevelPrefabs.h"
#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using e2e::E2eFiles;
using e2e::GameSession;

namespace {

engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
    return engine::UI::FindChild(root, path);
}

bool SameSpot(engine::Vector3 a, engine::Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

TEST(BotEyesStanding, ReadsFollowEveryChangeOfWhatShows) {
    E2eFiles files("bot-eyes-standing");
    GameSession s(files.prefs());
    BotEyes eyes;
    ASSERT_TRUE(s.PlayUntil([&] { return eyes.Refresh(); }, 10));
    engine::GameObject* slot = s.Named(LevelNames::Slot(2));
    ASSERT_NE(slot, nullptr);
    engine::GameObject* lock = Child(slot, LevelNames::kLock);
    engine::GameObject* arrow = Child(slot, LevelNames::kArrow);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(arrow, nullptr);

    // Read twice with nothing changed, then after each change.
    const BotEyes::SlotView first = eyes.Slot(2);
    EXPECT_EQ(first.locked, lock->activeInHierarchy());
    EXPECT_EQ(eyes.Slot(2).locked, first.locked);
    lock->SetActive(!first.locked);
    EXPECT_EQ(eyes.Slot(2).locked, !first.locked);
    lock->SetActive(true);
    arrow->SetActive(true);
    EXPECT_TRUE(eyes.Slot(2).locked);
    EXPECT_TRUE(eyes.Slot(2).canTake);
    arrow->SetActive(false);
    EXPECT_FALSE(eyes.Slot(2).canTake);

    // Marked for destruction: a fresh look no longer finds the lock, though it is still there
    // and active until the end of the frame.
    engine::Destroy(lock);
    ASSERT_TRUE(lock->activeInHierarchy());
    EXPECT_FALSE(eyes.Slot(2).locked);
    s.Idle(0.1);
    EXPECT_FALSE(eyes.Slot(2).locked);

    // A part made anew under the slot is seen.
    engine::GameObject* made = engine::GameObject::Create(LevelNames::kLock, slot->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(eyes.Slot(2).locked);
    made->SetActive(false);
    EXPECT_FALSE(eyes.Slot(2).locked);
}

TEST(BotEyesStanding, LabelsAndBarsAreReadAnewWhileNothingTurnsOnOrOff) {
    E2eFiles files("bot-eyes-standing-labels");
    GameSession s(files.prefs());
    BotEyes eyes;
    ASSERT_TRUE(s.PlayUntil([&] { return eyes.Refresh(); }, 10));
    engine::GameObject* point = s.Named(LevelNames::ReceptionPoint(1));
    ASSERT_NE(point, nullptr);
    engine::GameObject* cost = Child(point, "Panel/CostText");
    engine::GameObject* stored = Child(point, "Info/ResText");
    engine::GameObject* bar = Child(point, "Info/FillBar");
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(bar, nullptr);
    auto* costText = cost->GetComponent<engine::Text>();
    auto* storedText = stored->GetComponent<engine::Text>();
    auto* fill = bar->GetComponent<engine::Image>();
    ASSERT_NE(costText, nullptr);
    ASSERT_NE(storedText, nullptr);
    ASSERT_NE(fill, nullptr);

    (void)eyes.Point(1);
    const uint64_t activation = s.engine().activationVersion();
    for (int n : {120, 7, 0, 4500}) {
        costText->text = std::to_string(n);
        storedText->text = std::to_string(n) + "/20";
        fill->SetFillAmount(static_cast<float>(n % 10) / 10.f);
        const BotEyes::PointView v = eyes.Point(1);
        EXPECT_EQ(v.missing, n);
        EXPECT_EQ(v.stored, n);
        EXPECT_FLOAT_EQ(v.progress, static_cast<float>(n % 10) / 10.f);
    }
    // The reads above changed nothing that shows: they were answered from what was kept.
    EXPECT_EQ(s.engine().activationVersion(), activation);

    // The carried counts and the gates' prices too.
    engine::GameObject* gate = s.Named(LevelNames::Gate(1));
    ASSERT_NE(gate, nullptr);
    engine::GameObject* gateCost = Child(gate, "Panel/TextCost");
    ASSERT_NE(gateCost, nullptr);
    auto* gateText = gateCost->GetComponent<engine::Text>();
    ASSERT_NE(gateText, nullptr);
    if (eyes.Gate(1).forSale) {
        gateText->text = "33";
        EXPECT_EQ(eyes.Gate(1).missing, 33);
        gateText->text = "-2";
        EXPECT_EQ(eyes.Gate(1).missing, -2);
    }
    engine::GameObject* coins = engine::UI::FindObject(std::string("CoinForm"));
    ASSERT_NE(coins, nullptr);
    engine::GameObject* coinLabel = Child(coins, "Text");
    ASSERT_NE(coinLabel, nullptr);
    auto* coinText = coinLabel->GetComponent<engine::Text>();
    ASSERT_NE(coinText, nullptr);
    coins->SetActive(true);
    coinText->text = "41";
    EXPECT_EQ(eyes.Coins(), 41);
    coinText->text = "42";
    EXPECT_EQ(eyes.Coins(), 42);
    coins->SetActive(false);
    EXPECT_EQ(eyes.Coins(), 0);
    coins->SetActive(true);
    EXPECT_EQ(eyes.Coins(), 42);
}

TEST(BotEyesStanding, FarmMonstersAreSeenWhereTheyStandNowAndOnlyWhileTheirBarShows) {
    E2eFiles files("bot-eyes-standing-farm");
    GameSession s(files.prefs());
    BotEyes eyes;
    ASSERT_TRUE(s.PlayUntil([&] { return eyes.Refresh(); }, 10));
    const std::vector<engine::Vector3> before = eyes.FarmMonsters(ResType::Ant);
    ASSERT_FALSE(before.empty());
    // The first ant monster whose bar shows, found as the eyes find them.
    engine::GameObject* ant = nullptr;
    engine::GameObject* bar = nullptr;
    for (const auto& scene : s.engine().scenes())
        for (const auto& obj : scene->objects()) {
            if (ant || obj->name.rfind(LevelPrefabs::KindName(ResType::Ant), 0) != 0) continue;
            engine::GameObject* b = Child(obj.get(), LevelNames::kHpBarPanel);
            if (b && b->activeInHierarchy() && SameSpot(obj->transform()->position(), before.front())) {
                ant = obj.get();
                bar = b;
            }
        }
    ASSERT_NE(ant, nullptr);

    // Moved with nothing turned on or off: seen at its new place.
    const engine::Vector3 moved = ant->transform()->position() + engine::Vector3{0.5f, 0.f, 0.25f};
    ant->transform()->SetPosition(moved);
    ASSERT_FALSE(eyes.FarmMonsters(ResType::Ant).empty());
    EXPECT_TRUE(SameSpot(eyes.FarmMonsters(ResType::Ant).front(), moved));
    // Its bar hidden: no longer seen; shown again: seen again.
    bar->SetActive(false);
    EXPECT_EQ(eyes.FarmMonsters(ResType::Ant).size(), before.size() - 1);
    bar->SetActive(true);
    EXPECT_EQ(eyes.FarmMonsters(ResType::Ant).size(), before.size());
}

TEST(BotEyesStanding, ALevelObjectIsTheFirstActiveOneOfItsNameInTheScene) {
    E2eFiles files("bot-eyes-standing-named");
    GameSession s(files.prefs());
    BotEyes eyes;
    ASSERT_TRUE(s.PlayUntil([&] { return eyes.Refresh(); }, 10));
    engine::GameObject* slot = s.Named(LevelNames::Slot(2));
    ASSERT_NE(slot, nullptr);
    engine::GameObject* lock = Child(slot, LevelNames::kLock);
    ASSERT_NE(lock, nullptr);
    lock->SetActive(true);
    ASSERT_TRUE(slot->activeInHierarchy());
    EXPECT_TRUE(eyes.Slot(2).locked);

    // Hidden, the slot is not found: the view says what an unseen slot says.
    slot->SetActive(false);
    EXPECT_TRUE(eyes.Slot(2).locked);
    EXPECT_FALSE(eyes.Slot(2).canTake);
    // A bare object of the same name, made later in the same scene, is found while the slot hides.
    engine::GameObject* twin = slot->scene()->CreateGameObject(LevelNames::Slot(2));
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(twin->scene(), slot->scene());
    EXPECT_FALSE(eyes.Slot(2).locked);
    // The slot shown again comes first in the scene.
    slot->SetActive(true);
    EXPECT_TRUE(eyes.Slot(2).locked);
    // Marked for destruction, it is passed over for the twin.
    engine::Destroy(slot);
    EXPECT_FALSE(eyes.Slot(2).locked);
    twin->SetActive(false);
    EXPECT_TRUE(eyes.Slot(2).locked);
}

/*
 * Checks how Pool hands out and takes back objects, using counters on the items to show which
 * callbacks ran. Create gives back a stored object if there is one and otherwise calls the
 * creator, and Store runs the reset action.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/util/Pool.h"

namespace {

struct Item {
    int id = 0;
    int inits = 0;
    int resets = 0;
};

TEST(PoolBehaviour, EmptyPoolWithoutCreatorGivesNothing) {
    Pool<std::shared_ptr<Item>> pool(4);
    EXPECT_EQ(pool.Create(), nullptr);
    EXPECT_EQ(pool.GetSize(), 0);
}

TEST(PoolBehaviour, StoredObjectsComeBackLastInFirstOutWithoutInitialisingAgain) {
    // Also serves as the id: it is raised before each item is built, so ids start at 1.
    int created = 0;
    Pool<std::shared_ptr<Item>> pool(
        2, [&] { return std::make_shared<Item>(Item{++created}); },
        [](std::shared_ptr<Item>& item) { ++item->resets; }, [](std::shared_ptr<Item>& item) { ++item->inits; });
    auto first = pool.Create();
    auto second = pool.Create();
    EXPECT_EQ(created, 2);
    EXPECT_EQ(first->inits, 1);
    pool.Store(first);
    pool.Store(second);
    EXPECT_EQ(pool.GetSize(), 2);
    EXPECT_EQ(first->resets, 1);
    auto again = pool.Create();
    EXPECT_EQ(again, second);
    EXPECT_EQ(pool.Create(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->resets, 1);  // handing out runs no action
    EXPECT_EQ(pool.GetSize(), 0);
    EXPECT_EQ(created, 2);
    // Both stored items are out again, so the creator runs a third time.
    auto third = pool.Create();
    EXPECT_EQ(third->id, 3);
    EXPECT_EQ(third->inits, 1);
}

TEST(PoolBehaviour, StoreWithoutResetKeepsTheObjectAsItIs) {
    // A unique_ptr cannot be copied, so this also needs the pool to move objects in and out.
    Pool<std::unique_ptr<std::string>> pool;
    pool.Store(std::make_unique<std::string>("kept"));
    auto back = pool.Create();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, "kept");
    EXPECT_EQ(pool.Create(), nullptr);
}

}  // namespace

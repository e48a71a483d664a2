#include <gtest/gtest.h>

#include <vector>

#include "game/save/StoredValue.h"

namespace {
struct Listener {
    std::vector<int> seen;
    void On(int v) { seen.push_back(v); }
};
}  // namespace

// Without a save component the boxes still hold values and notify.
TEST(StoredValue, OnlyARealChangeNotifies) {
    StoredValue<int> box(5);
    Listener l;
    box.OnValueChanged.Subscribe(&l, &Listener::On);
    box.SetValue(5);
    box.SetValue(7);
    box.SetValue(7);
    box.OnValueChanged.Unsubscribe(&l, &Listener::On);
    box.SetValue(8);
    EXPECT_EQ(l.seen, (std::vector<int>{7}));
    EXPECT_EQ(box.Value(), 8);
}

TEST(StoredValue, DefaultsAndTextForms) {
    EXPECT_EQ(StoredValue<int>().Value(), 0);
    EXPECT_EQ(StoredValue<float>().Value(), 0.f);
    EXPECT_FALSE(StoredValue<bool>().Value());
    EXPECT_TRUE(StoredValue<std::vector<int>>().Value().empty());
    EXPECT_EQ(StoredValue<int>(-3).ToString(), "-3");
    EXPECT_EQ(StoredValue<float>(0.1f).ToString(), "0.1");
    EXPECT_EQ(StoredValue<float>(3.f).ToString(), "3");
    EXPECT_EQ(StoredValue<bool>(true).ToString(), "True");
    EXPECT_EQ(StoredValue<std::vector<int>>(std::vector<int>{1, 2}).ToString(), "[1, 2]");
}

TEST(StoredValue, ListIsTheSameOnlyWhenItIsTheBoxOwnList) {
    StoredValue<std::vector<int>> box;
    int events = 0;
    box.OnValueChanged.Subscribe(&box, [&](const std::vector<int>&) { ++events; });
    box.Value().push_back(4);  // in place: no event
    box.SetValue(box.Value());  // the same list object
    EXPECT_EQ(events, 0);
    const std::vector<int> other{4};
    box.SetValue(other);  // another list with equal items still counts as a change
    EXPECT_EQ(events, 1);
}

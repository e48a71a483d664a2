// The hit test meeting component classes it has not met before (a panel first shown in play
// brings its own) takes nothing from the heap. Every allocation of the program is counted around
// it (bench's counter, the one file of this program that includes it; not taken under a
// sanitizer's allocator).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "UIFixture.h"

#include "common/HeapCount.h"

using namespace engine;
using testing_support::HeapAllocations;

namespace {
// Classes of its own for each element of the panel, none of them a graphic.
template <int N>
struct Marker : Component {};

template <int... N>
void MarkEach(ui_test::UIFixture& f, GameObject* panel, std::integer_sequence<int, N...>) {
    (f.Element("marked" + std::to_string(N), panel, {0, 0}, {10, 10})->gameObject()->template AddComponent<Marker<N>>(), ...);
}
}  // namespace

TEST(HitTestAllocations, ClassesMetForTheFirstTimeInPlayTakeNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    ui_test::UIFixture f;
    Button* below = f.MakeButton("Below", nullptr, {0, 0}, {400, 400});
    auto& ui = f.t.engine().system<UISystem>();
    f.t.Frame();
    EXPECT_EQ(ui.Raycast({540, 960}), below->gameObject());

    GameObject* panel = f.Element("Panel", nullptr, {0, 0}, {1080, 1920})->gameObject();
    panel->SetActive(false);
    MarkEach(f, panel, std::make_integer_sequence<int, 40>{});
    Button* top = f.MakeButton("Top", panel, {0, 0}, {200, 200});
    f.t.Frame();
    panel->SetActive(true);
    f.t.Frame();
    const long long before = HeapAllocations();
    GameObject* hit = ui.Raycast({540, 960});
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_EQ(hit, top->gameObject());
}

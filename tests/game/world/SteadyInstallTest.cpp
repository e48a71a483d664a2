// Installing a potion in a slot takes nothing from the heap: each potion model's own material and
// its fill entry were made when the slot started, and the station had room for the kinds. The
// materials made early read as a fresh one would. This is the one file of the program that counts
// allocations (bench's counter); sanitizer builds replace the allocator and skip the counts.
#include <gtest/gtest.h>

#include "WorldFixture.h"

#include "common/HeapCount.h"

using namespace world_test;
using testing_support::HeapAllocations;

namespace {
engine::MeshRenderer* Model(ColbaPlaceHolder* slot, ResType k) {
    return slot->colbas[static_cast<size_t>(k) - 1]->GetComponent<engine::MeshRenderer>();
}
const ResType kKinds[] = {ResType::Ant, ResType::Scorpoion, ResType::Crab, ResType::Bron};
}  // namespace

TEST(SteadyInstall, SlotsStartWithTheirOwnUnfilledMaterials) {
    World w;
    w.MakeStation(4);
    w.t.Frame();
    for (int id = 0; id < 4; ++id) {
        ColbaPlaceHolder* slot = w.Slot(id);
        for (ResType k : kKinds) {
            engine::MeshRenderer* r = Model(slot, k);
            ASSERT_NE(r, nullptr);
            engine::Material* own = r->sharedMaterial().get();
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(r->material(), own);  // already the renderer's own copy
            EXPECT_EQ(own->GetFloat("_Fill"), 0.f);  // what an unset fill reads
        }
    }
    // The copies are the models' own: filling one potion leaves every other model as it was.
    ColbaPlaceHolder* s0 = w.Slot(0);
    engine::Material* crab = Model(s0, ResType::Crab)->material();
    ASSERT_TRUE(s0->SetColba(ResType::Crab));
    EXPECT_EQ(Model(s0, ResType::Crab)->material(), crab);
    EXPECT_EQ(crab->GetFloat("_Fill"), 1.f);
    for (ResType k : kKinds) {
        if (k != ResType::Crab) {
            EXPECT_EQ(Model(s0, k)->material()->GetFloat("_Fill"), 0.f);
        }
    }
    for (ResType k : kKinds) EXPECT_EQ(Model(w.Slot(1), k)->material()->GetFloat("_Fill"), 0.f);
}

TEST(SteadyInstall, InstallingAPotionTakesNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    World w;
    w.Game().StationPoints[1] = true;
    w.MakeStation(4);
    w.t.Frame();
    // A first installation elsewhere lets the engine's own lists (the objects to start) grow.
    ASSERT_TRUE(w.Slot(1)->SetColba(ResType::Ant));
    w.t.Frame();
    ColbaPlaceHolder* s0 = w.Slot(0);
    const long long before = HeapAllocations();
    const bool installed = s0->SetColba(ResType::Bron);
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_TRUE(installed);
    EXPECT_EQ(Model(s0, ResType::Bron)->material()->GetFloat("_Fill"), 1.f);
}

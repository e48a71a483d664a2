/*
 * Measures lines through points or scene nodes and checks positions, directions, rotations and
 * planes along them. Init stores the running lengths, and a parameter from 0 to 1 is scaled by the
 * total length to find the segment and the place within it. Points are read when asked for, but
 * lengths stay as last measured, so Init has to follow any change that should alter them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/TestEngine.h"
#include "game/util/PointsArray.h"
#include "game/util/TransformArray.h"

using engine::Quaternion;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

// The tolerance applies to each component on its own, and what names the failing check in the
// output.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

class SmartLines : public ::testing::Test {
protected:
    // The points form an L with two legs of length 1, so the open line is 2 long. Closing it adds
    // the diagonal back to the start, √2 long. Pass init as false to get a line that has not been
    // measured.
    PointsArray* MakeLine(bool closed, bool init = true) {
        auto* line = t.Create("line")->AddComponent<PointsArray>();
        line->points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        line->closed = closed;
        if (init) line->Init();
        return line;
    }
    TestEngine t;
};

TEST_F(SmartLines, OpenLineIsEvaluatedByArcLength) {
    PointsArray* line = MakeLine(false);
    EXPECT_FLOAT_EQ(line->TotalLenght(), 2.f);
    // Lengths are running totals with one entry per segment: 1 after the first leg, 2 after the
    // second.
    ASSERT_EQ(line->Lenghts().size(), 2u);
    EXPECT_FLOAT_EQ(line->Lenghts()[0], 1.f);
    EXPECT_FLOAT_EQ(line->Lenghts()[1], 2.f);
    struct Case {
        float t;
        Vector3 point;
        Vector3 direction;
        int segment;
    };
    // Take t = 0.75: 0.75 * 2 = 1.5, which is 0.5 into the second segment, hence (1, 0.5, 0). At t
    // = 0.5 the distance is exactly 1, and the shared corner counts as the start of segment 1.
    // Values below 0 or above 1 give the ends of the line.
    const Case cases[] = {
        {-1.f, {0, 0, 0}, {1, 0, 0}, 0},     {0.f, {0, 0, 0}, {1, 0, 0}, 0},
        {0.25f, {0.5f, 0, 0}, {1, 0, 0}, 0}, {0.5f, {1, 0, 0}, {0, 1, 0}, 1},
        {0.75f, {1, 0.5f, 0}, {0, 1, 0}, 1}, {1.f, {1, 1, 0}, {0, 1, 0}, 1},
        {1.5f, {1, 1, 0}, {0, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(line->GetPoint(c.t), c.point, "point");
        ExpectNear(line->GetDirection(c.t), c.direction, "direction");
        EXPECT_EQ(line->GetSegment(c.t), c.segment);
    }
}

TEST_F(SmartLines, ClosedLineRunsBackToItsFirstPoint) {
    PointsArray* line = MakeLine(true);
    const float diagonal = std::sqrt(2.f);
    EXPECT_FLOAT_EQ(line->TotalLenght(), 2.f + diagonal);
    // The closing segment gets its own entry, so there are as many lengths as points.
    ASSERT_EQ(line->Lenghts().size(), 3u);
    const float total = 2.f + diagonal;
    // Points on the closing segment, from (1,1,0) back to the origin.
    ExpectNear(line->GetPoint((2.f + diagonal * 0.5f) / total), {0.5f, 0.5f, 0}, "middle of closing segment");
    // Subtracting the first two legs leaves a quarter of the diagonal, so the point is a quarter
    // of the way from (1,1,0) to the origin: (0.75, 0.75, 0).
    ExpectNear(line->GetPoint((2.f + diagonal * 0.25f) / total), {0.75f, 0.75f, 0}, "quarter of closing segment");
    ExpectNear(line->GetPoint(1.5f / total), {1, 0.5f, 0}, "second segment");
    ExpectNear(line->GetPoint(1.f), {0, 0, 0}, "end is the first point");
    ExpectNear(line->GetDirection((2.f + diagonal * 0.5f) / total), Vector3(-1, -1, 0).normalized(), "closing dir");
    EXPECT_EQ(line->GetSegment((2.f + diagonal * 0.5f) / total), 2);
    // Past the end the direction is that of the last two points, closed or not.
    ExpectNear(line->GetDirection(1.f), {0, 1, 0}, "direction past the end");
    // The segment at the end is the closing one, although the direction there comes from the last
    // two points.
    EXPECT_EQ(line->GetSegment(1.f), 2);
}

TEST_F(SmartLines, PointsBeforeTheStartNeedNoMeasuring) {
    PointsArray* line = MakeLine(false, /*init=*/false);
    EXPECT_TRUE(line->Lenghts().empty());
    ExpectNear(line->GetPoint(-0.5f), {0, 0, 0}, "before start");
    ExpectNear(line->GetPoint(0.f), {0, 0, 0}, "at start");
}

TEST_F(SmartLines, RotationLooksAlongTheLineWithItsUpTowardsWorldUp) {
    PointsArray* line = MakeLine(false);
    line->points = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}};
    // MakeLine has already measured the old points, so the new ones need another Init. The two
    // legs are now 2 long each, 4 in total.
    line->Init();
    const Quaternion first = line->GetRotation(0.25f);
    ExpectNear(first * Vector3::forward(), {0, 0, 1}, "forward along +z");
    ExpectNear(first * Vector3::up(), {0, 1, 0}, "up");
    // 0.75 * 4 = 3, halfway along the second leg, which runs along +x.
    const Quaternion second = line->GetRotation(0.75f);
    ExpectNear(second * Vector3::forward(), {1, 0, 0}, "forward along +x");
    ExpectNear(second * Vector3::up(), {0, 1, 0}, "up on second segment");
}

TEST_F(SmartLines, InitOnAwakeMeasuresWhenTheLineIsCreated) {
    // Between BeginBuild and EndBuild the component is not yet initialised, which leaves time to
    // set InitOnAwake and the points.
    t.engine().BeginBuild();
    auto* line = t.Create("line")->AddComponent<PointsArray>();
    line->InitOnAwake = true;
    line->points = {{0, 0, 0}, {0, 3, 4}};
    EXPECT_FALSE(line->IsInited());
    t.engine().EndBuild();
    EXPECT_TRUE(line->IsInited());
    // The single segment from the origin to (0,3,4) has length √(9 + 16) = 5.
    EXPECT_FLOAT_EQ(line->TotalLenght(), 5.f);
}

TEST_F(SmartLines, NodeListKeepsItsLengthsUntilMeasuredAgain) {
    auto* a = t.Create("a")->transform();
    auto* b = t.Create("b")->transform();
    b->SetPosition({2, 0, 0});
    auto* line = t.Create("line")->AddComponent<TransformArray>();
    line->transforms = {a, b};
    line->Init();
    EXPECT_FLOAT_EQ(line->TotalLenght(), 2.f);
    // Moving a node does not measure the line again, so the total stays at 2.
    b->SetPosition({4, 0, 0});
    EXPECT_FLOAT_EQ(line->TotalLenght(), 2.f);
    // With the old length 2 the middle (d = 1) lies a quarter of the way along the moved segment.
    ExpectNear(line->GetPoint(0.5f), {1, 0, 0}, "stale lengths");
    line->Init();
    EXPECT_FLOAT_EQ(line->TotalLenght(), 4.f);
    // With the new length 0.5 * 4 = 2, which is the true middle of the segment.
    ExpectNear(line->GetPoint(0.5f), {2, 0, 0}, "measured again");
}

TEST_F(SmartLines, NodeListReadsLocalPositionsWhenNotInWorldSpace) {
    auto* root = t.Create("line");
    root->transform()->SetPosition({10, 0, 0});
    auto* a = t.Create("a", root->transform())->transform();
    auto* b = t.Create("b", root->transform())->transform();
    // In local space b is at (0,0,3), and the root's offset of 10 on x makes that (10,0,3) in the
    // world.
    b->SetLocalPosition({0, 0, 3});
    auto* line = root->AddComponent<TransformArray>();
    line->transforms = {a, b};
    line->worldCoord = false;
    line->Init();
    ExpectNear(line->GetPoint(1.f), {0, 0, 3}, "local end");
    // Switched without another Init: the root is only shifted, so the segment is 3 long in both
    // spaces and the old lengths still fit.
    line->worldCoord = true;
    ExpectNear(line->GetPoint(1.f), {10, 0, 3}, "world end");
}

TEST_F(SmartLines, PointsConvertBetweenWorldAndLocalSpace) {
    PointsArray* line = MakeLine(false);
    line->transform()->SetPosition({0, 0, 5});
    // Shifting and turning the node makes local and world coordinates differ, so a skipped
    // conversion would show.
    line->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // A world-space line: its own points in world space, converted into the node's space.
    auto world = line->GetPoints(true);
    ASSERT_EQ(world.size(), 3u);
    ExpectNear(world[1], {1, 0, 0}, "unchanged");
    auto local = line->GetPoints(false);
    for (size_t i = 0; i < local.size(); ++i)
        ExpectNear(line->transform()->TransformPoint(local[i]), world[i], "round trip");
    // A local-space line converts to world with the node's transform.
    line->worldCoord = false;
    auto asWorld = line->GetPoints(true);
    ExpectNear(asWorld[1], line->transform()->TransformPoint({1, 0, 0}), "to world");
    ExpectNear(line->GetPoints(false)[2], {1, 1, 0}, "own space");
}

TEST_F(SmartLines, PlaneThroughTheWorldPoints) {
    PointsArray* line = MakeLine(false);
    auto [centre, normal] = line->GetPlane();
    // The centre is the mean of the three points: x is (0 + 1 + 1) / 3 and y is (0 + 0 + 1) / 3.
    ExpectNear(centre, {2.f / 3.f, 1.f / 3.f, 0}, "centre");
    // cross((0,0,0) - c, (1,0,0) - c) = (0, 0, 1/3).
    ExpectNear(normal, {0, 0, 1}, "normal");
    // One point cannot span a plane, and both results are then zero. A caller must not take that
    // normal for a unit vector.
    line->points = {{1, 2, 3}};
    auto [c1, n1] = line->GetPlane();
    ExpectNear(c1, {0, 0, 0}, "single point centre");
    ExpectNear(n1, {0, 0, 0}, "single point normal");
}

}  // namespace

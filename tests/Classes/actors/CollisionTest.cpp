/*
 * Checks the separating-axis test between rotated rectangles, first through whole box pairs and
 * then through the steps it rests on. A box hands out one axis per edge, both shapes are projected
 * onto an axis, and a gap between the two intervals on a single axis is enough to call them apart.
 * The later tests pin down what those steps must keep: unit axes, closed intervals, no dependence
 * on winding, and a harmless result for an edge of zero length.
 */
#include "actors/OBB.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A w x h rectangle centred at (cx, cy), turned by `degrees` counter-clockwise.
OBB box(float cx, float cy, float w, float h, float degrees = 0) {
    const double a = double(degrees) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    // Corner offsets before turning, counter-clockwise from the lower left with y up. Edge 0 is
    // therefore the bottom and edge 1 the right side, an order the axis tests below rely on.
    const float hx[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const float hy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    OBB b;
    for (int i = 0; i < 4; ++i) {
        b.setVertex(i, cx + hx[i] * c - hy[i] * s, cy + hx[i] * s + hy[i] * c);
    }
    return b;
}

struct PairCase {
    const char* name;
    OBB a;
    OBB b;
    bool collide;
};

TEST(CollisionTest, BoxPairs) {
    const float hair = 1e-3f;
    const float diag = 10 * std::sqrt(2.0f); // half the diagonal of a 20 x 20 square
    // Worked numbers for the two diamond cases: with its centre at x = 10 + 14.14 - 1 the
    // diamond's left corner lies at 9, one point inside the square's right edge at 10. Centred at
    // (18, 18), it spans 15.46 to 35.46 along the diagonal, while the square's corner reaches
    // 14.14, so a gap of about 1.3 remains.
    const PairCase cases[] = {
        {"identical", box(0, 0, 20, 20), box(0, 0, 20, 20), true},
        {"one inside the other", box(0, 0, 100, 100), box(5, -5, 10, 10), true},
        {"sharing an edge", box(0, 0, 20, 20), box(20, 0, 20, 20), true},
        {"sharing one corner", box(0, 0, 20, 20), box(20, 20, 20, 20), true},
        {"overlapping by a hair", box(0, 0, 20, 20), box(20 - hair, 0, 20, 20), true},
        {"separated by a hair", box(0, 0, 20, 20), box(20 + 2 * hair, 0, 20, 20), false},
        {"separated vertically", box(0, 0, 20, 20), box(0, 30, 20, 20), false},
        // A diamond whose corner reaches into an axis-aligned box.
        {"rotated corner inside", box(0, 0, 20, 20), box(10 + diag - 1, 0, 20, 20, 45), true},
        // A diamond beside the corner of a square: their bounding rectangles overlap, but the
        // diamond's own edge normal separates them.
        {"rotated beside a corner", box(0, 0, 20, 20), box(10 + 8, 10 + 8, 20, 20, 45), false},
        {"both rotated, crossing", box(0, 0, 40, 4, 30), box(0, 0, 40, 4, -30), true},
        {"thin bars, parallel apart", box(0, 0, 40, 4, 30), box(0, 10, 40, 4, 30), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.isCollidWithOBB(&c.b), c.collide) << c.name;
        // The answer must not depend on which box supplies the axes first, so each pair is asked
        // both ways.
        EXPECT_EQ(c.b.isCollidWithOBB(&c.a), c.collide) << c.name << " (swapped)";
    }
}

// Guards against testing the axes of one box alone: the square's axes show an overlap here, and
// the gap appears only on an axis of the diamond.
TEST(CollisionTest, RotatedBoxBesideACornerIsSeparatedOnItsOwnAxis) {
    OBB square = box(0, 0, 20, 20);
    OBB diamond = box(18, 18, 20, 20, 45);
    VECTOR2 axes[4];
    square.getAxies(axes);
    for (const VECTOR2& axis : axes) {
        Projection a = square.getProjection(axis), b = diamond.getProjection(axis);
        EXPECT_TRUE(a.overlap(&b)) << "the square's own axes do not tell them apart";
    }
    diamond.getAxies(axes);
    bool separated = false;
    for (const VECTOR2& axis : axes) {
        Projection a = square.getProjection(axis), b = diamond.getProjection(axis);
        // One axis with a gap is enough, so the results are joined with "or".
        separated = separated || !a.overlap(&b);
    }
    EXPECT_TRUE(separated);
}

TEST(CollisionTest, EitherWindingGivesTheSameAnswer) {
    OBB counter = box(0, 0, 20, 10, 20);
    OBB clockwise;
    for (int i = 0; i < 4; ++i) {
        // Reading the corners from 3 down to 0 keeps the shape and reverses its winding, which
        // flips the direction of the edge normals.
        clockwise.setVertex(i, counter.getVertex(3 - i));
    }
    // The boxes overlap at 0 and 14 and are apart at 30, so both answers are compared.
    for (float x : {0.0f, 14.0f, 30.0f}) {
        OBB other = box(x, 0, 10, 10);
        EXPECT_EQ(counter.isCollidWithOBB(&other), clockwise.isCollidWithOBB(&other)) << x;
    }
}

TEST(CollisionTest, ProjectionsAreClosedIntervals) {
    Projection a(0, 1);
    // Touching at exactly 1 counts as overlap, which is why boxes sharing an edge or a corner
    // collide; 1.0001 is already apart. Containment has to hold in both directions.
    const Projection touching(1, 2), apart(1.0001f, 2), inside(0.2f, 0.3f);
    EXPECT_TRUE(a.overlap(&touching));
    EXPECT_FALSE(a.overlap(&apart));
    EXPECT_TRUE(a.overlap(&inside));
    EXPECT_TRUE(inside.overlap(&a));
}

TEST(CollisionTest, AxesAreUnitEdgeNormalsAndProjectionsSpanTheBox) {
    OBB b = box(5, 5, 10, 4);
    VECTOR2 axes[4];
    b.getAxies(axes);
    for (const VECTOR2& axis : axes) {
        float length = 0;
        EXPECT_NEAR(Vec2Length(length, axis), 1.0f, 1e-6f);
    }
    // Edge 0 runs from (0, 3) to (10, 3): its normal is vertical.
    EXPECT_NEAR(std::fabs(axes[0].y), 1.0f, 1e-6f);
    // The normal of edge 1 may point left or right, so the length of the interval is compared and
    // not its ends.
    Projection p = b.getProjection(axes[1]); // horizontal
    EXPECT_NEAR(p.getMax() - p.getMin(), 10.0f, 1e-5f);
}

TEST(CollisionTest, DegenerateEdgeDoesNotPoisonTheTest) {
    // Two equal consecutive corners: that edge has no normal. Its axis is left as zero (every
    // shape projects onto the point 0, which separates nothing) instead of becoming NaN.
    OBB wedge;
    wedge.setVertex(0, 0, 0);
    wedge.setVertex(1, 10, 0);
    wedge.setVertex(2, 10, 0);
    wedge.setVertex(3, 0, 10);
    VECTOR2 axes[4];
    wedge.getAxies(axes);
    EXPECT_EQ(axes[1].x, 0.0f);
    EXPECT_EQ(axes[1].y, 0.0f);

    // The first box lies within the triangle and the second far outside it, so the zero axis must
    // neither separate a true overlap nor hide the gap found on another axis.
    OBB near = box(2, 2, 2, 2), far = box(40, 40, 2, 2);
    EXPECT_TRUE(wedge.isCollidWithOBB(&near));
    EXPECT_FALSE(wedge.isCollidWithOBB(&far));
}

TEST(CollisionTest, VectorOperationsWriteAndReturnTheirResult) {
    VECTOR2 out;
    // Results come back twice, through the first argument and as the return value; one component
    // is read from each.
    VECTOR2 r = Vec2Sub(out, {5, 7}, {2, 3});
    EXPECT_EQ(out.x, 3);
    EXPECT_EQ(r.y, 4);
    Vec2Div(out, {6, 9}, 3);
    EXPECT_EQ(out.y, 3);
    float f = 0;
    EXPECT_EQ(Vec2Dot(f, {1, 2}, {3, 4}), 11);
    EXPECT_EQ(f, 11);
    EXPECT_EQ(Vec2Length(f, {3, 4}), 5);
    Vec2Normalize(out, {0, -8});
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, -1);
}

} // namespace

// The soft shapes' items: a glow, a card's shadow and its layers, each
// drawn as the triangles its properties give.

#include "QuendralMornex/Components/SoftShapeItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QuendralMornex/Components/SoftShapeTesting.h"

namespace quendral {
namespace {

using namespace soft_shape_testing;

/// A glow of 200 pixels: opaque at 0.12 out to 20 pixels, 0.04 halfway from
/// there to the rim, clear at the rim.
void giveCoreAndRim(RadialGlow& glow)
{
    glow.setSize({200, 200});
    glow.setInnerRadius(20);
    glow.setOffsets({0, 0.5, 1});
    glow.setOpacities({0.12, 0.04, 0});
}

TEST(SoftShapes, AGlowRunsFromItsCentreToItsRim)
{
    RadialGlow glow;
    giveCoreAndRim(glow);
    const auto triangles = glow.triangles();
    ASSERT_FALSE(triangles.empty());

    // Opaque at 0.12 out to the inner radius, 0.04 halfway to the rim, clear
    // at the rim, which is round.
    const Bounds core = boundsOf(triangles, 0.12f);
    EXPECT_FLOAT_EQ(core.left, 80);
    EXPECT_FLOAT_EQ(core.right, 120);
    const Bounds middle = boundsOf(triangles, 0.04f);
    EXPECT_FLOAT_EQ(middle.left, 40);
    EXPECT_FLOAT_EQ(middle.bottom, 160);
    for (const SoftShapeVertex& v : triangles) {
        if (v.opacity == 0) {
            EXPECT_NEAR(std::hypot(v.x - 100, v.y - 100), 100, 0.01);
        }
    }
}

TEST(SoftShapes, AShadowFollowsItsItemAndOffsets)
{
    SoftShadow shadow;
    shadow.setSize({120, 60});
    shadow.setCornerRadius(12);
    shadow.setRadius(12);
    shadow.setVerticalOffset(7);
    const auto triangles = shadow.triangles();
    const auto stops = SoftShapes::blurredEdgeStops(12);
    const Bounds outer = boundsOf(triangles, 0);
    EXPECT_NEAR(outer.left, -stops.back().distance, 1e-4);
    EXPECT_NEAR(outer.top, 7 - stops.back().distance, 1e-4);
    EXPECT_NEAR(outer.bottom, 67 + stops.back().distance, 1e-4);

    // Only the falloff is drawn: the middle, under the card, is left open.
    const float reach = static_cast<float>(stops.back().distance);
    for (const SoftShapeVertex& v : triangles) {
        const bool deepInside = v.x > reach + 1 && v.x < 120 - reach - 1 && v.y > 7 + reach + 1 && v.y < 67 - reach - 1;
        EXPECT_FALSE(deepInside) << v.x << ", " << v.y;
    }
}

TEST(SoftShapes, ACardShadowLayerIsDrawnOnlyWhereItShowsPastTheCard)
{
    struct Case {
        qreal spread, offset;
    };
    for (const Case c : {Case{1, 3}, Case{0, 3}, Case{2, 0}}) {
        CardShadowLayer layer;
        layer.setSize({120, 60});
        layer.setCornerRadius(12);
        layer.setSpread(c.spread);
        layer.setVerticalOffset(c.offset);
        const std::vector<SoftShapeVertex> triangles = layer.triangles();
        ASSERT_FALSE(triangles.empty()) << c.spread << " " << c.offset;
        ASSERT_EQ(triangles.size() % 3, 0u);

        // What the layer shows past the card (from under the card's smoothed
        // edge to the layer's), counted on a fine grid, is what the triangles
        // cover: none of them lies deeper under the card or over another.
        const QRectF card(0, 0, 120, 60);
        const QRectF shown = card.adjusted(-c.spread - 0.5, c.offset - c.spread - 0.5, c.spread + 0.5,
                                           c.offset + c.spread + 0.5);
        const QRectF under = card.adjusted(0.5, 0.5, -0.5, -0.5);
        qreal expected = 0;
        const qreal step = 0.05;
        for (qreal y = -5; y < 70; y += step)
            for (qreal x = -5; x < 125; x += step)
                if (withinRounded(x, y, shown, 12.5 + c.spread) && !withinRounded(x, y, under, 11.5))
                    expected += step * step;
        qreal drawn = 0;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const float area = twiceArea(triangles[i], triangles[i + 1], triangles[i + 2]) / 2;
            drawn += std::abs(area);
            EXPECT_GT(std::abs(area), 0) << "a triangle without area";
            for (std::size_t k = 0; k < 3; ++k) {
                const SoftShapeVertex& v = triangles[i + k];
                EXPECT_TRUE(v.opacity == 0 || v.opacity == 1) << v.opacity;
                EXPECT_FALSE(withinRounded(v.x, v.y, card.adjusted(1, 1, -1, -1), 11)) << v.x << ", " << v.y;
            }
        }
        EXPECT_NEAR(drawn, expected, 0.04 * expected + 2) << c.spread << " " << c.offset;
        // Solid to half a pixel inside the layer's outline, clear half a pixel past it.
        const Bounds solid = boundsOf(triangles, 1);
        EXPECT_NEAR(solid.left, -c.spread + 0.5, 1e-4);
        EXPECT_NEAR(solid.right, 120 + c.spread - 0.5, 1e-4);
        EXPECT_NEAR(solid.bottom, 60 + c.offset + c.spread - 0.5, 1e-4);
        const Bounds clear = boundsOf(triangles, 0);
        EXPECT_NEAR(clear.left, -c.spread - 0.5, 1e-4);
        EXPECT_NEAR(clear.right, 120 + c.spread + 0.5, 1e-4);
        EXPECT_NEAR(clear.bottom, 60 + c.offset + c.spread + 0.5, 1e-4);
        EXPECT_GE(clear.top, std::min(qreal(0), c.offset - c.spread) - 0.5 - 1e-4);
    }

    // A layer flush with the card shows only its smoothed edge, within half a
    // pixel of the outline; a negative size draws nothing.
    CardShadowLayer flush;
    flush.setSize({120, 60});
    flush.setCornerRadius(12);
    for (const SoftShapeVertex& v : flush.triangles()) {
        EXPECT_TRUE(withinRounded(v.x, v.y, QRectF(-0.6, -0.6, 121.2, 61.2), 12.6)) << v.x << ", " << v.y;
        EXPECT_FALSE(withinRounded(v.x, v.y, QRectF(0.6, 0.6, 118.8, 58.8), 11.4)) << v.x << ", " << v.y;
    }
    EXPECT_TRUE(SoftShapes::roundedRectOutside(QRectF(0, 0, -1, 10), 2, QRectF(0, 0, 10, 10), 2).empty());
}

TEST(SoftShapes, AShadowBeneathItsCardLeavesOutWhatTheCardCovers)
{
    SoftShadow shadow;
    shadow.setSize({200, 100});
    shadow.setCornerRadius(14);
    shadow.setRadius(12);
    shadow.setVerticalOffset(7);
    const std::vector<SoftShapeVertex> whole = shadow.triangles();
    shadow.setCoveredByCard(true);
    const std::vector<SoftShapeVertex> covered = shadow.triangles();
    ASSERT_LT(covered.size(), whole.size());
    ASSERT_EQ(covered.size() % 3, 0u);
    // No triangle left lies wholly a pixel or more inside the card, and
    // every one of the whole falloff reaching past that is kept.
    const auto underCard = [](const SoftShapeVertex& v) { return withinRounded(v.x, v.y, QRectF(1, 1, 198, 98), 13); };
    std::size_t reaching = 0;
    for (std::size_t i = 0; i < whole.size(); i += 3)
        if (!(underCard(whole[i]) && underCard(whole[i + 1]) && underCard(whole[i + 2]))) ++reaching;
    EXPECT_EQ(covered.size(), 3 * reaching);
    for (std::size_t i = 0; i < covered.size(); i += 3)
        EXPECT_FALSE(underCard(covered[i]) && underCard(covered[i + 1]) && underCard(covered[i + 2]));
    // What shows past the card is as it was: the falloff's reach beyond it.
    const Bounds before = boundsOf(whole, 0);
    const Bounds after = boundsOf(covered, 0);
    EXPECT_FLOAT_EQ(after.left, before.left);
    EXPECT_FLOAT_EQ(after.top, before.top);
    EXPECT_FLOAT_EQ(after.bottom, before.bottom);
}

TEST(SoftShapes, AGlowIsAsOpaqueAtAPointAsItsTrianglesDrawIt)
{
    RadialGlow glow;
    giveCoreAndRim(glow);
    // The core, halfway between the inner radius and the rim, the rim, past it.
    EXPECT_DOUBLE_EQ(glow.opacityAt({100, 100}), 0.12);
    EXPECT_DOUBLE_EQ(glow.opacityAt({110, 100}), 0.12);
    EXPECT_NEAR(glow.opacityAt({100 + 40, 100}), 0.08, 1e-9);
    EXPECT_NEAR(glow.opacityAt({100, 100 - 60}), 0.04, 1e-9);
    EXPECT_NEAR(glow.opacityAt({200, 100}), 0, 1e-9);
    EXPECT_EQ(glow.opacityAt({0, 0}), 0);
}

} // namespace
} // namespace quendral

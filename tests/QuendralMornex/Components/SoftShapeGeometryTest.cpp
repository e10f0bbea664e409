// The soft shapes' geometry: falloffs, blurred edges, panel bands and rounded
// boxes as triangles, checked as a rasteriser would cover and colour them.

#include "QuendralMornex/Components/SoftShapeGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "QuendralMornex/Components/SoftShapeTesting.h"

namespace quendral {
namespace {

using namespace soft_shape_testing;

TEST(SoftShapes, FallsOffFromTheInsideOutlineToTheOutsideOne)
{
    const QRectF card(10, 20, 200, 100);
    const auto triangles = SoftShapes::roundedRectFalloff(card, 14, {{6, 0}, {-6, 1}});
    ASSERT_FALSE(triangles.empty());
    ASSERT_EQ(triangles.size() % 3, 0u);

    // The stops are taken by distance, whatever their order: opaque inside
    // the outline pulled in by 6, clear at the outline pushed out by 6.
    const Bounds inner = boundsOf(triangles, 1);
    EXPECT_FLOAT_EQ(inner.left, 16);
    EXPECT_FLOAT_EQ(inner.top, 26);
    EXPECT_FLOAT_EQ(inner.right, 204);
    EXPECT_FLOAT_EQ(inner.bottom, 114);
    const Bounds outer = boundsOf(triangles, 0);
    EXPECT_FLOAT_EQ(outer.left, 4);
    EXPECT_FLOAT_EQ(outer.top, 14);
    EXPECT_FLOAT_EQ(outer.right, 216);
    EXPECT_FLOAT_EQ(outer.bottom, 126);

    // The outer outline keeps its corners round (radius 14 + 6): the corner
    // point on the diagonal lies inside the square corner.
    const float cornerInset = 20 * (1 - std::sqrt(0.5f));
    EXPECT_TRUE(std::any_of(triangles.begin(), triangles.end(), [&](const SoftShapeVertex& v) {
        return v.opacity == 0 && std::abs(v.x - (4 + cornerInset)) < 0.01f &&
               std::abs(v.y - (14 + cornerInset)) < 0.01f;
    }));

    // Every triangle turns the same way, so no ring folds over another.
    for (std::size_t i = 0; i < triangles.size(); i += 3)
        EXPECT_GE(twiceArea(triangles[i], triangles[i + 1], triangles[i + 2]), -1e-3f) << "triangle " << i / 3;
}

TEST(SoftShapes, AnOutlinePulledInPastTheMiddleStopsThere)
{
    // A shadow's blur wider than a small pill: the inside outline meets at
    // the middle line instead of turning inside out.
    const auto triangles = SoftShapes::roundedRectFalloff(QRectF(0, 0, 40, 10), 5, {{-8, 1}, {8, 0}});
    const Bounds inner = boundsOf(triangles, 1);
    EXPECT_FLOAT_EQ(inner.top, 5);
    EXPECT_FLOAT_EQ(inner.bottom, 5);
    EXPECT_FLOAT_EQ(inner.left, 8);
    EXPECT_FLOAT_EQ(inner.right, 32);
    for (std::size_t i = 0; i < triangles.size(); i += 3)
        EXPECT_GE(twiceArea(triangles[i], triangles[i + 1], triangles[i + 2]), -1e-3f) << "triangle " << i / 3;
}

TEST(SoftShapes, DrawsNothingWithoutAFalloff)
{
    EXPECT_TRUE(SoftShapes::roundedRectFalloff(QRectF(0, 0, 10, 10), 2, {{0, 1}}).empty());
    EXPECT_TRUE(SoftShapes::roundedRectFalloff(QRectF(0, 0, -1, 10), 2, {{0, 1}, {2, 0}}).empty());
}

TEST(SoftShapes, ABlurredEdgeIsHalfCoveredOnTheOutlineAndClearAtItsReach)
{
    for (const qreal radius : {3.0, 8.0, 12.0, 16.0}) {
        const auto stops = SoftShapes::blurredEdgeStops(radius);
        ASSERT_GE(stops.size(), 2u) << radius;
        EXPECT_GE(stops.front().opacity, 0.98) << radius;
        EXPECT_EQ(stops.back().opacity, 0) << radius;
        EXPECT_LE(stops.back().distance, radius) << radius;
        EXPECT_DOUBLE_EQ(stops.front().distance, -stops.back().distance) << radius;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            EXPECT_GT(stops[i].distance, stops[i - 1].distance) << radius;
            EXPECT_LT(stops[i].opacity, stops[i - 1].opacity) << radius;
        }
        // Linear between the two stops around the outline, which lie evenly
        // on either side of it.
        const auto after = std::find_if(stops.begin(), stops.end(),
                                        [](const SoftFalloffStop& s) { return s.distance > 0; });
        ASSERT_NE(after, stops.begin());
        const SoftFalloffStop before = *(after - 1);
        const qreal onOutline = before.opacity + (after->opacity - before.opacity) * (0 - before.distance) /
                                                     (after->distance - before.distance);
        EXPECT_NEAR(onOutline, 0.5, 0.01) << radius;
    }
}

TEST(SoftShapes, APanelsBandIsItsFillAroundTheMiddleWithASmoothedEdge)
{
    const QRectF outline(0, 0, 200, 100);
    const QRectF middle(20, 20, 160, 60);
    const auto colorAt = [](qreal y) {
        const float down = static_cast<float>(y / 100);
        return std::array<float, 4>{down * 0.5f, 0, 0.5f, 0.5f + down * 0.25f};
    };
    const std::vector<SoftColoredVertex> band = SoftShapes::roundedRectBand(outline, 14, middle, colorAt);
    ASSERT_FALSE(band.empty());
    ASSERT_EQ(band.size() % 3, 0u);

    // The triangles cover the fill grown by the half pixel of its fringe,
    // less the middle, once: none folds over another or reaches the middle.
    qreal expected = 0;
    const qreal step = 0.05;
    for (qreal y = -2; y < 102; y += step)
        for (qreal x = -2; x < 202; x += step)
            if (withinRounded(x, y, outline.adjusted(-0.5, -0.5, 0.5, 0.5), 14.5) && !middle.contains(x, y))
                expected += step * step;
    qreal drawn = 0;
    for (std::size_t i = 0; i < band.size(); i += 3) {
        const auto corner = [&](std::size_t k) { return SoftShapeVertex{band[i + k].x, band[i + k].y, 0}; };
        const float area = twiceArea(corner(0), corner(1), corner(2)) / 2;
        EXPECT_GT(std::abs(area), 0) << "a triangle without area";
        drawn += std::abs(area);
    }
    EXPECT_NEAR(drawn, expected, 0.01 * expected);

    // Each vertex is the fill's colour at its height; the fringe's outer rim
    // is clear, a pixel wide about the outline.
    int clear = 0;
    for (const SoftColoredVertex& v : band) {
        EXPECT_FALSE(middle.adjusted(0.01, 0.01, -0.01, -0.01).contains(v.x, v.y)) << v.x << ", " << v.y;
        if (v.color[3] == 0) {
            ++clear;
            EXPECT_TRUE(withinRounded(v.x, v.y, outline.adjusted(-0.51, -0.51, 0.51, 0.51), 14.51))
                << v.x << ", " << v.y;
            EXPECT_FALSE(withinRounded(v.x, v.y, outline.adjusted(-0.49, -0.49, 0.49, 0.49), 14.49))
                << v.x << ", " << v.y;
            continue;
        }
        const auto want = colorAt(v.y);
        for (std::size_t c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(v.color[c], want[c]) << v.x << ", " << v.y;
    }
    EXPECT_GT(clear, 0);

    // A middle reaching into a rounded corner cannot be fanned from; none at
    // all, nor a negative size, gives nothing either.
    EXPECT_TRUE(SoftShapes::roundedRectBand(outline, 14, QRectF(10, 10, 180, 80), colorAt).empty());
    EXPECT_TRUE(SoftShapes::roundedRectBand(outline, 14, QRectF(), colorAt).empty());
    EXPECT_TRUE(SoftShapes::roundedRectBand(QRectF(0, 0, -5, 10), 0, middle, colorAt).empty());
}

TEST(SoftShapes, ARoundedBoxIsItsFillInsideItsBorderAndHairlineEachPointDrawnOnce)
{
    const QRectF outline(10, 20, 200, 100);
    SoftShapes::RoundedBoxColors colors{.fillTop = {0, 0, 0.4f, 0.4f},
                                        .fillBottom = {0.8f, 0, 0, 0.8f},
                                        .border = {0, 0.5f, 0, 0.5f},
                                        .hairline = {0.1f, 0.1f, 0.1f, 0.1f}};
    const std::vector<SoftColoredVertex> box = SoftShapes::roundedRectBox(outline, 12, 1, colors);
    ASSERT_FALSE(box.empty());
    ASSERT_EQ(box.size() % 3, 0u);
    const auto fillAt = [&](float y) {
        const float down = (y - 20) / 100;
        std::array<float, 4> colour{};
        for (std::size_t c = 0; c < 4; ++c)
            colour[c] = colors.fillTop[c] + (colors.fillBottom[c] - colors.fillTop[c]) * down;
        return colour;
    };
    const auto expectColour = [](const Sampled& at, const std::array<float, 4>& want, const char* what) {
        ASSERT_GE(at.covering, 1) << what;
        for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(at.color[c], want[c], 1e-4) << what << " " << c;
    };
    // Across the top edge at its middle and down the left edge, pixel by
    // pixel from the outside in, as a Rectangle and a second one inset by
    // the border draw them.
    expectColour(sampled(box, 110.3f, 19.5f), {0, 0, 0, 0}, "clear half a pixel outside");
    expectColour(sampled(box, 110.3f, 20.5f), colors.border, "the border");
    expectColour(sampled(box, 110.3f, 21.5f), colors.hairline, "the hairline");
    expectColour(sampled(box, 110.3f, 22.5f), fillAt(22.5f), "the fill");
    expectColour(sampled(box, 10.5f, 70.3f), colors.border, "the left border");
    expectColour(sampled(box, 12.5f, 70.3f), fillAt(70.3f), "the fill at the left");
    // Inside, the fill runs from top to bottom; every point, within or
    // outside the rings, is drawn once (points off the triangles' edges).
    for (float y = 23.31f; y < 118; y += 3.7f)
        for (float x = 13.27f; x < 207; x += 3.7f) {
            const qreal dx = std::max({22.0 - x, x - 198.0, 0.0});
            const qreal dy = std::max({32.0 - y, y - 108.0, 0.0});
            if (std::hypot(dx, dy) > 12 - 2.6) continue;
            const Sampled at = sampled(box, x, y);
            EXPECT_EQ(at.covering, 1) << x << ", " << y;
            expectColour(at, fillAt(y), "inside");
        }
    for (const float down : {19.73f, 20.13f, 20.87f, 21.21f, 21.93f, 22.17f})
        EXPECT_EQ(sampled(box, 110.31f, down).covering, 1) << down;
    // Past the corner's arc nothing is drawn; on it, the border.
    EXPECT_EQ(sampled(box, 11, 21).covering, 0);
    const float diagonal = static_cast<float>(22 - 11.5 / std::numbers::sqrt2);
    expectColour(sampled(box, diagonal, diagonal + 10), colors.border, "the border round the corner");

    // A border alone leaves the middle undrawn; a border two pixels wide is
    // the border's colour at both.
    const std::vector<SoftColoredVertex> ring = SoftShapes::roundedRectBox(outline, 12, 2, {.border = colors.border});
    EXPECT_EQ(sampled(ring, 110.3f, 70.3f).covering, 0);
    expectColour(sampled(ring, 110.3f, 20.5f), colors.border, "the wide border's first pixel");
    expectColour(sampled(ring, 110.3f, 21.5f), colors.border, "the wide border's second pixel");
    expectColour(sampled(ring, 110.3f, 22.5f), {0, 0, 0, 0}, "clear inside the wide border");
    EXPECT_TRUE(SoftShapes::roundedRectBox(QRectF(0, 0, -5, 10), 4, 1, colors).empty());
}

} // namespace
} // namespace quendral

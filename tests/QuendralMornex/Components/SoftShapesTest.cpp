#include "QuendralMornex/Components/SoftBackdrop.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace quendral {
namespace {

struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

Bounds boundsOf(const std::vector<SoftShapeVertex>& vertices, float opacity)
{
    Bounds bounds;
    for (const SoftShapeVertex& v : vertices) {
        if (std::abs(v.opacity - opacity) > 1e-6f) continue;
        bounds.left = std::min(bounds.left, v.x);
        bounds.top = std::min(bounds.top, v.y);
        bounds.right = std::max(bounds.right, v.x);
        bounds.bottom = std::max(bounds.bottom, v.y);
    }
    return bounds;
}

// Twice the signed area of a triangle: the rings must not fold over.
float twiceArea(const SoftShapeVertex& a, const SoftShapeVertex& b, const SoftShapeVertex& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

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
        return v.opacity == 0 && std::abs(v.x - (4 + cornerInset)) < 0.01f && std::abs(v.y - (14 + cornerInset)) < 0.01f;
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
        const auto after = std::find_if(stops.begin(), stops.end(), [](const SoftFalloffStop& s) { return s.distance > 0; });
        ASSERT_NE(after, stops.begin());
        const SoftFalloffStop before = *(after - 1);
        const qreal onOutline =
            before.opacity + (after->opacity - before.opacity) * (0 - before.distance) / (after->distance - before.distance);
        EXPECT_NEAR(onOutline, 0.5, 0.01) << radius;
    }
}

TEST(SoftShapes, AGlowRunsFromItsCentreToItsRim)
{
    RadialGlow glow;
    glow.setSize({200, 200});
    glow.setInnerRadius(20);
    glow.setOffsets({0, 0.5, 1});
    glow.setOpacities({0.12, 0.04, 0});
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

// Whether a point lies within a rounded rectangle, as the scene graph fills it.
bool withinRounded(qreal x, qreal y, const QRectF& rect, qreal radius)
{
    if (!rect.contains(x, y)) return false;
    const qreal dx = std::max({rect.left() + radius - x, x - (rect.right() - radius), qreal(0)});
    const qreal dy = std::max({rect.top() + radius - y, y - (rect.bottom() - radius), qreal(0)});
    return std::hypot(dx, dy) <= radius;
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
            EXPECT_TRUE(withinRounded(v.x, v.y, outline.adjusted(-0.51, -0.51, 0.51, 0.51), 14.51)) << v.x << ", " << v.y;
            EXPECT_FALSE(withinRounded(v.x, v.y, outline.adjusted(-0.49, -0.49, 0.49, 0.49), 14.49)) << v.x << ", " << v.y;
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

// The colour the triangles give at a point, as a rasteriser interpolates
// it, and how many of them cover the point (one lying on a shared edge
// counts for each).
struct Sampled {
    std::array<float, 4> color{};
    int covering = 0;
};

Sampled sampled(const std::vector<SoftColoredVertex>& triangles, float x, float y)
{
    Sampled at;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const SoftColoredVertex& a = triangles[i];
        const SoftColoredVertex& b = triangles[i + 1];
        const SoftColoredVertex& c = triangles[i + 2];
        const float whole = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (whole == 0) continue;
        const float wa = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / whole;
        const float wb = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / whole;
        const float wc = 1 - wa - wb;
        if (wa < -1e-6f || wb < -1e-6f || wc < -1e-6f) continue;
        ++at.covering;
        for (std::size_t k = 0; k < 4; ++k) at.color[k] = wa * a.color[k] + wb * b.color[k] + wc * c.color[k];
    }
    return at;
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

TEST(SoftShapes, APanelDrawsItsBandOnlyWhileTheBackdropDrawsItsMiddle)
{
    QQuickWindow window;
    BackdropWash wash;
    wash.setParentItem(window.contentItem());
    wash.setSize({400, 200});
    BackdropPanelFill fill;
    fill.setParentItem(window.contentItem());
    fill.setPosition({50, 40});
    fill.setSize({200, 100});
    fill.setFillStart(QColor(0, 0, 0, 128));
    fill.setFillEnd(QColor(255, 255, 255, 128));
    fill.setRadius(14);
    fill.setActive(true);

    // The middle reaching into the rounded corners is left to the panel.
    fill.setInset(10);
    EXPECT_FALSE(fill.drawnByBackdrop());
    fill.setInset(20);
    ASSERT_TRUE(fill.drawnByBackdrop());
    const std::vector<SoftColoredVertex> band = fill.bandTriangles();
    ASSERT_FALSE(band.empty());
    for (const SoftColoredVertex& v : band) {
        if (v.color[3] == 0) continue;
        const auto want = fill.premultipliedFillAt(std::clamp(v.y / 100.0, 0.0, 1.0));
        for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(v.color[c], want[c], 1e-6);
    }
}

TEST(SoftShapes, AGlowIsAsOpaqueAtAPointAsItsTrianglesDrawIt)
{
    RadialGlow glow;
    glow.setSize({200, 200});
    glow.setInnerRadius(20);
    glow.setOffsets({0, 0.5, 1});
    glow.setOpacities({0.12, 0.04, 0});
    // The core, halfway between the inner radius and the rim, the rim, past it.
    EXPECT_DOUBLE_EQ(glow.opacityAt({100, 100}), 0.12);
    EXPECT_DOUBLE_EQ(glow.opacityAt({110, 100}), 0.12);
    EXPECT_NEAR(glow.opacityAt({100 + 40, 100}), 0.08, 1e-9);
    EXPECT_NEAR(glow.opacityAt({100, 100 - 60}), 0.04, 1e-9);
    EXPECT_NEAR(glow.opacityAt({200, 100}), 0, 1e-9);
    EXPECT_EQ(glow.opacityAt({0, 0}), 0);
}

TEST(SoftShapes, ABackdropIsItsWashWithItsGlowsBlendedOver)
{
    BackdropWash wash;
    wash.setSize({400, 200});
    wash.setTopColor(QColor(255, 255, 255));
    wash.setBottomColor(QColor(155, 55, 255));
    EXPECT_EQ(wash.colorAt({10, 0}), QColor(255, 255, 255));
    EXPECT_EQ(wash.colorAt({10, 200}), QColor(155, 55, 255));
    EXPECT_EQ(wash.colorAt({300, 100}).rgba(), QColor(205, 155, 255).rgba());

    // A glow centred on the top-left corner, as the window's: its colour at
    // its opacity over the wash, nothing of it past its rim; opaque still.
    RadialGlow glow;
    glow.setPosition({-100, -100});
    glow.setSize({200, 200});
    glow.setColor(QColor(0, 0, 0));
    glow.setOffsets({0, 1});
    glow.setOpacities({0.5, 0});
    wash.appendGlow(&glow);
    const QColor corner = wash.colorAt({0, 0});
    EXPECT_EQ(corner.alpha(), 255);
    EXPECT_NEAR(corner.red(), 128, 1);
    EXPECT_NEAR(corner.blue(), 128, 1);
    const QColor halfway = wash.colorAt({50, 0});
    EXPECT_NEAR(halfway.red(), 191, 1);
    EXPECT_EQ(wash.colorAt({150, 0}), QColor(255, 255, 255));
}

TEST(SoftShapes, APanelOnTheBackdropHasTheMiddleOfItsFillDrawnByTheBackdropWhileNothingFadesOrHidesIt)
{
    QQuickWindow window;
    BackdropWash wash;
    wash.setParentItem(window.contentItem());
    wash.setSize({400, 200});
    wash.setTopColor(QColor(255, 255, 255));
    wash.setBottomColor(QColor(155, 55, 255));
    QQuickItem panel;
    panel.setParentItem(window.contentItem());
    panel.setPosition({50, 40});
    panel.setSize({200, 100});
    BackdropPanelFill fill;
    fill.setParentItem(&panel);
    fill.setSize({200, 100});
    fill.setFillStart(QColor(0, 0, 0, 128));
    fill.setFillEnd(QColor(255, 255, 255, 128));
    fill.setInset(10);
    EXPECT_FALSE(fill.drawnByBackdrop());
    fill.setActive(true);
    ASSERT_TRUE(fill.drawnByBackdrop());

    // The patches cover the backdrop once; those in the middle carry the fill.
    const auto middleOf = [&](const std::vector<BackdropPatch>& patches) {
        qreal area = 0;
        qreal middleArea = 0;
        QRectF middle;
        for (const BackdropPatch& patch : patches) {
            EXPECT_TRUE(QRectF(0, 0, 400, 200).contains(patch.rect));
            area += patch.rect.width() * patch.rect.height();
            if (patch.layers.empty()) continue;
            middleArea += patch.rect.width() * patch.rect.height();
            middle = middle.united(patch.rect);
        }
        EXPECT_DOUBLE_EQ(area, 400 * 200);
        EXPECT_DOUBLE_EQ(middleArea, middle.width() * middle.height());
        return middle;
    };
    std::vector<BackdropPatch> patches = wash.patches();
    EXPECT_EQ(middleOf(patches), QRectF(60, 50, 180, 80));
    // The middle's edges cut the backdrop only where the middle lies along
    // them: above it, beside it on either side, the middle, below it.
    EXPECT_EQ(patches.size(), 5u);

    // Halfway down the panel, the fill's mid grey at its opacity over the wash.
    const QPointF point(150, 90);
    const auto inside = std::find_if(patches.begin(), patches.end(), [&](const BackdropPatch& patch) {
        return !patch.layers.empty() && patch.rect.contains(point);
    });
    ASSERT_NE(inside, patches.end());
    const std::array<qreal, 4> drawn = wash.meshColorAt(point, *inside);
    const QColor under = wash.colorAt(point);
    const qreal opacity = 128.0 / 255;
    const qreal grey = 0.5 * opacity;
    EXPECT_NEAR(drawn[0], grey + under.redF() * (1 - opacity), 1e-6);
    EXPECT_NEAR(drawn[1], grey + under.greenF() * (1 - opacity), 1e-6);
    EXPECT_NEAR(drawn[2], grey + under.blueF() * (1 - opacity), 1e-6);
    EXPECT_NEAR(drawn[3], 1, 1e-6);
    const auto outside = std::find_if(patches.begin(), patches.end(),
                                      [](const BackdropPatch& patch) { return patch.rect.contains(QPointF(20, 20)); });
    ASSERT_NE(outside, patches.end());
    EXPECT_TRUE(outside->layers.empty());

    // A move draws the middle where the panel is now.
    panel.setX(70);
    EXPECT_EQ(middleOf(wash.patches()), QRectF(80, 50, 180, 80));

    // Faded, hidden or turned, the panel draws its whole fill itself.
    const std::vector<std::function<void(bool)>> handsBack = {
        [&](bool on) { panel.setOpacity(on ? 0.5 : 1); },
        [&](bool on) { panel.setVisible(!on); },
        [&](bool on) { panel.setRotation(on ? 3 : 0); },
        [&](bool on) { wash.setVisible(!on); },
        [&](bool on) { fill.setActive(!on); },
    };
    for (std::size_t i = 0; i < handsBack.size(); ++i) {
        handsBack[i](true);
        EXPECT_FALSE(fill.drawnByBackdrop()) << i;
        EXPECT_TRUE(middleOf(wash.patches()).isEmpty()) << i;
        handsBack[i](false);
        EXPECT_TRUE(fill.drawnByBackdrop()) << i;
    }
}

TEST(SoftShapes, ACardOnSuchAPanelHasItsMiddleDrawnOverThePanelsWhereItLiesWithinItAndIsNotClippedAway)
{
    QQuickWindow window;
    BackdropWash wash;
    wash.setParentItem(window.contentItem());
    wash.setSize({400, 200});
    wash.setTopColor(QColor(255, 255, 255));
    wash.setBottomColor(QColor(255, 255, 255));
    const auto filled = [](QQuickItem* parent, QRectF rect, QColor colour, qreal inset) {
        auto* item = new QQuickItem;
        item->setParentItem(parent);
        item->setPosition(rect.topLeft());
        item->setSize(rect.size());
        auto* fill = new BackdropPanelFill;
        fill->setParentItem(item);
        fill->setSize(rect.size());
        fill->setFillStart(colour);
        fill->setFillEnd(colour);
        fill->setInset(inset);
        fill->setActive(true);
        return std::pair{std::unique_ptr<QQuickItem>(item), fill};
    };
    auto [panel, panelFill] = filled(window.contentItem(), {0, 0, 300, 200}, QColor(0, 0, 0, 51), 20);
    // A scrolling pane in the panel, clipping its cards.
    QQuickItem viewport;
    viewport.setParentItem(panel.get());
    viewport.setPosition({20, 20});
    viewport.setSize({260, 160});
    viewport.setClip(true);
    auto [card, cardFill] = filled(&viewport, {20, 20, 100, 60}, QColor(255, 0, 0, 128), 10);
    ASSERT_TRUE(panelFill->drawnByBackdrop());
    ASSERT_TRUE(cardFill->drawnByBackdrop());

    const auto patchAt = [&](const QPointF& point) {
        const std::vector<BackdropPatch> patches = wash.patches();
        const auto found = std::find_if(patches.begin(), patches.end(),
                                        [&](const BackdropPatch& patch) { return patch.rect.contains(point); });
        return found == patches.end() ? BackdropPatch{} : *found;
    };
    // The card's red over the panel's grey over the wash.
    const QPointF point(90, 70);
    const BackdropPatch both = patchAt(point);
    ASSERT_EQ(both.layers.size(), 2U);
    const std::array<qreal, 4> drawn = wash.meshColorAt(point, both);
    const qreal red = 128.0 / 255;
    const qreal panelGrey = 1 - 51.0 / 255;
    EXPECT_NEAR(drawn[0], red + panelGrey * (1 - red), 1e-6);
    EXPECT_NEAR(drawn[1], panelGrey * (1 - red), 1e-6);
    EXPECT_NEAR(drawn[3], 1, 1e-6);

    // Scrolled to the pane's edge, only what the pane shows of it.
    card->setY(120);
    ASSERT_TRUE(cardFill->drawnByBackdrop());
    EXPECT_EQ(patchAt({90, 175}).layers.size(), 2U);
    EXPECT_EQ(patchAt({90, 185}).layers.size(), 0U);

    // Over the panel's band, or on a panel that draws its own fill, a card
    // draws its own.
    card->setY(20);
    auto [edge, edgeFill] = filled(panel.get(), {5, 100, 100, 60}, QColor(0, 0, 255, 128), 10);
    EXPECT_FALSE(edgeFill->drawnByBackdrop());
    edge->setX(30);
    EXPECT_TRUE(edgeFill->drawnByBackdrop());
    panelFill->setInset(150);
    EXPECT_FALSE(panelFill->drawnByBackdrop());
    EXPECT_FALSE(edgeFill->drawnByBackdrop());
    EXPECT_FALSE(cardFill->drawnByBackdrop());
    panelFill->setInset(20);
    EXPECT_TRUE(edgeFill->drawnByBackdrop());
    EXPECT_TRUE(cardFill->drawnByBackdrop());
}

} // namespace
} // namespace quendral

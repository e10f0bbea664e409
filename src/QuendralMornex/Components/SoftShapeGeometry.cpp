#include "QuendralMornex/Components/SoftShapeGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace quendral {

namespace {

struct SoftOutlinePoint {
    qreal x = 0;
    qreal y = 0;
};

// The directions from each corner's centre to its outline's points, clockwise
// from the top right corner: every outline of every shape takes the same few,
// and working out a sine and cosine for each point was most of a shape's cost.
const std::vector<SoftOutlinePoint>& cornerDirections(int cornerSegments)
{
    thread_local std::map<int, std::vector<SoftOutlinePoint>> made;
    std::vector<SoftOutlinePoint>& directions = made[cornerSegments];
    if (!directions.empty()) return directions;
    const qreal startAngles[] = {-std::numbers::pi / 2, 0, std::numbers::pi / 2, std::numbers::pi};
    for (const qreal startAngle : startAngles)
        for (int step = 0; step <= cornerSegments; ++step) {
            const qreal angle = startAngle + (std::numbers::pi / 2) * step / cornerSegments;
            directions.push_back({std::cos(angle), std::sin(angle)});
        }
    return directions;
}

// The rounded rectangle `distance` outside `outline` (inside for a negative
// distance), as the same number of points whatever its size, so that two
// outlines pair point by point into a ring.
std::vector<SoftOutlinePoint> softOutlineAt(const QRectF& outline, qreal cornerRadius, qreal distance,
                                            int cornerSegments)
{
    qreal left = outline.left() - distance;
    qreal right = outline.right() + distance;
    qreal top = outline.top() - distance;
    qreal bottom = outline.bottom() + distance;
    if (right < left) left = right = outline.center().x();
    if (bottom < top) top = bottom = outline.center().y();
    const qreal corner = std::clamp(cornerRadius + distance, qreal(0), std::min(right - left, bottom - top) / 2);

    const qreal centres[4][2] = {
        {right - corner, top + corner},
        {right - corner, bottom - corner},
        {left + corner, bottom - corner},
        {left + corner, top + corner},
    };
    const std::vector<SoftOutlinePoint>& directions = cornerDirections(cornerSegments);
    std::vector<SoftOutlinePoint> points;
    points.reserve(directions.size());
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const qreal* centre = centres[i / (static_cast<std::size_t>(cornerSegments) + 1)];
        points.push_back({centre[0] + corner * directions[i].x, centre[1] + corner * directions[i].y});
    }
    return points;
}

// Whether `point` lies within the rounded rectangle, its outline included.
bool withinRoundedRect(const SoftOutlinePoint& point, const QRectF& rect, qreal cornerRadius)
{
    const qreal corner = std::clamp(cornerRadius, qreal(0), std::min(rect.width(), rect.height()) / 2);
    const qreal slack = 1e-6;
    const qreal dx = std::max({rect.left() + corner - point.x, point.x - (rect.right() - corner), qreal(0)});
    const qreal dy = std::max({rect.top() + corner - point.y, point.y - (rect.bottom() - corner), qreal(0)});
    return point.x >= rect.left() - slack && point.x <= rect.right() + slack && point.y >= rect.top() - slack &&
           point.y <= rect.bottom() + slack && std::hypot(dx, dy) <= corner + slack;
}

SoftShapeVertex softVertex(const SoftOutlinePoint& point, qreal opacity)
{
    return {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(opacity)};
}

qreal twiceTriangleArea(const SoftOutlinePoint& a, const SoftOutlinePoint& b, const SoftOutlinePoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

} // namespace

namespace SoftShapes {

std::vector<SoftShapeVertex> roundedRectFalloff(const QRectF& outline, qreal cornerRadius,
                                                std::vector<SoftFalloffStop> stops, Inside inside, int cornerSegments)
{
    std::vector<SoftShapeVertex> triangles;
    if (stops.size() < 2 || outline.width() < 0 || outline.height() < 0 || cornerSegments < 1) return triangles;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const SoftFalloffStop& a, const SoftFalloffStop& b) { return a.distance < b.distance; });

    std::vector<SoftOutlinePoint> inner = softOutlineAt(outline, cornerRadius, stops.front().distance, cornerSegments);
    const std::size_t count = inner.size();
    triangles.reserve(count * 3 * (1 + 2 * (stops.size() - 1)));

    if (inside == Inside::filled) {
        SoftOutlinePoint centre{0, 0};
        for (const SoftOutlinePoint& point : inner) {
            centre.x += point.x / count;
            centre.y += point.y / count;
        }
        const qreal innerOpacity = stops.front().opacity;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t next = (i + 1) % count;
            triangles.push_back(softVertex(centre, innerOpacity));
            triangles.push_back(softVertex(inner[i], innerOpacity));
            triangles.push_back(softVertex(inner[next], innerOpacity));
        }
    }

    for (std::size_t s = 1; s < stops.size(); ++s) {
        std::vector<SoftOutlinePoint> outer = softOutlineAt(outline, cornerRadius, stops[s].distance, cornerSegments);
        const qreal a = stops[s - 1].opacity;
        const qreal b = stops[s].opacity;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t next = (i + 1) % count;
            triangles.push_back(softVertex(inner[i], a));
            triangles.push_back(softVertex(outer[i], b));
            triangles.push_back(softVertex(outer[next], b));
            triangles.push_back(softVertex(inner[i], a));
            triangles.push_back(softVertex(outer[next], b));
            triangles.push_back(softVertex(inner[next], a));
        }
        inner = std::move(outer);
    }
    return triangles;
}

std::vector<SoftShapeVertex> roundedRectOutside(const QRectF& layer, qreal layerRadius, const QRectF& card,
                                                qreal cardRadius, int cornerSegments)
{
    std::vector<SoftShapeVertex> triangles;
    if (layer.width() < 0 || layer.height() < 0 || card.width() < 0 || card.height() < 0 || cornerSegments < 1)
        return triangles;
    // From under the card's smoothed edge, half a pixel inside its outline,
    // so that edge shows the layer through it as it did; solid to half a
    // pixel inside the layer's outline, clear half a pixel outside it.
    const std::vector<SoftOutlinePoint> inner = softOutlineAt(card, cardRadius, -0.5, cornerSegments);
    std::vector<SoftOutlinePoint> solid = softOutlineAt(layer, layerRadius, -0.5, cornerSegments);
    std::vector<SoftOutlinePoint> clear = softOutlineAt(layer, layerRadius, 0.5, cornerSegments);
    const QRectF under = card.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal underRadius = std::max(cardRadius - 0.5, qreal(0));
    for (std::size_t i = 0; i < solid.size(); ++i) {
        if (withinRoundedRect(solid[i], under, underRadius)) solid[i] = inner[i];
        if (withinRoundedRect(clear[i], under, underRadius)) clear[i] = inner[i];
    }
    struct Corner {
        SoftOutlinePoint point;
        qreal opacity;
    };
    const auto add = [&](const Corner& a, const Corner& b, const Corner& c) {
        // Where the layer runs along the card's outline the quad has no
        // area: nothing for the rasteriser to set up.
        if (std::abs(twiceTriangleArea(a.point, b.point, c.point)) < 1e-6) return;
        for (const Corner& corner : {a, b, c}) triangles.push_back(softVertex(corner.point, corner.opacity));
    };
    const std::size_t count = inner.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (i + 1) % count;
        add({inner[i], 1}, {solid[i], 1}, {solid[next], 1});
        add({inner[i], 1}, {solid[next], 1}, {inner[next], 1});
        add({solid[i], 1}, {clear[i], 0}, {clear[next], 0});
        add({solid[i], 1}, {clear[next], 0}, {solid[next], 1});
    }
    return triangles;
}

std::vector<SoftColoredVertex> roundedRectBand(const QRectF& outline, qreal cornerRadius, const QRectF& middle,
                                               const std::function<std::array<float, 4>(qreal y)>& colorAt,
                                               int cornerSegments)
{
    std::vector<SoftColoredVertex> triangles;
    if (outline.width() < 0 || outline.height() < 0 || middle.isEmpty() || cornerSegments < 1) return triangles;
    const qreal corner = std::clamp(cornerRadius, qreal(0), std::min(outline.width(), outline.height()) / 2);
    // Each corner's arc is fanned from the middle's corner, which must see
    // the whole arc: it lies past the arc's centre.
    if (middle.left() < outline.left() + corner || middle.right() > outline.right() - corner ||
        middle.top() < outline.top() + corner || middle.bottom() > outline.bottom() - corner)
        return triangles;

    // Solid to half a pixel inside the outline, clear half a pixel outside it.
    const std::vector<SoftOutlinePoint> solid = softOutlineAt(outline, corner, -0.5, cornerSegments);
    const std::vector<SoftOutlinePoint> clear = softOutlineAt(outline, corner, 0.5, cornerSegments);
    const std::array<SoftOutlinePoint, 4> middleCorners{{{middle.right(), middle.top()},
                                                         {middle.right(), middle.bottom()},
                                                         {middle.left(), middle.bottom()},
                                                         {middle.left(), middle.top()}}};
    const auto coloured = [&](const SoftOutlinePoint& point) {
        return SoftColoredVertex{static_cast<float>(point.x), static_cast<float>(point.y), colorAt(point.y)};
    };
    const auto cleared = [](const SoftOutlinePoint& point) {
        return SoftColoredVertex{static_cast<float>(point.x), static_cast<float>(point.y), {0, 0, 0, 0}};
    };
    const auto add = [&](SoftColoredVertex a, SoftColoredVertex b, SoftColoredVertex c) {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    };
    const std::size_t perCorner = static_cast<std::size_t>(cornerSegments) + 1;
    const std::size_t count = solid.size();
    triangles.reserve(3 * (4 * (perCorner + 1) + 2 * count));
    for (std::size_t k = 0; k < 4; ++k) {
        const SoftColoredVertex centre = coloured(middleCorners[k]);
        const std::size_t first = k * perCorner;
        for (std::size_t j = first; j + 1 < first + perCorner; ++j)
            add(centre, coloured(solid[j]), coloured(solid[j + 1]));
        // The straight edge to the next corner, as one quad.
        const std::size_t last = first + perCorner - 1;
        const std::size_t nextFirst = ((k + 1) % 4) * perCorner;
        add(centre, coloured(solid[last]), coloured(solid[nextFirst]));
        add(centre, coloured(solid[nextFirst]), coloured(middleCorners[(k + 1) % 4]));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (i + 1) % count;
        add(coloured(solid[i]), cleared(clear[i]), cleared(clear[next]));
        add(coloured(solid[i]), cleared(clear[next]), coloured(solid[next]));
    }
    return triangles;
}

std::vector<SoftColoredVertex> roundedRectBox(const QRectF& outline, qreal cornerRadius, qreal borderWidth,
                                              const RoundedBoxColors& colors, int cornerSegments)
{
    std::vector<SoftColoredVertex> triangles;
    if (outline.width() < 0 || outline.height() < 0 || cornerSegments < 1) return triangles;
    const qreal corner = std::clamp(cornerRadius, qreal(0), std::min(outline.width(), outline.height()) / 2);
    const auto fillAt = [&](qreal y) {
        const float down = outline.height() > 0 ? static_cast<float>(std::clamp((y - outline.top()) / outline.height(),
                                                                                qreal(0), qreal(1)))
                                                : 0.0f;
        std::array<float, 4> colour{};
        for (std::size_t c = 0; c < 4; ++c)
            colour[c] = colors.fillTop[c] + (colors.fillBottom[c] - colors.fillTop[c]) * down;
        return colour;
    };
    const bool filled = colors.fillTop[3] > 0 || colors.fillBottom[3] > 0;

    // The rings' outlines, each this far in from the outline, at their
    // pixels' centres where the edges are whole pixels: clear half a pixel
    // outside, the border's colour over its width, the hairline's a pixel
    // in from there, then the fill (or clear where there is none).
    enum class Band { clear, border, hairline, fill };
    struct Loop {
        qreal inset;
        Band band;
    };
    std::vector<Loop> loops{{-0.5, Band::clear}};
    qreal next = 0.5;
    if (borderWidth > 0) {
        const qreal width = std::max(borderWidth, qreal(1));
        loops.push_back({0.5, Band::border});
        if (width > 1) loops.push_back({width - 0.5, Band::border});
        next = width + 0.5;
    }
    if (colors.hairline[3] > 0) {
        loops.push_back({next, Band::hairline});
        next += 1;
    }
    loops.push_back({next, filled ? Band::fill : Band::clear});

    const auto vertex = [&](const SoftOutlinePoint& point, Band band) {
        std::array<float, 4> colour{};
        if (band == Band::border) colour = colors.border;
        if (band == Band::hairline) colour = colors.hairline;
        if (band == Band::fill) colour = fillAt(point.y);
        return SoftColoredVertex{static_cast<float>(point.x), static_cast<float>(point.y), colour};
    };
    const auto add = [&](const SoftOutlinePoint& a, Band bandA, const SoftOutlinePoint& b, Band bandB,
                         const SoftOutlinePoint& c, Band bandC) {
        if (std::abs(twiceTriangleArea(a, b, c)) < 1e-6) return;
        triangles.push_back(vertex(a, bandA));
        triangles.push_back(vertex(b, bandB));
        triangles.push_back(vertex(c, bandC));
    };

    std::vector<SoftOutlinePoint> outer = softOutlineAt(outline, corner, -loops.front().inset, cornerSegments);
    const std::size_t count = outer.size();
    for (std::size_t l = 1; l < loops.size(); ++l) {
        std::vector<SoftOutlinePoint> inner = softOutlineAt(outline, corner, -loops[l].inset, cornerSegments);
        const Band a = loops[l - 1].band;
        const Band b = loops[l].band;
        if (a != Band::clear || b != Band::clear) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t n = (i + 1) % count;
                add(outer[i], a, inner[i], b, inner[n], b);
                add(outer[i], a, inner[n], b, outer[n], a);
            }
        }
        outer = std::move(inner);
    }
    if (!filled) return triangles;

    // Inside the last ring: a fan in each corner from its arc's centre and a
    // cross of three rectangles between them, whose edges meet the ring's.
    const QRectF body = outline.adjusted(next, next, -next, -next);
    if (body.width() <= 0 || body.height() <= 0) return triangles;
    const qreal arc = std::clamp(corner - next, qreal(0), std::min(body.width(), body.height()) / 2);
    const qreal left = body.left() + arc;
    const qreal right = body.right() - arc;
    const qreal top = body.top() + arc;
    const qreal bottom = body.bottom() - arc;
    const std::array<SoftOutlinePoint, 4> centres{{{right, top}, {right, bottom}, {left, bottom}, {left, top}}};
    const std::size_t perCorner = static_cast<std::size_t>(cornerSegments) + 1;
    for (std::size_t k = 0; k < 4; ++k)
        for (std::size_t j = k * perCorner; j + 1 < (k + 1) * perCorner; ++j)
            add(centres[k], Band::fill, outer[j], Band::fill, outer[j + 1], Band::fill);
    const auto rectangle = [&](qreal x0, qreal y0, qreal x1, qreal y1) {
        add({x0, y0}, Band::fill, {x1, y0}, Band::fill, {x1, y1}, Band::fill);
        add({x0, y0}, Band::fill, {x1, y1}, Band::fill, {x0, y1}, Band::fill);
    };
    rectangle(body.left(), top, body.right(), bottom);
    rectangle(left, body.top(), right, top);
    rectangle(left, bottom, right, body.bottom());
    return triangles;
}

std::vector<SoftShapeVertex> outsideOf(const std::vector<SoftShapeVertex>& triangles, const QRectF& card,
                                       qreal cardRadius)
{
    // The card's fill is solid half a pixel inside its outline; a pixel
    // more leaves no doubt. A triangle whose corners all lie within that
    // rounded rectangle lies within it, the rectangle being convex.
    const QRectF covered = card.adjusted(1, 1, -1, -1);
    const qreal coveredRadius = std::max(cardRadius - 1, qreal(0));
    std::vector<SoftShapeVertex> kept;
    kept.reserve(triangles.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const bool under = covered.width() > 0 && covered.height() > 0 &&
                           std::all_of(triangles.begin() + static_cast<std::ptrdiff_t>(i),
                                       triangles.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                       [&](const SoftShapeVertex& v) {
                                           return withinRoundedRect({v.x, v.y}, covered, coveredRadius);
                                       });
        if (!under)
            kept.insert(kept.end(), triangles.begin() + static_cast<std::ptrdiff_t>(i),
                        triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return kept;
}

std::vector<SoftFalloffStop> blurredEdgeStops(qreal blurRadius)
{
    const qreal radius = std::max(blurRadius, qreal(0));
    // The deviation a Gaussian blur of this radius uses by default; its kernel
    // ends at the radius.
    const qreal deviation = (radius + 1) / 3.3333;
    const qreal reach = std::min(radius, 2.5 * deviation);
    const auto covered = [&](qreal distance) { return 0.5 * std::erfc(distance / (deviation * std::numbers::sqrt2)); };
    std::vector<SoftFalloffStop> stops;
    stops.push_back({-reach, covered(-reach)});
    // Three rings: within 4.3 % of the blur's coverage everywhere (five
    // rings, within 2.9 %), and every ring a rasteriser pays for along the
    // whole edge of the card.
    for (const qreal step : {-1.0, 1.0}) {
        const qreal distance = step * deviation;
        if (std::abs(distance) < reach) stops.push_back({distance, covered(distance)});
    }
    stops.push_back({reach, 0});
    return stops;
}

} // namespace SoftShapes

} // namespace quendral

#pragma once
// Looking at the soft shapes' triangles as a rasteriser would: their bounds,
// their area, whether a point lies in a rounded rectangle, and the colour
// they give at a point.

#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "QuendralMornex/Components/SoftShapeGeometry.h"

namespace quendral::soft_shape_testing {

struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

inline Bounds boundsOf(const std::vector<SoftShapeVertex>& vertices, float opacity)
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
inline float twiceArea(const SoftShapeVertex& a, const SoftShapeVertex& b, const SoftShapeVertex& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Whether a point lies within a rounded rectangle, as the scene graph fills it.
inline bool withinRounded(qreal x, qreal y, const QRectF& rect, qreal radius)
{
    if (!rect.contains(x, y)) return false;
    const qreal dx = std::max({rect.left() + radius - x, x - (rect.right() - radius), qreal(0)});
    const qreal dy = std::max({rect.top() + radius - y, y - (rect.bottom() - radius), qreal(0)});
    return std::hypot(dx, dy) <= radius;
}

// The colour the triangles give at a point, as a rasteriser interpolates
// it, and how many of them cover the point (one lying on a shared edge
// counts for each).
struct Sampled {
    std::array<float, 4> color{};
    int covering = 0;
};

inline Sampled sampled(const std::vector<SoftColoredVertex>& triangles, float x, float y)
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

} // namespace quendral::soft_shape_testing

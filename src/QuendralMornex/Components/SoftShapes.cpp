/*
 * Turns shadows, glows, rounded boxes and a window's backdrop into triangle meshes and hands them
 * to the scene graph as vertex-coloured nodes. The SoftShapes functions sample outlines as equal
 * counts of points, so neighbouring outlines pair up into rings; the shape items feed them their
 * properties and paint the result. A changed property or size schedules a repaint, which computes
 * the mesh anew. A panel finds its backdrop in a table keyed by window, attaches itself, and
 * decides in refresh() whether the backdrop may draw its middle while it draws the band around it.
 * That decision depends on the panels beneath, so a change is passed on to deeper panels.
 */
#include "QuendralMornex/Components/SoftShapes.h"

#include <QHash>
#include <QQuickWindow>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quendral {

namespace {

struct SoftOutlinePoint {
    qreal x = 0;
    qreal y = 0;
};

// The rounded rectangle `distance` outside `outline` (inside for a negative
// distance), as the same number of points whatever its size, so that two
// outlines pair point by point into a ring.
std::vector<SoftOutlinePoint> softOutlineAt(const QRectF& outline, qreal cornerRadius, qreal distance, int cornerSegments)
{
    // A negative distance larger than half a side would turn the rectangle inside out, so that
    // axis collapses onto the centre line. A 100 by 40 outline at distance -30 gets left 30 and
    // right 70, but top 30 and bottom 10, which both become 20: a flat line with corner radius 0.
    qreal left = outline.left() - distance;
    qreal right = outline.right() + distance;
    qreal top = outline.top() - distance;
    qreal bottom = outline.bottom() + distance;
    if (right < left) left = right = outline.center().x();
    if (bottom < top) top = bottom = outline.center().y();
    // The radius changes with the distance, so the arcs keep their centres while the clamp does
    // not bite: radius 10 becomes 15 at distance 5 and 0 at distance -10. The collapse above has
    // to come first, as it keeps the clamp's upper bound from falling below 0.
    const qreal corner =
        std::clamp(cornerRadius + distance, qreal(0), std::min(right - left, bottom - top) / 2);

    struct Corner {
        qreal centreX, centreY, startAngle;
    };
    // With y running downward, growing angles turn clockwise on screen: top right, bottom right,
    // bottom left, top left. roundedRectBand and roundedRectBox rely on this order and find the
    // first point of corner k at k * (cornerSegments + 1).
    const Corner corners[] = {
        {right - corner, top + corner, -std::numbers::pi / 2},
        {right - corner, bottom - corner, 0},
        {left + corner, bottom - corner, std::numbers::pi / 2},
        {left + corner, top + corner, std::numbers::pi},
    };
    std::vector<SoftOutlinePoint> points;
    // Both ends of a quarter turn are sampled, even where radius 0 makes the points coincide, so 8
    // segments give 36 points. The straight sides have no points of their own: they run from the
    // last point of one corner to the first of the next. cornerSegments must be at least 1, since
    // the angle is divided by it.
    points.reserve(4 * (cornerSegments + 1));
    for (const Corner& c : corners)
        for (int step = 0; step <= cornerSegments; ++step) {
            const qreal angle = c.startAngle + (std::numbers::pi / 2) * step / cornerSegments;
            points.push_back({c.centreX + corner * std::cos(angle), c.centreY + corner * std::sin(angle)});
        }
    return points;
}

// Whether `point` lies within the rounded rectangle, its outline included.
bool withinRoundedRect(const SoftOutlinePoint& point, const QRectF& rect, qreal cornerRadius)
{
    const qreal corner = std::clamp(cornerRadius, qreal(0), std::min(rect.width(), rect.height()) / 2);
    const qreal slack = 1e-6;
    // dx and dy are how far the point lies past the straight parts, towards a corner. With a
    // rectangle from 0 to 100 and corner 10, the point (2, 2) gives 8 and 8, a length of 11.3, and
    // is outside; (4, 4) gives 6 and 6, a length of 8.5, and is inside. The slack takes in points
    // that lie on the outline but for the rounding of their sines and cosines.
    const qreal dx = std::max({rect.left() + corner - point.x, point.x - (rect.right() - corner), qreal(0)});
    const qreal dy = std::max({rect.top() + corner - point.y, point.y - (rect.bottom() - corner), qreal(0)});
    return point.x >= rect.left() - slack && point.x <= rect.right() + slack && point.y >= rect.top() - slack &&
           point.y <= rect.bottom() + slack && std::hypot(dx, dy) <= corner + slack;
}

SoftShapeVertex softVertex(const SoftOutlinePoint& point, qreal opacity)
{
    return {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(opacity)};
}

// A colour channel of a vertex, 0 to 1, as its byte.
template <typename Real> unsigned char colorByte(Real value)
{
    // Clamped before the cast, so a sum slightly above 1 cannot wrap round to a dark byte, and
    // rounded to the nearest: 0.25 gives 63.75 and so 64.
    return static_cast<unsigned char>(std::lround(std::clamp(value, Real(0), Real(1)) * 255));
}

// The node of triangles whose vertices carry their colours, premultiplied
// (as the vertex colour material blends them): `oldNode` kept, or made.
QSGGeometryNode* vertexColoredNode(QSGNode* oldNode, QSGGeometry::Type indexType = QSGGeometry::UnsignedShortType)
{
    // The old node is one this function made for the same item earlier, which is what makes the
    // cast valid. The index type therefore takes effect only when the node is made, and an item
    // must ask for the same one each time.
    if (oldNode) return static_cast<QSGGeometryNode*>(oldNode);
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, indexType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setMaterial(new QSGVertexColorMaterial);
    // With these flags, deleting the node frees its geometry and material too, so a plain delete
    // of the old node is enough in the callers.
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

QSGNode* paintSoftTriangles(QSGNode* oldNode, const std::vector<SoftShapeVertex>& triangles, const QColor& color)
{
    // An item that stops drawing has to delete its old node itself before it returns null.
    // Deleting a null node does nothing, and a later call with something to draw starts from a new
    // node.
    if (triangles.empty() || color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }
    QSGGeometryNode* node = vertexColoredNode(oldNode);
    QSGGeometry* geometry = node->geometry();
    // Allocating replaces the vertex storage, so the vertex pointer is fetched after it and every
    // vertex is written again.
    geometry->allocate(static_cast<int>(triangles.size()));
    QSGGeometry::ColoredPoint2D* points = geometry->vertexDataAsColoredPoint2D();
    const float red = static_cast<float>(color.redF());
    const float green = static_cast<float>(color.greenF());
    const float blue = static_cast<float>(color.blueF());
    const float alpha = static_cast<float>(color.alphaF());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const SoftShapeVertex& v = triangles[i];
        // The vertex opacity scales the colour's own alpha, and the channels are multiplied by the
        // result. Alpha 0.5 at opacity 0.5 gives 0.25, so a full red channel and the alpha byte
        // are both stored as 64; red left at 255 would be blended in far too bright.
        const float a = alpha * v.opacity;
        points[i].set(v.x, v.y, colorByte(red * a), colorByte(green * a), colorByte(blue * a), colorByte(a));
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

QSGNode* paintColoredTriangles(QSGNode* oldNode, const std::vector<SoftColoredVertex>& triangles)
{
    // The colours must arrive premultiplied, as they are written out unchanged. An empty list is
    // also how BackdropPanelFill and RoundedBoxShape drop their node while something else draws
    // for them.
    if (triangles.empty()) {
        delete oldNode;
        return nullptr;
    }
    QSGGeometryNode* node = vertexColoredNode(oldNode);
    QSGGeometry* geometry = node->geometry();
    geometry->allocate(static_cast<int>(triangles.size()));
    QSGGeometry::ColoredPoint2D* points = geometry->vertexDataAsColoredPoint2D();
    for (const SoftColoredVertex& v : triangles)
        points++->set(v.x, v.y, colorByte(v.color[0]), colorByte(v.color[1]), colorByte(v.color[2]),
                      colorByte(v.color[3]));
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

// Whether the value changed; the shape is drawn again only then.
template <typename T> bool assignShapeProperty(T& member, const T& value)
{
    // The comparison is exact, with no tolerance. A binding that writes the same value again
    // neither redraws the item nor emits its signal, because the setters do both only on true.
    if (member == value) return false;
    member = value;
    return true;
}

// Each window's backdrop, for the panels lying on it to find.
QHash<const QQuickWindow*, QPointer<BackdropWash>>& backdropsByWindow()
{
    // The window addresses serve as keys alone and are not followed here. An entry whose backdrop
    // has been destroyed reads as null through its QPointer; BackdropWash::itemChange clears such
    // entries out.
    static QHash<const QQuickWindow*, QPointer<BackdropWash>> backdrops;
    return backdrops;
}

// How deep in the item tree a panel fill lies: one on another panel lies
// deeper than that panel's.
int depthOf(const QQuickItem* item)
{
    // The item itself counts: a root gives 1, its child 2, a null item 0. An ancestor is thus
    // always shallower than what it holds, while items in separate branches compare by depth
    // alone.
    int depth = 0;
    for (; item; item = item->parentItem()) ++depth;
    return depth;
}

std::array<qreal, 4> premultipliedColor(const QColor& c)
{
    // Premultiplied colours can be interpolated without the colour of a clear end showing. Halfway
    // from opaque white to transparent is 0.5 in all four channels, which is white at half
    // opacity; interpolating the plain channels would give a grey.
    const qreal a = c.alphaF();
    return {c.redF() * a, c.greenF() * a, c.blueF() * a, a};
}

std::array<float, 4> premultipliedFloats(const QColor& c)
{
    const auto colour = premultipliedColor(c);
    return {static_cast<float>(colour[0]), static_cast<float>(colour[1]), static_cast<float>(colour[2]),
            static_cast<float>(colour[3])};
}

qreal twiceTriangleArea(const SoftOutlinePoint& a, const SoftOutlinePoint& b, const SoftOutlinePoint& c)
{
    // The sign tells which way the three points turn, so a caller that wants only the size takes
    // the absolute value. Zero means the points lie on one line.
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

} // namespace

namespace SoftShapes {

std::vector<SoftShapeVertex> roundedRectFalloff(const QRectF& outline, qreal cornerRadius,
                                                std::vector<SoftFalloffStop> stops, Inside inside, int cornerSegments)
{
    std::vector<SoftShapeVertex> triangles;
    // A ring needs two stops, so fewer draw nothing. An outline of zero size is let through on
    // purpose: RadialGlow passes a single point and gets circles around it.
    if (stops.size() < 2 || outline.width() < 0 || outline.height() < 0 || cornerSegments < 1) return triangles;
    // The rings are built from the innermost stop outward, so the caller may give the stops in any
    // order. Stable sorting keeps two stops at the same distance in the order given, which makes a
    // hard step in opacity there.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const SoftFalloffStop& a, const SoftFalloffStop& b) { return a.distance < b.distance; });

    std::vector<SoftOutlinePoint> inner = softOutlineAt(outline, cornerRadius, stops.front().distance, cornerSegments);
    const std::size_t count = inner.size();
    // Three vertices for each triangle: one triangle per point for the fan and two per point for
    // each ring. With 36 points and four stops that is 36 * 3 * 7 = 756 vertices; without the fan
    // some of the room stays unused.
    triangles.reserve(count * 3 * (1 + 2 * (stops.size() - 1)));

    if (inside == Inside::filled) {
        // The outline is symmetric, so the mean of its points is its centre. The fan around it is
        // flat, at the innermost stop's opacity; with Inside::open nothing at all is drawn within
        // that stop.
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

    // Each ring joins the outlines of two neighbouring stops by quads of two triangles, and the
    // interpolation from a to b across them is the linear falloff. The outer outline is then
    // handed on as the next ring's inner one, so the rings share their points exactly and no gap
    // opens between them.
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
    // A layer point hidden by the card is moved onto the card's point of the same index, so the
    // quads between hidden points shrink to nothing. For a 200 by 100 card and a layer 4 lower
    // without spread, the layer's solid top edge at 4.5 collapses this way, while its bottom edge
    // at 103.5 stays and leaves a strip from 99.5 down.
    for (std::size_t i = 0; i < solid.size(); ++i) {
        if (withinRoundedRect(solid[i], under, underRadius)) solid[i] = inner[i];
        if (withinRoundedRect(clear[i], under, underRadius)) clear[i] = inner[i];
    }
    const auto twiceArea = [](const SoftOutlinePoint& a, const SoftOutlinePoint& b, const SoftOutlinePoint& c) {
        return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    };
    struct Corner {
        SoftOutlinePoint point;
        qreal opacity;
    };
    const auto add = [&](const Corner& a, const Corner& b, const Corner& c) {
        // Where the layer runs along the card's outline the quad has no
        // area: nothing for the rasteriser to set up.
        if (std::abs(twiceArea(a.point, b.point, c.point)) < 1e-6) return;
        for (const Corner& corner : {a, b, c}) triangles.push_back(softVertex(corner.point, corner.opacity));
    };
    const std::size_t count = inner.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (i + 1) % count;
        // Two solid triangles from the card's edge to the layer's, then two that fade from 1 to 0
        // across the one pixel of the layer's smoothed edge.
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
    // The same clamp as in BackdropPanelFill::refresh(). A panel hands its middle to the backdrop
    // only when its inset is at least this corner, and such a middle passes the test below, so the
    // band is there whenever the backdrop draws the middle.
    const qreal corner = std::clamp(cornerRadius, qreal(0), std::min(outline.width(), outline.height()) / 2);
    // Each corner's arc is fanned from the middle's corner, which must see
    // the whole arc: it lies past the arc's centre.
    if (middle.left() < outline.left() + corner || middle.right() > outline.right() - corner ||
        middle.top() < outline.top() + corner || middle.bottom() > outline.bottom() - corner)
        return triangles;

    // Solid to half a pixel inside the outline, clear half a pixel outside it.
    const std::vector<SoftOutlinePoint> solid = softOutlineAt(outline, corner, -0.5, cornerSegments);
    const std::vector<SoftOutlinePoint> clear = softOutlineAt(outline, corner, 0.5, cornerSegments);
    // Listed in softOutlineAt's order, top right first, so that index k picks a corner of the
    // middle and the arc that belongs to it.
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
    // For each corner, perCorner - 1 triangles in the fan and two for the straight edge after it,
    // then two per outline point for the faded rim.
    triangles.reserve(3 * (4 * (perCorner + 1) + 2 * count));
    for (std::size_t k = 0; k < 4; ++k) {
        const SoftColoredVertex centre = coloured(middleCorners[k]);
        const std::size_t first = k * perCorner;
        for (std::size_t j = first; j + 1 < first + perCorner; ++j) add(centre, coloured(solid[j]), coloured(solid[j + 1]));
        // The straight edge to the next corner, as one quad.
        const std::size_t last = first + perCorner - 1;
        // The remainder joins the last corner, top left, back to the first. The inner edge of the
        // band runs along the middle's own rectangle, the part the backdrop fills.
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
        // The gradient is measured over the whole outline, border included, and not over the
        // filled body: in a box 100 high, a point at y 25 is a quarter of the way down whatever
        // the border's width. The height test keeps a flat box from dividing by zero.
        const float down = outline.height() > 0
                               ? static_cast<float>(std::clamp((y - outline.top()) / outline.height(), qreal(0), qreal(1)))
                               : 0.0f;
        std::array<float, 4> colour{};
        for (std::size_t c = 0; c < 4; ++c)
            colour[c] = colors.fillTop[c] + (colors.fillBottom[c] - colors.fillTop[c]) * down;
        return colour;
    };
    // One end of the gradient with some opacity is enough to count as filled, so a fill that fades
    // out to clear is still drawn.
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
    // A border of 2 with a hairline gives the insets -0.5 (clear), 0.5 and 1.5 (border), 2.5
    // (hairline) and 3.5 (fill). A border of 1 without a hairline gives -0.5, 0.5 and 1.5. The
    // insets must grow from loop to loop, as each ring is drawn between one loop and the next.
    std::vector<Loop> loops{{-0.5, Band::clear}};
    qreal next = 0.5;
    if (borderWidth > 0) {
        // A border thinner than a pixel is drawn one pixel wide. The second border loop is added
        // only above that width, since at exactly 1 it would fall on the first.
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
        // Radius 0 makes the points of a corner coincide, and an inset past the centre flattens
        // the outline; the triangles without area that result are left out.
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
        // A box without border, hairline and fill has just a ring from clear to clear, which would
        // show nothing, so it adds no triangles.
        if (a != Band::clear || b != Band::clear) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t n = (i + 1) % count;
                add(outer[i], a, inner[i], b, inner[n], b);
                add(outer[i], a, inner[n], b, outer[n], a);
            }
        }
        // After the last round `outer` holds the outline at inset `next`, and the corner fans of
        // the fill below are built on those points.
        outer = std::move(inner);
    }
    if (!filled) return triangles;

    // Inside the last ring: a fan in each corner from its arc's centre and a
    // cross of three rectangles between them, whose edges meet the ring's.
    const QRectF body = outline.adjusted(next, next, -next, -next);
    if (body.width() <= 0 || body.height() <= 0) return triangles;
    // This repeats the radius softOutlineAt used for the last ring, so the fans and rectangles end
    // on that ring's points: corner 12 with `next` at 1.5 gives 10.5 in both places. If the two
    // differed, gaps or overlaps would show along the ring.
    const qreal arc = std::clamp(corner - next, qreal(0), std::min(body.width(), body.height()) / 2);
    const qreal left = body.left() + arc;
    const qreal right = body.right() - arc;
    const qreal top = body.top() + arc;
    const qreal bottom = body.bottom() - arc;
    // The arcs' centres, in the same corner order as the outline's points.
    const std::array<SoftOutlinePoint, 4> centres{{{right, top}, {right, bottom}, {left, bottom}, {left, top}}};
    const std::size_t perCorner = static_cast<std::size_t>(cornerSegments) + 1;
    for (std::size_t k = 0; k < 4; ++k)
        for (std::size_t j = k * perCorner; j + 1 < (k + 1) * perCorner; ++j)
            add(centres[k], Band::fill, outer[j], Band::fill, outer[j + 1], Band::fill);
    const auto rectangle = [&](qreal x0, qreal y0, qreal x1, qreal y1) {
        add({x0, y0}, Band::fill, {x1, y0}, Band::fill, {x1, y1}, Band::fill);
        add({x0, y0}, Band::fill, {x1, y1}, Band::fill, {x0, y1}, Band::fill);
    };
    // For a body from 0 to 100 with arc 10, the first rectangle spans the full width from y 10 to
    // 90, and the other two fill x 10 to 90 above and below it. The corners are left to the fans:
    // any overlap would blend a translucent fill twice.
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
        // The size is tested first because a card under two pixels wide or high has a negative
        // size here, and std::clamp in withinRoundedRect needs an upper bound that is not below 0.
        // A triangle with even one corner outside is kept whole, so no part that shows is lost.
        const bool under = covered.width() > 0 && covered.height() > 0 &&
                           std::all_of(triangles.begin() + static_cast<std::ptrdiff_t>(i),
                                       triangles.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                       [&](const SoftShapeVertex& v) {
                                           return withinRoundedRect({v.x, v.y}, covered, coveredRadius);
                                       });
        if (!under) kept.insert(kept.end(), triangles.begin() + static_cast<std::ptrdiff_t>(i),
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
    // Radius 10 gives a deviation of 3.3 and a reach of 8.25, and so the stops -8.25 (0.994), -3.3
    // (0.841), 3.3 (0.159) and 8.25 (0). For a radius below 3 the radius itself is the smaller
    // bound.
    const qreal reach = std::min(radius, 2.5 * deviation);
    const auto covered = [&](qreal distance) {
        // The coverage of a blurred straight edge: 0.5 on the edge, rising towards 1 inside and
        // falling towards 0 outside.
        return 0.5 * std::erfc(distance / (deviation * std::numbers::sqrt2));
    };
    std::vector<SoftFalloffStop> stops;
    stops.push_back({-reach, covered(-reach)});
    // Three rings: within 4.3 % of the blur's coverage everywhere (five
    // rings, within 2.9 %), and every ring a rasteriser pays for along the
    // whole edge of the card.
    for (const qreal step : {-1.0, 1.0}) {
        const qreal distance = step * deviation;
        if (std::abs(distance) < reach) stops.push_back({distance, covered(distance)});
    }
    // The last stop is 0 and not the small remainder of the curve, so the shadow ends without a
    // visible step. At radius 0 the two end stops coincide and the ring between them has no width.
    stops.push_back({reach, 0});
    return stops;
}

} // namespace SoftShapes

CardShadowLayer::CardShadowLayer(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode for the item.
    setFlag(ItemHasContents);
}

void CardShadowLayer::setCornerRadius(qreal value)
{
    // The pattern of the setters here: the member is stored first, so whoever handles the signal
    // reads the new value, and update() merely schedules a repaint, so several changes in one turn
    // cost one new mesh.
    if (assignShapeProperty(cornerRadius_, value)) {
        update();
        emit cornerRadiusChanged();
    }
}

void CardShadowLayer::setSpread(qreal value)
{
    if (assignShapeProperty(spread_, value)) {
        update();
        emit spreadChanged();
    }
}

void CardShadowLayer::setVerticalOffset(qreal value)
{
    if (assignShapeProperty(verticalOffset_, value)) {
        update();
        emit verticalOffsetChanged();
    }
}

void CardShadowLayer::setColor(const QColor& value)
{
    if (assignShapeProperty(color_, value)) {
        update();
        emit colorChanged();
    }
}

std::vector<SoftShapeVertex> CardShadowLayer::triangles() const
{
    const QRectF card = boundingRect();
    // For a 200 by 100 card with spread 3 and offset 2, the layer runs from (-3, -1) to (203,
    // 105). Its corner radius grows by the spread as well, which keeps its arcs around the card's
    // own arc centres.
    const QRectF layer = card.adjusted(-spread_, verticalOffset_ - spread_, spread_, verticalOffset_ + spread_);
    return SoftShapes::roundedRectOutside(layer, cornerRadius_ + spread_, card, cornerRadius_);
}

QSGNode* CardShadowLayer::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return paintSoftTriangles(oldNode, triangles(), color_);
}

void CardShadowLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The vertices are in the item's own coordinates, so a mere move needs no new mesh, while a
    // new size does.
    if (newGeometry.size() != oldGeometry.size()) update();
}

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void SoftShadow::setRadius(qreal value)
{
    if (assignShapeProperty(radius_, value)) {
        update();
        emit radiusChanged();
    }
}

void SoftShadow::setCornerRadius(qreal value)
{
    if (assignShapeProperty(cornerRadius_, value)) {
        update();
        emit cornerRadiusChanged();
    }
}

void SoftShadow::setColor(const QColor& value)
{
    if (assignShapeProperty(color_, value)) {
        update();
        emit colorChanged();
    }
}

void SoftShadow::setHorizontalOffset(qreal value)
{
    if (assignShapeProperty(horizontalOffset_, value)) {
        update();
        emit horizontalOffsetChanged();
    }
}

void SoftShadow::setVerticalOffset(qreal value)
{
    if (assignShapeProperty(verticalOffset_, value)) {
        update();
        emit verticalOffsetChanged();
    }
}

void SoftShadow::setCoveredByCard(bool value)
{
    if (assignShapeProperty(coveredByCard_, value)) {
        update();
        emit coveredByCardChanged();
    }
}

void RadialGlow::setColor(const QColor& value)
{
    if (assignShapeProperty(color_, value)) {
        update();
        emit colorChanged();
    }
}

void RadialGlow::setInnerRadius(qreal value)
{
    if (assignShapeProperty(innerRadius_, value)) {
        update();
        emit innerRadiusChanged();
    }
}

void RadialGlow::setOffsets(const QList<qreal>& value)
{
    if (assignShapeProperty(offsets_, value)) {
        update();
        emit offsetsChanged();
    }
}

void RadialGlow::setOpacities(const QList<qreal>& value)
{
    if (assignShapeProperty(opacities_, value)) {
        update();
        emit opacitiesChanged();
    }
}


std::vector<SoftShapeVertex> SoftShadow::triangles() const
{
    // The offsets move the outline and not the item, so the shadow may reach past the item's
    // bounds. Inside::open leaves the flat middle undrawn.
    const QRectF outline(horizontalOffset_, verticalOffset_, width(), height());
    std::vector<SoftShapeVertex> falloff = SoftShapes::roundedRectFalloff(
        outline, cornerRadius_, SoftShapes::blurredEdgeStops(radius_), SoftShapes::Inside::open);
    if (!coveredByCard_) return falloff;
    // The card stays at the item's own rectangle while the shadow is offset from it, hence
    // boundingRect() here and not `outline`.
    return SoftShapes::outsideOf(falloff, boundingRect(), cornerRadius_);
}

QSGNode* SoftShadow::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return paintSoftTriangles(oldNode, triangles(), color_);
}

void SoftShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

RadialGlow::RadialGlow(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

std::vector<SoftFalloffStop> RadialGlow::stops() const
{
    // The glow fits the shorter side: an item of 200 by 100 has outer radius 50, and with inner
    // radius 10 an offset of 0.5 lies at distance 30. An inner radius past the edge is pulled back
    // to it.
    const qreal outerRadius = std::min(width(), height()) / 2;
    const qreal inner = std::clamp(innerRadius_, qreal(0), outerRadius);
    std::vector<SoftFalloffStop> stops;
    // Offsets and opacities are paired by index and what is left over in the longer list is
    // ignored. The two are set one after the other, so their lengths may differ for a while.
    const qsizetype count = std::min(offsets_.size(), opacities_.size());
    for (qsizetype i = 0; i < count; ++i)
        stops.push_back({inner + std::clamp(offsets_[i], qreal(0), qreal(1)) * (outerRadius - inner), opacities_[i]});
    return stops;
}

std::vector<SoftShapeVertex> RadialGlow::triangles() const
{
    // A point with round corners of the stops' distances: circles around the
    // centre. Enough segments that the largest glow's rim reads as round.
    const QPointF centre(width() / 2, height() / 2);
    // The zero-sized outline grown by a stop's distance is a square whose corner radius is half
    // its side, which is a circle. Sixteen segments a corner make 68 points around it.
    return SoftShapes::roundedRectFalloff(QRectF(centre, centre), 0, stops(), SoftShapes::Inside::filled, 16);
}

qreal RadialGlow::opacityAt(const QPointF& point) const
{
    std::vector<SoftFalloffStop> falloff = stops();
    // Sorted and bounded as roundedRectFalloff does it, so the value agrees with the mesh: fewer
    // than two stops draw nothing, and within the first stop the opacity is flat.
    if (falloff.size() < 2) return 0;
    std::stable_sort(falloff.begin(), falloff.end(),
                     [](const SoftFalloffStop& a, const SoftFalloffStop& b) { return a.distance < b.distance; });
    const qreal distance = std::hypot(point.x() - width() / 2, point.y() - height() / 2);
    if (distance <= falloff.front().distance) return falloff.front().opacity;
    for (std::size_t s = 1; s < falloff.size(); ++s) {
        const SoftFalloffStop& a = falloff[s - 1];
        const SoftFalloffStop& b = falloff[s];
        // The first stop that reaches the point ends the search. Between 0.8 at distance 10 and 0
        // at distance 30, a point at 20 gets 0.4. The test on the span keeps two stops at one
        // distance from dividing by zero.
        if (distance > b.distance) continue;
        const qreal span = b.distance - a.distance;
        return span > 0 ? a.opacity + (b.opacity - a.opacity) * (distance - a.distance) / span : b.opacity;
    }
    return 0;
}

QSGNode* RadialGlow::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return paintSoftTriangles(oldNode, triangles(), color_);
}

void RadialGlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

BackdropWash::BackdropWash(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void BackdropWash::setTopColor(const QColor& value)
{
    if (assignShapeProperty(topColor_, value)) {
        update();
        emit topColorChanged();
    }
}

void BackdropWash::setBottomColor(const QColor& value)
{
    if (assignShapeProperty(bottomColor_, value)) {
        update();
        emit bottomColorChanged();
    }
}

QQmlListProperty<RadialGlow> BackdropWash::glows()
{
    // Appending goes through appendGlow, so that a glow declared in QML gets its connections too;
    // counting and reading work straight on the list. The last entry is the clear function, and
    // without one QML can add glows but not clear them.
    return {this, &glows_,
            [](QQmlListProperty<RadialGlow>* list, RadialGlow* glow) {
                static_cast<BackdropWash*>(list->object)->appendGlow(glow);
            },
            [](QQmlListProperty<RadialGlow>* list) {
                return static_cast<QList<RadialGlow*>*>(list->data)->size();
            },
            [](QQmlListProperty<RadialGlow>* list, qsizetype index) {
                return static_cast<QList<RadialGlow*>*>(list->data)->at(index);
            },
            nullptr};
}

void BackdropWash::appendGlow(RadialGlow* glow)
{
    if (!glow) return;
    // The glows' colours are worked into the backdrop's own vertices, so a change in anything
    // colorAt reads from a glow has to redraw the backdrop, not just the glow. The order of
    // appending is the order in which colorAt lays them over one another.
    glows_.append(glow);
    // A glow placed by a binding on the backdrop's size moves after it.
    for (const auto changed : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                               &QQuickItem::heightChanged})
        connect(glow, changed, this, &QQuickItem::update);
    for (const auto changed : {&RadialGlow::colorChanged, &RadialGlow::innerRadiusChanged, &RadialGlow::offsetsChanged,
                               &RadialGlow::opacitiesChanged})
        connect(glow, changed, this, &QQuickItem::update);
    update();
}

QColor BackdropWash::colorAt(const QPointF& point) const
{
    const qreal down = height() > 0 ? std::clamp(point.y() / height(), qreal(0), qreal(1)) : 0;
    // Premultiplied, as the scene graph blends.
    const auto top = premultipliedColor(topColor_);
    const auto bottom = premultipliedColor(bottomColor_);
    std::array<qreal, 4> colour{};
    for (std::size_t c = 0; c < 4; ++c) colour[c] = top[c] + (bottom[c] - top[c]) * down;
    for (const RadialGlow* glow : glows_) {
        // opacityAt takes a point in the glow's coordinates, so the glow's position is subtracted,
        // which reads that position as one in the backdrop's coordinates.
        const qreal a = glow->color().alphaF() * glow->opacityAt(point - glow->position());
        if (a <= 0) continue;
        const QColor over = glow->color();
        const std::array<qreal, 4> drawn{over.redF() * a, over.greenF() * a, over.blueF() * a, a};
        // Each glow is laid over what is there already. White at 0.5 over opaque black gives 0.5
        // in the colour channels and 0.5 + 1 * 0.5 = 1 for alpha, an opaque mid grey.
        for (std::size_t c = 0; c < 4; ++c) colour[c] = drawn[c] + colour[c] * (1 - a);
    }
    // QColor holds plain channels, so the premultiplied ones are divided by alpha below; a fully
    // clear result leaves here first and avoids a division by zero.
    if (colour[3] <= 0) return QColor::fromRgbF(0, 0, 0, 0);
    return QColor::fromRgbF(static_cast<float>(colour[0] / colour[3]), static_cast<float>(colour[1] / colour[3]),
                            static_cast<float>(colour[2] / colour[3]), static_cast<float>(colour[3]));
}

BackdropWash* BackdropWash::inWindow(const QQuickWindow* window)
{
    // Null when the window is null, has no backdrop, or had one that is gone, so callers need a
    // single test.
    return window ? backdropsByWindow().value(window).data() : nullptr;
}

void BackdropWash::attachPanelFill(BackdropPanelFill* fill)
{
    // A panel is listed once however often it attaches, which layers() needs: a second entry would
    // blend a translucent fill twice.
    if (!fill || panelFills_.contains(fill)) return;
    panelFills_.append(fill);
    update();
}

void BackdropWash::refreshPanelFillsOnNextTurn()
{
    for (const QPointer<BackdropPanelFill>& fill : std::as_const(panelFills_))
        if (fill) fill->refreshOnNextTurn();
}

void BackdropWash::refreshPanelFillsAbove(const BackdropPanelFill* fill)
{
    const int depth = depthOf(fill);
    // A copy, because refresh() can make a panel attach or detach and so change panelFills_ during
    // the loop. Only strictly deeper panels are refreshed, so the calls they make in turn go ever
    // deeper and come to an end.
    const QList<QPointer<BackdropPanelFill>> fills = panelFills_;
    for (const QPointer<BackdropPanelFill>& other : fills)
        if (other && other != fill && depthOf(other) > depth) other->refresh();
}

void BackdropWash::detachPanelFill(BackdropPanelFill* fill)
{
    if (panelFills_.removeAll(fill) > 0) update();
}

BackdropWash::~BackdropWash()
{
    // The entry is removed only if it is still this backdrop's, as another may have taken the
    // window over. It goes before the panels are told, so that their refresh, which runs on a
    // later turn of the event loop, no longer finds this backdrop.
    if (auto& backdrops = backdropsByWindow(); backdrops.value(window()) == this) backdrops.remove(window());
    // The panels draw their whole fill again.
    refreshPanelFillsOnNextTurn();
}

void BackdropWash::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    auto& backdrops = backdropsByWindow();
    // A backdrop stands under one window at most, so its former entry goes first, along with
    // entries whose backdrop no longer exists.
    for (auto it = backdrops.begin(); it != backdrops.end();) {
        if (it.value() == this || !it.value()) it = backdrops.erase(it);
        else ++it;
    }
    // The window is null when the item leaves its scene, and nothing is registered then. A second
    // backdrop in the same window replaces the first, so the last to arrive is the one panels
    // find.
    if (value.window) backdrops.insert(value.window, this);
    // The panels of the window it left draw their whole fill again.
    refreshPanelFillsOnNextTurn();
}

std::vector<BackdropLayer> BackdropWash::layers() const
{
    // Read on the render thread while the UI thread waits for the frame, as
    // every item's own state is.
    std::vector<std::pair<int, BackdropLayer>> byDepth;
    for (const QPointer<BackdropPanelFill>& fill : std::as_const(panelFills_)) {
        if (!fill || !fill->drawnByBackdrop()) continue;
        BackdropLayer layer = fill->layerIn(this);
        // Cut to the backdrop's own bounds, as patches() divides nothing beyond them; a panel
        // lying wholly outside is dropped.
        layer.middle = layer.middle.intersected(boundingRect());
        if (!layer.middle.isEmpty()) byDepth.emplace_back(depthOf(fill), layer);
    }
    // Shallow panels come first because meshColorAt lays the layers over one another in this
    // order: a card's fill has to come after that of the panel it lies on. Panels of equal depth
    // keep the order in which they attached.
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BackdropLayer> layers;
    for (const auto& [depth, layer] : byDepth) layers.push_back(layer);
    return layers;
}

bool BackdropWash::canDrawMiddleOf(const BackdropPanelFill* fill) const
{
    // The backdrop lies beneath the panels, so a shallower panel that paints itself would cover a
    // middle the backdrop drew for this one. Wherever a shallower panel overlaps, it must have its
    // own middle drawn by the backdrop too, and that middle must hold this one completely. With a
    // panel's middle starting at 112, a card's middle starting at 120 passes, while one starting
    // at 105 would lie under the panel's band and is refused.
    const BackdropLayer layer = fill->layerIn(this);
    if (layer.middle.isEmpty()) return false;
    const int depth = depthOf(fill);
    for (const QPointer<BackdropPanelFill>& other : std::as_const(panelFills_)) {
        if (!other || other == fill || depthOf(other) >= depth) continue;
        const BackdropLayer beneath = other->layerIn(this);
        if (beneath.panel.intersected(layer.middle).isEmpty()) continue;
        if (!other->drawnByBackdrop() || !beneath.middle.contains(layer.middle)) return false;
    }
    return true;
}

std::vector<BackdropPatch> BackdropWash::patches() const
{
    const std::vector<BackdropLayer> middles = layers();

    // Large cells: the wash and the glows change so slowly that a cell of
    // 400 pixels stays within two steps of a colour channel of them (100
    // pixels, within one), and where the processor draws, every triangle
    // costs every block of pixels it touches, its long edges and diagonal
    // among them (a grid of 16-pixel cells cost twice the frame of one of
    // 100). A cell a panel's middle edges into is cut along that edge alone.
    const qreal cell = 400;
    // A backdrop of 1000 by 700 gets 3 columns and 2 rows; the last ones are cut to its size, here
    // to 200 wide and 300 high.
    const int columns = std::max(1, static_cast<int>(std::ceil(width() / cell)));
    const int rows = std::max(1, static_cast<int>(std::ceil(height() / cell)));
    std::vector<BackdropPatch> patches;
    patches.reserve(static_cast<std::size_t>(columns * rows) + 16 * middles.size());
    std::vector<qreal> xs;
    std::vector<qreal> ys;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QRectF box(QPointF(column * cell, row * cell),
                             QPointF(std::min(width(), (column + 1) * cell), std::min(height(), (row + 1) * cell)));
            xs = {box.left(), box.right()};
            ys = {box.top(), box.bottom()};
            for (const BackdropLayer& middle : middles) {
                if (!middle.middle.intersects(box)) continue;
                // Only edges strictly inside the cell cut it. One that falls on the cell's border
                // is a cut already.
                for (const qreal x : {middle.middle.left(), middle.middle.right()})
                    if (x > box.left() && x < box.right()) xs.push_back(x);
                for (const qreal y : {middle.middle.top(), middle.middle.bottom()})
                    if (y > box.top() && y < box.bottom()) ys.push_back(y);
            }
            std::sort(xs.begin(), xs.end());
            std::sort(ys.begin(), ys.end());
            // The cell's grid, each piece with the middles it lies in; then
            // pieces side by side in the same middles joined, and pieces
            // above one another of the same span and middles joined, so that
            // an edge cuts the cell only where a middle lies along it.
            std::vector<BackdropPatch> row;
            // The pieces that may still grow downward. After each strip, those that found a
            // matching piece below carry on, and the others are finished and go to the result.
            std::vector<BackdropPatch> above;
            const auto sameLayers = [](const BackdropPatch& a, const BackdropPatch& b) {
                return a.layers.size() == b.layers.size() &&
                       std::equal(a.layers.begin(), a.layers.end(), b.layers.begin(),
                                  [](const BackdropLayer& x, const BackdropLayer& y) { return x.fill == y.fill; });
            };
            // In a cell from 0 to 400, a middle over x 100 to 300 and y 100 to 200 makes nine
            // pieces. The top three join into one and so do the bottom three, while the strip
            // between keeps three, so five patches are left. Comparing coordinates exactly works
            // because neighbouring pieces take their shared edge from the same list entry.
            for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
                row.clear();
                for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                    BackdropPatch patch{QRectF(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1])), {}};
                    // Two middles that share an edge put the same cut in the list twice, which
                    // gives a piece without width or height.
                    if (patch.rect.isEmpty()) continue;
                    // The edges of the middles are among the cuts, so a piece lies wholly inside a
                    // middle or wholly outside it, and its centre answers for all of it. The
                    // layers are added in depth order, which sameLayers and meshColorAt both count
                    // on.
                    for (const BackdropLayer& middle : middles)
                        if (middle.middle.contains(patch.rect.center())) patch.layers.push_back(middle);
                    if (!row.empty() && sameLayers(row.back(), patch) && row.back().rect.right() == patch.rect.left()) {
                        row.back().rect.setRight(patch.rect.right());
                    } else {
                        row.push_back(std::move(patch));
                    }
                }
                std::vector<BackdropPatch> next;
                for (BackdropPatch& patch : row) {
                    const auto joined = std::find_if(above.begin(), above.end(), [&](const BackdropPatch& up) {
                        return up.rect.left() == patch.rect.left() && up.rect.right() == patch.rect.right() &&
                               up.rect.bottom() == patch.rect.top() && sameLayers(up, patch);
                    });
                    if (joined != above.end()) {
                        joined->rect.setBottom(patch.rect.bottom());
                        // The joined patch is moved out before its emptied entry is erased, so it
                        // is not counted as finished below.
                        next.push_back(std::move(*joined));
                        above.erase(joined);
                    } else {
                        next.push_back(std::move(patch));
                    }
                }
                for (BackdropPatch& done : above) patches.push_back(std::move(done));
                above = std::move(next);
            }
            for (BackdropPatch& done : above) patches.push_back(std::move(done));
        }
    return patches;
}

std::array<qreal, 4> BackdropWash::meshColorAt(const QPointF& point, const BackdropPatch& patch) const
{
    std::array<qreal, 4> colour = premultipliedColor(colorAt(point));
    for (const BackdropLayer& layer : patch.layers) {
        // The position is measured over the whole panel and not over its middle, the same scale as
        // in bandTriangles, so the gradient runs on from the band into the middle without a step.
        const qreal down = layer.panel.height() > 0 ? (point.y() - layer.panel.top()) / layer.panel.height() : 0;
        const auto over = layer.fill->premultipliedFillAt(std::clamp(down, qreal(0), qreal(1)));
        for (std::size_t c = 0; c < 4; ++c) colour[c] = over[c] + colour[c] * (1 - over[3]);
    }
    return colour;
}

QSGNode* BackdropWash::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    // Four vertices a patch shared by index, with 32-bit indices so that their number is not held
    // to the 65536 that 16 bits can address.
    QSGGeometryNode* node = vertexColoredNode(oldNode, QSGGeometry::UnsignedIntType);
    const std::vector<BackdropPatch> quads = patches();
    QSGGeometry* geometry = node->geometry();
    geometry->allocate(static_cast<int>(quads.size() * 4), static_cast<int>(quads.size() * 6));
    QSGGeometry::ColoredPoint2D* points = geometry->vertexDataAsColoredPoint2D();
    quint32* indices = geometry->indexDataAsUInt();
    bool opaque = true;
    quint32 vertex = 0;
    for (const BackdropPatch& quad : quads) {
        for (const QPointF& corner : {quad.rect.topLeft(), quad.rect.topRight(), quad.rect.bottomLeft(),
                                      quad.rect.bottomRight()}) {
            const auto colour = meshColorAt(corner, quad);
            // Judged on the byte that is drawn, so an alpha of 0.999, which rounds to 255, counts
            // as opaque. One vertex below that turns blending on for the whole mesh.
            opaque = opaque && colorByte(colour[3]) == 255;
            points++->set(static_cast<float>(corner.x()), static_cast<float>(corner.y()), colorByte(colour[0]),
                          colorByte(colour[1]), colorByte(colour[2]), colorByte(colour[3]));
        }
        // The corners come as top left, top right, bottom left, bottom right, so the two triangles
        // share the diagonal from top right to bottom left.
        for (const quint32 index : {vertex, vertex + 1, vertex + 2, vertex + 2, vertex + 1, vertex + 3})
            *indices++ = index;
        vertex += 4;
    }
    // Opaque, it is drawn with the window's other opaque fills, front to back,
    // and nothing behind it is blended.
    node->material()->setFlag(QSGMaterial::Blending, !opaque);
    // The material is marked as well as the geometry, because the blending flag may have changed
    // with the colours.
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}

void BackdropWash::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

BackdropPanelFill::BackdropPanelFill(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

BackdropPanelFill::~BackdropPanelFill()
{
    // Left alone, these connections would last until the QObject part is destroyed, and signals
    // from the QQuickItem part being torn down would reach slots whose members are already gone.
    for (const QMetaObject::Connection& connection : std::as_const(watched_)) disconnect(connection);
    disconnect(washShown_);
    if (wash_) wash_->detachPanelFill(this);
}

void BackdropPanelFill::setActive(bool value)
{
    if (assignShapeProperty(active_, value)) {
        // The watching comes first: it connects or disconnects according to the new value, and
        // refresh() then takes up the backdrop or gives it back.
        watchParents();
        refresh();
        emit activeChanged();
    }
}

void BackdropPanelFill::setRadius(qreal value)
{
    if (assignShapeProperty(radius_, value)) {
        // A new radius can decide whether the inset still covers the corner, which refresh()
        // settles. The band has a new shape even when that answer stays the same, hence the
        // update() as well.
        refresh();
        update();
        emit radiusChanged();
    }
}

void BackdropPanelFill::setFillStart(const QColor& value)
{
    if (assignShapeProperty(fillStart_, value)) {
        // The colour shows in two places, the panel's own band and the middle within the
        // backdrop's mesh, so both are redrawn.
        update();
        redrawBackdrop();
        emit fillStartChanged();
    }
}

void BackdropPanelFill::setFillEnd(const QColor& value)
{
    if (assignShapeProperty(fillEnd_, value)) {
        update();
        redrawBackdrop();
        emit fillEndChanged();
    }
}

void BackdropPanelFill::setInset(qreal value)
{
    if (assignShapeProperty(inset_, value)) {
        refresh();
        update();
        emit insetChanged();
    }
}

QRectF BackdropPanelFill::middle() const { return boundingRect().adjusted(inset_, inset_, -inset_, -inset_); }

BackdropLayer BackdropPanelFill::layerIn(const QQuickItem* backdrop) const
{
    // Both rectangles are mapped to the backdrop's coordinates. The clips of the parents narrow
    // the middle alone; the whole panel is kept, as the gradient is measured over it and
    // canDrawMiddleOf tests overlap with it.
    BackdropLayer layer{mapRectToItem(backdrop, middle()), mapRectToItem(backdrop, boundingRect()), this};
    // A card in a scrolling list or pane shows only what its clip lets through.
    for (const QQuickItem* item = parentItem(); item; item = item->parentItem())
        if (item->clip()) layer.middle = layer.middle.intersected(item->mapRectToItem(backdrop, item->clipRect()));
    // An empty result is made one plain empty rectangle, without the odd position or negative size
    // an inset or a clip may leave.
    if (layer.middle.isEmpty()) layer.middle = QRectF();
    return layer;
}

std::array<qreal, 4> BackdropPanelFill::premultipliedFillAt(qreal down) const
{
    const auto start = premultipliedColor(fillStart_);
    const auto end = premultipliedColor(fillEnd_);
    std::array<qreal, 4> colour{};
    for (std::size_t c = 0; c < 4; ++c) colour[c] = start[c] + (end[c] - start[c]) * down;
    return colour;
}

std::vector<SoftColoredVertex> BackdropPanelFill::bandTriangles() const
{
    const qreal h = height();
    return SoftShapes::roundedRectBand(boundingRect(), radius_, middle(), [&](qreal y) {
        // The band works in the panel's coordinates, so y over the height is the position in the
        // gradient. Points of the smoothed rim lie half a pixel inside the outline, and the clamp
        // holds the value between 0 and 1.
        const auto colour = premultipliedFillAt(h > 0 ? std::clamp(y / h, qreal(0), qreal(1)) : 0);
        return std::array<float, 4>{static_cast<float>(colour[0]), static_cast<float>(colour[1]),
                                    static_cast<float>(colour[2]), static_cast<float>(colour[3])};
    });
}

QSGNode* BackdropPanelFill::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // While the backdrop does not draw the middle, the panel draws its
    // whole fill itself (BackdropFilledShape).
    return paintColoredTriangles(oldNode, drawnByBackdrop_ ? bandTriangles() : std::vector<SoftColoredVertex>{});
}

RoundedBoxShape::RoundedBoxShape(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void RoundedBoxShape::setRadius(qreal value)
{
    if (assignShapeProperty(radius_, value)) {
        update();
        emit radiusChanged();
    }
}

void RoundedBoxShape::setFillStart(const QColor& value)
{
    if (assignShapeProperty(fillStart_, value)) {
        update();
        emit fillStartChanged();
    }
}

void RoundedBoxShape::setFillEnd(const QColor& value)
{
    if (assignShapeProperty(fillEnd_, value)) {
        update();
        emit fillEndChanged();
    }
}

void RoundedBoxShape::setBorderWidth(qreal value)
{
    if (assignShapeProperty(borderWidth_, value)) {
        update();
        emit borderWidthChanged();
    }
}

void RoundedBoxShape::setBorderColor(const QColor& value)
{
    if (assignShapeProperty(borderColor_, value)) {
        update();
        emit borderColorChanged();
    }
}

void RoundedBoxShape::setHairlineColor(const QColor& value)
{
    if (assignShapeProperty(hairlineColor_, value)) {
        update();
        emit hairlineColorChanged();
    }
}

std::vector<SoftColoredVertex> RoundedBoxShape::triangles() const
{
    // roundedRectBox interpolates these colours and stores them as they are, so they are
    // premultiplied here, before the gradient is worked out.
    return SoftShapes::roundedRectBox(boundingRect(), radius_, borderWidth_,
                                      {.fillTop = premultipliedFloats(fillStart_),
                                       .fillBottom = premultipliedFloats(fillEnd_),
                                       .border = premultipliedFloats(borderColor_),
                                       .hairline = premultipliedFloats(hairlineColor_)});
}

QSGNode* RoundedBoxShape::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // The software scene graph draws the Rectangles the wrapper shows there.
    const bool software =
        window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    return paintColoredTriangles(oldNode, software ? std::vector<SoftColoredVertex>{} : triangles());
}

void RoundedBoxShape::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

void BackdropPanelFill::redrawBackdrop()
{
    // The backdrop's mesh depends on this panel only while it draws the middle; otherwise there is
    // nothing in it to change.
    if (wash_ && drawnByBackdrop_) wash_->update();
}

void BackdropPanelFill::moved()
{
    // refresh() redraws the backdrop only when the answer changes. A panel that moves and is still
    // drawn by the backdrop leaves its middle at the old place in the mesh, so the redraw is asked
    // for separately.
    refresh();
    redrawBackdrop();
}

void BackdropPanelFill::watchParents()
{
    // The old connections go first, since this runs again at each change of parent; otherwise they
    // would pile up and former ancestors would still be listened to. An inactive panel ends up
    // with none.
    for (const QMetaObject::Connection& connection : std::as_const(watched_)) disconnect(connection);
    watched_.clear();
    if (!active_) return;
    // The backdrop draws the middle where the panel lies now: any move of the
    // panel or of what holds it draws the backdrop again, and whatever hides,
    // fades, scales or turns it hands the fill back to the panel.
    for (QQuickItem* item = this; item; item = item->parentItem()) {
        for (const auto moved : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                                 &QQuickItem::heightChanged})
            watched_.append(connect(item, moved, this, &BackdropPanelFill::moved));
        for (const auto changed : {&QQuickItem::visibleChanged, &QQuickItem::opacityChanged, &QQuickItem::scaleChanged,
                                   &QQuickItem::rotationChanged})
            watched_.append(connect(item, changed, this, &BackdropPanelFill::refresh));
        // A new parent anywhere up the chain changes which items have to be followed, so the whole
        // chain is connected afresh before the panel decides again.
        watched_.append(connect(item, &QQuickItem::parentChanged, this, [this] {
            watchParents();
            refresh();
        }));
    }
}

void BackdropPanelFill::refresh()
{
    BackdropWash* wash = active_ ? BackdropWash::inWindow(window()) : nullptr;
    // Kept because wash_ may become null below, and the backdrop that drew the middle until now
    // still has to be redrawn without it.
    const QPointer<BackdropWash> before = wash_;
    if (wash != wash_) {
        // Detaching and attaching redraw the two backdrops themselves, so a move from one to
        // another is covered even if the panel stays drawn by a backdrop throughout. The
        // backdrop's visibility is followed through a connection of its own, as it need not be
        // among the panel's ancestors.
        if (wash_) wash_->detachPanelFill(this);
        disconnect(washShown_);
        wash_ = wash;
        if (wash_) {
            wash_->attachPanelFill(this);
            washShown_ = connect(wash_, &QQuickItem::visibleChanged, this, &BackdropPanelFill::refresh);
        }
    }
    // The band fans each rounded corner from the middle's corner.
    const qreal corner = std::clamp(radius_, qreal(0), std::min(width(), height()) / 2);
    // A 300 by 200 panel of radius 12 qualifies with an inset of 12 but not of 8, where the
    // middle's corner would lie outside the centre of the arc. A radius of 500 counts as 100, and
    // an inset that large leaves no middle.
    bool drawn = wash_ && wash_->isVisible() && isVisible() && !middle().isEmpty() && inset_ >= corner;
    // The backdrop draws the middle as a plain upright rectangle at full strength, so any fading,
    // scaling, turning or transform on the panel or what holds it would make the middle differ
    // from its band.
    for (QQuickItem* item = this; drawn && item; item = item->parentItem()) {
        QQmlListProperty<QQuickTransform> transforms = item->transform();
        drawn = item->opacity() == 1 && item->scale() == 1 && item->rotation() == 0 &&
                (!transforms.count || transforms.count(&transforms) == 0);
    }
    // Asked last, since it needs wash_, which the tests before it have shown to be set.
    drawn = drawn && wash_->canDrawMiddleOf(this);
    // The flag is set before anyone is told, as deeper panels read it through canDrawMiddleOf
    // during their own refresh. Acting only on a change keeps repeated calls from causing redraws.
    if (drawn != drawnByBackdrop_) {
        drawnByBackdrop_ = drawn;
        update();
        if (BackdropWash* drawing = wash_ ? wash_.data() : before.data()) {
            drawing->update();
            // The cards lying on this panel lie on something else now.
            drawing->refreshPanelFillsAbove(this);
        }
        emit drawnByBackdropChanged();
    }
}

// The panel is the timer's context, so the call is dropped if the panel is destroyed before the
// next turn.
void BackdropPanelFill::refreshOnNextTurn() { QTimer::singleShot(0, this, &BackdropPanelFill::refresh); }

void BackdropPanelFill::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        watchParents();
        // The window's backdrop may take its place in the window after the
        // panel does.
        refreshOnNextTurn();
        // Refreshed at once as well, so a panel that has left its window detaches from the old
        // backdrop without waiting for the next turn.
        refresh();
    } else if (change == ItemParentHasChanged) {
        watchParents();
        refresh();
    }
}

void BackdropPanelFill::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        refresh();
        update();
    }
    // Outside the size test because a mere move counts too: the middle lies in the backdrop's
    // coordinates and has to follow the panel, while the band moves along with its item.
    redrawBackdrop();
}

} // namespace quendral

#include "QuendralMornex/Components/SoftShapeItems.h"

#include <algorithm>
#include <cmath>

namespace quendral {

using SoftShapeDrawing::paintColoredTriangles;
using SoftShapeDrawing::paintSoftTriangles;
using SoftShapeDrawing::premultipliedFloats;
using SoftShapeDrawing::setShapeProperty;

// The property names are plain strings the compiler can't check, so a renamed property has to be
// renamed here too.
CardShadowLayer::CardShadowLayer(QQuickItem* parent)
    : SoftShapeItem(parent, QStringLiteral("SoftwareShadowLayer"),
                    {"cornerRadius", "spread", "verticalOffset", "color"})
{
    // The covered colour is announced on a change of colour and on a change of who draws, so
    // bindings to it are evaluated again in both cases.
    connect(this, &CardShadowLayer::colorChanged, this, &CardShadowLayer::coveredColorChanged);
    connect(this, &SoftShapeItem::drawnByStandInChanged, this, &CardShadowLayer::coveredColorChanged);
}

void CardShadowLayer::setCornerRadius(qreal value)
{
    setShapeProperty(*this, cornerRadius_, value, &CardShadowLayer::cornerRadiusChanged);
}

void CardShadowLayer::setSpread(qreal value)
{
    setShapeProperty(*this, spread_, value, &CardShadowLayer::spreadChanged);
}

void CardShadowLayer::setVerticalOffset(qreal value)
{
    setShapeProperty(*this, verticalOffset_, value, &CardShadowLayer::verticalOffsetChanged);
}

void CardShadowLayer::setColor(const QColor& value)
{
    setShapeProperty(*this, color_, value, &CardShadowLayer::colorChanged);
}

// The layer is the card grown by the spread on each side, then moved down. A 100 by 40 card with
// spread 4 and vertical offset 2 gives a layer from (-4, -2) to (104, 46). Adding the spread to
// the radius keeps the layer's corners concentric with the card's before the move. A negative
// spread of more than half the card's width or height gives no triangles.
std::vector<SoftShapeVertex> CardShadowLayer::triangles() const
{
    const QRectF card = boundingRect();
    const QRectF layer = card.adjusted(-spread_, verticalOffset_ - spread_, spread_, verticalOffset_ + spread_);
    return SoftShapes::roundedRectOutside(layer, cornerRadius_ + spread_, card, cornerRadius_);
}

QSGNode* CardShadowLayer::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return paintSoftTriangles(oldNode, drawnByStandIn() ? std::vector<SoftShapeVertex>{} : triangles(), color_);
}

SoftShadow::SoftShadow(QQuickItem* parent) : SoftShapeItem(parent) {}

void SoftShadow::setRadius(qreal value) { setShapeProperty(*this, radius_, value, &SoftShadow::radiusChanged); }

void SoftShadow::setCornerRadius(qreal value)
{
    setShapeProperty(*this, cornerRadius_, value, &SoftShadow::cornerRadiusChanged);
}

void SoftShadow::setColor(const QColor& value) { setShapeProperty(*this, color_, value, &SoftShadow::colorChanged); }

void SoftShadow::setHorizontalOffset(qreal value)
{
    setShapeProperty(*this, horizontalOffset_, value, &SoftShadow::horizontalOffsetChanged);
}

void SoftShadow::setVerticalOffset(qreal value)
{
    setShapeProperty(*this, verticalOffset_, value, &SoftShadow::verticalOffsetChanged);
}

void SoftShadow::setCoveredByCard(bool value)
{
    setShapeProperty(*this, coveredByCard_, value, &SoftShadow::coveredByCardChanged);
}

// The blur becomes rings around the shifted outline. Radius 20 gives a deviation of about 6.3 and
// stops near -15.75, -6.3, 6.3 and 15.75, so three rings; the area inside the innermost stays
// undrawn.
std::vector<SoftShapeVertex> SoftShadow::triangles() const
{
    const QRectF outline(horizontalOffset_, verticalOffset_, width(), height());
    std::vector<SoftShapeVertex> falloff = SoftShapes::roundedRectFalloff(
        outline, cornerRadius_, SoftShapes::blurredEdgeStops(radius_), SoftShapes::Inside::open);
    if (!coveredByCard_) return falloff;
    // The card is the item's own unshifted rectangle, whereas the falloff has moved by the
    // offsets.
    return SoftShapes::outsideOf(falloff, boundingRect(), cornerRadius_);
}

QSGNode* SoftShadow::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return paintSoftTriangles(oldNode, triangles(), color_);
}

RadialGlow::RadialGlow(QQuickItem* parent) : SoftShapeItem(parent) {}

void RadialGlow::setColor(const QColor& value) { setShapeProperty(*this, color_, value, &RadialGlow::colorChanged); }

void RadialGlow::setInnerRadius(qreal value)
{
    setShapeProperty(*this, innerRadius_, value, &RadialGlow::innerRadiusChanged);
}

void RadialGlow::setOffsets(const QList<qreal>& value)
{
    setShapeProperty(*this, offsets_, value, &RadialGlow::offsetsChanged);
}

void RadialGlow::setOpacities(const QList<qreal>& value)
{
    setShapeProperty(*this, opacities_, value, &RadialGlow::opacitiesChanged);
}

// Offsets run from 0 at the inner radius to 1 at the largest circle that fits. In a 200 by 100
// item with inner radius 10, offset 0.5 lies at 10 + 0.5 * 40 = 30.
std::vector<SoftFalloffStop> RadialGlow::stops() const
{
    const qreal outerRadius = std::min(width(), height()) / 2;
    const qreal inner = std::clamp(innerRadius_, qreal(0), outerRadius);
    std::vector<SoftFalloffStop> stops;
    // The two lists are set separately and may differ in length for a while; entries without a
    // partner are ignored.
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
    return SoftShapes::roundedRectFalloff(QRectF(centre, centre), 0, stops(), SoftShapes::Inside::filled, 16);
}

// Works out the glow's opacity without its triangles, sorting the stops as roundedRectFalloff does
// so that equal distances keep the same order. With stops of 0.5 at 30 and 0 at 50, a point at
// distance 40 gets 0.25. The drawn circles are polygons, so near the rim the two can differ
// slightly.
qreal RadialGlow::opacityAt(const QPointF& point) const
{
    std::vector<SoftFalloffStop> falloff = stops();
    if (falloff.size() < 2) return 0;
    std::stable_sort(falloff.begin(), falloff.end(),
                     [](const SoftFalloffStop& a, const SoftFalloffStop& b) { return a.distance < b.distance; });
    const qreal distance = std::hypot(point.x() - width() / 2, point.y() - height() / 2);
    if (distance <= falloff.front().distance) return falloff.front().opacity;
    for (std::size_t s = 1; s < falloff.size(); ++s) {
        const SoftFalloffStop& a = falloff[s - 1];
        const SoftFalloffStop& b = falloff[s];
        // Past this check the distance lies between a's and b's. A point exactly on a distance
        // shared by several stops takes the first one's opacity.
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

RoundedBox::RoundedBox(QQuickItem* parent)
    : SoftShapeItem(parent, QStringLiteral("SoftwareRoundedBox"),
                    {"radius", "fillStart", "fillEnd", "borderWidth", "borderColor", "hairlineColor"})
{
}

void RoundedBox::setRadius(qreal value) { setShapeProperty(*this, radius_, value, &RoundedBox::radiusChanged); }

void RoundedBox::setFillStart(const QColor& value)
{
    setShapeProperty(*this, fillStart_, value, &RoundedBox::fillStartChanged);
}

void RoundedBox::setFillEnd(const QColor& value)
{
    setShapeProperty(*this, fillEnd_, value, &RoundedBox::fillEndChanged);
}

void RoundedBox::setBorderWidth(qreal value)
{
    setShapeProperty(*this, borderWidth_, value, &RoundedBox::borderWidthChanged);
}

void RoundedBox::setBorderColor(const QColor& value)
{
    setShapeProperty(*this, borderColor_, value, &RoundedBox::borderColorChanged);
}

void RoundedBox::setHairlineColor(const QColor& value)
{
    setShapeProperty(*this, hairlineColor_, value, &RoundedBox::hairlineColorChanged);
}

// With a 1 pixel border and a visible hairline, the rings run from clear at -0.5 through border at
// 0.5 and hairline at 1.5 to the fill at 2.5 pixels in from the edge.
std::vector<SoftColoredVertex> RoundedBox::triangles() const
{
    return SoftShapes::roundedRectBox(boundingRect(), radius_, borderWidth_,
                                      {.fillTop = premultipliedFloats(fillStart_),
                                       .fillBottom = premultipliedFloats(fillEnd_),
                                       .border = premultipliedFloats(borderColor_),
                                       .hairline = premultipliedFloats(hairlineColor_)});
}

QSGNode* RoundedBox::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return paintColoredTriangles(oldNode, drawnByStandIn() ? std::vector<SoftColoredVertex>{} : triangles());
}

} // namespace quendral

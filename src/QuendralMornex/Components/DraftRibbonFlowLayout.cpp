#include "QuendralMornex/Components/DraftRibbonFlowLayout.h"

#include <algorithm>
#include <limits>

namespace quendral {

QSizeF DraftRibbonFlowLayout::sizeThatFits(const std::vector<QSizeF>& idealSizes, std::optional<qreal> proposedWidth,
                                           Metrics metrics)
{
    const qreal available = proposedWidth.value_or(std::numeric_limits<qreal>::max());
    qreal lineWidth = 0;
    qreal lineHeight = 0;
    qreal widestFinishedLine = 0;
    qreal finishedLinesHeight = 0;
    for (const QSizeF& size : idealSizes) {
        const qreal candidate = lineWidth == 0 ? size.width() : lineWidth + metrics.spacing + size.width();
        if (available < candidate && lineWidth > 0) {
            widestFinishedLine = std::max(widestFinishedLine, lineWidth);
            finishedLinesHeight += lineHeight + metrics.rowSpacing;
            lineHeight = size.height();
            lineWidth = size.width();
        } else {
            lineHeight = std::max(lineHeight, size.height());
            lineWidth = candidate;
        }
    }
    return {std::max(widestFinishedLine, lineWidth), finishedLinesHeight + lineHeight};
}

std::vector<QRectF> DraftRibbonFlowLayout::placements(const std::vector<QSizeF>& idealSizes, const QRectF& bounds,
                                                      Metrics metrics)
{
    std::vector<QRectF> frames;
    frames.reserve(idealSizes.size());
    qreal x = bounds.left();
    qreal y = bounds.top();
    qreal lineHeight = 0;
    for (const QSizeF& size : idealSizes) {
        if (x > bounds.left() && x + size.width() > bounds.left() + bounds.width()) {
            x = bounds.left();
            y += metrics.rowSpacing + lineHeight;
            lineHeight = 0;
        }
        frames.emplace_back(QPointF(x, y), size);
        x += size.width() + metrics.spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return frames;
}

DraftRibbonFlowLayout::DraftRibbonFlowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void DraftRibbonFlowLayout::setSpacing(qreal spacing)
{
    if (metrics_.spacing == spacing) return;
    metrics_.spacing = spacing;
    emit spacingChanged();
    polish();
}

void DraftRibbonFlowLayout::setRowSpacing(qreal rowSpacing)
{
    if (metrics_.rowSpacing == rowSpacing) return;
    metrics_.rowSpacing = rowSpacing;
    emit rowSpacingChanged();
    polish();
}

std::vector<QQuickItem*> DraftRibbonFlowLayout::laidOutChildren() const
{
    std::vector<QQuickItem*> children;
    // A Repeater that makes the children sits among them but takes no place.
    for (QQuickItem* child : childItems())
        if (child->isVisible() && !child->inherits("QQuickRepeater")) children.push_back(child);
    return children;
}

void DraftRibbonFlowLayout::updatePolish()
{
    const auto children = laidOutChildren();
    std::vector<QSizeF> sizes;
    sizes.reserve(children.size());
    for (QQuickItem* child : children) sizes.emplace_back(child->implicitWidth(), child->implicitHeight());

    // The ideal width is the one-line width; the height is what the lines need
    // at the width actually given (the open width until one is given).
    const QSizeF oneLine = sizeThatFits(sizes, std::nullopt, metrics_);
    const bool hasWidth = widthValid() && width() > 0;
    const QSizeF wrapped = hasWidth ? sizeThatFits(sizes, width(), metrics_) : oneLine;
    setImplicitSize(oneLine.width(), wrapped.height());

    const QRectF bounds(0, 0, hasWidth ? width() : oneLine.width(), wrapped.height());
    const auto frames = placements(sizes, bounds, metrics_);
    for (std::size_t index = 0; index < children.size(); ++index) {
        children[index]->setPosition(frames[index].topLeft());
        children[index]->setSize(frames[index].size());
    }
}

void DraftRibbonFlowLayout::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange && value.item) {
        QQuickItem* child = value.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange && value.item) {
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void DraftRibbonFlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) polish();
}

} // namespace quendral

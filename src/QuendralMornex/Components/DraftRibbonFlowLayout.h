#pragma once
// The wrapping flow layout of the draft ribbons and action bars: children are
// laid out at their ideal (implicit) size from the leading edge, wrapping to a
// new line when the next one would pass the trailing edge.

#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace quendral {

class DraftRibbonFlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal rowSpacing READ rowSpacing WRITE setRowSpacing NOTIFY rowSpacingChanged)

public:
    /// The two lengths of the layout; every user gives both.
    struct Metrics {
        qreal spacing = 0;
        qreal rowSpacing = 0;
    };

    /// The size the wrapped lines need for children of these ideal sizes;
    /// an open width (nothing) never wraps.
    static QSizeF sizeThatFits(const std::vector<QSizeF>& idealSizes, std::optional<qreal> proposedWidth,
                               Metrics metrics);
    /// Each child's frame inside `bounds`, in order. A child wider than the
    /// bounds gets a line of its own and keeps its ideal width.
    static std::vector<QRectF> placements(const std::vector<QSizeF>& idealSizes, const QRectF& bounds, Metrics metrics);

    explicit DraftRibbonFlowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return metrics_.spacing; }
    void setSpacing(qreal spacing);
    qreal rowSpacing() const { return metrics_.rowSpacing; }
    void setRowSpacing(qreal rowSpacing);

signals:
    void spacingChanged();
    void rowSpacingChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    std::vector<QQuickItem*> laidOutChildren() const;

    Metrics metrics_;
};

} // namespace quendral

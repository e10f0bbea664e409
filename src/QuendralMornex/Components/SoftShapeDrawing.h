#pragma once
// What the soft shapes' items share to draw: their triangles as a scene graph
// node whose vertices carry their colours, premultiplied, and the choice of
// the path they are drawn by, made by each item from its window's renderer.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSGGeometry>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <array>
#include <vector>

#include "QuendralMornex/Components/SoftShapeGeometry.h"

class QQuickWindow;
class QSGGeometryNode;
class QSGNode;

namespace quendral {

/// A shape the accelerated scene graph draws as triangles, and the software
/// one (which draws no custom geometry) by a stand-in made of Qt Quick's own
/// items: the module's QML type `standInType`, a child filling the shape, fed
/// the shape's properties of the names given. Each shape chooses its path
/// from its own window's renderer once it is in one, so what it looks like is
/// written once, in its properties, and no view chooses for it. A shape made
/// outside QML (no engine to make a stand-in) keeps to its triangles, and one
/// without a stand-in type draws nothing in software. Every shape is drawn
/// again when its size changes.
class SoftShapeItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    /// Whether the stand-in draws the shape: its window draws in software.
    Q_PROPERTY(bool drawnByStandIn READ drawnByStandIn NOTIFY drawnByStandInChanged)

public:
    bool drawnByStandIn() const { return standIn_ != nullptr; }
    QQuickItem* standIn() const { return standIn_; }
    /// The shape's properties its stand-in is fed, each under its own name.
    const QList<QByteArray>& fedProperties() const { return fedProperties_; }

signals:
    void drawnByStandInChanged();

protected:
    /// A shape without a stand-in.
    explicit SoftShapeItem(QQuickItem* parent);
    SoftShapeItem(QQuickItem* parent, QString standInType, QList<QByteArray> fedProperties);
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    /// Gives the stand-in the shape's properties; called on every change of one.
    virtual void feedStandIn();
    /// Sets one property of the stand-in, warning when it has none of that name.
    void feedStandInProperty(const char* name, const QVariant& value);

private slots:
    void fedPropertyChanged() { feedStandIn(); }

private:
    void chooseDrawingPath(const QQuickWindow* window);

    QString standInType_;
    QList<QByteArray> fedProperties_;
    QPointer<QQuickItem> standIn_;
};

namespace SoftShapeDrawing {

/// Whether `window` draws with Qt's software scene graph.
bool drawsInSoftware(const QQuickWindow* window);

/// A colour channel of a vertex, 0 to 1, as its byte: rounded half up, as
/// `std::lround` rounds it, without the call (a shape rounds four channels of
/// each of hundreds of corners while the window waits for it to be drawn).
template <typename Real>
unsigned char colorByte(Real value)
{
    const Real scaled = value > 0 ? std::min(value, Real(1)) * 255 : Real(0);
    const int whole = static_cast<int>(scaled);
    return static_cast<unsigned char>(whole + (scaled - whole >= Real(0.5) ? 1 : 0));
}

/// The node of triangles whose vertices carry their colours, premultiplied
/// (as the vertex colour material blends them): `oldNode` kept, or made.
QSGGeometryNode* vertexColoredNode(QSGNode* oldNode, QSGGeometry::Type indexType = QSGGeometry::UnsignedShortType);
/// Gives `node` the triangles whose corners, three to a triangle, are
/// `corners`: each distinct corner once, and the corners in their order as
/// 16-bit indices into them. Past 65,536 distinct corners, or where the
/// geometry's indices are not 16-bit, every corner is kept as it is, without
/// indices.
void setTriangles(QSGGeometryNode& node, const std::vector<QSGGeometry::ColoredPoint2D>& corners);
/// `triangles` in `color`, each vertex at its opacity; nothing for none or a clear colour.
QSGNode* paintSoftTriangles(QSGNode* oldNode, const std::vector<SoftShapeVertex>& triangles, const QColor& color);
/// `triangles` in their own colours; nothing for none.
QSGNode* paintColoredTriangles(QSGNode* oldNode, const std::vector<SoftColoredVertex>& triangles);

std::array<qreal, 4> premultipliedColor(const QColor& c);
std::array<float, 4> premultipliedFloats(const QColor& c);
std::array<float, 4> toFloats(const std::array<qreal, 4>& colour);
/// `down` of the way from `from` to `to`, premultiplied, as the scene graph
/// interpolates a gradient.
std::array<qreal, 4> premultipliedBetween(const QColor& from, const QColor& to, qreal down);

/// Whether the value changed; the shape is drawn again only then.
template <typename T>
bool assignShapeProperty(T& member, const T& value)
{
    if (member == value) return false;
    member = value;
    return true;
}

/// A shape's setter: when `value` changes `member`, the shape is drawn again
/// and tells of the change.
template <typename Item, typename T>
void setShapeProperty(Item& item, T& member, const T& value, void (Item::*changed)())
{
    if (!assignShapeProperty(member, value)) return;
    item.update();
    (item.*changed)();
}

} // namespace SoftShapeDrawing
} // namespace quendral

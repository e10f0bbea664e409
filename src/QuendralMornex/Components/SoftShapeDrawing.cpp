#include "QuendralMornex/Components/SoftShapeDrawing.h"

#include <QHash>
#include <QMetaProperty>
#include <QPair>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace quendral {

namespace {

// Each stand-in's component, made once for each engine (and gone with it):
// a window in software makes one stand-in for each of its boxes and cards.
QQmlComponent* standInComponent(QQmlEngine* engine, const QString& type)
{
    static QHash<QPair<const QQmlEngine*, QString>, QPointer<QQmlComponent>> components;
    QPointer<QQmlComponent>& component = components[{engine, type}];
    if (!component) {
        component = new QQmlComponent(engine, engine);
        component->setData("import QuendralMornex\n" + type.toUtf8() + " {}\n", QUrl());
    }
    return component;
}

} // namespace

SoftShapeItem::SoftShapeItem(QQuickItem* parent) : SoftShapeItem(parent, QString(), {}) {}

SoftShapeItem::SoftShapeItem(QQuickItem* parent, QString standInType, QList<QByteArray> fedProperties)
    : QQuickItem(parent), standInType_(std::move(standInType)), fedProperties_(std::move(fedProperties))
{
    setFlag(ItemHasContents);
}

void SoftShapeItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window) chooseDrawingPath(value.window);
}

void SoftShapeItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

void SoftShapeItem::chooseDrawingPath(const QQuickWindow* window)
{
    // A process draws every window with one renderer: the choice, once made,
    // holds in any window the shape moves to.
    if (standIn_ || standInType_.isEmpty() || !SoftShapeDrawing::drawsInSoftware(window)) return;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return;
    QQmlComponent* component = standInComponent(engine, standInType_);
    QObject* made = component->beginCreate(qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        delete made;
        qWarning("%s: %s", qPrintable(standInType_), qPrintable(component->errorString()));
        return;
    }
    item->setParent(this);
    item->setParentItem(this);
    // Beneath what the shape holds, as its own drawing is.
    if (const QList<QQuickItem*> children = childItems(); children.first() != item) item->stackBefore(children.first());
    component->completeCreate();
    // Fed once made: its own defaults are given as it completes.
    standIn_ = item;
    feedStandIn();
    const int feed = metaObject()->indexOfMethod("fedPropertyChanged()");
    for (const QByteArray& name : std::as_const(fedProperties_)) {
        const QMetaProperty property = metaObject()->property(metaObject()->indexOfProperty(name.constData()));
        if (property.hasNotifySignal() && feed >= 0)
            QMetaObject::connect(this, property.notifySignalIndex(), this, feed);
    }
    update();
    emit drawnByStandInChanged();
}

void SoftShapeItem::feedStandIn()
{
    if (!standIn_) return;
    for (const QByteArray& name : std::as_const(fedProperties_))
        feedStandInProperty(name.constData(), property(name.constData()));
}

void SoftShapeItem::feedStandInProperty(const char* name, const QVariant& value)
{
    // The names are kept by hand on both sides: a property renamed in the
    // stand-in's QML would leave the software drawing in its defaults, with
    // nothing else to show it.
    if (!standIn_->setProperty(name, value))
        qWarning("%s has no property '%s' to take from %s", qPrintable(standInType_), name, metaObject()->className());
}

namespace SoftShapeDrawing {

bool drawsInSoftware(const QQuickWindow* window)
{
    return window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

QSGGeometryNode* vertexColoredNode(QSGNode* oldNode, QSGGeometry::Type indexType)
{
    if (oldNode) return static_cast<QSGGeometryNode*>(oldNode);
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, indexType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setMaterial(new QSGVertexColorMaterial);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

namespace {

/// A point as two words, its place and its colour, for finding it again.
struct PointKey {
    std::uint64_t place;
    std::uint32_t colour;
    bool operator==(const PointKey&) const = default;
};

PointKey pointKey(const QSGGeometry::ColoredPoint2D& v)
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, &v.x, sizeof x);
    std::memcpy(&y, &v.y, sizeof y);
    return {std::uint64_t(x) << 32 | y,
            std::uint32_t(v.r) | std::uint32_t(v.g) << 8 | std::uint32_t(v.b) << 16 | std::uint32_t(v.a) << 24};
}

} // namespace

void setTriangles(QSGGeometryNode& node, const std::vector<QSGGeometry::ColoredPoint2D>& corners)
{
    QSGGeometry* geometry = node.geometry();
    // The shapes' triangles are rings of quads and fans, each point a corner
    // of several: kept once and indexed, a shape takes a third to a half of
    // the bytes in the node, in the renderer's batches and in the driver's
    // buffers, and the vertex stage runs once a point.
    std::vector<QSGGeometry::ColoredPoint2D> points;
    std::vector<quint16> indices;
    points.reserve(corners.size() / 2);
    indices.reserve(corners.size());
    int bits = 4;
    while ((std::size_t(1) << bits) < corners.size() * 2) ++bits;
    const std::size_t mask = (std::size_t(1) << bits) - 1;
    std::vector<quint32> table(mask + 1, 0); // a point's place + 1; 0 is free
    bool fits = geometry->indexType() == QSGGeometry::UnsignedShortType;
    for (std::size_t k = 0; fits && k < corners.size(); ++k) {
        const PointKey key = pointKey(corners[k]);
        std::size_t slot = static_cast<std::size_t>(((key.place ^ key.colour) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        while (table[slot] != 0 && !(pointKey(points[table[slot] - 1]) == key)) slot = (slot + 1) & mask;
        if (table[slot] == 0) {
            fits = points.size() <= std::numeric_limits<quint16>::max();
            points.push_back(corners[k]);
            table[slot] = static_cast<quint32>(points.size());
        }
        indices.push_back(static_cast<quint16>(table[slot] - 1));
    }
    if (!fits) {
        // Past what a 16-bit index reaches, every corner stands on its own.
        geometry->allocate(static_cast<int>(corners.size()), 0);
        std::copy(corners.begin(), corners.end(), geometry->vertexDataAsColoredPoint2D());
    } else {
        geometry->allocate(static_cast<int>(points.size()), static_cast<int>(indices.size()));
        std::copy(points.begin(), points.end(), geometry->vertexDataAsColoredPoint2D());
        std::copy(indices.begin(), indices.end(), geometry->indexDataAsUShort());
    }
    node.markDirty(QSGNode::DirtyGeometry);
}

QSGNode* paintSoftTriangles(QSGNode* oldNode, const std::vector<SoftShapeVertex>& triangles, const QColor& color)
{
    if (triangles.empty() || color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }
    QSGGeometryNode* node = vertexColoredNode(oldNode);
    std::vector<QSGGeometry::ColoredPoint2D> corners(triangles.size());
    const float red = static_cast<float>(color.redF());
    const float green = static_cast<float>(color.greenF());
    const float blue = static_cast<float>(color.blueF());
    const float alpha = static_cast<float>(color.alphaF());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const SoftShapeVertex& v = triangles[i];
        const float a = alpha * v.opacity;
        corners[i].set(v.x, v.y, colorByte(red * a), colorByte(green * a), colorByte(blue * a), colorByte(a));
    }
    setTriangles(*node, corners);
    return node;
}

QSGNode* paintColoredTriangles(QSGNode* oldNode, const std::vector<SoftColoredVertex>& triangles)
{
    if (triangles.empty()) {
        delete oldNode;
        return nullptr;
    }
    QSGGeometryNode* node = vertexColoredNode(oldNode);
    std::vector<QSGGeometry::ColoredPoint2D> corners(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const SoftColoredVertex& v = triangles[i];
        corners[i].set(v.x, v.y, colorByte(v.color[0]), colorByte(v.color[1]), colorByte(v.color[2]),
                       colorByte(v.color[3]));
    }
    setTriangles(*node, corners);
    return node;
}

std::array<qreal, 4> premultipliedColor(const QColor& c)
{
    const qreal a = c.alphaF();
    return {c.redF() * a, c.greenF() * a, c.blueF() * a, a};
}

std::array<float, 4> premultipliedFloats(const QColor& c) { return toFloats(premultipliedColor(c)); }

std::array<float, 4> toFloats(const std::array<qreal, 4>& colour)
{
    return {static_cast<float>(colour[0]), static_cast<float>(colour[1]), static_cast<float>(colour[2]),
            static_cast<float>(colour[3])};
}

std::array<qreal, 4> premultipliedBetween(const QColor& from, const QColor& to, qreal down)
{
    const auto start = premultipliedColor(from);
    const auto end = premultipliedColor(to);
    std::array<qreal, 4> colour{};
    for (std::size_t c = 0; c < 4; ++c) colour[c] = start[c] + (end[c] - start[c]) * down;
    return colour;
}

} // namespace SoftShapeDrawing
} // namespace quendral

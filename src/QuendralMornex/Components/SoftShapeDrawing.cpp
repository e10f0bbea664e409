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

void SoftShapeItem::chooseDrawingPath(const QQuickWindow* window)
{
    // A process draws every window with one renderer: the choice, once made,
    // holds in any window the shape moves to.
    if (standIn_ || !SoftShapeDrawing::drawsInSoftware(window)) return;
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
        standIn_->setProperty(name.constData(), property(name.constData()));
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

/// The node's geometry made room for `count` vertices, and where they go.
QSGGeometry::ColoredPoint2D* allocatedPoints(QSGGeometryNode& node, std::size_t count)
{
    QSGGeometry* geometry = node.geometry();
    geometry->allocate(static_cast<int>(count));
    return geometry->vertexDataAsColoredPoint2D();
}

} // namespace

QSGNode* paintSoftTriangles(QSGNode* oldNode, const std::vector<SoftShapeVertex>& triangles, const QColor& color)
{
    if (triangles.empty() || color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }
    QSGGeometryNode* node = vertexColoredNode(oldNode);
    QSGGeometry::ColoredPoint2D* points = allocatedPoints(*node, triangles.size());
    const float red = static_cast<float>(color.redF());
    const float green = static_cast<float>(color.greenF());
    const float blue = static_cast<float>(color.blueF());
    const float alpha = static_cast<float>(color.alphaF());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const SoftShapeVertex& v = triangles[i];
        const float a = alpha * v.opacity;
        points[i].set(v.x, v.y, colorByte(red * a), colorByte(green * a), colorByte(blue * a), colorByte(a));
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

QSGNode* paintColoredTriangles(QSGNode* oldNode, const std::vector<SoftColoredVertex>& triangles)
{
    if (triangles.empty()) {
        delete oldNode;
        return nullptr;
    }
    QSGGeometryNode* node = vertexColoredNode(oldNode);
    QSGGeometry::ColoredPoint2D* points = allocatedPoints(*node, triangles.size());
    for (const SoftColoredVertex& v : triangles)
        points++->set(v.x, v.y, colorByte(v.color[0]), colorByte(v.color[1]), colorByte(v.color[2]),
                      colorByte(v.color[3]));
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

std::array<qreal, 4> premultipliedColor(const QColor& c)
{
    const qreal a = c.alphaF();
    return {c.redF() * a, c.greenF() * a, c.blueF() * a, a};
}

std::array<float, 4> premultipliedFloats(const QColor& c)
{
    const auto colour = premultipliedColor(c);
    return {static_cast<float>(colour[0]), static_cast<float>(colour[1]), static_cast<float>(colour[2]),
            static_cast<float>(colour[3])};
}

} // namespace SoftShapeDrawing
} // namespace quendral

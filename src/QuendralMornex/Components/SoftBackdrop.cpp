#include "QuendralMornex/Components/SoftBackdrop.h"

#include <QHash>
#include <QQuickWindow>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "QuendralMornex/Components/SoftShapeDrawing.h"

namespace quendral {

using SoftShapeDrawing::assignShapeProperty;
using SoftShapeDrawing::colorByte;
using SoftShapeDrawing::paintColoredTriangles;
using SoftShapeDrawing::premultipliedBetween;
using SoftShapeDrawing::premultipliedColor;
using SoftShapeDrawing::setShapeProperty;
using SoftShapeDrawing::toFloats;
using SoftShapeDrawing::vertexColoredNode;

namespace {

// Each window's backdrop, for the panels lying on it to find.
QHash<const QQuickWindow*, QPointer<BackdropWash>>& backdropsByWindow()
{
    static QHash<const QQuickWindow*, QPointer<BackdropWash>> backdrops;
    return backdrops;
}

// How often the panels have looked again at where they lie, all windows'.
quint64 panelRefreshes = 0;

// How deep in the item tree a panel fill lies: one on another panel lies
// deeper than that panel's.
int depthOf(const QQuickItem* item)
{
    int depth = 0;
    for (; item; item = item->parentItem()) ++depth;
    return depth;
}

} // namespace

BackdropWash::BackdropWash(QQuickItem* parent)
    : SoftShapeItem(parent, QStringLiteral("SoftwareBackdrop"), {"topColor", "bottomColor"})
{
    // Drawn by its stand-in, it draws no panel's middle.
    connect(this, &SoftShapeItem::drawnByStandInChanged, this, &BackdropWash::refreshPanelFillsOnNextTurn);
}

void BackdropWash::feedStandIn()
{
    SoftShapeItem::feedStandIn();
    if (!standIn()) return;
    QVariantList glows;
    for (RadialGlow* glow : std::as_const(glows_)) glows.append(QVariant::fromValue(static_cast<QObject*>(glow)));
    feedStandInProperty("glows", glows);
}

void BackdropWash::setTopColor(const QColor& value)
{
    setShapeProperty(*this, topColor_, value, &BackdropWash::topColorChanged);
}

void BackdropWash::setBottomColor(const QColor& value)
{
    setShapeProperty(*this, bottomColor_, value, &BackdropWash::bottomColorChanged);
}

QQmlListProperty<RadialGlow> BackdropWash::glows()
{
    return {this,
            &glows_,
            [](QQmlListProperty<RadialGlow>* list, RadialGlow* glow) {
                static_cast<BackdropWash*>(list->object)->appendGlow(glow);
            },
            [](QQmlListProperty<RadialGlow>* list) { return static_cast<QList<RadialGlow*>*>(list->data)->size(); },
            [](QQmlListProperty<RadialGlow>* list, qsizetype index) {
                return static_cast<QList<RadialGlow*>*>(list->data)->at(index);
            },
            nullptr};
}

void BackdropWash::appendGlow(RadialGlow* glow)
{
    if (!glow) return;
    glows_.append(glow);
    feedStandIn();
    // A glow placed by a binding on the backdrop's size moves after it.
    for (const auto changed :
         {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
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
    std::array<qreal, 4> colour = premultipliedBetween(topColor_, bottomColor_, down);
    for (const RadialGlow* glow : glows_) {
        const qreal a = glow->color().alphaF() * glow->opacityAt(point - glow->position());
        if (a <= 0) continue;
        const QColor over = glow->color();
        const std::array<qreal, 4> drawn{over.redF() * a, over.greenF() * a, over.blueF() * a, a};
        for (std::size_t c = 0; c < 4; ++c) colour[c] = drawn[c] + colour[c] * (1 - a);
    }
    if (colour[3] <= 0) return QColor::fromRgbF(0, 0, 0, 0);
    return QColor::fromRgbF(static_cast<float>(colour[0] / colour[3]), static_cast<float>(colour[1] / colour[3]),
                            static_cast<float>(colour[2] / colour[3]), static_cast<float>(colour[3]));
}

BackdropWash* BackdropWash::inWindow(const QQuickWindow* window)
{
    return window ? backdropsByWindow().value(window).data() : nullptr;
}

void BackdropWash::attachPanelFill(BackdropPanelFill* fill)
{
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
    if (auto& backdrops = backdropsByWindow(); backdrops.value(window()) == this) backdrops.remove(window());
    // The panels draw their whole fill again.
    refreshPanelFillsOnNextTurn();
}

void BackdropWash::itemChange(ItemChange change, const ItemChangeData& value)
{
    SoftShapeItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    auto& backdrops = backdropsByWindow();
    for (auto it = backdrops.begin(); it != backdrops.end();) {
        if (it.value() == this || !it.value())
            it = backdrops.erase(it);
        else
            ++it;
    }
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
        layer.middle = layer.middle.intersected(boundingRect());
        if (!layer.middle.isEmpty()) byDepth.emplace_back(depthOf(fill), layer);
    }
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BackdropLayer> layers;
    for (const auto& [depth, layer] : byDepth) layers.push_back(layer);
    return layers;
}

bool BackdropWash::canDrawMiddleOf(const BackdropPanelFill* fill) const
{
    if (drawnByStandIn()) return false;
    const BackdropLayer layer = fill->layerIn(this);
    if (layer.middle.isEmpty()) return false;
    const int depth = depthOf(fill);
    for (const QPointer<BackdropPanelFill>& other : std::as_const(panelFills_)) {
        // A hidden panel lies beneath nothing (an empty state's ribbon where
        // the editor's bar shows).
        if (!other || other == fill || depthOf(other) >= depth || !other->isVisible()) continue;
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
            std::vector<BackdropPatch> above;
            const auto sameLayers = [](const BackdropPatch& a, const BackdropPatch& b) {
                return a.layers.size() == b.layers.size() &&
                       std::equal(a.layers.begin(), a.layers.end(), b.layers.begin(),
                                  [](const BackdropLayer& x, const BackdropLayer& y) { return x.fill == y.fill; });
            };
            for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
                row.clear();
                for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                    BackdropPatch patch{QRectF(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1])), {}};
                    if (patch.rect.isEmpty()) continue;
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
        const qreal down = layer.panel.height() > 0 ? (point.y() - layer.panel.top()) / layer.panel.height() : 0;
        const auto over = layer.fill->premultipliedFillAt(std::clamp(down, qreal(0), qreal(1)));
        for (std::size_t c = 0; c < 4; ++c) colour[c] = over[c] + colour[c] * (1 - over[3]);
    }
    return colour;
}

QSGNode* BackdropWash::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (width() <= 0 || height() <= 0 || drawnByStandIn()) {
        delete oldNode;
        return nullptr;
    }
    QSGGeometryNode* node = vertexColoredNode(oldNode, QSGGeometry::UnsignedIntType);
    const std::vector<BackdropPatch> quads = patches();
    QSGGeometry* geometry = node->geometry();
    geometry->allocate(static_cast<int>(quads.size() * 4), static_cast<int>(quads.size() * 6));
    QSGGeometry::ColoredPoint2D* points = geometry->vertexDataAsColoredPoint2D();
    quint32* indices = geometry->indexDataAsUInt();
    bool opaque = true;
    quint32 vertex = 0;
    for (const BackdropPatch& quad : quads) {
        for (const QPointF& corner :
             {quad.rect.topLeft(), quad.rect.topRight(), quad.rect.bottomLeft(), quad.rect.bottomRight()}) {
            const auto colour = meshColorAt(corner, quad);
            opaque = opaque && colorByte(colour[3]) == 255;
            points++->set(static_cast<float>(corner.x()), static_cast<float>(corner.y()), colorByte(colour[0]),
                          colorByte(colour[1]), colorByte(colour[2]), colorByte(colour[3]));
        }
        for (const quint32 index : {vertex, vertex + 1, vertex + 2, vertex + 2, vertex + 1, vertex + 3})
            *indices++ = index;
        vertex += 4;
    }
    // Opaque, it is drawn with the window's other opaque fills, front to back,
    // and nothing behind it is blended.
    node->material()->setFlag(QSGMaterial::Blending, !opaque);
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}

BackdropPanelFill::BackdropPanelFill(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

BackdropPanelFill::~BackdropPanelFill()
{
    for (const QMetaObject::Connection& connection : std::as_const(watched_)) disconnect(connection);
    disconnect(washShown_);
    if (wash_) wash_->detachPanelFill(this);
}

void BackdropPanelFill::setActive(bool value)
{
    if (assignShapeProperty(active_, value)) {
        watchParents();
        refresh();
        emit activeChanged();
    }
}

void BackdropPanelFill::setRadius(qreal value)
{
    if (assignShapeProperty(radius_, value)) {
        refresh();
        update();
        emit radiusChanged();
    }
}

void BackdropPanelFill::setFillStart(const QColor& value)
{
    if (assignShapeProperty(fillStart_, value)) {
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
    BackdropLayer layer{mapRectToItem(backdrop, middle()), mapRectToItem(backdrop, boundingRect()), this};
    // A card in a scrolling list or pane shows only what its clip lets through.
    for (const QQuickItem* item = parentItem(); item; item = item->parentItem())
        if (item->clip()) layer.middle = layer.middle.intersected(item->mapRectToItem(backdrop, item->clipRect()));
    if (layer.middle.isEmpty()) layer.middle = QRectF();
    return layer;
}

std::array<qreal, 4> BackdropPanelFill::premultipliedFillAt(qreal down) const
{
    return premultipliedBetween(fillStart_, fillEnd_, down);
}

std::vector<SoftColoredVertex> BackdropPanelFill::bandTriangles() const
{
    const qreal h = height();
    return SoftShapes::roundedRectBand(boundingRect(), radius_, middle(), [&](qreal y) {
        return toFloats(premultipliedFillAt(h > 0 ? std::clamp(y / h, qreal(0), qreal(1)) : 0));
    });
}

QSGNode* BackdropPanelFill::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // While the backdrop does not draw the middle, the panel draws its
    // whole fill itself (BackdropFilledShape).
    return paintColoredTriangles(oldNode, drawnByBackdrop_ ? bandTriangles() : std::vector<SoftColoredVertex>{});
}

void BackdropPanelFill::redrawBackdrop()
{
    if (wash_ && drawnByBackdrop_) wash_->update();
}

void BackdropPanelFill::moved()
{
    redrawBackdrop();
    // A layout settling moves a panel and what holds it many times in one
    // turn (a column places its children one by one, a split view sizes each
    // pane, a list makes its cards): the panel looks again once, where it
    // came to rest, as the next frame is prepared and before it is drawn.
    polish();
}

void BackdropPanelFill::updatePolish() { refresh(); }

void BackdropPanelFill::watchParents()
{
    for (const QMetaObject::Connection& connection : std::as_const(watched_)) disconnect(connection);
    watched_.clear();
    if (!active_) return;
    // The backdrop draws the middle where the panel lies now: any move of the
    // panel or of what holds it draws the backdrop again, and whatever hides,
    // fades, scales or turns it hands the fill back to the panel (a screen
    // put up tells each of its panels once for every item above it).
    for (QQuickItem* item = this; item; item = item->parentItem()) {
        for (const auto moved :
             {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
            watched_.append(connect(item, moved, this, &BackdropPanelFill::moved));
        for (const auto changed : {&QQuickItem::visibleChanged, &QQuickItem::opacityChanged, &QQuickItem::scaleChanged,
                                   &QQuickItem::rotationChanged})
            watched_.append(connect(item, changed, this, &QQuickItem::polish));
        watched_.append(connect(item, &QQuickItem::parentChanged, this, [this] {
            watchParents();
            refresh();
        }));
    }
}

quint64 BackdropPanelFill::refreshCount() { return panelRefreshes; }

void BackdropPanelFill::refresh()
{
    ++panelRefreshes;
    BackdropWash* wash = active_ ? BackdropWash::inWindow(window()) : nullptr;
    const QPointer<BackdropWash> before = wash_;
    if (wash != wash_) {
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
    bool drawn = wash_ && wash_->isVisible() && isVisible() && !middle().isEmpty() && inset_ >= corner;
    for (QQuickItem* item = this; drawn && item; item = item->parentItem()) {
        QQmlListProperty<QQuickTransform> transforms = item->transform();
        drawn = item->opacity() == 1 && item->scale() == 1 && item->rotation() == 0 &&
                (!transforms.count || transforms.count(&transforms) == 0);
    }
    drawn = drawn && wash_->canDrawMiddleOf(this);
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

void BackdropPanelFill::refreshOnNextTurn() { QTimer::singleShot(0, this, &BackdropPanelFill::refresh); }

void BackdropPanelFill::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        watchParents();
        // The window's backdrop may take its place in the window after the
        // panel does.
        refreshOnNextTurn();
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
        polish();
        update();
    }
    redrawBackdrop();
}

} // namespace quendral

#pragma once
// The window's backdrop (a wash with glows over it) drawn as one opaque mesh,
// and the fills of the panels lying on it, whose middles the mesh carries.

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <vector>

#include "QuendralMornex/Components/SoftShapeItems.h"

namespace quendral {

class BackdropWash;
class BackdropPanelFill;

/// A panel fill whose middle the backdrop draws, in the backdrop's coordinates.
struct BackdropLayer {
    /// The middle, cut to what clips the panel.
    QRectF middle;
    /// The whole panel, whose height its fill's gradient spans.
    QRectF panel;
    const BackdropPanelFill* fill = nullptr;
};

/// A rectangle of a backdrop's mesh, in the backdrop's coordinates, and the
/// panel fills whose middles it lies in, back to front.
struct BackdropPatch {
    QRectF rect;
    std::vector<BackdropLayer> layers;
};

/// The fill of a panel lying on its window's backdrop, drawn by the
/// backdrop: inside the panel, `inset` in from its edges, the backdrop's mesh
/// carries the colour `fillStart` to `fillEnd` (top to bottom of the panel)
/// blended over it gives there, so those pixels are drawn once and not once
/// for the backdrop and again for the panel. The panel draws its own fill in
/// the band outside that, where its rounded corners (`radius`) and the
/// shadow beneath it lie, as one band of coloured triangles. Only for a panel
/// with nothing beneath it but the backdrop and panels whose middles the
/// backdrop draws (a card on such a panel).
class BackdropPanelFill : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor fillStart READ fillStart WRITE setFillStart NOTIFY fillStartChanged)
    Q_PROPERTY(QColor fillEnd READ fillEnd WRITE setFillEnd NOTIFY fillEndChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)
    /// Whether the backdrop draws the fill's middle now: the panel draws its
    /// whole fill itself when it does not (no backdrop shown in the window,
    /// the panel or one of its parents hidden, faded, scaled or turned).
    Q_PROPERTY(bool drawnByBackdrop READ drawnByBackdrop NOTIFY drawnByBackdropChanged)

public:
    explicit BackdropPanelFill(QQuickItem* parent = nullptr);
    ~BackdropPanelFill() override;

    bool active() const { return active_; }
    void setActive(bool active);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    QColor fillStart() const { return fillStart_; }
    void setFillStart(const QColor& color);
    QColor fillEnd() const { return fillEnd_; }
    void setFillEnd(const QColor& color);
    qreal inset() const { return inset_; }
    void setInset(qreal inset);
    bool drawnByBackdrop() const { return drawnByBackdrop_; }

    /// The fill's middle in the item's coordinates.
    QRectF middle() const;
    /// The fill's middle and its whole panel in `backdrop`'s coordinates,
    /// cut to what clips the panel.
    BackdropLayer layerIn(const QQuickItem* backdrop) const;
    /// The fill `down` of the way from the panel's top to its bottom,
    /// premultiplied, as the scene graph interpolates a gradient.
    std::array<qreal, 4> premultipliedFillAt(qreal down) const;
    /// The band the panel draws around the middle while the backdrop draws
    /// that, in the item's coordinates.
    std::vector<SoftColoredVertex> bandTriangles() const;

    /// Looks again at where the panel lies and whether the backdrop can draw
    /// its middle.
    void refresh();
    /// The same once this turn of the UI thread's event loop is over (a
    /// deferral on this thread, not a hop to another): dropped if the panel
    /// goes first.
    void refreshOnNextTurn();
    /// How often any panel has looked again (`refresh`) since the process
    /// began: what a layout's settling costs, which tests and benchmarks read.
    static quint64 refreshCount();

signals:
    void activeChanged();
    void radiusChanged();
    void fillStartChanged();
    void fillEndChanged();
    void insetChanged();
    void drawnByBackdropChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void watchParents();
    void moved();
    void redrawBackdrop();

    bool active_ = false;
    qreal radius_ = 0;
    QColor fillStart_ = Qt::transparent;
    QColor fillEnd_ = Qt::transparent;
    qreal inset_ = 0;
    bool drawnByBackdrop_ = false;
    QPointer<BackdropWash> wash_;
    QList<QMetaObject::Connection> watched_;
    QMetaObject::Connection washShown_;
};

/// A backdrop: a wash from `topColor` to `bottomColor` down the item with
/// `glows` over it (each placed in the item's coordinates, later ones over
/// earlier ones), drawn as one mesh whose vertices carry the colour the glows
/// blended over the wash give there. Drawn as the glows' own triangles over a
/// gradient, every pixel they reach was blended at every frame, about half a
/// large window's; an opaque wash is a plain fill. The glows themselves draw
/// nothing here. Neither do the middles of the panels lying on it
/// (`BackdropPanelFill`): the mesh carries them. Its software stand-in
/// (SoftwareBackdrop) paints the wash and each glow itself, and leaves the
/// panels their whole fills.
class BackdropWash : public SoftShapeItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY topColorChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY bottomColorChanged)
    Q_PROPERTY(QQmlListProperty<quendral::RadialGlow> glows READ glows)

public:
    explicit BackdropWash(QQuickItem* parent = nullptr);
    ~BackdropWash() override;

    QColor topColor() const { return topColor_; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return bottomColor_; }
    void setBottomColor(const QColor& color);
    QQmlListProperty<RadialGlow> glows();
    void appendGlow(RadialGlow* glow);

    /// The backdrop's colour at `point` (in the item's coordinates).
    QColor colorAt(const QPointF& point) const;

    /// The rectangles the backdrop is drawn as, covering it once.
    std::vector<BackdropPatch> patches() const;
    /// The colour, premultiplied, the mesh carries at `point` of `patch`: the
    /// backdrop's, with the fill of the panel it lies in blended over it.
    std::array<qreal, 4> meshColorAt(const QPointF& point, const BackdropPatch& patch) const;

    /// The middles of the panel fills the backdrop draws, back to front.
    std::vector<BackdropLayer> layers() const;
    /// Whether only the wash and middles it draws lie beneath the middle of
    /// `fill`: one lying on another panel lies within that panel's middle.
    bool canDrawMiddleOf(const BackdropPanelFill* fill) const;

    /// The window's backdrop, when it has one.
    static BackdropWash* inWindow(const QQuickWindow* window);
    void attachPanelFill(BackdropPanelFill* fill);
    /// Looks again at the fills of the cards that may lie on `fill`'s panel.
    void refreshPanelFillsAbove(const BackdropPanelFill* fill);
    void detachPanelFill(BackdropPanelFill* fill);
    /// Once this turn of the event loop is over, every panel looks again at
    /// whether this backdrop draws its middle: while the backdrop is being
    /// destroyed or moved between windows, a panel must not reach it.
    void refreshPanelFillsOnNextTurn();

signals:
    void topColorChanged();
    void bottomColorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void feedStandIn() override;

private:
    QColor topColor_ = Qt::white;
    QColor bottomColor_ = Qt::white;
    QList<RadialGlow*> glows_;
    QList<QPointer<BackdropPanelFill>> panelFills_;
};

} // namespace quendral

#pragma once
// Soft shadows and glows drawn as plain coloured triangles. A blurred drop
// shadow or a glow painted into a texture costs a texture read (and, for the
// blur, a shader of many taps) for every pixel it covers at every frame; on a
// machine without a GPU, where every frame is drawn by the processor, those
// reads were most of a frame. Here the falloff is laid into the vertices'
// colours, which the rasteriser interpolates at the cost of a flat fill, and
// only the pixels the falloff reaches are drawn.
//
// The scene graph's software backend draws no custom geometry: there these
// shapes draw nothing, as the shader shadows they replace drew nothing.

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QPointF>
#include <QQmlListProperty>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <vector>

namespace quendral {

/// How opaque a soft shape is at a distance from its outline: outside it for
/// a positive distance, inside for a negative one.
struct SoftFalloffStop {
    qreal distance = 0;
    qreal opacity = 0;
    friend bool operator==(const SoftFalloffStop&, const SoftFalloffStop&) = default;
};

struct SoftShapeVertex {
    float x = 0;
    float y = 0;
    float opacity = 0;
};

/// A vertex with its own colour, premultiplied.
struct SoftColoredVertex {
    float x = 0;
    float y = 0;
    std::array<float, 4> color{};
};

namespace SoftShapes {

/// Whether the area inside the first stop's outline is drawn.
enum class Inside { filled, open };

/// Triangles (three vertices each) that fill a rounded rectangle's falloff:
/// the area inside the first stop's outline at the first stop's opacity, then
/// a ring between each stop's outline and the next, its opacity running
/// linearly between the two; with `Inside::open`, the rings alone. Stops are
/// taken in order of distance; an outline pulled in past the rectangle's
/// middle stops at the middle. Fewer than two stops, or a negative size, give
/// nothing.
std::vector<SoftShapeVertex> roundedRectFalloff(const QRectF& outline, qreal cornerRadius,
                                                std::vector<SoftFalloffStop> stops, Inside inside = Inside::filled,
                                                int cornerSegments = 8);

/// The stops of a Gaussian blur of radius `blurRadius` across a straight edge,
/// with the deviation a Gaussian blur of that radius uses: half opaque on the
/// outline, fully clear at the blur's reach.
std::vector<SoftFalloffStop> blurredEdgeStops(qreal blurRadius);

/// Triangles (three vertices each) of the rounded rectangle `layer` where it
/// lies outside the rounded rectangle `card`, for a layer drawn beneath a
/// card whose own fill stands for the layer within it: from under the card's
/// smoothed edge out to the layer's, which fades to clear over a pixel as the
/// scene graph smooths a rectangle's edge. Each point of the layer's outline
/// is paired with the card's at the same place of the outline, and one lying
/// under the card is taken in to the card's, so nothing is drawn where the
/// layer lies under the card. A negative size gives nothing.
std::vector<SoftShapeVertex> roundedRectOutside(const QRectF& layer, qreal layerRadius, const QRectF& card,
                                                qreal cardRadius, int cornerSegments = 8);

/// Triangles (three vertices each) of the band of a rounded rectangle's fill
/// between its outline and the rectangle `middle` inside it, each vertex the
/// colour `colorAt` gives at its height; past the outline, a one-pixel
/// fringe fades to clear, as the scene graph smooths a rectangle's edge. The
/// middle must lie within the outline past its rounded corners; a fill
/// without room for that, or with a negative size, gives nothing.
std::vector<SoftColoredVertex> roundedRectBand(const QRectF& outline, qreal cornerRadius, const QRectF& middle,
                                               const std::function<std::array<float, 4>(qreal y)>& colorAt,
                                               int cornerSegments = 8);

/// The colours of a rounded box, premultiplied: its fill at its top and at its
/// bottom (a top-to-bottom run between them), its border and a hairline just
/// inside the border. A clear colour is left out.
struct RoundedBoxColors {
    std::array<float, 4> fillTop{};
    std::array<float, 4> fillBottom{};
    std::array<float, 4> border{};
    std::array<float, 4> hairline{};
};

/// Triangles (three vertices each) of a rounded rectangle as the scene graph
/// draws a Rectangle with a top-to-bottom fill and a border, with a one-pixel
/// hairline just inside the border: each band (the smoothed edge, the
/// border, the hairline, the fill's edge) a ring of quads around the
/// outline, and the fill inside them a cross of three rectangles and a fan
/// in each corner. A Rectangle cuts each corner into slices across its whole
/// width, and a rasteriser that shades a block of pixels for every triangle
/// touching it pays for each slice along that width. A border narrower than a
/// pixel is drawn a pixel wide; a negative size gives nothing.
std::vector<SoftColoredVertex> roundedRectBox(const QRectF& outline, qreal cornerRadius, qreal borderWidth,
                                              const RoundedBoxColors& colors, int cornerSegments = 8);

/// `triangles` without those lying wholly within the rounded rectangle
/// `card` more than a pixel in from its outline: where a card drawn over them
/// covers them past its smoothed edge.
std::vector<SoftShapeVertex> outsideOf(const std::vector<SoftShapeVertex>& triangles, const QRectF& card,
                                       qreal cardRadius);

} // namespace SoftShapes

/// One flat layer of a card's shadow: the card's rounded rectangle (the item)
/// grown by `spread` on every side and moved down by `verticalOffset`, drawn
/// only where it shows past the card. The card's fill stands for the layer
/// within it, drawn in the colour it gives over the layer, so those pixels
/// are drawn once and not once for each layer and again for the card.
class CardShadowLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY spreadChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY verticalOffsetChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit CardShadowLayer(QQuickItem* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal cornerRadius);
    qreal spread() const { return spread_; }
    void setSpread(qreal spread);
    qreal verticalOffset() const { return verticalOffset_; }
    void setVerticalOffset(qreal offset);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    std::vector<SoftShapeVertex> triangles() const;

signals:
    void cornerRadiusChanged();
    void spreadChanged();
    void verticalOffsetChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal cornerRadius_ = 0;
    qreal spread_ = 0;
    qreal verticalOffset_ = 0;
    QColor color_ = Qt::black;
};

/// A rounded rectangle's soft drop shadow, filling the item (moved by the
/// offsets), with the properties of the blurred shadow it stands for. It draws
/// its falloff alone and not the flat middle, which the card it lies under
/// covers: that middle was as large again as the card, drawn at every frame.
class SoftShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY horizontalOffsetChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY verticalOffsetChanged)
    /// Whether the card casting the shadow (the item's own rectangle, with
    /// `cornerRadius`) lies over it with a fill of its own all over: the
    /// falloff lying wholly under the card, past its smoothed edge, is then
    /// left out, as the flat middle is.
    Q_PROPERTY(bool coveredByCard READ coveredByCard WRITE setCoveredByCard NOTIFY coveredByCardChanged)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal cornerRadius);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal horizontalOffset() const { return horizontalOffset_; }
    void setHorizontalOffset(qreal offset);
    qreal verticalOffset() const { return verticalOffset_; }
    void setVerticalOffset(qreal offset);
    bool coveredByCard() const { return coveredByCard_; }
    void setCoveredByCard(bool covered);

    std::vector<SoftShapeVertex> triangles() const;

signals:
    void radiusChanged();
    void cornerRadiusChanged();
    void colorChanged();
    void horizontalOffsetChanged();
    void verticalOffsetChanged();
    void coveredByCardChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal radius_ = 0;
    qreal cornerRadius_ = 0;
    QColor color_ = Qt::black;
    qreal horizontalOffset_ = 0;
    qreal verticalOffset_ = 0;
    bool coveredByCard_ = false;
};

/// A rounded rectangle with a top-to-bottom fill, a border and a hairline
/// just inside the border (SoftShapes::roundedRectBox), for the cards, panels
/// and buttons a window shows whole at every frame. The software scene graph
/// draws no custom geometry: there it draws nothing, and its QML wrapper
/// (RoundedBox.qml) shows the Rectangles it stands for.
class RoundedBoxShape : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor fillStart READ fillStart WRITE setFillStart NOTIFY fillStartChanged)
    Q_PROPERTY(QColor fillEnd READ fillEnd WRITE setFillEnd NOTIFY fillEndChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(QColor hairlineColor READ hairlineColor WRITE setHairlineColor NOTIFY hairlineColorChanged)

public:
    explicit RoundedBoxShape(QQuickItem* parent = nullptr);

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    QColor fillStart() const { return fillStart_; }
    void setFillStart(const QColor& color);
    QColor fillEnd() const { return fillEnd_; }
    void setFillEnd(const QColor& color);
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    QColor hairlineColor() const { return hairlineColor_; }
    void setHairlineColor(const QColor& color);

    std::vector<SoftColoredVertex> triangles() const;

signals:
    void radiusChanged();
    void fillStartChanged();
    void fillEndChanged();
    void borderWidthChanged();
    void borderColorChanged();
    void hairlineColorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal radius_ = 0;
    QColor fillStart_ = Qt::transparent;
    QColor fillEnd_ = Qt::transparent;
    qreal borderWidth_ = 0;
    QColor borderColor_ = Qt::transparent;
    QColor hairlineColor_ = Qt::transparent;
};

/// A round glow centred in the item and reaching its edge: `opacities[i]` of
/// `color` at `offsets[i]` (0 the centre or `innerRadius`, 1 the edge), linear
/// between them, as a canvas's radial gradient paints it.
class RadialGlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal innerRadius READ innerRadius WRITE setInnerRadius NOTIFY innerRadiusChanged)
    Q_PROPERTY(QList<qreal> offsets READ offsets WRITE setOffsets NOTIFY offsetsChanged)
    Q_PROPERTY(QList<qreal> opacities READ opacities WRITE setOpacities NOTIFY opacitiesChanged)

public:
    explicit RadialGlow(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal innerRadius() const { return innerRadius_; }
    void setInnerRadius(qreal radius);
    QList<qreal> offsets() const { return offsets_; }
    void setOffsets(const QList<qreal>& offsets);
    QList<qreal> opacities() const { return opacities_; }
    void setOpacities(const QList<qreal>& opacities);

    std::vector<SoftShapeVertex> triangles() const;
    /// How opaque the glow is at `point` (in the item's coordinates), as its
    /// triangles draw it there: nothing past the last stop.
    qreal opacityAt(const QPointF& point) const;

signals:
    void colorChanged();
    void innerRadiusChanged();
    void offsetsChanged();
    void opacitiesChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    std::vector<SoftFalloffStop> stops() const;

    QColor color_ = Qt::white;
    qreal innerRadius_ = 0;
    QList<qreal> offsets_;
    QList<qreal> opacities_;
};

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
/// (`BackdropPanelFill`): the mesh carries them.
class BackdropWash : public QQuickItem {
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
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QColor topColor_ = Qt::white;
    QColor bottomColor_ = Qt::white;
    QList<RadialGlow*> glows_;
    QList<QPointer<BackdropPanelFill>> panelFills_;
};

} // namespace quendral

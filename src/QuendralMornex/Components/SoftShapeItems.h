#pragma once
// Soft shadows, glows and rounded boxes drawn as plain coloured triangles
// (SoftShapeGeometry). A blurred drop shadow or a glow painted into a texture
// costs a texture read (and, for the blur, a shader of many taps) for every
// pixel it covers at every frame; on a machine without a GPU, where every
// frame is drawn by the processor, those reads were most of a frame.
//
// The scene graph's software backend draws no custom geometry: there a card
// shadow's layers and a rounded box are drawn by their stand-ins (Qt Quick's
// own Rectangles), and the soft shadows and glows draw nothing, as the shader
// shadows they replace drew nothing.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "QuendralMornex/Components/SoftShapeDrawing.h"
#include "QuendralMornex/Components/SoftShapeGeometry.h"

namespace quendral {

/// One flat layer of a card's shadow: the card's rounded rectangle (the item)
/// grown by `spread` on every side and moved down by `verticalOffset`, drawn
/// only where it shows past the card. The card's fill stands for the layer
/// within it, drawn in the colour it gives over the layer, so those pixels
/// are drawn once and not once for each layer and again for the card. Its
/// software stand-in (SoftwareShadowLayer) draws the layer whole.
class CardShadowLayer : public SoftShapeItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY spreadChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY verticalOffsetChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// The colour the card's fill stands for where it covers the layer: the
    /// layer's own while the layer is left out under the card, clear while its
    /// stand-in draws it there.
    Q_PROPERTY(QColor coveredColor READ coveredColor NOTIFY coveredColorChanged)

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
    QColor coveredColor() const { return drawnByStandIn() ? QColor(Qt::transparent) : color_; }

    std::vector<SoftShapeVertex> triangles() const;

signals:
    void cornerRadiusChanged();
    void spreadChanged();
    void verticalOffsetChanged();
    void colorChanged();
    void coveredColorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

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
class SoftShadow : public SoftShapeItem {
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

private:
    qreal radius_ = 0;
    qreal cornerRadius_ = 0;
    QColor color_ = Qt::black;
    qreal horizontalOffset_ = 0;
    qreal verticalOffset_ = 0;
    bool coveredByCard_ = false;
};

/// A rounded rectangle with a top-to-bottom fill, a border and, when its
/// colour is set, a one-pixel hairline just inside the border: a Rectangle,
/// and a second one inset by the border for the hairline, drawn as one set of
/// coloured triangles (SoftShapes::roundedRectBox), for the cards, panels and
/// buttons a window shows whole at every frame. A Rectangle cuts each rounded
/// corner into slices across its whole width, and where the processor draws
/// every pixel of every frame (Mesa's rasteriser) each slice costs that whole
/// width again. Its software stand-in (SoftwareRoundedBox) is those Rectangles.
class RoundedBox : public SoftShapeItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor fillStart READ fillStart WRITE setFillStart NOTIFY fillStartChanged)
    Q_PROPERTY(QColor fillEnd READ fillEnd WRITE setFillEnd NOTIFY fillEndChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(QColor hairlineColor READ hairlineColor WRITE setHairlineColor NOTIFY hairlineColorChanged)

public:
    explicit RoundedBox(QQuickItem* parent = nullptr);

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
class RadialGlow : public SoftShapeItem {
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

private:
    std::vector<SoftFalloffStop> stops() const;

    QColor color_ = Qt::white;
    qreal innerRadius_ = 0;
    QList<qreal> offsets_;
    QList<qreal> opacities_;
};

} // namespace quendral

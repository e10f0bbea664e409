#pragma once
// The geometry of the soft shapes, as pure functions of rectangles, radii and
// colours: shadows and glows as coloured triangles whose falloff lies in the
// vertices' colours, which the rasteriser interpolates at the cost of a flat
// fill, and rounded boxes and panel bands drawn as one set of triangles. No
// window, item or scene graph node is needed to make or test them.

#include <QRectF>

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

} // namespace quendral

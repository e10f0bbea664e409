/*
 * Defines the palette's colour values and the two operations that derive one colour from another.
 * Base colours are opaque, and the translucent ones are built from them or from literal colours
 * through atOpacity. A change to a base colour therefore also reaches the colours derived from it.
 */
#include "QuendralMornex/Components/AppPalette.h"

namespace quendral {

namespace {

QColor srgb(int red, int green, int blue) { return QColor::fromRgb(red, green, blue); }

} // namespace

QColor AppPalette::night2() { return srgb(9, 39, 29); }
QColor AppPalette::forest() { return srgb(12, 58, 35); }
QColor AppPalette::forest2() { return srgb(20, 81, 47); }
QColor AppPalette::green() { return srgb(105, 184, 94); }
QColor AppPalette::mint() { return srgb(223, 240, 223); }
QColor AppPalette::mint2() { return srgb(239, 248, 237); }
QColor AppPalette::gold() { return srgb(200, 120, 19); }
QColor AppPalette::paper() { return srgb(255, 253, 249); }
QColor AppPalette::soft() { return srgb(249, 247, 241); }
QColor AppPalette::line() { return srgb(216, 220, 213); }
QColor AppPalette::primaryActionStart() { return srgb(92, 167, 85); }
QColor AppPalette::primaryActionEnd() { return srgb(117, 193, 107); }
QColor AppPalette::selectedStart() { return srgb(28, 103, 43); }
QColor AppPalette::selectedEnd() { return srgb(43, 126, 49); }
QColor AppPalette::backgroundTop() { return srgb(255, 254, 253); }
QColor AppPalette::ink() { return srgb(17, 21, 24); }
QColor AppPalette::mutedInk() { return srgb(98, 104, 114); }
QColor AppPalette::success() { return srgb(47, 122, 57); }
QColor AppPalette::danger() { return srgb(189, 64, 56); }

QColor AppPalette::surfaceStrong() { return atOpacity(paper(), 0.96); }
QColor AppPalette::surface() { return atOpacity(QColor(Qt::white), 0.78); }
QColor AppPalette::surfaceSoft() { return atOpacity(soft(), 0.72); }
QColor AppPalette::stroke() { return atOpacity(line(), 0.92); }
QColor AppPalette::shadow() { return atOpacity(srgb(5, 18, 14), 0.1); }

// Weights each channel by the alpha it contributes, then divides by the total so the result is not
// premultiplied. White at alpha 0.5 over opaque black gives weights 0.5 and 0.5, alpha 1 and
// channels of 0.5.
QColor AppPalette::blendedOver(const QColor& top, const QColor& bottom)
{
    const float topAlpha = top.alphaF();
    const float bottomAlpha = bottom.alphaF() * (1 - topAlpha);
    const float alpha = topAlpha + bottomAlpha;
    // Two fully transparent colours have no weight at all, and the division below would be 0 / 0.
    if (alpha <= 0) return QColor::fromRgbF(0, 0, 0, 0);
    const auto channel = [&](float over, float under) { return (over * topAlpha + under * bottomAlpha) / alpha; };
    return QColor::fromRgbF(channel(top.redF(), bottom.redF()), channel(top.greenF(), bottom.greenF()),
                            channel(top.blueF(), bottom.blueF()), alpha);
}

// The product keeps existing transparency: surface() has alpha 0.78, so at 0.5 it becomes 0.39.
// The product must stay within 0 to 1, the range setAlphaF takes.
QColor AppPalette::atOpacity(const QColor& color, qreal opacity)
{
    QColor result = color;
    result.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return result;
}

} // namespace quendral

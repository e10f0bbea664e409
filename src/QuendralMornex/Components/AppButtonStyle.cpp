/*
 * Turns a style, an enabled flag and a pressed flag into the full set of values a button is drawn
 * with. QML calls look, which passes through lookFor to one of three builders. The builders start
 * from pillLook for font, padding and scale, then add colours and opacity. Nothing is stored
 * between calls, so the same three inputs give an equal look.
 */
#include "QuendralMornex/Components/AppButtonStyle.h"

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"

namespace quendral {

namespace {

using P = AppPalette;

QColor white(qreal opacity = 1) { return P::atOpacity(QColor(Qt::white), opacity); }

// Sets what does not depend on the colours. Shadow radius, shadow offset and corner radius keep
// their defaults from Look, and hasShadow stays false unless the caller sets it.
AppButtonStyle::Look pillLook(bool enabled, bool pressed, AppFonts::Face face, qreal size, qreal hPad, qreal vPad)
{
    AppButtonStyle::Look look;
    look.font = AppFonts::fontFor(face, size);
    look.horizontalPadding = hPad;
    look.verticalPadding = vPad;
    // A disabled button shows its disabled look whatever its pressed state.
    look.scale = enabled && pressed ? 0.98 : 1;
    return look;
}

// Shared by Primary and Danger, which differ in colours and stroke and shadow strength but have
// the same font and padding, so swapping one for the other does not resize the button.
AppButtonStyle::Look filledLook(bool enabled, bool pressed, bool danger)
{
    auto look = pillLook(enabled, pressed, AppFonts::DemiBold, 13, 14, 8);
    look.hasShadow = true;
    if (enabled) {
        look.foreground = white();
        look.fillStart = danger ? P::danger() : P::primaryActionStart();
        look.fillEnd = danger ? QColor::fromRgb(143, 39, 34) : P::primaryActionEnd();
        look.stroke = white(danger ? 0.18 : 0.2);
        const QColor shadowBase = danger ? P::danger() : P::green();
        // Both base colours are opaque, so the factor is the final alpha: a primary shadow is
        // green at 0.22, falling to 0.12 while pressed.
        look.shadowColor = P::atOpacity(shadowBase, danger ? (pressed ? 0.1 : 0.18) : (pressed ? 0.12 : 0.22));
        look.opacity = pressed ? 0.92 : 1;
    } else {
        look.foreground = P::atOpacity(P::mutedInk(), 0.6);
        look.fillStart = P::surface();
        look.fillEnd = P::surfaceSoft();
        look.stroke = P::atOpacity(P::mutedInk(), 0.16);
        look.shadowColor = QColor(Qt::transparent);
        look.opacity = 0.76;
    }
    return look;
}

AppButtonStyle::Look secondaryLook(bool enabled, bool pressed)
{
    auto look = pillLook(enabled, pressed, AppFonts::DemiBold, 13, 14, 8);
    if (enabled) {
        look.foreground = P::ink();
        look.fillStart = P::atOpacity(P::paper(), 0.98);
        look.fillEnd = white(0.8);
        look.stroke = P::line();
        look.opacity = pressed ? 0.92 : 1;
    } else {
        look.foreground = P::atOpacity(P::mutedInk(), 0.58);
        look.fillStart = P::surfaceSoft();
        look.fillEnd = P::surfaceSoft();
        look.stroke = P::atOpacity(P::mutedInk(), 0.16);
        look.opacity = 0.74;
    }
    return look;
}

// Derives text, fill and stroke from the one tint. Enabled, an opaque tint gives a fill of alpha
// 0.09 inside a stroke of 0.22. Disabled, the fill turns neutral but text and stroke keep a
// fainter tint.
AppButtonStyle::Look ghostLook(const QColor& tint, bool enabled, bool pressed)
{
    auto look = pillLook(enabled, pressed, AppFonts::Medium, 12, 12, 7);
    if (enabled) {
        look.foreground = tint;
        look.fillStart = look.fillEnd = P::atOpacity(tint, 0.09);
        look.stroke = P::atOpacity(tint, 0.22);
        look.opacity = 1; // pressing a ghost button only shrinks it
    } else {
        look.foreground = P::atOpacity(tint, 0.45);
        look.fillStart = look.fillEnd = P::surfaceSoft();
        look.stroke = P::atOpacity(tint, 0.12);
        look.opacity = 0.72;
    }
    return look;
}

} // namespace

AppButtonStyle::Look AppButtonStyle::lookFor(Style style, bool enabled, bool pressed)
{
    switch (style) {
    case Primary: return filledLook(enabled, pressed, false);
    case Secondary: return secondaryLook(enabled, pressed);
    case Ghost: return ghostLook(P::forest2(), enabled, pressed);
    // accent() forwards to forest2(), so this look equals the Ghost one; changing accent() alone
    // would set them apart.
    case Note: return ghostLook(P::accent(), enabled, pressed);
    case Danger: return filledLook(enabled, pressed, true);
    }
    // Reached by a value that matches no case, such as 5 passed to look from QML.
    return secondaryLook(enabled, pressed);
}

QVariantMap AppButtonStyle::look(int style, bool enabled, bool pressed) const
{
    const Look look = lookFor(static_cast<Style>(style), enabled, pressed);
    // The keys are plain strings that QML looks up by name, so a renamed key or a Look member not
    // listed here yields undefined there rather than a build error.
    return {
        {QStringLiteral("font"), look.font},
        {QStringLiteral("foreground"), look.foreground},
        {QStringLiteral("horizontalPadding"), look.horizontalPadding},
        {QStringLiteral("verticalPadding"), look.verticalPadding},
        {QStringLiteral("fillStart"), look.fillStart},
        {QStringLiteral("fillEnd"), look.fillEnd},
        {QStringLiteral("stroke"), look.stroke},
        {QStringLiteral("hasShadow"), look.hasShadow},
        {QStringLiteral("shadowColor"), look.shadowColor},
        {QStringLiteral("shadowRadius"), look.shadowRadius},
        {QStringLiteral("shadowOffsetY"), look.shadowOffsetY},
        {QStringLiteral("cornerRadius"), look.cornerRadius},
        {QStringLiteral("scale"), look.scale},
        {QStringLiteral("opacity"), look.opacity},
    };
}

// The match is exact and case-sensitive: "Cancel" gives Primary, not Secondary. The result can be
// passed to look as its style.
int AppButtonStyle::styleForRole(const QString& role)
{
    if (role == QLatin1String("destructive")) return Danger;
    if (role == QLatin1String("cancel")) return Secondary;
    return Primary;
}

} // namespace quendral

/*
 * Checks the palette, button looks, fonts and icon glyphs that the application's controls are
 * drawn with, first as plain values and then in loaded QML. The colour tests pin exact components,
 * and the button tests compare looks with those same palette entries, so a changed colour can fail
 * in both. Font tests resolve each requested font to the face really picked, which shows up a
 * substituted one. The pill test closes the loop: it loads the QML once per style and enabled
 * state and holds it to the look computed in C++.
 */
#include "QuendralMornex/Components/AppPalette.h"

#include <QFontInfo>
#include <QQuickItem>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include "QuendralMornex/Components/AppButtonStyle.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/Components/SoftShapeItems.h"
#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

using P = AppPalette;
using Style = AppButtonStyle::Style;

TEST(AppPalette, NamedColours)
{
    EXPECT_EQ(P::night2(), QColor(9, 39, 29));
    EXPECT_EQ(P::forest2(), QColor(20, 81, 47));
    EXPECT_EQ(P::ink(), QColor(17, 21, 24));
    EXPECT_EQ(P::danger(), QColor(189, 64, 56));
    // Second names of one colour.
    EXPECT_EQ(P::backgroundBottom(), P::soft());
    EXPECT_EQ(P::highlightC(), P::night2());
    EXPECT_EQ(P::accent(), P::forest2());
    EXPECT_EQ(P::accentSoft(), P::green());
    EXPECT_EQ(P::warning(), P::gold());
    // Colours at an opacity keep their components.
    EXPECT_EQ(P::surfaceStrong().rgb(), P::paper().rgb());
    // The tolerance of 0.005 is a little more than one step of an 8-bit alpha (1/255, about
    // 0.0039), so rounding passes but a change of 0.01 does not.
    EXPECT_NEAR(P::surfaceStrong().alphaF(), 0.96, 0.005);
    // rgb() reports its alpha as fully opaque, so this compares the colour alone; the opacity
    // needs its own check through alphaF().
    EXPECT_EQ(P::surface().rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(P::surface().alphaF(), 0.78, 0.005);
    EXPECT_NEAR(P::stroke().alphaF(), 0.92, 0.005);
    EXPECT_EQ(P::shadow().rgb(), QColor(5, 18, 14).rgb());
    EXPECT_NEAR(P::shadow().alphaF(), 0.1, 0.005);
    // Opacities multiply.
    EXPECT_NEAR(P::atOpacity(P::stroke(), 0.65).alphaF(), 0.92 * 0.65, 0.005);
}

// Blending two layers into one must look the same as painting them in turn. With both at half
// opacity the result covers 0.5 + 0.5 * 0.5 = 0.75. Over white, red is 0.5 after the bottom layer,
// and 0.784 * 0.5 + 0.5 * 0.5 = 0.642 after the top.
TEST(AppPalette, ALayerBlendedOverAnotherIsWhatTheTwoShowOverAnything)
{
    const QColor top = P::atOpacity(QColor(200, 100, 50), 0.5);
    const QColor bottom = P::atOpacity(QColor(0, 0, 200), 0.5);
    // Over a white page: the top's half over the bottom's half over white.
    const auto onWhite = [](const QColor& c) {
        // White is 1 in each channel, so the share the colour leaves uncovered, 1 - alpha, is
        // added as it stands.
        return QColor::fromRgbF(c.redF() * c.alphaF() + (1 - c.alphaF()), c.greenF() * c.alphaF() + (1 - c.alphaF()),
                                c.blueF() * c.alphaF() + (1 - c.alphaF()));
    };
    const QColor both = P::blendedOver(top, bottom);
    EXPECT_NEAR(both.alphaF(), 0.75, 1e-4);
    const QColor seen = onWhite(both);
    const QColor underFirst = onWhite(bottom);
    // Read back from the colour instead of written as 0.5, because QColor stores alpha as an
    // integer and the 1e-4 tolerance below is tight.
    const qreal a = top.alphaF();
    EXPECT_NEAR(seen.redF(), top.redF() * a + underFirst.redF() * (1 - a), 1e-4);
    EXPECT_NEAR(seen.greenF(), top.greenF() * a + underFirst.greenF() * (1 - a), 1e-4);
    EXPECT_NEAR(seen.blueF(), top.blueF() * a + underFirst.blueF() * (1 - a), 1e-4);
    // An opaque top hides what lies beneath; a clear one shows it as it is.
    EXPECT_EQ(P::blendedOver(QColor(1, 2, 3), bottom).rgba(), QColor(1, 2, 3).rgba());
    EXPECT_EQ(P::blendedOver(Qt::transparent, bottom).rgba(), bottom.rgba());
    // Two clear layers have a combined alpha of 0, the case in which dividing by that alpha would
    // fail. Only the alpha is checked, since a fully clear colour shows nothing.
    EXPECT_EQ(P::blendedOver(Qt::transparent, Qt::transparent).alpha(), 0);
}

TEST(AppButtonStyle, LooksByStyleAndState)
{
    // Ghost and note draw alike.
    for (const bool enabled : {true, false}) {
        for (const bool pressed : {true, false}) {
            // Whole looks are compared, so a field changed for just one of the two styles fails
            // here in whichever state it differs.
            EXPECT_EQ(AppButtonStyle::lookFor(Style::Ghost, enabled, pressed),
                      AppButtonStyle::lookFor(Style::Note, enabled, pressed));
        }
    }

    // A disabled primary button: grey gradient, faint stroke, clear shadow; pressing changes nothing.
    const auto disabled = AppButtonStyle::lookFor(Style::Primary, false, false);
    EXPECT_EQ(disabled.fillStart, P::surface());
    EXPECT_EQ(disabled.fillEnd, P::surfaceSoft());
    EXPECT_EQ(disabled.stroke, P::atOpacity(P::mutedInk(), 0.16));
    // The look still counts as having a shadow, only with a clear colour. The pill test below
    // relies on this: a disabled primary pill has a shadow item, but a hidden one.
    EXPECT_TRUE(disabled.hasShadow);
    EXPECT_EQ(disabled.shadowColor.alpha(), 0);
    EXPECT_DOUBLE_EQ(disabled.opacity, 0.76);
    // Comparing with the unpressed look covers every field its equality looks at, so a disabled
    // button must not shrink or fade under a press either.
    EXPECT_EQ(AppButtonStyle::lookFor(Style::Primary, false, true), disabled);

    const auto pressedGhost = AppButtonStyle::lookFor(Style::Ghost, true, true);
    EXPECT_DOUBLE_EQ(pressedGhost.scale, 0.98);
    // A pressed ghost button only shrinks, while the pressed secondary one below shrinks and also
    // fades to 0.92.
    EXPECT_DOUBLE_EQ(pressedGhost.opacity, 1);
    const auto pressedSecondary = AppButtonStyle::lookFor(Style::Secondary, true, true);
    EXPECT_DOUBLE_EQ(pressedSecondary.scale, 0.98);
    EXPECT_DOUBLE_EQ(pressedSecondary.opacity, 0.92);
    EXPECT_FALSE(pressedSecondary.hasShadow);

    const auto primary = AppButtonStyle::lookFor(Style::Primary, true, false);
    EXPECT_EQ(primary.fillStart, P::primaryActionStart());
    EXPECT_EQ(primary.shadowColor, P::atOpacity(P::green(), 0.22));
    // Pressing keeps the shadow's green and weakens it from 0.22 to 0.12.
    EXPECT_EQ(AppButtonStyle::lookFor(Style::Primary, true, true).shadowColor, P::atOpacity(P::green(), 0.12));
    EXPECT_EQ(AppButtonStyle::lookFor(Style::Danger, true, false).fillEnd, QColor(143, 39, 34));
    EXPECT_EQ(AppButtonStyle::lookFor(Style::Ghost, true, false).fillStart, P::atOpacity(P::forest2(), 0.09));
    EXPECT_EQ(primary.font.weight(), QFont::DemiBold);
    EXPECT_EQ(primary.font.pixelSize(), 13);
    EXPECT_EQ(pressedGhost.font.weight(), QFont::Medium);
    EXPECT_EQ(pressedGhost.font.pixelSize(), 12);
}

TEST(AppButtonStyle, ADialogButtonsRoleChoosesItsPill)
{
    EXPECT_EQ(AppButtonStyle::styleForRole(QStringLiteral("destructive")), AppButtonStyle::Danger);
    EXPECT_EQ(AppButtonStyle::styleForRole(QStringLiteral("cancel")), AppButtonStyle::Secondary);
    // These roles have no pill of their own and come out as the primary one; the streamed role
    // tells which of them failed.
    for (const char* role : {"default", "none", ""})
        EXPECT_EQ(AppButtonStyle::styleForRole(QString::fromLatin1(role)), AppButtonStyle::Primary) << role;
}

TEST(AppFonts, DesignFacesMapToInstalledLatoFaces)
{
    EXPECT_EQ(AppFonts::faceNamed("Avenir Next Demi Bold"), AppFonts::DemiBold);
    EXPECT_EQ(AppFonts::faceNamed("Avenir Next Medium"), AppFonts::Medium);
    EXPECT_EQ(AppFonts::faceNamed("Avenir Next Regular"), AppFonts::Regular);
    // A design name without a mapping gives a result that tests false, not the nearest weight.
    EXPECT_FALSE(AppFonts::faceNamed("Avenir Next Bold"));

    const struct {
        AppFonts::Face face;
        // The style name as the font file spells it: the face called DemiBold here is "Semibold"
        // in Lato.
        const char* style;
    } faces[] = {{AppFonts::Regular, "Regular"}, {AppFonts::Medium, "Medium"}, {AppFonts::DemiBold, "Semibold"}};
    for (const auto& face : faces) {
        // QRawFont describes the physical font that was matched. A QFont would repeat the family
        // asked for even where another had been put in its place.
        const QRawFont raw = QRawFont::fromFont(AppFonts::fontFor(face.face, 13));
        EXPECT_EQ(raw.familyName(), QStringLiteral("Lato")) << face.style;
        EXPECT_EQ(raw.styleName(), QString::fromLatin1(face.style));
    }
}

TEST(AppSymbols, EverySymbolOfTheTableIsInTheIconFont)
{
    const QRawFont icons = QRawFont::fromFont(AppSymbols::symbolFont(18));
    EXPECT_EQ(icons.familyName(), QStringLiteral("Material Icons"));
    for (const char* name : {"arrow.down.circle.fill", "exclamationmark.circle.fill", "exclamationmark.triangle",
                             "exclamationmark.triangle.fill", "checkmark.circle.fill", "info.circle",
                             "checkmark.square.fill", "square", "xmark"}) {
        const QString glyph = AppSymbols::glyphFor(name);
        // Stops the test before at(0) can read an empty string. A size of 1 also means the glyph
        // is a single UTF-16 unit, so at(0) is the whole character.
        ASSERT_EQ(glyph.size(), 1) << name;
        EXPECT_TRUE(icons.supportsCharacter(glyph.at(0))) << name;
    }
    EXPECT_TRUE(AppSymbols::glyphFor("no.such.symbol").isEmpty());
}

// The table is one sorted list: a name standing twice could map to two
// glyphs, and one out of order would not be found.
TEST(AppSymbols, EveryNameOfTheTableStandsOnceInOrderAndIsDrawn)
{
    const std::vector<std::string_view> names = AppSymbols::symbolNames();
    // An empty table would let all the checks below pass without testing anything.
    ASSERT_FALSE(names.empty());
    // With greater_equal the search stops at the first pair whose left name is not smaller than
    // its right one. Reaching the end therefore proves strictly rising order: "square", "square"
    // would be found, and so would "xmark", "square".
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()), names.end());
    // Counts distinct names wherever they stand, so a failure here points to a duplicate and not
    // merely to a misplaced name.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
    const QRawFont icons = QRawFont::fromFont(AppSymbols::symbolFont(18));
    for (const std::string_view name : names) {
        const QString glyph = AppSymbols::glyphFor(name);
        ASSERT_EQ(glyph.size(), 1) << name;
        EXPECT_TRUE(icons.supportsCharacter(glyph.at(0))) << name;
    }
    // Found by the whole name only.
    for (const std::string_view near : {"", "trash ", "Trash", "arrow", "xmark.circle.fill.", "zzz"})
        EXPECT_TRUE(AppSymbols::glyphFor(near).isEmpty()) << near;
}

TEST(PillButton, DrawsEveryStyleEnabledAndDisabled)
{
    for (const int style : {Style::Primary, Style::Secondary, Style::Ghost, Style::Note, Style::Danger}) {
        for (const bool enabled : {true, false}) {
            // Each round loads a fresh pill with its properties set from the start, so no state
            // carries over from one style to the next.
            testing_support::LoadedView view(QStringLiteral("Components/PillButton.qml"),
                                             {{QStringLiteral("pillStyle"), style},
                                              {QStringLiteral("text"), QStringLiteral("View Update")},
                                              {QStringLiteral("enabled"), enabled}});
            ASSERT_TRUE(view.root());
            EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
            // Nothing presses the pill, so the expected look is the unpressed one.
            const AppButtonStyle::Look look = AppButtonStyle::lookFor(static_cast<Style>(style), enabled, false);
            EXPECT_DOUBLE_EQ(view.root()->property("opacity").toDouble(), look.opacity);
            // A shadow only where the style casts one: a screen's many other pills make none.
            std::vector<const SoftShadow*> shadows;
            // Held in a std::function because the lambda calls itself to walk down the tree of
            // visual children; a plain auto lambda could not name itself in its own body.
            const std::function<void(const QQuickItem*)> collect = [&](const QQuickItem* item) {
                if (const auto* shadow = qobject_cast<const SoftShadow*>(item)) shadows.push_back(shadow);
                for (const QQuickItem* child : item->childItems()) collect(child);
            };
            collect(qobject_cast<QQuickItem*>(view.root()));
            // Must stop the round on a mismatch, as front() on an empty vector is undefined.
            ASSERT_EQ(shadows.size(), look.hasShadow ? 1u : 0u) << style << " " << enabled;
            if (look.hasShadow) {
                // A disabled pill keeps its shadow item but does not show it, in line with the
                // clear shadow colour of its look.
                EXPECT_EQ(shadows.front()->isVisible(), enabled) << style;
            }
        }
    }
}

TEST(AppBackdropView, Loads)
{
    testing_support::LoadedView view(QStringLiteral("Components/AppBackdropView.qml"));
    ASSERT_TRUE(view.root());
    EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
}

} // namespace
} // namespace quendral

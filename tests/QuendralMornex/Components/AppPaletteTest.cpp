#include "QuendralMornex/Components/AppPalette.h"

#include <QFontInfo>
#include <QRawFont>

#include <gtest/gtest.h>

#include "QuendralMornex/Components/AppButtonStyle.h"
#include "QuendralMornex/Components/AppTypography.h"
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
    EXPECT_NEAR(P::surfaceStrong().alphaF(), 0.96, 0.005);
    EXPECT_EQ(P::surface().rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(P::surface().alphaF(), 0.78, 0.005);
    EXPECT_NEAR(P::stroke().alphaF(), 0.92, 0.005);
    EXPECT_EQ(P::shadow().rgb(), QColor(5, 18, 14).rgb());
    EXPECT_NEAR(P::shadow().alphaF(), 0.1, 0.005);
    // Opacities multiply.
    EXPECT_NEAR(P::atOpacity(P::stroke(), 0.65).alphaF(), 0.92 * 0.65, 0.005);
}

TEST(AppButtonStyle, LooksByStyleAndState)
{
    // Ghost and note draw alike.
    for (const bool enabled : {true, false}) {
        for (const bool pressed : {true, false}) {
            EXPECT_EQ(AppButtonStyle::lookFor(Style::Ghost, enabled, pressed),
                      AppButtonStyle::lookFor(Style::Note, enabled, pressed));
        }
    }

    // A disabled primary button: grey gradient, faint stroke, clear shadow; pressing changes nothing.
    const auto disabled = AppButtonStyle::lookFor(Style::Primary, false, false);
    EXPECT_EQ(disabled.fillStart, P::surface());
    EXPECT_EQ(disabled.fillEnd, P::surfaceSoft());
    EXPECT_EQ(disabled.stroke, P::atOpacity(P::mutedInk(), 0.16));
    EXPECT_TRUE(disabled.hasShadow);
    EXPECT_EQ(disabled.shadowColor.alpha(), 0);
    EXPECT_DOUBLE_EQ(disabled.opacity, 0.76);
    EXPECT_EQ(AppButtonStyle::lookFor(Style::Primary, false, true), disabled);

    const auto pressedGhost = AppButtonStyle::lookFor(Style::Ghost, true, true);
    EXPECT_DOUBLE_EQ(pressedGhost.scale, 0.98);
    EXPECT_DOUBLE_EQ(pressedGhost.opacity, 1);
    const auto pressedSecondary = AppButtonStyle::lookFor(Style::Secondary, true, true);
    EXPECT_DOUBLE_EQ(pressedSecondary.scale, 0.98);
    EXPECT_DOUBLE_EQ(pressedSecondary.opacity, 0.92);
    EXPECT_FALSE(pressedSecondary.hasShadow);

    const auto primary = AppButtonStyle::lookFor(Style::Primary, true, false);
    EXPECT_EQ(primary.fillStart, P::primaryActionStart());
    EXPECT_EQ(primary.shadowColor, P::atOpacity(P::green(), 0.22));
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
    for (const char* role : {"default", "none", ""})
        EXPECT_EQ(AppButtonStyle::styleForRole(QString::fromLatin1(role)), AppButtonStyle::Primary) << role;
}

TEST(AppFonts, DesignFacesMapToInstalledLatoFaces)
{
    EXPECT_EQ(AppFonts::faceNamed("Avenir Next Demi Bold"), AppFonts::DemiBold);
    EXPECT_EQ(AppFonts::faceNamed("Avenir Next Medium"), AppFonts::Medium);
    EXPECT_EQ(AppFonts::faceNamed("Avenir Next Regular"), AppFonts::Regular);
    EXPECT_FALSE(AppFonts::faceNamed("Avenir Next Bold"));

    const struct {
        AppFonts::Face face;
        const char* style;
    } faces[] = {{AppFonts::Regular, "Regular"}, {AppFonts::Medium, "Medium"}, {AppFonts::DemiBold, "Semibold"}};
    for (const auto& face : faces) {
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
        ASSERT_EQ(glyph.size(), 1) << name;
        EXPECT_TRUE(icons.supportsCharacter(glyph.at(0))) << name;
    }
    EXPECT_TRUE(AppSymbols::glyphFor("no.such.symbol").isEmpty());
}

TEST(PillButton, DrawsEveryStyleEnabledAndDisabled)
{
    for (const int style : {Style::Primary, Style::Secondary, Style::Ghost, Style::Note, Style::Danger}) {
        for (const bool enabled : {true, false}) {
            testing_support::LoadedView view(QStringLiteral("Components/PillButton.qml"),
                                             {{QStringLiteral("pillStyle"), style},
                                              {QStringLiteral("text"), QStringLiteral("View Update")},
                                              {QStringLiteral("enabled"), enabled}});
            ASSERT_TRUE(view.root());
            EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
            EXPECT_DOUBLE_EQ(view.root()->property("opacity").toDouble(),
                             AppButtonStyle::lookFor(static_cast<Style>(style), enabled, false).opacity);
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

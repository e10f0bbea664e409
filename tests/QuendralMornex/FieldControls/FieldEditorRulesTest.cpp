// The field editors' display rules as QML reads them: arrangement by width,
// limited edits with the caret in the control's units, a field's set-up from
// the aspect map QML hands over, and where a scroll area's offset goes.

#include <QVariantMap>

#include <gtest/gtest.h>

#include "QuendralMornex/FieldControls/FieldEditorRules.h"

namespace quendral {
namespace {

TEST(FieldEditorRulesTest, TheTitleSitsBesideTheControlOnlyWhenBothFit)
{
    struct Case {
        int boxSize;
        qreal offered;
        qreal fillControl;
        bool sideBySide;
    };
    const std::vector<Case> cases{
        {FieldEditorRules::Compact, 287.5, 0, true},  {FieldEditorRules::Compact, 287.4, 0, false},
        {FieldEditorRules::Medium, 380, 0, true},     {FieldEditorRules::Medium, 379, 0, false},
        {FieldEditorRules::Wide, 480, 0, true},       {FieldEditorRules::ExtraWide, 657.5, 0, true},
        {FieldEditorRules::ExtraWide, 600, 0, false}, {FieldEditorRules::Fill, 300, 132.5, true},
        {FieldEditorRules::Fill, 300, 140, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxSize) + " in " + std::to_string(c.offered));
        EXPECT_EQ(FieldEditorRules::fitsSideBySide(c.boxSize, c.offered, c.fillControl), c.sideBySide);
    }
    EXPECT_EQ(FieldEditorRules::boxWidth(FieldEditorRules::Medium), 212.5);
    EXPECT_LT(FieldEditorRules::boxWidth(FieldEditorRules::Fill), 0);
}

TEST(FieldEditorRulesTest, AWheelTurnMovesTheTextBoxOnlyWhileItCanMoveThatWay)
{
    struct Case {
        const char* name;
        qreal offset;
        qreal content;
        qreal viewport;
        int angle;
        int pixels;
        qreal offsetAfter;
        bool moves;
    };
    // A box 160 high, lines 15 high: a notch is 45 points.
    const Case cases[] = {
        {"nothing to scroll, down", 0, 120, 160, -120, 0, 0, false},
        {"nothing to scroll, up", 0, 120, 160, 120, 0, 0, false},
        {"at the top, up", 0, 600, 160, 120, 0, 0, false},
        {"at the top, down", 0, 600, 160, -120, 0, 45, true},
        {"near the end, down", 420, 600, 160, -120, 0, 440, true},
        {"at the end, down", 440, 600, 160, -120, 0, 440, false},
        {"at the end, up", 440, 600, 160, 120, 0, 395, true},
        {"a touchpad's pixels", 100, 600, 160, -24, -7, 107, true},
        {"less than half a point", 0.2, 600, 160, 0, 0, 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap turn = FieldEditorRules::wheelScroll(c.offset, c.content, c.viewport, c.angle, c.pixels, 15);
        EXPECT_DOUBLE_EQ(turn.value(QStringLiteral("offset")).toReal(), c.offsetAfter);
        EXPECT_EQ(turn.value(QStringLiteral("moves")).toBool(), c.moves);
    }
}

TEST(FieldEditorRulesTest, AnAreaAtItsEndStaysThereAsWhatItHoldsChangesLength)
{
    struct Case {
        const char* name;
        qreal offset;
        qreal before;
        qreal after;
        qreal offsetAfter;
    };
    // A view 1100 long.
    const Case cases[] = {
        {"at the end, grows", 390, 1490, 1504, 404},
        {"less than half a point short of the end, grows", 389.6, 1490, 1504, 404},
        {"half way, grows", 200, 1490, 1504, 200},
        {"at the end, shrinks", 404, 1504, 1490, 390},
        {"short of the end, past the new one", 396, 1504, 1490, 390},
        {"nothing to scroll before, grows", 0, 1000, 1490, 0},
        {"at the end, shrinks to fit", 390, 1490, 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(FieldEditorRules::offsetAfterContentChange(c.offset, c.before, c.after, 1100), c.offsetAfter);
    }
}

TEST(FieldEditorRulesTest, SectionCardsTakeTheirColumnsWholeWidthAtEverySize)
{
    struct Case {
        qreal available;
        qreal section;
        qreal content;
    };
    const std::vector<Case> cases{
        {1100, 1100, 1080}, {682.5, 682.5, 662.5}, {548, 548, 528}, {12, 12, 0}, {-4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(FieldEditorRules::sectionWidth(c.available), c.section);
        EXPECT_EQ(FieldEditorRules::sectionContentWidth(FieldEditorRules::sectionWidth(c.available)), c.content);
    }
    // A card 548 wide holds its widest fields with their titles above them.
    EXPECT_FALSE(FieldEditorRules::fitsSideBySide(FieldEditorRules::ExtraWide, 528, 0));
}

TEST(FieldEditorRulesTest, LimitedEditPutsTheCaretAfterWhatWasInsertedInUtf16Units)
{
    // The thumbs-up with its skin tone is four UTF-16 units and one character.
    const QVariantMap edit = FieldEditorRules::limitedEdit(QStringLiteral("ab"),
                                                           QStringLiteral("a\U0001F44D\U0001F3FDxyzb"), 4);
    EXPECT_EQ(edit.value(QStringLiteral("text")).toString(), QStringLiteral("a\U0001F44D\U0001F3FDxb"));
    EXPECT_EQ(edit.value(QStringLiteral("cursorPosition")).toInt(), 6);
    EXPECT_EQ(FieldEditorRules::characterCount(QStringLiteral("a\U0001F44D\U0001F3FD")), 2);
    EXPECT_EQ(FieldEditorRules::upperCased(QStringLiteral("shipping & returns 2")),
              QStringLiteral("SHIPPING & RETURNS 2"));
    EXPECT_FALSE(FieldEditorRules::hasText(QStringLiteral(" \n ")));
    EXPECT_TRUE(FieldEditorRules::hasText(QStringLiteral(" x ")));
}

// One mark for every refused value: the note of a value past its limit, by
// the rule the upload judges a listing's texts by (characters, trimmed), and
// the counter in the refused colour while the owner refuses what it counts.
TEST(FieldEditorRulesTest, AValuePastItsLimitIsToldByTheUploadsRule)
{
    const QString note = FieldEditorRules::lengthRefusal(QString(81, QLatin1Char('t')), 80);
    EXPECT_EQ(note.toStdString(), "Longer than eBay takes for this field. Shorten it to keep this field valid.");
    EXPECT_EQ(FieldEditorRules::lengthRefusal(QString(80, QLatin1Char('t')), 80), QString());
    EXPECT_EQ(FieldEditorRules::lengthRefusal(QStringLiteral("  ") + QString(80, QLatin1Char('t')) + "  ", 80),
              QString())
        << "surrounding spaces are not sent";
    QString accented;
    for (int index = 0; index < 80; ++index) accented += QStringLiteral("e\u0301");
    EXPECT_EQ(FieldEditorRules::lengthRefusal(accented, 80), QString()) << "characters, not code units";
    EXPECT_EQ(FieldEditorRules::lengthRefusal(QString(500, QLatin1Char('t')), 0), QString()) << "no limit";

    const QString over(1100, QLatin1Char('c'));
    EXPECT_EQ(FieldEditorRules::counterColor(over, 1000, true), FieldEditorRules::refusedColor());
    EXPECT_NE(FieldEditorRules::counterColor(over, 1000, false), FieldEditorRules::refusedColor())
        << "a text over a box's own limit that the upload takes is not refused";
    EXPECT_EQ(FieldEditorRules::boxOutlineColor(true).rgb(), FieldEditorRules::refusedColor().rgb());
}

TEST(FieldEditorRulesTest, FieldSetupReadsTheAspectMapQmlHandsOver)
{
    const QVariantMap multi = FieldEditorRules::savedDraftFieldSetup(
        {{QStringLiteral("fieldName"), QStringLiteral("Features")},
         {QStringLiteral("metadata"),
          QVariantMap{{QStringLiteral("fieldName"), QStringLiteral("Features")},
                      {QStringLiteral("itemToAspectCardinality"), QStringLiteral("MULTI")},
                      {QStringLiteral("maxLength"), 30},
                      {QStringLiteral("allowedValues"), QStringList{QStringLiteral("Dimmable")}}}}});
    EXPECT_EQ(multi.value(QStringLiteral("maxLength")).toInt(), -1);
    EXPECT_TRUE(multi.value(QStringLiteral("usesDropdown")).toBool());
    EXPECT_FALSE(multi.value(QStringLiteral("allowsCustomValue")).toBool());

    const QVariantMap plain = FieldEditorRules::savedDraftFieldSetup(
        {{QStringLiteral("fieldName"), QStringLiteral("Notes")}, {QStringLiteral("metadata"), QVariant()}});
    EXPECT_EQ(plain.value(QStringLiteral("maxLength")).toInt(), 65);
    EXPECT_FALSE(plain.value(QStringLiteral("usesDropdown")).toBool());

    const QVariantMap caller = FieldEditorRules::savedDraftFieldSetup(
        {{QStringLiteral("fieldName"), QStringLiteral("Notes")},
         {QStringLiteral("maxLength"), 12},
         {QStringLiteral("isLocked"), true},
         {QStringLiteral("allowedValuesOverride"), QStringList{QStringLiteral("A")}}});
    EXPECT_EQ(caller.value(QStringLiteral("maxLength")).toInt(), 12);
    EXPECT_FALSE(caller.value(QStringLiteral("usesDropdown")).toBool());
}

} // namespace
} // namespace quendral

// The mass update sheet's condition section loaded offscreen and driven: the
// notice when the selection cannot share a condition, the picker, the rows of
// the fields a chosen condition brings and the validation message under them.

#include <gtest/gtest.h>

#include <QQuickItem>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/MassUpdate/MassUpdateConditionSection.h"
#include "QuendralMornex/MassUpdate/MassUpdateDropdowns.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "support/MassUpdateConditionFixtures.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Loads the section's QML offscreen on top of a real view state, then drives it from both sides:
// clicks and keys through the scene, direct calls on the section object. What the user would read
// is taken from the items by name, and what was chosen is taken from the drafts state that the
// section writes. A change made in C++ reaches the items after the scene has settled, so the tests
// settle before they read texts or visibility. The state itself is read straight after a click or
// a key.
struct MassUpdateConditionSectionSceneTest : ::testing::Test {
    MassUpdateConditionSectionSceneTest()
        : scene(QuickScene::load(QStringLiteral("MassUpdate/MassUpdateConditionSectionView.qml"),
                                 {.initialProperties = {{QStringLiteral("section"), QVariant::fromValue(&section)}},
                                  .windowSize = QSize(640, 520)}))
    {
    }

    // Reads the property by name, so an item that has no "text" gives an empty string rather than
    // an error.
    QString text(const QString& name) const { return scene->item(name)->property("text").toString(); }
    const SavedDraftMassUpdateConditionState& condition() const
    {
        return viewState.draftsState().savedDraftMassUpdateForm.condition;
    }

    // The order of these members matters: each one takes a reference or pointer to those above it.
    // The scene comes last, so the section exists when the constructor hands it to the QML, and
    // the QML is gone before the section is destroyed.
    MainViewState viewState;
    MassUpdateDropdowns dropdowns{viewState};
    MassUpdateConditionSection section{viewState, dropdowns};
    std::unique_ptr<QuickScene> scene;
};

// A field's key serves twice: the drafts state stores it as the open dropdown, and the item names
// are the key plus a suffix, such as "|box" or "|search".
const QString conditionKey = QStringLiteral("mass-update|condition");
const QString graderKey = QStringLiteral("mass-update|condition-field|professionalgrader");

TEST_F(MassUpdateConditionSectionSceneTest, ANoticeSaysWhyTheSelectionCannotShareACondition)
{
    // No availability has been set yet, so this is the section's starting state: not editable,
    // with a general reason.
    EXPECT_FALSE(scene->item(QStringLiteral("massUpdateConditionEditable"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("massUpdateConditionNoticeReason")),
              QStringLiteral("Condition can't be bulk edited for the current selection."));

    section.setAvailability({.currentConditionSummary = "Current value: Used",
                             .disabledReason = "Condition can't be bulk edited because the selected drafts use "
                                               "different condition rules."});
    scene->settle();
    EXPECT_EQ(text(QStringLiteral("massUpdateConditionNoticeSummary")), QStringLiteral("Current value: Used"));
    EXPECT_EQ(text(QStringLiteral("massUpdateConditionNoticeReason")),
              QStringLiteral("Condition can't be bulk edited because the selected drafts use different condition "
                             "rules."));
    EXPECT_DOUBLE_EQ(scene->item(QStringLiteral("massUpdateConditionNotice"))->opacity(), 0.74);
    scene->saveScreenshot(QStringLiteral("MassUpdateConditionNotice"));
}

TEST_F(MassUpdateConditionSectionSceneTest, AChosenConditionBringsItsFieldsAndTheirCheck)
{
    section.setAvailability(test::tradingCardConditionSelection());
    scene->settle();
    ASSERT_TRUE(scene->item(QStringLiteral("massUpdateConditionEditable"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("massUpdateConditionSummary")), QStringLiteral("Current value: Ungraded"));

    // Switched off, the picker does not open.
    scene->click(conditionKey + QStringLiteral("|box"));
    // The key is an optional, so this checks that no dropdown at all is open, not just that the
    // condition's is closed.
    EXPECT_FALSE(viewState.draftsState().expandedMassUpdateDropdownFieldKey);
    scene->click(QStringLiteral("massUpdateConditionEnableControl"));
    ASSERT_TRUE(condition().isEnabled);
    scene->settle();
    EXPECT_EQ(text(QStringLiteral("massUpdateConditionValidationMessage")),
              QStringLiteral("Select a condition to apply."));

    scene->click(conditionKey + QStringLiteral("|box"));
    scene->settle();
    // The typed text is also part of "Ungraded", so Return has to settle on the better match. The
    // state gets the option's own spelling, "Graded", not the lower case that was typed.
    scene->typeText(QStringLiteral("graded"));
    scene->pressKey(Qt::Key_Return);
    EXPECT_EQ(condition().selectedCondition, "Graded");
    scene->settle();
    EXPECT_EQ(text(QStringLiteral("massUpdateConditionValidationMessage")),
              QStringLiteral("'Professional Grader' is required for condition 'Graded'."));

    // The grader is listed: typing only filters, an option writes it.
    scene->click(graderKey + QStringLiteral("|box"));
    scene->settle();
    EXPECT_EQ(viewState.draftsState().expandedMassUpdateDropdownFieldKey, graderKey.toStdString());
    EXPECT_FALSE(scene->find(graderKey + QStringLiteral("|clear"))->property("visible").toBool())
        << "a required field offers no clear entry";
    // Return after "bg" must leave the values empty. The filter stays in force, so the first
    // option left in the list is BGS, and clicking that one writes the value.
    scene->typeText(QStringLiteral("bg"));
    scene->pressKey(Qt::Key_Return);
    EXPECT_TRUE(condition().fieldValuesByNormalizedName.empty());
    scene->click(graderKey + QStringLiteral("|option0"));
    EXPECT_EQ(condition().fieldValuesByNormalizedName.at("professionalgrader"), "BGS");
    scene->settle();
    EXPECT_FALSE(scene->item(QStringLiteral("massUpdateConditionValidationMessage"))->isVisible());

    // The certification number is typed; white space alone removes it again.
    const QString certificate = QStringLiteral("mass-update|condition-field|certificationnumber|entry");
    // Typed keys go to the item with the focus, and no click has given it to this entry.
    scene->item(certificate)->forceActiveFocus();
    scene->typeText(QStringLiteral("A 1"));
    EXPECT_EQ(condition().fieldValuesByNormalizedName.at("certificationnumber"), "A 1");
    EXPECT_EQ(text(certificate), QStringLiteral("A 1"));
    scene->saveScreenshot(QStringLiteral("MassUpdateConditionGraded"));

    // Switched off: the rows and the message go, the values stay.
    scene->click(QStringLiteral("massUpdateConditionEnableControl"));
    scene->settle();
    // The row is gone from the scene altogether, so the lookup finds nothing. The two values still
    // held are the grader and the certification number.
    EXPECT_FALSE(scene->find(graderKey + QStringLiteral("|box")));
    EXPECT_EQ(condition().fieldValuesByNormalizedName.size(), 2u);

    // Another condition drops the values of the fields it does not show.
    section.setCondition(QStringLiteral("ungraded"));
    EXPECT_EQ(condition().selectedCondition, "Ungraded");
    EXPECT_TRUE(condition().fieldValuesByNormalizedName.empty());
}

TEST_F(MassUpdateConditionSectionSceneTest, WithoutOfferedConditionsThePickerStillOpensAndSaysSo)
{
    auto selection = test::tradingCardConditionSelection();
    // The rest of the selection stays as it was, so the section can still be switched on with
    // nothing to choose from. The opened picker then shows a message, and the search box is
    // hidden.
    selection.conditionOptions.clear();
    section.setAvailability(selection);
    section.setIsEnabled(true);
    scene->settle();
    EXPECT_EQ(text(conditionKey + QStringLiteral("|display")), QStringLiteral("Select condition"));
    scene->click(conditionKey + QStringLiteral("|box"));
    scene->settle();
    EXPECT_EQ(viewState.draftsState().expandedMassUpdateDropdownFieldKey, conditionKey.toStdString());
    EXPECT_FALSE(scene->item(conditionKey + QStringLiteral("|search"))->isVisible());
    EXPECT_EQ(text(conditionKey + QStringLiteral("|message")),
              QStringLiteral("No values are available for this field."));
}

} // namespace
} // namespace quendral

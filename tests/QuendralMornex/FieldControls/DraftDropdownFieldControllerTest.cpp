// The value dropdown's behaviour without a scene: what it lists, and which
// requests it makes of its owner (mark, toggle, collapse) for each action.

#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralMornex/FieldControls/DraftDropdownFieldController.h"

namespace quendral {
namespace {

/// A controller whose owner behaves as the field editor does: a toggle
/// request flips isExpanded, a collapse request closes it, edits are stored.
class OwnedDropdown {
public:
    explicit OwnedDropdown(QStringList values, bool custom = false, QString value = {})
    {
        controller.setAllowsCustomValue(custom);
        controller.setRawAllowedValues(values);
        controller.setText(value);
        QObject::connect(&controller, &DraftDropdownFieldController::markInteraction,
                         [this] { requests.push_back("mark"); });
        QObject::connect(&controller, &DraftDropdownFieldController::expansionToggleRequested, [this] {
            requests.push_back("toggle");
            controller.setExpanded(!controller.isExpanded());
        });
        QObject::connect(&controller, &DraftDropdownFieldController::collapseRequested, [this] {
            requests.push_back("collapse");
            controller.setExpanded(false);
        });
        QObject::connect(&controller, &DraftDropdownFieldController::searchFieldFocusRequested,
                         [this] { requests.push_back("focus"); });
        QObject::connect(&controller, &DraftDropdownFieldController::valueEdited, [this](const QString& value) {
            stored.push_back(value.toStdString());
            controller.setText(value);
        });
    }

    std::vector<std::string> rows()
    {
        std::vector<std::string> titles;
        auto& list = controller.optionList();
        for (int row = 0; row < list.rowCount(); ++row) {
            titles.push_back(
                list.data(list.index(row), DraftDropdownOptionListModel::TitleRole).toString().toStdString());
        }
        return titles;
    }
    std::vector<bool> selected()
    {
        std::vector<bool> marks;
        auto& list = controller.optionList();
        for (int row = 0; row < list.rowCount(); ++row) {
            marks.push_back(list.data(list.index(row), DraftDropdownOptionListModel::IsSelectedRole).toBool());
        }
        return marks;
    }

    DraftDropdownFieldController controller;
    std::vector<std::string> requests;
    std::vector<std::string> stored;
};

using Strings = std::vector<std::string>;

TEST(DraftDropdownFieldControllerTest, OpeningAChoiceFieldSeedsTheQueryAndMarksTheValue)
{
    OwnedDropdown dropdown({"Dark Red", "Red", "Reddish", "Blue"}, false, QStringLiteral("Red"));
    EXPECT_TRUE(dropdown.rows().empty()) << "a closed dropdown lists nothing";
    dropdown.controller.openDropdown();
    EXPECT_EQ(dropdown.requests, (Strings{"mark", "toggle", "focus"}));
    EXPECT_EQ(dropdown.controller.searchText(), QStringLiteral("Red"));
    EXPECT_TRUE(dropdown.controller.showsSearchField());
    EXPECT_EQ(dropdown.rows(), (Strings{"Red", "Dark Red", "Reddish"}));
    EXPECT_EQ(dropdown.selected(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(dropdown.controller.showsClearSelection());

    // The box's tap while open does nothing of its own.
    dropdown.requests.clear();
    dropdown.controller.openDropdown();
    EXPECT_TRUE(dropdown.requests.empty());
    // Closing empties the query.
    dropdown.controller.toggleExpansion();
    EXPECT_EQ(dropdown.requests, (Strings{"mark", "toggle"}));
    EXPECT_TRUE(dropdown.controller.searchText().isEmpty());
    EXPECT_TRUE(dropdown.stored.empty());
}

TEST(DraftDropdownFieldControllerTest, AValueWithSpacesMarksNoRowAndABlankValueIsNoValue)
{
    OwnedDropdown spaced({"Red", "Blue"}, false, QStringLiteral(" Red"));
    spaced.controller.toggleExpansion();
    EXPECT_EQ(spaced.rows(), (Strings{"Red"}));
    EXPECT_EQ(spaced.selected(), (std::vector<bool>{false}));

    OwnedDropdown blank({"Red", "Blue"}, false, QStringLiteral("   "));
    EXPECT_FALSE(blank.controller.hasValue());
    blank.controller.toggleExpansion();
    EXPECT_FALSE(blank.controller.showsClearSelection());
    EXPECT_EQ(blank.rows(), (Strings{"Red", "Blue"}));
}

// The hint to narrow the query stands under a list only when the limit cut
// it: never under the few values a query found in a long list, nor under a
// short list whose repeats were left out.
TEST(DraftDropdownFieldControllerTest, AtMostFiftyRowsAndTheHintOnlyUnderAListTheLimitCut)
{
    QStringList sixty;
    for (int i = 0; i < 60; ++i) sixty << QStringLiteral("Value %1").arg(i);
    QStringList fifty;
    for (int i = 0; i < 50; ++i) fifty << QStringLiteral("Value %1").arg(i);
    QStringList fiftyWithRepeats = fifty;
    fiftyWithRepeats << QStringLiteral("value 0") << QStringLiteral(" ") << QStringLiteral("VALUE 1");
    QStringList exactBehindFifty = sixty;
    exactBehindFifty << QStringLiteral("Value");
    const QString hint = QStringLiteral("Showing up to 50 matches. Type to narrow results.");
    struct Case {
        const char* what;
        QStringList values;
        QString query;
        std::size_t rows;
        bool cut;
    };
    const std::vector<Case> cases{
        {"sixty values, no query", sixty, {}, 50, true},
        {"fifty values, no query", fifty, {}, 50, false},
        {"fifty values and repeats of them", fiftyWithRepeats, {}, 50, false},
        {"a query that finds one of sixty", sixty, QStringLiteral("Value 42"), 1, false},
        {"a query that finds eleven of sixty", sixty, QStringLiteral("Value 5"), 11, false},
        {"a query that finds sixty", sixty, QStringLiteral("value"), 50, true},
        {"an exact match behind fifty matches", exactBehindFifty, QStringLiteral("Value"), 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedDropdown dropdown(c.values);
        dropdown.controller.toggleExpansion();
        dropdown.controller.setSearchText(c.query);
        EXPECT_EQ(dropdown.rows().size(), c.rows);
        EXPECT_EQ(dropdown.controller.footer(), c.cut ? hint : QString());
    }
}

TEST(DraftDropdownFieldControllerTest, MessagesWhenNothingIsListed)
{
    OwnedDropdown none({});
    none.controller.toggleExpansion();
    EXPECT_EQ(none.controller.message(), QStringLiteral("No eBay values are available for this field."));
    EXPECT_FALSE(none.controller.showsSearchField());
    EXPECT_EQ(none.requests, (Strings{"mark", "toggle"})) << "nothing takes the focus";

    OwnedDropdown choice({"Red"}, false, QStringLiteral("Red"));
    choice.controller.toggleExpansion();
    choice.controller.setSearchText(QStringLiteral("green"));
    EXPECT_EQ(choice.controller.message(),
              QStringLiteral("No matching eBay values. Choose a listed value to keep this field valid."));
    EXPECT_TRUE(choice.controller.showsClearSelection());

    OwnedDropdown custom({"Red"}, true, QStringLiteral("Red"));
    custom.controller.toggleExpansion();
    custom.controller.edit(QStringLiteral("Greenish"));
    EXPECT_EQ(custom.controller.message(),
              QStringLiteral("No matching eBay values. Keep typing to use a custom value."));
    EXPECT_EQ(custom.stored, (Strings{"Greenish"}));
}

TEST(DraftDropdownFieldControllerTest, ReturnCommitsOnlyAQueryThatNamesAValue)
{
    OwnedDropdown dropdown({"T-Shirt", "Sweater"}, false, QStringLiteral("Sweater"));
    dropdown.controller.toggleExpansion();
    dropdown.controller.setSearchText(QStringLiteral("hoodie"));
    dropdown.requests.clear();
    dropdown.controller.commitSelection();
    EXPECT_TRUE(dropdown.requests.empty());
    EXPECT_TRUE(dropdown.controller.isExpanded());
    EXPECT_EQ(dropdown.controller.text(), QStringLiteral("Sweater"));

    dropdown.controller.setSearchText(QStringLiteral("t shirt"));
    dropdown.controller.commitSelection();
    EXPECT_EQ(dropdown.stored, (Strings{"T-Shirt"}));
    EXPECT_FALSE(dropdown.controller.isExpanded());
}

TEST(DraftDropdownFieldControllerTest, PickingClearingAndClearSelection)
{
    OwnedDropdown dropdown({"Red", "Blue"}, false, QStringLiteral("RED"));
    dropdown.controller.toggleExpansion();
    dropdown.controller.pick(0);
    EXPECT_EQ(dropdown.stored, (Strings{"Red"})) << "the row's spelling replaces the value";
    EXPECT_FALSE(dropdown.controller.isExpanded());

    dropdown.requests.clear();
    dropdown.controller.clear();
    EXPECT_EQ(dropdown.controller.text(), QString());
    EXPECT_TRUE(dropdown.requests.empty()) << "Clear while closed asks nothing of the owner";

    dropdown.controller.setText(QStringLiteral("Blue"));
    dropdown.controller.toggleExpansion();
    dropdown.requests.clear();
    dropdown.controller.clear();
    EXPECT_EQ(dropdown.requests, (Strings{"mark", "collapse"}));

    dropdown.controller.setText(QStringLiteral("Blue"));
    dropdown.controller.toggleExpansion();
    dropdown.controller.clearSelection();
    EXPECT_EQ(dropdown.controller.text(), QString());
    EXPECT_FALSE(dropdown.controller.isExpanded());
}

TEST(DraftDropdownFieldControllerTest, CustomFieldsOpenOnFocusUpToFiveHundredValues)
{
    QStringList fiveHundred;
    for (int i = 0; i < 500; ++i) fiveHundred << QStringLiteral("V%1").arg(i);
    OwnedDropdown small(fiveHundred, true);
    small.controller.editingChanged(true);
    EXPECT_EQ(small.requests, (Strings{"mark", "toggle"}));
    // Typing narrows at once: the value is the query.
    small.controller.edit(QStringLiteral("V49"));
    EXPECT_EQ(small.rows(),
              (Strings{"V49", "V490", "V491", "V492", "V493", "V494", "V495", "V496", "V497", "V498", "V499"}));
    small.controller.editingChanged(false);
    EXPECT_FALSE(small.controller.isExpanded());
    EXPECT_EQ(small.controller.text(), QStringLiteral("V49")) << "leaving without picking keeps the text";

    QStringList fiveHundredOne = fiveHundred;
    fiveHundredOne << QString();
    OwnedDropdown large(fiveHundredOne, true);
    large.controller.editingChanged(true);
    EXPECT_EQ(large.requests, (Strings{"mark"}));
    large.controller.toggleExpansion();
    EXPECT_TRUE(large.controller.isExpanded()) << "the chevron still opens it";
}

} // namespace
} // namespace quendral

namespace quendral {
namespace {

TEST(DraftDropdownFieldControllerTest, AControlThatComesOnScreenOpenSeedsAndAsksForTheFocus)
{
    DraftDropdownFieldController controller;
    int focusRequests = 0;
    QObject::connect(&controller, &DraftDropdownFieldController::searchFieldFocusRequested, [&] { ++focusRequests; });
    // The owner's properties arrive in any order: open before the value.
    controller.setExpanded(true);
    controller.setRawAllowedValues({QStringLiteral("Red"), QStringLiteral("Blue")});
    controller.setText(QStringLiteral(" Blue "));
    controller.handleExpansionChange();
    EXPECT_EQ(controller.searchText(), QStringLiteral("Blue"));
    EXPECT_EQ(focusRequests, 1);
    EXPECT_EQ(controller.optionList().rowCount(), 1);
}

} // namespace
} // namespace quendral

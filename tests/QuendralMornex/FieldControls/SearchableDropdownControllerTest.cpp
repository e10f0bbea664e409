// The searchable option dropdown's controller: the caller opens and closes
// it, the query lives only while it is open, Return and a row press hand a
// value over and ask to close, and the texts under the list.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QSignalSpy>
#include <QVariantMap>

#include "QuendralMornex/FieldControls/SearchableDropdownController.h"

namespace quendral {
namespace {

QVariantMap option(const QString& value, const QString& label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

QStringList shownLabels(const SearchableDropdownController& controller)
{
    QStringList labels;
    for (const auto& row : controller.rowList().rows()) labels << QString::fromStdString(row.option.label);
    return labels;
}

struct SearchableDropdownControllerTest : ::testing::Test {
    SearchableDropdownControllerTest()
    {
        controller.setOptions({option("USPSPriority", "USPS Priority Mail"), option("USPSGround", "USPS Ground"),
                               option("UPSGround", "UPS Ground"), QStringLiteral("Pickup")});
        controller.setProperty("emptyOptionsMessage", QStringLiteral("No options."));
        controller.setProperty("emptyMatchesMessage", QStringLiteral("No matches."));
        controller.setProperty("countLabel", QStringLiteral("values"));
        controller.setPlaceholder(QStringLiteral("Select an option"));
    }

    SearchableDropdownController controller;
};

TEST_F(SearchableDropdownControllerTest, TheCallerOpensAndClosesItAndEachEmptiesTheQuery)
{
    QSignalSpy toggles(&controller, &SearchableDropdownController::toggleExpansionRequested);
    QSignalSpy focus(&controller, &SearchableDropdownController::searchFieldFocusRequested);
    QSignalSpy released(&controller, &SearchableDropdownController::searchFieldFocusReleased);

    EXPECT_EQ(controller.fieldText(), QStringLiteral("Select an option"));
    EXPECT_TRUE(controller.showsPlaceholder());
    // Closed: nothing is listed, and a tap only asks the caller.
    EXPECT_EQ(controller.filteredOptions()->rowCount(), 0);
    controller.tapField();
    EXPECT_EQ(toggles.count(), 1);
    EXPECT_FALSE(controller.isExpanded());

    controller.setExpanded(true);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_TRUE(controller.showsSearchField());
    EXPECT_EQ(shownLabels(controller).size(), 4);
    // A tap on the open field does nothing; the chevron asks again.
    controller.tapField();
    EXPECT_EQ(toggles.count(), 1);
    controller.pressChevron();
    EXPECT_EQ(toggles.count(), 2);

    controller.setSearchText(QStringLiteral("usps"));
    EXPECT_EQ(shownLabels(controller), (QStringList{"USPS Priority Mail", "USPS Ground"}));
    EXPECT_EQ(controller.countNote(), QStringLiteral("Showing 2 of 4 values."));
    controller.setExpanded(false);
    EXPECT_EQ(controller.searchText(), QString());
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(controller.countNote(), QString());
    controller.setExpanded(true);
    EXPECT_EQ(controller.searchText(), QString());
    EXPECT_EQ(controller.countNote(), QString()) << "every option listed";
}

TEST_F(SearchableDropdownControllerTest, ReturnPicksOnlyANamedOptionAndARowPressPicksThatRow)
{
    QSignalSpy chosen(&controller, &SearchableDropdownController::optionChosen);
    QSignalSpy collapses(&controller, &SearchableDropdownController::collapseRequested);
    controller.setExpanded(true);

    controller.setSearchText(QStringLiteral("ground"));
    controller.commitSelection();
    EXPECT_EQ(chosen.count(), 0) << "a partial query names nothing";
    EXPECT_EQ(controller.searchText(), QStringLiteral("ground"));

    controller.setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(controller.message(), QStringLiteral("No matches."));
    controller.setSearchText(QStringLiteral(" ups-ground "));
    controller.commitSelection();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), QStringLiteral("UPSGround"));
    EXPECT_EQ(collapses.count(), 1);
    EXPECT_EQ(controller.searchText(), QString());

    // The current choice's row carries the check mark; pressing a row hands over its value.
    controller.setSelectedValue(QStringLiteral("pickup "));
    controller.setSelectionLabel(QStringLiteral("Pickup"));
    EXPECT_FALSE(controller.showsPlaceholder());
    ASSERT_EQ(controller.rowList().rows().size(), 4u);
    EXPECT_TRUE(controller.rowList().rows()[3].isSelected);
    EXPECT_FALSE(controller.rowList().rows()[0].isSelected);
    controller.choose(1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), QStringLiteral("USPSGround"));
    EXPECT_EQ(collapses.count(), 2);
    controller.choose(9);
    EXPECT_EQ(chosen.count(), 0);
}

TEST_F(SearchableDropdownControllerTest, WithoutOptionsItShowsTheLabelAndNeverTakesTheFocus)
{
    QSignalSpy focus(&controller, &SearchableDropdownController::searchFieldFocusRequested);
    controller.setOptions({});
    controller.setExpanded(true);
    controller.appeared();
    EXPECT_EQ(focus.count(), 0);
    EXPECT_FALSE(controller.showsSearchField());
    EXPECT_EQ(controller.message(), QStringLiteral("No options."));
}

// A choice may make the field anew around the dropdown (a condition that
// brings fields of its own): the list is closed before the choice is handed
// on, by a row and by Return alike, so the new field never opens under the
// owner's open key with an empty box.
TEST_F(SearchableDropdownControllerTest, APickClosesTheListBeforeTheChoiceIsHandedOn)
{
    const std::vector<std::function<void()>> picks{[this] { controller.choose(1); },
                                                   [this] {
                                                       controller.setSearchText(QStringLiteral("ups ground"));
                                                       controller.commitSelection();
                                                   }};
    for (const auto& pick : picks) {
        bool ownerOpen = true;
        std::vector<bool> openWhenChosen;
        const auto collapse = QObject::connect(&controller, &SearchableDropdownController::collapseRequested, [&] {
            ownerOpen = false;
            controller.setExpanded(false);
        });
        const auto chosen = QObject::connect(&controller, &SearchableDropdownController::optionChosen,
                                             [&](const QString&) { openWhenChosen.push_back(ownerOpen); });
        controller.setExpanded(true);
        pick();
        EXPECT_EQ(openWhenChosen, std::vector<bool>{false}) << "closed first, then handed on";
        EXPECT_FALSE(controller.isExpanded());
        QObject::disconnect(collapse);
        QObject::disconnect(chosen);
    }
}

// Escape closes an open list and takes the key; a closed list leaves it to
// the sheet. Focus that leaves an open list closes it.
TEST_F(SearchableDropdownControllerTest, EscapeAndFocusLeavingCloseAnOpenListOnly)
{
    QSignalSpy collapses(&controller, &SearchableDropdownController::collapseRequested);
    EXPECT_FALSE(controller.escape()) << "a closed list leaves Escape to others";
    controller.focusLeft();
    EXPECT_EQ(collapses.count(), 0);
    controller.setExpanded(true);
    EXPECT_TRUE(controller.escape());
    EXPECT_EQ(collapses.count(), 1);
    controller.focusLeft();
    EXPECT_EQ(collapses.count(), 2);
}

} // namespace
} // namespace quendral

// The searchable option dropdown's controller: the caller opens and closes
// it, the query lives only while it is open, Return and a row press hand a
// value over and ask to close, and the texts under the list.

#include <gtest/gtest.h>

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

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsWorkspaceRules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsFormattingCoordinator.h"

namespace quendral {
namespace {

namespace Rules = SellerListingsWorkspaceRules;
using Kind = Rules::HeroButtonKind;
using Role = Rules::PaletteRole;

const Date rulesNow = *date::parseIso8601("2026-12-17T17:05:00Z");

struct HeroCase {
    const char* name;
    bool hasSnapshot;
    bool isSyncing;
    std::vector<Rules::HeroButton> buttons;
};

TEST(SellerListingsWorkspaceRules, HeroButtonsFollowTheSnapshotAndTheSync)
{
    const Rules::HeroButton clearEnabled{Kind::clearCache, "Clear Cache", "trash", Role::mutedInk, false, true};
    const Rules::HeroButton clearDisabled{Kind::clearCache, "Clear Cache", "trash", Role::mutedInk, false, false};
    const Rules::HeroButton sync{
        Kind::syncListings, "Sync Listings", "arrow.triangle.2.circlepath", Role::accent, true, true};
    const Rules::HeroButton cancel{Kind::cancelSync, "Cancel Sync", "stop.circle", Role::warning, false, true};
    for (const HeroCase& c : std::vector<HeroCase>{
             {"idle with a snapshot", true, false, {clearEnabled, sync}},
             {"idle without a snapshot", false, false, {sync}},
             {"syncing with a snapshot", true, true, {clearDisabled, cancel}},
             {"syncing without a snapshot", false, true, {cancel}},
         }) {
        const std::optional<Date> syncedAt = c.hasSnapshot ? std::optional<Date>(rulesNow - std::chrono::hours(2))
                                                           : std::nullopt;
        const Rules::HeroControls controls = Rules::heroControls(syncedAt, c.isSyncing, rulesNow);
        EXPECT_EQ(controls.buttons, c.buttons) << c.name;
        if (c.hasSnapshot) {
            EXPECT_EQ(controls.lastSyncedText,
                      "Last synced " + SellerListingsFormattingCoordinator::timestamp(*syncedAt, rulesNow))
                << c.name;
            EXPECT_EQ(controls.lastSyncedTint, Role::ink) << c.name;
        } else {
            EXPECT_EQ(controls.lastSyncedText, "Not synced") << c.name;
            EXPECT_EQ(controls.lastSyncedTint, Role::mutedInk) << c.name;
        }
    }
}

TEST(SellerListingsWorkspaceRules, SectionStatesAndTheResultsBadge)
{
    using Section = Rules::SectionKind;
    EXPECT_EQ(Rules::sectionKind(false, 0, 0), Section::syncRequired);
    EXPECT_EQ(Rules::sectionKind(true, 0, 0), Section::noActiveListings);
    EXPECT_EQ(Rules::sectionKind(true, 12, 0), Section::noMatchingListings);
    EXPECT_EQ(Rules::sectionKind(true, 12, 3), Section::table);
    EXPECT_EQ(Rules::emptyState(Section::syncRequired),
              (Rules::EmptyState{"Sync Required", "arrow.triangle.2.circlepath.circle",
                                 "No live eBay listing data is stored for this environment yet."}));
    EXPECT_EQ(Rules::emptyState(Section::noActiveListings)->title, "No Active Listings");
    EXPECT_EQ(Rules::emptyState(Section::noMatchingListings)->description,
              "Adjust the current search or filters to show cached active listings.");
    EXPECT_FALSE(Rules::emptyState(Section::table));

    SellerActiveListingsPaneState idle;
    EXPECT_EQ(Rules::resultsBadge(idle, 0, 0), (Rules::ResultsBadge{"0 total", "shippingbox", Role::mutedInk}));
    EXPECT_EQ(Rules::resultsBadge(idle, 1200, 1200).text, "1200 total") << "no grouping";
    // Blanks alone are no filter.
    idle.searchText = "   ";
    EXPECT_EQ(Rules::resultsBadge(idle, 12, 12).tint, Role::mutedInk);

    SellerActiveListingsPaneState filtering;
    filtering.customLabelFilter = SellerActiveListingsCustomLabelFilter::withCustomLabel;
    EXPECT_EQ(Rules::resultsBadge(filtering, 12, 3),
              (Rules::ResultsBadge{"3 of 12 shown", "line.3.horizontal.decrease.circle.fill", Role::accent}));
    // A filter that hides nothing still counts as one.
    EXPECT_EQ(Rules::resultsBadge(filtering, 12, 12),
              (Rules::ResultsBadge{"12 total", "line.3.horizontal.decrease.circle.fill", Role::accent}));
}

TEST(SellerListingsWorkspaceRules, SortMarksFollowThePaneStateAndItsToggle)
{
    using Field = SellerActiveListingsSortField;
    SellerActiveListingsPaneState state;
    state.searchText = "lamp";
    state.ageFilter = SellerActiveListingsAgeFilter::olderThan90Days;
    // A fresh table sorts by end date, ascending.
    EXPECT_EQ(Rules::sortHeaderMark(state, Field::endDate), (Rules::SortHeaderMark{"arrow.up", true}));
    EXPECT_EQ(Rules::sortHeaderMark(state, Field::currentPrice), (Rules::SortHeaderMark{"arrow.up.arrow.down", false}));

    state.toggleSort(Field::currentPrice);
    EXPECT_EQ(Rules::sortHeaderMark(state, Field::currentPrice), (Rules::SortHeaderMark{"arrow.up", true}));
    EXPECT_EQ(Rules::sortHeaderMark(state, Field::endDate).isActive, false);
    state.toggleSort(Field::currentPrice);
    EXPECT_EQ(Rules::sortHeaderMark(state, Field::currentPrice), (Rules::SortHeaderMark{"arrow.down", true}));
    state.toggleSort(Field::currentPrice);
    EXPECT_EQ(state.sortDirection, SellerActiveListingsSortDirection::ascending);
    EXPECT_EQ(state.searchText, "lamp");
    EXPECT_EQ(state.ageFilter, SellerActiveListingsAgeFilter::olderThan90Days);

    // Eight columns; "Available" and "Sold" do not sort.
    const auto& columns = Rules::tableColumns();
    ASSERT_EQ(columns.size(), 8u);
    int width = 0;
    for (const auto& column : columns) width += column.width;
    EXPECT_EQ(width, 1390);
    EXPECT_EQ(columns[2].title, "Available");
    EXPECT_FALSE(columns[2].sortField);
    EXPECT_FALSE(columns[3].sortField);
    EXPECT_TRUE(columns[1].isTrailing);
    EXPECT_EQ(columns[7].sortField, Field::endDate);
}

// The table fits the width it is offered: the item column takes the room a
// wide table leaves and gives way first in a narrower one; then every column
// narrows in proportion, never below its minimum, and only a table narrower
// than every minimum is wider than offered.
TEST(SellerListingsWorkspaceRules, TheColumnsShareTheWidthTheTableIsOffered)
{
    const auto& columns = Rules::tableColumns();
    const auto sum = [](const std::vector<double>& widths) {
        double total = 0;
        for (double width : widths) total += width;
        return total;
    };
    double least = 0;
    for (const auto& column : columns) least += column.minimumWidth + 2 * Rules::tableCellPadding;
    struct Case {
        const char* what;
        double offered;
        /// The item column's cell, padding included.
        double item;
        /// Every other column at its full width.
        bool othersFull;
    };
    const std::vector<Case> cases{
        {"wider than every column", 1700, 1700 - 1010, true},
        {"every column at its width", 1550, 540, true},
        {"the item column gives way first", 1350, 340, true},
        {"narrower: every column gives", 1100, -1, false},
        {"the window's minimum", 890, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> widths = Rules::tableCellWidths(c.offered);
        ASSERT_EQ(widths.size(), columns.size());
        EXPECT_NEAR(sum(widths), c.offered, 0.01) << "the table is as wide as offered";
        if (c.item >= 0) {
            EXPECT_NEAR(widths[0], c.item, 0.01);
        }
        for (std::size_t index = 1; index < columns.size(); ++index) {
            const double full = Rules::tableCellWidth(columns[index]);
            if (c.othersFull) {
                EXPECT_NEAR(widths[index], full, 0.01) << columns[index].title;
            }
            EXPECT_LE(widths[index], full + 0.01) << columns[index].title;
            EXPECT_GE(widths[index], columns[index].minimumWidth + 2 * Rules::tableCellPadding - 0.01)
                << columns[index].title;
        }
    }
    const std::vector<double> narrowest = Rules::tableCellWidths(400);
    EXPECT_NEAR(sum(narrowest), least, 0.01) << "below every minimum the table scrolls";
    for (std::size_t index = 0; index < columns.size(); ++index)
        EXPECT_NEAR(narrowest[index], columns[index].minimumWidth + 2 * Rules::tableCellPadding, 0.01);
}

// The dates keep one line of date and time while any other column can still give; below that every row shows each
// date over its time, never a date cut between its words, and only below every least does the table scroll.
TEST(SellerListingsWorkspaceRules, TheDateColumnsKeepOneLineUntilEveryOtherColumnIsAtItsLeast)
{
    const auto& columns = Rules::tableColumns();
    std::vector<std::size_t> dates;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        if (columns[index].oneLineWidth > 0) dates.push_back(index);
    }
    ASSERT_EQ(dates.size(), 2u) << "the start and end dates";
    struct Case {
        const char* what;
        double offered;
        bool oneLine;
        /// Every column but the dates at its least.
        bool othersAtLeast;
    };
    const std::vector<Case> cases{
        {"every column at its width", 1550, true, false}, {"the wide window's table", 1130, true, false},
        {"a laptop's table", 1056, true, false},          {"just room for one line", 966.5, true, false},
        {"just short of it", 965, false, true},           {"the window's minimum", 890, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> widths = Rules::tableCellWidths(c.offered);
        EXPECT_EQ(Rules::tableDatesOnOneLine(c.offered), c.oneLine);
        for (std::size_t index = 0; index < columns.size(); ++index) {
            const double content = widths[index] - 2 * Rules::tableCellPadding;
            const bool isDate = columns[index].oneLineWidth > 0;
            if (isDate && c.oneLine) {
                EXPECT_GE(content, columns[index].oneLineWidth - 0.01) << columns[index].title;
            }
            if (isDate) {
                EXPECT_GE(content, columns[index].minimumWidth - 0.01) << "a date's words on one line";
            }
            if (!isDate && c.othersAtLeast) {
                EXPECT_NEAR(content, columns[index].minimumWidth, 0.01) << columns[index].title;
            }
        }
    }
}

TEST(SellerListingsWorkspaceRules, RowTextsOfTheTable)
{
    EbaySellerActiveListing listing;
    listing.listingID = " 110553218896";
    listing.title = "  Brass desk lamp\n";
    listing.sku = " QM-12 ";
    listing.currentPrice = "1,234.5";
    listing.currency = "USD";
    listing.quantityAvailable = 3;
    listing.quantitySold = 1200;
    listing.startTime = rulesNow - std::chrono::seconds(172'800);
    listing.endTime = rulesNow + std::chrono::hours(24);
    const Rules::RowTexts texts = Rules::rowTexts(listing, "EBAY_US", "en_US", rulesNow);
    EXPECT_EQ(texts.displayTitle, "Brass desk lamp");
    EXPECT_EQ(texts.itemIDText, "Item ID  110553218896") << "the id as eBay gave it";
    EXPECT_EQ(texts.priceText, "$1,234.50");
    EXPECT_EQ(texts.availableText, "3");
    EXPECT_EQ(texts.soldText, "1200");
    EXPECT_EQ(texts.skuText, "QM-12");
    EXPECT_EQ(texts.timeListedText, "2 days");
    EXPECT_EQ(texts.startDateText, SellerListingsFormattingCoordinator::tableDate(listing.startTime));
    EXPECT_EQ(texts.endDateText, SellerListingsFormattingCoordinator::tableDate(listing.endTime));
    // The two-line form is the one-line date with its time moved under it: the same words, the break in place of
    // the comma between them.
    for (const std::string* lines : {&texts.startDateLinesText, &texts.endDateLinesText}) {
        const std::size_t lineBreak = lines->find('\n');
        ASSERT_NE(lineBreak, std::string::npos) << *lines;
        EXPECT_EQ(lines->find('\n', lineBreak + 1), std::string::npos) << "two lines, no more";
        const std::string& oneLine = lines == &texts.startDateLinesText ? texts.startDateText : texts.endDateText;
        EXPECT_EQ(lines->substr(0, lineBreak) + ", " + lines->substr(lineBreak + 1), oneLine);
    }

    struct Case {
        long long secondsAgo;
        const char* text;
    };
    for (const Case& c :
         std::vector<Case>{{86'399, "<1 day"}, {86'400, "1 day"}, {172'800, "2 days"}, {-60, "<1 day"}}) {
        listing.startTime = rulesNow - std::chrono::seconds(c.secondsAgo);
        EXPECT_EQ(Rules::rowTexts(listing, "EBAY_US", "en_US", rulesNow).timeListedText, c.text) << c.secondsAgo;
    }

    EbaySellerActiveListing bare;
    bare.listingID = "110553218897";
    bare.title = "   ";
    bare.currentPrice = " ";
    bare.currency = "USD";
    const Rules::RowTexts empty = Rules::rowTexts(bare, "", "en_US", rulesNow);
    EXPECT_EQ(empty.displayTitle, "Untitled eBay Listing");
    EXPECT_EQ(empty.priceText, "");
    EXPECT_EQ(empty.availableText, "") << "no quantity is not 0";
    EXPECT_EQ(empty.soldText, "");
    EXPECT_EQ(empty.timeListedText, "");
    EXPECT_EQ(empty.startDateText, "");
    EXPECT_EQ(empty.startDateLinesText, "");

    bare.currentPrice = "Best offer";
    EXPECT_EQ(Rules::rowTexts(bare, "EBAY_US", "en_US", rulesNow).priceText, "$Best offer");
}

} // namespace
} // namespace quendral

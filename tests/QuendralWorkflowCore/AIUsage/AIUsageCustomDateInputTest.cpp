/*
 * Checks how a typed custom date is read in month-first and day-first marketplaces and what the
 * input field shows after a commit. Typed text goes through the parser first, then through a
 * commit that either takes the new day or keeps the current selection. Expected values are built
 * from wall-clock literals, so a parsed day has to equal midnight of that day.
 */
#include "QuendralWorkflowCore/AIUsage/AIUsageCustomDateInput.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Input = AIUsageCustomDateInput;
constexpr auto mdy = EbayMarketplaceDateOrder::monthDayYear;
constexpr auto dmy = EbayMarketplaceDateOrder::dayMonthYear;

// The parse result is dereferenced unchecked, so a literal has to fit the pattern exactly.
Date at(std::string_view text) { return *date::parse(text, "yyyy-MM-dd HH:mm:ss"); }

TEST(AIUsageCustomDateInputTest, TypedTextsInBothOrders)
{
    struct Case {
        EbayMarketplaceDateOrder order;
        const char* typed;
        // Empty means the text must be refused.
        std::optional<const char*> day;
    };
    // The same text, 05/03/2025, appears under both orders: 3 May when the month leads, 5 March
    // when the day leads.
    for (const Case& c : {
             Case{mdy, "3-5-2025", "2025-03-05 00:00:00"},
             Case{mdy, "3/5/2025", "2025-03-05 00:00:00"},
             Case{mdy, " 03/05/2025\n", "2025-03-05 00:00:00"},
             Case{mdy, "05/03/2025", "2025-05-03 00:00:00"},
             Case{dmy, "5.3.2025", "2025-03-05 00:00:00"},
             Case{dmy, "05/03/2025", "2025-03-05 00:00:00"},
             Case{mdy, "25/12/2025", std::nullopt},
             Case{mdy, "13/01/2025", std::nullopt},
             Case{mdy, "2/30/2025", std::nullopt},
             Case{mdy, "2025-03-05", std::nullopt},
             Case{mdy, "March 5", std::nullopt},
             Case{mdy, "   ", std::nullopt},
         }) {
        const auto parsed = Input::parsedTypedDate(c.typed, c.order);
        if (c.day) {
            EXPECT_EQ(parsed, at(*c.day)) << c.typed;
        } else {
            EXPECT_EQ(parsed, std::nullopt) << c.typed;
        }
    }
}

TEST(AIUsageCustomDateInputTest, ACommitShowsTheSelectionInTheDisplayPattern)
{
    // The afternoon time tells a kept selection (15:45) apart from a freshly parsed day (00:00).
    const Date selection = at("2025-01-20 15:45:00");
    auto commit = Input::commitTextInput("3-5-2025", selection, mdy);
    EXPECT_TRUE(commit.accepted);
    EXPECT_EQ(commit.selection, at("2025-03-05 00:00:00"));
    EXPECT_EQ(commit.draftText, "03/05/2025");
    // Refused text shows the selection again.
    commit = Input::commitTextInput("2025-03-05", selection, mdy);
    EXPECT_FALSE(commit.accepted);
    EXPECT_EQ(commit.selection, selection);
    EXPECT_EQ(commit.draftText, "01/20/2025");
    // The shown text reads back as the start of the same day, in either order.
    for (const auto order : {mdy, dmy}) {
        commit = Input::commitTextInput(Input::formattedSelectionText(selection, order), selection, order);
        EXPECT_TRUE(commit.accepted);
        EXPECT_EQ(commit.selection, at("2025-01-20 00:00:00"));
    }
    EXPECT_EQ(Input::formattedSelectionText(selection, dmy), "20/01/2025");
    EXPECT_EQ(Input::placeholder(dmy), "DD/MM/YYYY");
}

} // namespace
} // namespace quendral

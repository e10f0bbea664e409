#include "QuendralWorkflowCore/FastIdentification/FastIDResultEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace quendral {
namespace {

using namespace FastIDResultRules;

RowRunResult fastIDResult(std::string item, std::string low, std::string high, std::string confidence,
                          RowRunStatus status = RowRunStatus::success)
{
    RowRunResult result;
    result.status = status;
    result.identifiedItem = std::move(item);
    result.estimatedPriceLow = std::move(low);
    result.estimatedPriceHigh = std::move(high);
    result.modelConfidence = std::move(confidence);
    return result;
}

FastIDResultEntry fastIDEntry(std::int64_t number, RowRunResult result)
{
    return {.row = ImageRow{.id = Uuid::random(), .images = {}, .createdAt = {}},
            .entryNumber = number,
            .result = std::move(result)};
}

std::vector<std::int64_t> fastIDOrder(std::vector<FastIDResultEntry> entries, FastIDSortState sort)
{
    sortEntries(entries, sort);
    std::vector<std::int64_t> numbers;
    for (const FastIDResultEntry& entry : entries) numbers.push_back(entry.entryNumber);
    return numbers;
}

TEST(FastIDResultEntries, PriceTextsParseAsTheSellerWroteThemOrNotAtAll)
{
    const std::vector<std::pair<std::string, std::optional<double>>> cases{
        {"$1,234.50", 1234.5},   {"1,234", 1234},
        {"  12 \n", 12},         {"1.234,56", 1.23456},  // the comma is taken for a thousands separator
        {"-3.5e1", -35},         {"$ 12", std::nullopt}, // a space is left after the "$"
        {"12-20", std::nullopt}, {"USD 12", std::nullopt},
        {"€12", std::nullopt},   {"12 dollars", std::nullopt},
        {"", std::nullopt},      {"   ", std::nullopt},
        {"nan", std::nullopt},   {"NaN", std::nullopt},
        {"inf", std::nullopt},   {"-Infinity", std::nullopt},
        {"0x1p3", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::optional<double> parsed = FastIDResultEntry::parsedPrice(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value());
        if (expected) {
            EXPECT_DOUBLE_EQ(*parsed, *expected);
        }
    }
}

TEST(FastIDResultEntries, LabelsRanksAndNotes)
{
    struct Case {
        RowRunResult result;
        std::string label;
        std::optional<int> rank;
        std::string tint;
    };
    const std::vector<Case> cases{
        {fastIDResult("A", "", "", "  HIGH \n"), "High", 3, "success"},
        {fastIDResult("A", "", "", "medium"), "Medium", 2, "warning"},
        {fastIDResult("A", "", "", "Low"), "Low", 1, "danger"},
        {fastIDResult("A", "", "", "very high"), "Very High", std::nullopt, "mutedInk"},
        {fastIDResult("A", "", "", ""), "Unknown", std::nullopt, "mutedInk"},
        {fastIDResult("A", "", "", "high", RowRunStatus::failed), "Failed", std::nullopt, "danger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FastIDResultEntry entry = fastIDEntry(1, c.result);
        EXPECT_EQ(entry.confidenceLabel(), c.label);
        EXPECT_EQ(entry.confidenceSortRank(), c.rank);
        EXPECT_EQ(confidenceTint(entry), c.tint);
    }

    RowRunResult failed = fastIDResult("Failed", "", "", "", RowRunStatus::failed);
    failed.rawResponse = "  The provider timed out.\n";
    EXPECT_EQ(fastIDEntry(1, failed).notesText(), "The provider timed out.");
    failed.identificationNotes = " Blurry photo ";
    EXPECT_EQ(fastIDEntry(1, failed).notesText(), "Blurry photo");
    RowRunResult succeeded = fastIDResult("Lamp", "", "", "high");
    succeeded.rawResponse = "{\"item_name\":\"Lamp\"}";
    EXPECT_EQ(fastIDEntry(1, succeeded).notesText(), "No notes");
}

TEST(FastIDResultEntries, EntriesFollowTheStoresRowsAndNumberThemByPosition)
{
    std::vector<ImageRow> rows(4);
    for (ImageRow& row : rows) row.id = Uuid::random();
    EXPECT_TRUE(resultEntries(rows, {}).empty());

    const std::map<Uuid, RowRunResult> results{{rows[3].id, fastIDResult("D", "", "", "")},
                                               {rows[1].id, fastIDResult("B", "", "", "")},
                                               {Uuid::random(), fastIDResult("gone", "", "", "")}};
    const std::vector<FastIDResultEntry> entries = resultEntries(rows, results);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id(), rows[1].id);
    EXPECT_EQ(entries[0].entryNumber, 2);
    EXPECT_EQ(entries[1].id(), rows[3].id);
    EXPECT_EQ(entries[1].entryNumber, 4);
}

TEST(FastIDResultEntries, EverySortFieldBothWaysWithMissingKeysLastAndTiesByEntryNumber)
{
    const std::vector<FastIDResultEntry> entries{
        fastIDEntry(1, fastIDResult("  lamp ", "20", "40", "medium")),
        fastIDEntry(2, fastIDResult("Anvil", "", "", "high")),
        fastIDEntry(3, fastIDResult("LAMP", "5", "$1,200", "low")),
        fastIDEntry(4, fastIDResult("Failed", "", "", "high", RowRunStatus::failed)),
        fastIDEntry(5, fastIDResult("", "20", "n/a", "very high")),
        fastIDEntry(6, fastIDResult("zebra", "1e1", "15", "High")),
    };
    using Order = std::vector<std::int64_t>;
    const std::vector<std::pair<FastIDSortState, Order>> cases{
        {{FastIDSortField::entryNumber, true}, {1, 2, 3, 4, 5, 6}},
        {{FastIDSortField::entryNumber, false}, {6, 5, 4, 3, 2, 1}},
        // "anvil" < "failed" < "lamp" (1, 3 tie) < "unknown item" < "zebra".
        {{FastIDSortField::itemName, true}, {2, 4, 1, 3, 5, 6}},
        {{FastIDSortField::itemName, false}, {6, 5, 1, 3, 4, 2}},
        {{FastIDSortField::estimatedPriceLow, true}, {3, 6, 1, 5, 2, 4}},
        {{FastIDSortField::estimatedPriceLow, false}, {1, 5, 6, 3, 2, 4}},
        {{FastIDSortField::estimatedPriceHigh, true}, {6, 1, 3, 2, 4, 5}},
        {{FastIDSortField::estimatedPriceHigh, false}, {3, 1, 6, 2, 4, 5}},
        {{FastIDSortField::confidence, true}, {3, 1, 2, 6, 4, 5}},
        {{FastIDSortField::confidence, false}, {2, 6, 1, 3, 4, 5}},
    };
    for (const auto& [sort, expected] : cases) {
        SCOPED_TRACE(sortBadge(sort).text);
        EXPECT_EQ(fastIDOrder(entries, sort), expected);
    }
}

TEST(FastIDResultEntries, TheOrderIsStrictAndWeakOverRandomEntries)
{
    std::mt19937 random(64);
    const std::vector<std::string> names{"lamp", "LAMP ", "anvil", "", "Émile", "E\u0301mile", "zebra"};
    const std::vector<std::string> prices{"", "12", "12.0", "$5", "abc", "1,000", "nan", "-4"};
    const std::vector<std::string> confidences{"high", "low", "medium", "", "HIGH", "maybe"};
    std::vector<FastIDSortKeys> keys;
    for (int number = 1; number <= 60; ++number) {
        const RowRunResult result = fastIDResult(names[random() % names.size()], prices[random() % prices.size()],
                                                 prices[random() % prices.size()],
                                                 confidences[random() % confidences.size()],
                                                 random() % 5 == 0 ? RowRunStatus::failed : RowRunStatus::success);
        keys.push_back(FastIDSortKeys::of(fastIDEntry(number, result)));
    }
    // The two spellings of "Émile" are one name.
    EXPECT_EQ(FastIDSortKeys::of(fastIDEntry(1, fastIDResult("Émile", "", "", ""))).itemName,
              FastIDSortKeys::of(fastIDEntry(1, fastIDResult("E\u0301MILE", "", "", ""))).itemName);
    for (FastIDSortField field :
         {FastIDSortField::entryNumber, FastIDSortField::itemName, FastIDSortField::estimatedPriceLow,
          FastIDSortField::estimatedPriceHigh, FastIDSortField::confidence}) {
        for (bool ascending : {true, false}) {
            const FastIDSortState sort{field, ascending};
            SCOPED_TRACE(sortBadge(sort).text);
            for (const auto& a : keys) {
                ASSERT_FALSE(precedes(a, a, sort));
                for (const auto& b : keys) {
                    // Entry numbers differ, so the order is total.
                    if (a.entryNumber != b.entryNumber) {
                        ASSERT_NE(precedes(a, b, sort), precedes(b, a, sort));
                    }
                    for (const auto& c : keys) {
                        if (precedes(a, b, sort) && precedes(b, c, sort)) {
                            ASSERT_TRUE(precedes(a, c, sort));
                        }
                    }
                }
            }
        }
    }
}

TEST(FastIDResultEntries, TogglingASortColumn)
{
    FastIDSortState sort;
    EXPECT_EQ(sortBadge(sort), (RibbonBadge{"# Asc", "arrow.up", "mutedInk"}));
    sort = toggleFastIDSort(sort, FastIDSortField::estimatedPriceLow);
    EXPECT_EQ(sort, (FastIDSortState{FastIDSortField::estimatedPriceLow, false}));
    sort = toggleFastIDSort(sort, FastIDSortField::estimatedPriceLow);
    EXPECT_EQ(sort, (FastIDSortState{FastIDSortField::estimatedPriceLow, true}));
    sort = toggleFastIDSort(sort, FastIDSortField::itemName);
    EXPECT_EQ(sort, (FastIDSortState{FastIDSortField::itemName, true}));
    for (FastIDSortField field :
         {FastIDSortField::estimatedPriceHigh, FastIDSortField::confidence, FastIDSortField::entryNumber}) {
        EXPECT_EQ(toggleFastIDSort(sort, field).ascending, field == FastIDSortField::entryNumber);
    }
    EXPECT_EQ(sortBadge({FastIDSortField::estimatedPriceHigh, false}),
              (RibbonBadge{"Est. High Desc", "arrow.down", "mutedInk"}));
}

TEST(FastIDResultEntries, RibbonCountsAndExport)
{
    using Badges = std::vector<RibbonBadge>;
    EXPECT_EQ(countBadges({.groups = 0, .identified = 0}),
              (Badges{{"0 groups", "list.number", "accent"}, {"0 identified", "checkmark.circle.fill", "success"}}));
    EXPECT_EQ(countBadges({.groups = 1, .identified = 1}).front().text, "1 group");
    EXPECT_EQ(countBadges({.groups = 3, .identified = 2}),
              (Badges{{"3 groups", "list.number", "accent"},
                      {"2 identified", "checkmark.circle.fill", "success"},
                      {"1 failed", "exclamationmark.triangle.fill", "danger"}}));

    EXPECT_FALSE(canExportResults(std::nullopt));
    EXPECT_FALSE(canExportResults(" \n\t"));
    EXPECT_TRUE(canExportResults("/data/results/fast-id.csv"));
}

TEST(FastIDResultEntries, CellTextsAndStripes)
{
    EXPECT_EQ(priceText("12.5", "en_US"), "$12.50");
    EXPECT_EQ(priceText("1,234.5", "en_US"), "$1,234.50");
    EXPECT_EQ(priceText("12.5", "de_DE"), "12,50\u00A0€");
    EXPECT_EQ(priceText("", "en_US"), "-");
    EXPECT_EQ(priceText("about twelve", "en_US"), "-");

    EXPECT_EQ(itemNameText(fastIDResult(" \n", "", "", "")), "Unknown item");
    EXPECT_EQ(itemNameText(fastIDResult("  Brass lamp ", "", "", "")), "Brass lamp");
    RowRunResult category;
    EXPECT_EQ(categoryText(category), "-");
    category.ebayCategoryPath = " Home > Lamps ";
    EXPECT_EQ(categoryText(category), "Home > Lamps");
    EXPECT_EQ(photoCountText(0), "0 photos");
    EXPECT_EQ(photoCountText(1), "1 photo");
    EXPECT_EQ(photoCountText(3), "3 photos");

    EXPECT_EQ(rowStripe(fastIDEntry(3, fastIDResult("A", "", "", ""))), RowStripe::odd);
    EXPECT_EQ(rowStripe(fastIDEntry(4, fastIDResult("A", "", "", ""))), RowStripe::even);
    EXPECT_EQ(rowStripe(fastIDEntry(4, fastIDResult("A", "", "", "", RowRunStatus::failed))), RowStripe::failed);
}

TEST(FastIDResultEntries, TheColumnSetFollowsCategorySuggestions)
{
    const auto titles = [](bool suggestions) {
        std::vector<std::string> result;
        for (const Column& column : columns(suggestions)) result.push_back(column.title);
        return result;
    };
    EXPECT_EQ(titles(false), (std::vector<std::string>{"#", "Photo", "Item", "Est. Low", "Est. High", "Verify Price",
                                                       "Confidence", "Notes"}));
    EXPECT_EQ(titles(true), (std::vector<std::string>{"#", "Photo", "Item", "Suggested Category", "Est. Low",
                                                      "Est. High", "Verify Price", "Confidence", "Notes"}));
    EXPECT_EQ(minimumTableWidth(false), 1268);
    EXPECT_EQ(minimumTableWidth(true), 1600);
    const std::vector<Column> withCategory = columns(true);
    EXPECT_TRUE(withCategory[0].isTrailing);
    EXPECT_EQ(std::count_if(withCategory.begin(), withCategory.end(), [](const Column& c) { return c.sortField; }), 5);
}

} // namespace
} // namespace quendral

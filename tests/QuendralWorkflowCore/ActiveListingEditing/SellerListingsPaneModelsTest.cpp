#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"

#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using Ids = std::vector<std::string>;
const Date now = *date::parseIso8601("2026-12-17T12:00:00Z");
Date daysBefore(double days)
{
    return now - std::chrono::microseconds(static_cast<long long>(days * 86'400'000'000.0));
}

EbaySellerActiveListing listing(std::string id, std::string title, std::string price = "", std::string sku = "")
{
    EbaySellerActiveListing value;
    value.listingID = std::move(id);
    value.title = std::move(title);
    value.currentPrice = std::move(price);
    value.sku = std::move(sku);
    return value;
}

Ids idsOf(const std::vector<EbaySellerActiveListing>& rows)
{
    Ids ids;
    for (const auto& row : rows) ids.push_back(row.listingID);
    return ids;
}

TEST(SellerListingsPane, SearchTokensAndMatches)
{
    EXPECT_EQ(sellerActiveListingsNormalizedSearchTokens("Air-Max 90/12.99 Café_x"),
              (Ids{"air", "max", "90", "12", "99", "café", "x"}));
    EXPECT_TRUE(sellerActiveListingsNormalizedSearchTokens("  - ").empty());

    struct Case {
        std::string query;
        std::vector<std::string> fields;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"", {"anything"}, true},
        {"  ", {"anything"}, true},
        {"--", {"anything"}, true},
        {"air max", {"Air-Max 90"}, true},
        {"nike 90", {"Nike Air Max 90", "1", ""}, true},
        {"nike 90", {"Nike Air Max 95", "1", ""}, false},
        {"12.99", {"Lamp", "", "", "12.99"}, true},
        {"cafe", {"Café"}, false},
        {"MAX", {"air max"}, true},
        // A token never spans two fields.
        {"lampsku", {"Lamp", "SKU"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sellerActiveListingsMatchesSearchQuery(c.query, c.fields), c.matches) << c.query;
}

TEST(SellerListingsPane, PriceReader)
{
    struct Case {
        std::string text;
        std::optional<std::string> value;
    };
    for (const Case& c : std::vector<Case>{{"12.50", "12.5"},
                                           {" $12.50 ", "12.5"},
                                           {"12.50 USD", "12.5"},
                                           {"1,299", "1299"},
                                           {"1.2.3", "1.2"},
                                           {"--", std::nullopt},
                                           {"abc", std::nullopt},
                                           {"", std::nullopt},
                                           {"-3", "-3"}}) {
        const auto value = sellerActiveListingsDecimal(c.text);
        EXPECT_EQ(value ? std::optional<std::string>(value->toString()) : std::nullopt, c.value) << c.text;
    }
}

TEST(SellerListingsPane, SearchFindsEveryField)
{
    auto sold = listing("110000000001", "Lamp");
    sold.quantitySold = 4711;
    auto blank = listing("110000000002", "   ");
    const std::vector<EbaySellerActiveListing> rows = {sold, blank, listing("110000000003", "Chair", "9.99", "SKU-77")};
    SellerActiveListingsPaneState pane;
    for (const auto& [query, expected] : std::vector<std::pair<std::string, Ids>>{{"4711", {"110000000001"}},
                                                                                  {"0000000002", {"110000000002"}},
                                                                                  {"untitled", {"110000000002"}},
                                                                                  {"sku 77", {"110000000003"}},
                                                                                  {"9.99", {"110000000003"}}}) {
        pane.searchText = query;
        EXPECT_EQ(idsOf(pane.filteredListings(rows, now)), expected) << query;
    }
}

TEST(SellerListingsPane, TokensKeptFromSearchToSearchListWhatAFreshSearchLists)
{
    std::vector<EbaySellerActiveListing> rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back(listing(std::to_string(110000000000 + i), "Brass Lamp No. " + std::to_string(i),
                               i % 3 ? "24.99" : "9.50", i % 2 ? "LAMP-" + std::to_string(i) : ""));
    const SellerActiveListingsPaneIndex index(rows);
    const SellerActiveListingsPaneIndex other(std::vector<EbaySellerActiveListing>(rows.begin(), rows.begin() + 7));
    SellerActiveListingsTokenMatches kept;
    // Typed, erased, typed again in another case and filtered, with more tokens than are kept at once.
    std::vector<std::string> searches;
    const std::string typed = "no. 43 lamp";
    for (std::size_t length = 0; length <= typed.size(); ++length) searches.push_back(typed.substr(0, length));
    for (std::size_t length = typed.size(); length-- > 0;) searches.push_back(typed.substr(0, length));
    for (int i = 0; i < 40; ++i) searches.push_back("BRASS " + std::to_string(i));
    searches.insert(searches.end(), {"no. 4", "  no.   4  ", "9.5", "lamp-1", "nothing"});
    SellerActiveListingsPaneState pane;
    for (const auto label :
         {SellerActiveListingsCustomLabelFilter::all, SellerActiveListingsCustomLabelFilter::withCustomLabel}) {
        pane.customLabelFilter = label;
        for (const std::string& search : searches) {
            pane.searchText = search;
            SCOPED_TRACE(search);
            EXPECT_EQ(pane.filteredPositions(index, now, nullptr, &kept), pane.filteredPositions(index, now));
        }
    }
    pane.searchText = "no. 4";
    EXPECT_EQ(pane.filteredPositions(other, now, nullptr, &kept), pane.filteredPositions(other, now))
        << "another index is not answered from the last one's tokens";
}

TEST(SellerListingsPane, LabelAndAgeFiltersAtTheirBounds)
{
    auto thirty = listing("1", "A", "", "SKU");
    thirty.startTime = daysBefore(30);
    auto ninety = listing("2", "B", "", "   ");
    ninety.startTime = daysBefore(90);
    auto future = listing("3", "C");
    future.startTime = now + std::chrono::hours(1);
    auto noStart = listing("4", "D", "", "X");
    auto justOver = listing("5", "E");
    justOver.startTime = daysBefore(30) - std::chrono::seconds(1);
    const std::vector<EbaySellerActiveListing> rows = {thirty, ninety, future, noStart, justOver};

    using Age = SellerActiveListingsAgeFilter;
    using Label = SellerActiveListingsCustomLabelFilter;
    struct Case {
        Label label;
        Age age;
        Ids expected;
    };
    for (const Case& c : std::vector<Case>{
             {Label::all, Age::all, {"1", "2", "3", "4", "5"}},
             {Label::withCustomLabel, Age::all, {"1", "4"}},
             {Label::withoutCustomLabel, Age::all, {"2", "3", "5"}},
             {Label::all, Age::newerThan30Days, {"1", "3"}},
             {Label::all, Age::olderThan90Days, {"2"}},
             {Label::all, Age::olderThan180Days, {}},
         }) {
        SellerActiveListingsPaneState pane{
            .customLabelFilter = c.label, .ageFilter = c.age, .sortField = SellerActiveListingsSortField::item};
        EXPECT_EQ(idsOf(pane.filteredListings(rows, now)), c.expected);
    }
}

TEST(SellerListingsPane, EverySortFieldBothWaysWithMissingValuesLast)
{
    auto a = listing("A1", "apple", "10", "beta");
    a.startTime = daysBefore(3);
    a.endTime = now + std::chrono::hours(5);
    auto b = listing("B1", "Banana", "9.5", "");
    b.startTime = daysBefore(1);
    auto c = listing("C1", "cherry", "", "Alpha");
    c.endTime = now + std::chrono::hours(1);
    auto d = listing("D1", "date", "abc", "gamma");
    d.startTime = daysBefore(2);
    d.endTime = now + std::chrono::hours(3);
    const std::vector<EbaySellerActiveListing> rows = {a, b, c, d};

    using Field = SellerActiveListingsSortField;
    struct Case {
        Field field;
        Ids ascending, descending;
    };
    for (const Case& test : std::vector<Case>{
             {Field::item, {"A1", "B1", "C1", "D1"}, {"D1", "C1", "B1", "A1"}},
             {Field::currentPrice, {"B1", "A1", "C1", "D1"}, {"A1", "B1", "C1", "D1"}},
             {Field::customLabel, {"C1", "A1", "D1", "B1"}, {"D1", "A1", "C1", "B1"}},
             {Field::timeListed, {"B1", "D1", "A1", "C1"}, {"A1", "D1", "B1", "C1"}},
             {Field::startDate, {"A1", "D1", "B1", "C1"}, {"B1", "D1", "A1", "C1"}},
             {Field::endDate, {"C1", "D1", "A1", "B1"}, {"A1", "D1", "C1", "B1"}},
         }) {
        SellerActiveListingsPaneState pane{.sortField = test.field};
        EXPECT_EQ(idsOf(pane.filteredListings(rows, now)), test.ascending) << static_cast<int>(test.field);
        pane.sortDirection = SellerActiveListingsSortDirection::descending;
        EXPECT_EQ(idsOf(pane.filteredListings(rows, now)), test.descending) << static_cast<int>(test.field);
    }
}

TEST(SellerListingsPane, TiesGoByTitleThenListingIDAscending)
{
    const std::vector<EbaySellerActiveListing> rows = {listing("B2", "Lamp", "5"), listing("b1", "lamp", "5"),
                                                       listing("A9", "Lamp", "5"), listing("Z1", "Bowl", "5")};
    for (auto direction :
         {SellerActiveListingsSortDirection::ascending, SellerActiveListingsSortDirection::descending}) {
        SellerActiveListingsPaneState pane{.sortField = SellerActiveListingsSortField::currentPrice,
                                           .sortDirection = direction};
        EXPECT_EQ(idsOf(pane.filteredListings(rows, now)), (Ids{"Z1", "A9", "B2", "b1"}));
    }
}

TEST(SellerListingsPane, ControlsBadgeAndJson)
{
    SellerActiveListingsPaneState pane;
    EXPECT_FALSE(pane.hasActiveFilters());
    pane.searchText = "  ";
    EXPECT_FALSE(pane.hasActiveFilters());
    pane.searchText = "--";
    EXPECT_TRUE(pane.hasActiveFilters());

    pane.toggleSort(SellerActiveListingsSortField::endDate);
    EXPECT_EQ(pane.sortDirection, SellerActiveListingsSortDirection::descending);
    pane.toggleSort(SellerActiveListingsSortField::endDate);
    EXPECT_EQ(pane.sortDirection, SellerActiveListingsSortDirection::ascending);
    pane.toggleSort(SellerActiveListingsSortField::endDate);
    pane.toggleSort(SellerActiveListingsSortField::item);
    EXPECT_EQ(pane.sortField, SellerActiveListingsSortField::item);
    EXPECT_EQ(pane.sortDirection, SellerActiveListingsSortDirection::ascending);

    pane.ageFilter = SellerActiveListingsAgeFilter::olderThan90Days;
    pane.resetFilters();
    EXPECT_EQ(pane, (SellerActiveListingsPaneState{.sortField = SellerActiveListingsSortField::item}));
    pane.reset();
    EXPECT_EQ(pane, SellerActiveListingsPaneState{});

    EXPECT_EQ(SellerActiveListingsPaneState::resultsBadgeText(0, 0), "0 total");
    EXPECT_EQ(SellerActiveListingsPaneState::resultsBadgeText(12, 12), "12 total");
    EXPECT_EQ(SellerActiveListingsPaneState::resultsBadgeText(12, 3), "3 of 12 shown");
    EXPECT_EQ(displayName(SellerActiveListingsAgeFilter::newerThan30Days), "30 Days or Newer");
    EXPECT_EQ(displayName(SellerActiveListingsCustomLabelFilter::withoutCustomLabel), "Missing SKU");

    const SellerActiveListingsPaneState chosen{
        .searchText = " lamp",
        .customLabelFilter = SellerActiveListingsCustomLabelFilter::withCustomLabel,
        .sortDirection = SellerActiveListingsSortDirection::descending};
    const nlohmann::json json = chosen;
    EXPECT_EQ(json["customLabelFilter"], "withCustomLabel");
    EXPECT_EQ(json.get<SellerActiveListingsPaneState>(), chosen);
    nlohmann::json unknown = json;
    unknown["sortField"] = "price";
    EXPECT_THROW(unknown.get<SellerActiveListingsPaneState>(), JsonReadError);
    nlohmann::json missing = json;
    missing.erase("ageFilter");
    EXPECT_THROW(missing.get<SellerActiveListingsPaneState>(), JsonReadError);
}

} // namespace
} // namespace quendral

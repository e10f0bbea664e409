/*
 * Checks the rules that narrow a usage history by date, provider, action and area, and the option
 * lists, titles and texts shown with them. Tests build small reports, start from the initial
 * filter state for a fixed now and change one field after another, so later expectations in a test
 * depend on the filters set before them. Filtering yields positions in the stored list instead of
 * copied reports. The current time is passed in, which keeps the date limits independent of the
 * real clock.
 */
#include "QuendralWorkflowCore/AIUsage/AIUsageHistoryFilters.h"

#include <gtest/gtest.h>

#include <map>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral {
namespace {

namespace Rules = AIUsageHistoryRules;

/// A wall-clock time in the pinned time zone (New York).
Date at(std::string_view text) { return *date::parse(text, "yyyy-MM-dd HH:mm:ss"); }

// The area defaults to draftBuilder, so a test that needs a report without one has to pass nullopt
// explicitly. The start is set two minutes before the given end, and the date filters are checked
// against that end.
RunUsageReport report(std::string runTypeID, Date endedAt, LLMProvider provider = LLMProvider::openAI,
                      std::optional<AIUsageArea> area = AIUsageArea::draftBuilder)
{
    RunUsageReport value;
    value.id = Uuid::random();
    value.runTypeID = std::move(runTypeID);
    value.usageArea = area;
    value.provider = provider;
    value.startedAt = endedAt - std::chrono::minutes(2);
    value.endedAt = endedAt;
    return value;
}

TEST(AIUsageHistoryFiltersTest, AReportWithoutAreaCountsByItsPreset)
{
    // With no stored area, the preset decides: fastItemIdentification counts as fastID, while the
    // general preset and a missing preset both count as draftBuilder.
    struct Case {
        std::optional<RunPresetID> preset;
        bool passesFastID;
        bool passesDraftBuilder;
    };
    for (const Case& c : {Case{RunPresetID::fastItemIdentification, true, false},
                          Case{RunPresetID::generalItemIdentification, false, true}, Case{std::nullopt, false, true}}) {
        // An empty run type and a null area leave the preset as the one thing that differs between
        // the cases.
        RunUsageReport value = report("", at("2025-03-10 12:00:00"), LLMProvider::openAI, std::nullopt);
        value.presetID = c.preset;
        EXPECT_EQ(matches(AIUsageAreaFilter::fastID, value), c.passesFastID);
        EXPECT_EQ(matches(AIUsageAreaFilter::draftBuilder, value), c.passesDraftBuilder);
        EXPECT_TRUE(matches(AIUsageAreaFilter::all, value));
        EXPECT_FALSE(matches(AIUsageAreaFilter::profile, value));
    }
}

TEST(AIUsageHistoryFiltersTest, DateFiltersTestTheEndTime)
{
    const Date now = at("2025-03-20 09:30:00");
    AIUsageHistoryFilterState state = AIUsageHistoryFilterState::initial(now);
    state.selectedDateFilterPreset = AIUsageDateFilterPreset::last7Days;
    // Exactly seven calendar days before now passes; a second earlier does not.
    EXPECT_TRUE(Rules::matchesDateFilter(state, at("2025-03-13 09:30:00"), now));
    EXPECT_FALSE(Rules::matchesDateFilter(state, at("2025-03-13 09:29:59"), now));
    state.selectedDateFilterPreset = AIUsageDateFilterPreset::last30Days;
    // Thirty calendar days back from 20 March is 18 February at the same wall-clock time. The
    // clocks change on 9 March in between, so subtracting 720 fixed hours would give 08:30 and
    // wrongly let 09:29:59 through.
    EXPECT_TRUE(Rules::matchesDateFilter(state, at("2025-02-18 09:30:00"), now));
    EXPECT_FALSE(Rules::matchesDateFilter(state, at("2025-02-18 09:29:59"), now));
    state.selectedDateFilterPreset = AIUsageDateFilterPreset::all;
    EXPECT_TRUE(Rules::matchesDateFilter(state, at("1999-01-01 00:00:00"), now));

    // A custom range counts whole days; a start after the end is swapped.
    state.selectedDateFilterPreset = AIUsageDateFilterPreset::custom;
    // The start is ten hours after the end on the same day, yet the whole of 10 March must match,
    // from 00:00:00 to 23:59:59.
    state.customStartDate = at("2025-03-10 18:00:00");
    state.customEndDate = at("2025-03-10 08:00:00");
    EXPECT_TRUE(Rules::matchesDateFilter(state, at("2025-03-10 00:00:00"), now));
    EXPECT_TRUE(Rules::matchesDateFilter(state, at("2025-03-10 23:59:59"), now));
    EXPECT_FALSE(Rules::matchesDateFilter(state, at("2025-03-11 00:00:00"), now));
    EXPECT_FALSE(Rules::matchesDateFilter(state, at("2025-03-09 23:59:59"), now));
    // The times of day are ignored here too: 3 March counts from midnight although the start says
    // 15:00, and the range runs up to, but not including, 6 March 00:00.
    state.customStartDate = at("2025-03-03 15:00:00");
    state.customEndDate = at("2025-03-05 01:00:00");
    EXPECT_TRUE(Rules::matchesDateFilter(state, at("2025-03-03 00:00:00"), now));
    EXPECT_FALSE(Rules::matchesDateFilter(state, at("2025-03-06 00:00:00"), now));
    // Across the change to summer time (9 March 2025 in New York) the day still ends at midnight.
    state.customStartDate = at("2025-03-09 12:00:00");
    // This day has 23 hours. Taking its end as midnight plus 24 hours would give 01:00 on 10
    // March, and the midnight checked below would pass.
    state.customEndDate = at("2025-03-09 12:00:00");
    EXPECT_TRUE(Rules::matchesDateFilter(state, at("2025-03-09 23:59:59"), now));
    EXPECT_FALSE(Rules::matchesDateFilter(state, at("2025-03-10 00:00:00"), now));
}

TEST(AIUsageHistoryFiltersTest, AllFourFiltersKeepTheStoredOrder)
{
    const Date now = at("2025-03-20 09:30:00");
    // The end times are deliberately not in date order, so a result sorted by date would differ
    // from one that keeps the stored order.
    std::vector<RunUsageReport> reports{
        report("identify-items", at("2025-03-19 10:00:00"), LLMProvider::openAI, AIUsageArea::fastID),
        report("test-api-key", at("2025-03-18 10:00:00"), LLMProvider::moonshot, AIUsageArea::profile),
        report("build-drafts", at("2025-03-01 10:00:00"), LLMProvider::openAI, AIUsageArea::draftBuilder),
        report("identify-items", at("2025-03-17 10:00:00"), LLMProvider::openAI, AIUsageArea::fastID),
    };
    AIUsageHistoryFilterState state = AIUsageHistoryFilterState::initial(now);
    EXPECT_EQ(Rules::filteredReportPositions(reports, state, now), (std::vector<std::size_t>{0, 1, 2, 3}));
    state.selectedDateFilterPreset = AIUsageDateFilterPreset::last7Days;
    // The limit is 13 March 09:30, so the report of 1 March at position 2 drops out.
    EXPECT_EQ(Rules::filteredReportPositions(reports, state, now), (std::vector<std::size_t>{0, 1, 3}));
    state.selectedProviderFilter = LLMProvider::openAI;
    // The filters add up: the date filter is still set, and the provider now removes the moonshot
    // report at position 1.
    EXPECT_EQ(Rules::filteredReportPositions(reports, state, now), (std::vector<std::size_t>{0, 3}));
    state.selectedActionFilterID = "identify-items";
    state.selectedAreaFilter = AIUsageAreaFilter::fastID;
    EXPECT_EQ(Rules::filteredReportPositions(reports, state, now), (std::vector<std::size_t>{0, 3}));
    state.selectedAreaFilter = AIUsageAreaFilter::profile;
    // Position 1 does have the profile area, but the provider and action filters still exclude it,
    // so nothing is left.
    EXPECT_TRUE(Rules::filteredReportPositions(reports, state, now).empty());

    // A stale action id: the title falls back, the filter still applies.
    state = AIUsageHistoryFilterState::initial(now);
    state.selectedActionFilterID = "change-category";
    EXPECT_EQ(Rules::selectedActionTitle(state, Rules::allActionOptions(reports)), "All Actions");
    EXPECT_TRUE(Rules::filteredReportPositions(reports, state, now).empty());
}

TEST(AIUsageHistoryFiltersTest, OptionListsAndTitles)
{
    const Date ended = at("2025-03-19 10:00:00");
    std::vector<RunUsageReport> reports{
        report("test-api-key", ended, LLMProvider::moonshot), report("build-drafts", ended, LLMProvider::openAI),
        report("identify-items", ended, LLMProvider::moonshot), report("build-drafts", ended, LLMProvider::openAI)};
    // The first report is from moonshot, yet openAI leads the result, so the order does not follow
    // first appearance. Repeated providers are merged.
    EXPECT_EQ(Rules::providerOptions(reports), (std::vector<LLMProvider>{LLMProvider::openAI, LLMProvider::moonshot}));
    EXPECT_TRUE(Rules::providerOptions({}).empty());
    const auto options = Rules::allActionOptions(reports);
    // Two build-drafts reports give one option, and each option pairs the run type with a readable
    // title.
    EXPECT_EQ(options, (std::vector<AIUsageActionFilterOption>{{"build-drafts", "Build Drafts"},
                                                               {"identify-items", "Identify Items"},
                                                               {"test-api-key", "Test API Key"}}));

    AIUsageHistoryFilterState state = AIUsageHistoryFilterState::initial(ended);
    EXPECT_EQ(Rules::selectedProviderTitle(state), "All Providers");
    EXPECT_EQ(Rules::selectedActionTitle(state, options), "All Actions");
    // A provider with no reports left still shows its short name.
    state.selectedProviderFilter = LLMProvider::google;
    EXPECT_EQ(Rules::selectedProviderTitle(state), "Google");
    state.selectedActionFilterID = "identify-items";
    EXPECT_EQ(Rules::selectedActionTitle(state, options), "Identify Items");

    EXPECT_EQ(title(AIUsageDateFilterPreset::last7Days), "7 Days");
    EXPECT_EQ(title(AIUsageAreaFilter::all), "All Areas");
    EXPECT_EQ(title(AIUsageAreaFilter::activeListings), "Live eBay Listings");
    EXPECT_EQ(aiUsageAreaFilterFromRawValue("fastID"), AIUsageAreaFilter::fastID);
    // An unknown raw value gives nullopt instead of falling back to a default preset.
    EXPECT_EQ(aiUsageDateFilterPresetFromRawValue("week"), std::nullopt);
}

TEST(AIUsageHistoryFiltersTest, ActiveFiltersAndReset)
{
    const Date now = at("2025-03-20 09:30:00");
    AIUsageHistoryFilterState state = AIUsageHistoryFilterState::initial(now);
    // The initial custom range covers the last thirty calendar days, keeping 09:30 on both ends
    // despite the clock change between them.
    EXPECT_EQ(state.customStartDate, at("2025-02-18 09:30:00"));
    EXPECT_EQ(state.customEndDate, now);
    // Custom dates alone are no active filter.
    state.customStartDate = at("2024-01-01 00:00:00");
    // The custom dates have no effect until the custom preset is chosen, so editing them must not
    // mark the list as filtered.
    EXPECT_FALSE(Rules::hasActiveFilters(state));
    state.selectedDateFilterPreset = AIUsageDateFilterPreset::custom;
    EXPECT_TRUE(Rules::hasActiveFilters(state));
    state = AIUsageHistoryFilterState::initial(now);
    state.selectedActionFilterID = "build-drafts";
    EXPECT_TRUE(Rules::hasActiveFilters(state));
}

TEST(AIUsageHistoryFiltersTest, TheMarketplaceOfTheFirstSnapshotFound)
{
    std::map<EbayEnvironment, EbayAccountDataSnapshot> snapshots;
    // The map is captured by reference, so snapshots added or changed further down are seen by the
    // same lookup without rebuilding it.
    auto lookup = [&snapshots](EbayEnvironment environment) -> std::optional<EbayAccountDataSnapshot> {
        const auto found = snapshots.find(environment);
        if (found == snapshots.end()) return std::nullopt;
        return found->second;
    };
    EXPECT_EQ(Rules::aiUsageDateRegistrationMarketplaceID(EbayEnvironment::production, lookup), std::nullopt);
    // Production has no snapshot yet, so the search moves on to sandbox. Its registration
    // marketplace is used, with the surrounding whitespace trimmed.
    snapshots[EbayEnvironment::sandbox].identity.registrationMarketplaceID = "  EBAY_GB \n";
    EXPECT_EQ(Rules::aiUsageDateRegistrationMarketplaceID(EbayEnvironment::production, lookup), "EBAY_GB");
    // Once production has a snapshot, it wins over sandbox, here through the marketplace of its
    // policies.
    snapshots[EbayEnvironment::production].policies.marketplaceID = "EBAY_AU";
    EXPECT_EQ(Rules::aiUsageDateRegistrationMarketplaceID(EbayEnvironment::production, lookup), "EBAY_AU");
    // A snapshot naming neither ends the search.
    snapshots[EbayEnvironment::production].policies.marketplaceID = " ";
    // Sandbox still holds EBAY_GB at this point, so nullopt shows that a blank production snapshot
    // does not fall through to it.
    EXPECT_EQ(Rules::aiUsageDateRegistrationMarketplaceID(EbayEnvironment::production, lookup), std::nullopt);
}

TEST(AIUsageHistoryFiltersTest, EntryCountAndLatestEntry)
{
    EXPECT_EQ(Rules::entryCountText(0), "0 entries");
    EXPECT_EQ(Rules::entryCountText(1), "1 entry");
    // Larger counts are written without a thousands separator.
    EXPECT_EQ(Rules::entryCountText(1250), "1250 entries");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The text after the date is left unchecked.
    EXPECT_EQ(Rules::latestEntryText(at("2025-03-05 14:07:00")).rfind("Latest Mar 5, 2025", 0), 0u);
}

} // namespace
} // namespace quendral

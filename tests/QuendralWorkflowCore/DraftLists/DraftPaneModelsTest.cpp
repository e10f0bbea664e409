#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

namespace quendral {
namespace {

Date at(const char* iso) { return *date::parseIso8601(iso); }

const Date now = at("2026-12-17T15:00:00Z");

SavedListingDraft savedDraft(std::string title, Date createdAt, std::string identifiedItem = {})
{
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.editorSnapshot.title = std::move(title);
    draft.identifiedItem = std::move(identifiedItem);
    draft.createdAt = createdAt;
    draft.lastSavedAt = createdAt;
    return draft;
}

PublishedDraftPublishEvent publishEvent(EbayEnvironment environment, Date publishedAt, std::string listingID = {})
{
    PublishedDraftPublishEvent event;
    event.id = Uuid::random();
    event.environment = environment;
    event.publishedAt = publishedAt;
    event.listingID = std::move(listingID);
    return event;
}

PublishedDraftRecord publishedRecord(std::string title, Date lastPublishedAt,
                                     std::vector<PublishedDraftPublishEvent> events = {})
{
    PublishedDraftRecord record;
    record.id = Uuid::random();
    record.editorSnapshot.title = std::move(title);
    record.lastPublishedAt = lastPublishedAt;
    record.publishEvents = std::move(events);
    return record;
}

template <class Record>
std::vector<std::string> titlesOf(const std::vector<const Record*>& shown)
{
    std::vector<std::string> titles;
    for (const Record* record : shown) titles.push_back(record->listPaneDisplayTitle());
    return titles;
}

/// Readiness from a table keyed by title; counts the questions asked.
struct ReadinessTable {
    std::map<std::string, bool> readyByTitle;
    int calls = 0;

    SavedDraftReadinessProvider provider()
    {
        return [this](const SavedListingDraft& draft) {
            ++calls;
            SavedDraftListingReadiness readiness;
            if (!readyByTitle[draft.editorSnapshot.title]) readiness.issues = {"Price is required."};
            return readiness;
        };
    }
};

TEST(DraftPaneModelsTest, SearchTokensSplitAtEveryNonAlphanumericAndLowerCase)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Red-Shoe", {"red", "shoe"}},
        {"   ", {}},
        {"#", {}},
        {"Blue_Ridge/90 blue", {"blue", "ridge", "90", "blue"}},
        {"Café Ⅻ", {"café", "ⅻ"}},
        {"LEGO® 10497", {"lego", "10497"}},
    };
    for (const auto& [query, tokens] : cases) EXPECT_EQ(draftListNormalizedSearchTokens(query), tokens) << query;
}

TEST(DraftPaneModelsTest, SearchMatchesEveryTokenInsideOneFieldNeverAcrossTwo)
{
    const std::vector<std::string> fields = {"Blue Ridge 90", "Pottery Mug", "SKU-7"};
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ridge9", true},      // across words inside one field
        {"mug blue", true},    // any order
        {"90pottery", false},  // never across two fields
        {"mug teapot", false}, // every token must occur
        {"  ", true},          // no tokens shows everything
        {"sku7", true},        // punctuation inside a field disappears
        {"POTTERY-mug", true},
    };
    for (const auto& [query, matches] : cases) EXPECT_EQ(draftListMatchesSearchQuery(query, fields), matches) << query;
}

TEST(DraftPaneModelsTest, SavedSearchReadsTitlesIdentifiersAndOriginalPhotoNamesOnly)
{
    auto lamp = savedDraft("Brass Lamp", now);
    lamp.editorSnapshot.identifierValue = "012345678905";
    lamp.images = {SavedDraftImage(Uuid::random(), "IMG_4411.HEIC", "5E0C-stored.jpg")};
    auto untitled = savedDraft("  ", now, "  ");
    auto spacesTitle = savedDraft("   ", now, "  Teapot ");
    const std::vector<SavedListingDraft> drafts = {lamp, untitled, spacesTitle};
    ReadinessTable readiness;

    const auto search = [&](std::string query) {
        return titlesOf(
            SavedDraftsPaneState{.searchText = std::move(query)}.filteredDrafts(drafts, readiness.provider(), now));
    };
    EXPECT_EQ(search("img 4411"), std::vector<std::string>{"Brass Lamp"});
    EXPECT_EQ(search("5e0c"), std::vector<std::string>{});
    EXPECT_EQ(search("untitled"), std::vector<std::string>{"Untitled Draft"});
    EXPECT_EQ(search("teapot"), std::vector<std::string>{"Teapot"});
    EXPECT_EQ(search("5678905"), std::vector<std::string>{"Brass Lamp"});
}

TEST(DraftPaneModelsTest, DateWindowsMoveBackCalendarDaysAcrossDaylightSaving)
{
    // 10 March 2026 noon in New York (EDT); 7 calendar days back is 3 March
    // noon EST, 17:00Z, an hour later than 7 × 24 hours back.
    const Date noonAfterChange = at("2026-03-10T16:00:00Z");
    const std::vector<std::tuple<DraftListDateFilter, const char*, bool>> cases = {
        {DraftListDateFilter::last7Days, "2026-03-03T17:00:00Z", true},
        {DraftListDateFilter::last7Days, "2026-03-03T16:59:59Z", false},
        {DraftListDateFilter::last7Days, "2026-03-03T16:30:00Z", false},
        {DraftListDateFilter::last30Days, "2026-02-08T17:00:00Z", true},
        {DraftListDateFilter::last30Days, "2026-02-08T16:59:59Z", false},
        {DraftListDateFilter::last90Days, "2025-12-10T17:00:00Z", true},
        {DraftListDateFilter::last90Days, "2025-12-10T16:59:59Z", false},
        {DraftListDateFilter::allTime, "1990-01-01T00:00:00Z", true},
    };
    for (const auto& [filter, created, inside] : cases)
        EXPECT_EQ(draftListMatchesRelativeDate(at(created), filter, noonAfterChange), inside)
            << draftListDateFilterTable.raw(filter) << " " << created;
}

TEST(DraftPaneModelsTest, SavedFiltersUseReadinessAndCreationDateNotLastSave)
{
    auto oldButRecentlySaved = savedDraft("Old Ready", now - std::chrono::days(40));
    oldButRecentlySaved.lastSavedAt = now;
    const std::vector<SavedListingDraft> drafts = {savedDraft("New Ready", now), savedDraft("New Issues", now),
                                                   oldButRecentlySaved};
    ReadinessTable readiness{.readyByTitle = {{"New Ready", true}, {"Old Ready", true}}};

    SavedDraftsPaneState ready{.readinessFilter = SavedDraftReadinessFilter::ready,
                               .dateFilter = DraftListDateFilter::last30Days};
    EXPECT_EQ(titlesOf(ready.filteredDrafts(drafts, readiness.provider(), now)), std::vector<std::string>{"New Ready"});
    // Asked only for the drafts the date window kept.
    EXPECT_EQ(readiness.calls, 2);

    SavedDraftsPaneState attention{.readinessFilter = SavedDraftReadinessFilter::needsAttention};
    EXPECT_EQ(titlesOf(attention.filteredDrafts(drafts, readiness.provider(), now)),
              std::vector<std::string>{"New Issues"});

    readiness.calls = 0;
    EXPECT_TRUE(SavedDraftsPaneState{}.filteredDrafts({}, readiness.provider(), now).empty());
    // Neither the filter nor the sort reads readiness: every draft is shown unasked.
    EXPECT_EQ(SavedDraftsPaneState{}.filteredDrafts(drafts, readiness.provider(), now).size(), drafts.size());
    EXPECT_EQ(readiness.calls, 0);
}

TEST(DraftPaneModelsTest, EverySavedSortModeBreaksTiesAsDocumented)
{
    const Date today = now;
    const Date lastYear = now - std::chrono::days(365);
    // Input order matters for the ties: "lamp" and "Lamp" compare equal.
    const std::vector<SavedListingDraft> drafts = {
        savedDraft("lamp", today),     savedDraft("Bowl", today),      savedDraft("Lamp", today),
        savedDraft("Anvil", lastYear), savedDraft("Zither", lastYear),
    };
    ReadinessTable readiness{.readyByTitle = {{"Anvil", true}, {"Zither", true}, {"Bowl", true}}};
    const auto sorted = [&](SavedDraftSortMode mode) {
        return titlesOf(SavedDraftsPaneState{.sortMode = mode}.filteredDrafts(drafts, readiness.provider(), now));
    };
    EXPECT_EQ(sorted(SavedDraftSortMode::newestFirst),
              (std::vector<std::string>{"Bowl", "lamp", "Lamp", "Anvil", "Zither"}));
    EXPECT_EQ(sorted(SavedDraftSortMode::oldestFirst),
              (std::vector<std::string>{"Anvil", "Zither", "Bowl", "lamp", "Lamp"}));
    EXPECT_EQ(sorted(SavedDraftSortMode::titleAZ),
              (std::vector<std::string>{"Anvil", "Bowl", "lamp", "Lamp", "Zither"}));
    // A ready draft from last year comes before today's drafts with issues;
    // among the ready ones the newest first.
    EXPECT_EQ(sorted(SavedDraftSortMode::readyFirst),
              (std::vector<std::string>{"Bowl", "Anvil", "Zither", "lamp", "Lamp"}));
}

TEST(DraftPaneModelsTest, ASearchNarrowsTheListBeforeItOnlyWhenItCanOnlyDropDrafts)
{
    using Pane = SavedDraftsPaneState;
    const struct {
        Pane before;
        Pane after;
        bool narrows;
    } cases[] = {
        {{.searchText = ""}, {.searchText = "n"}, true},
        {{.searchText = "no"}, {.searchText = "no. "}, true},
        {{.searchText = "no. 4"}, {.searchText = "no. 43"}, true},
        {{.searchText = "lamp"}, {.searchText = "brass lamps"}, true},
        {{.searchText = "BRASS"}, {.searchText = "brass"}, true},
        // Widening, a token gone, or a token changed: drafts may come back.
        {{.searchText = "no. 43"}, {.searchText = "no. 4"}, false},
        {{.searchText = "brass lamp"}, {.searchText = "lamp"}, false},
        {{.searchText = "lamp"}, {.searchText = "lump"}, false},
        {{.searchText = "n"}, {.searchText = ""}, false},
        // Another filter or sort, or a window that moves with the clock.
        {{.searchText = "n"}, {.searchText = "no", .readinessFilter = SavedDraftReadinessFilter::ready}, false},
        {{.searchText = "n"}, {.searchText = "no", .sortMode = SavedDraftSortMode::titleAZ}, false},
        {{.searchText = "n", .dateFilter = DraftListDateFilter::last7Days},
         {.searchText = "no", .dateFilter = DraftListDateFilter::last7Days},
         false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.after.narrows(test.before), test.narrows)
            << '"' << test.before.searchText << "\" -> \"" << test.after.searchText << '"';
    }

    // Where it narrows, the list before with the new search applied is the list made anew.
    const std::vector<SavedListingDraft> drafts = {
        savedDraft("Lamp no. 4321", now), savedDraft("lamp no. 43", now), savedDraft("Lamp no. 4", now),
        savedDraft("Bowl no. 4312", now - std::chrono::days(2)), savedDraft("Brass lamps", now - std::chrono::days(1))};
    ReadinessTable readiness;
    for (const auto& test : cases) {
        if (!test.narrows) continue;
        const auto tokens = draftListNormalizedSearchTokens(test.after.searchText);
        std::vector<std::string> narrowed;
        for (const SavedListingDraft* draft : test.before.filteredDrafts(drafts, readiness.provider(), now)) {
            if (draftListTextHasAllTokens(savedDraftListSearchText(*draft), tokens)) {
                narrowed.push_back(draft->listPaneDisplayTitle());
            }
        }
        EXPECT_EQ(narrowed, titlesOf(test.after.filteredDrafts(drafts, readiness.provider(), now)))
            << '"' << test.after.searchText << '"';
    }
}

TEST(DraftPaneModelsTest, PublishedListFiltersByLatestEventAndSortsByEnvironment)
{
    const Date early = now - std::chrono::days(3);
    const Date late = now - std::chrono::days(1);
    const std::vector<PublishedDraftRecord> records = {
        publishedRecord("Moved To Sandbox", late,
                        {publishEvent(EbayEnvironment::production, early, "110"),
                         publishEvent(EbayEnvironment::sandbox, late, "220")}),
        publishedRecord("No Events", now),
        publishedRecord("Live Old", early, {publishEvent(EbayEnvironment::production, early, "330")}),
        publishedRecord("Live New", late, {publishEvent(EbayEnvironment::production, late, "440")}),
    };
    const auto shown = [&](PublishedDraftsPaneState state) { return titlesOf(state.filteredDrafts(records, now)); };

    EXPECT_EQ(shown({.environmentFilter = PublishedDraftEnvironmentFilter::production}),
              (std::vector<std::string>{"Live New", "Live Old"}));
    EXPECT_EQ(shown({.environmentFilter = PublishedDraftEnvironmentFilter::sandbox}),
              std::vector<std::string>{"Moved To Sandbox"});
    EXPECT_EQ(shown({.sortMode = PublishedDraftSortMode::environment}),
              (std::vector<std::string>{"Live New", "Live Old", "Moved To Sandbox", "No Events"}));
    EXPECT_EQ(shown({.sortMode = PublishedDraftSortMode::oldestFirst}),
              (std::vector<std::string>{"Live Old", "Live New", "Moved To Sandbox", "No Events"}));
    EXPECT_EQ(shown({.sortMode = PublishedDraftSortMode::titleAZ}),
              (std::vector<std::string>{"Live New", "Live Old", "Moved To Sandbox", "No Events"}));
    // The sandbox display name reads "sandboxdev"; "live" finds production events.
    EXPECT_EQ(shown({.searchText = "dev"}), std::vector<std::string>{"Moved To Sandbox"});
    EXPECT_EQ(shown({.searchText = "Sandbox (Dev)"}), std::vector<std::string>{"Moved To Sandbox"});
    EXPECT_EQ(shown({.searchText = "440"}), std::vector<std::string>{"Live New"});
    // The window reads the last publish time, not an event's.
    EXPECT_EQ(shown({.dateFilter = DraftListDateFilter::last7Days, .sortMode = PublishedDraftSortMode::titleAZ}).size(),
              4u);
}

TEST(DraftPaneModelsTest, LatestPublishEventKeepsTheFirstOfEqualTimes)
{
    const auto first = publishEvent(EbayEnvironment::sandbox, now, "1");
    const auto second = publishEvent(EbayEnvironment::production, now, "2");
    EXPECT_EQ(publishedRecord("x", now, {first, second}).latestPublishEvent(), first);
    EXPECT_FALSE(publishedRecord("x", now).latestPublishEvent());
}

TEST(DraftPaneModelsTest, ControlKeyActiveFiltersAndBadge)
{
    SavedDraftsPaneState saved;
    EXPECT_EQ(saved.controlStateKey(), "|all|allTime|newestFirst");
    EXPECT_FALSE(saved.hasActiveFilters());

    saved.searchText = "   ";
    EXPECT_NE(saved.controlStateKey(), SavedDraftsPaneState{}.controlStateKey());
    EXPECT_FALSE(saved.hasActiveFilters());
    saved.searchText = "#";
    EXPECT_TRUE(saved.hasActiveFilters());
    saved.reset();
    saved.sortMode = SavedDraftSortMode::oldestFirst;
    EXPECT_TRUE(saved.hasActiveFilters());
    saved.reset();
    EXPECT_EQ(saved, SavedDraftsPaneState{});

    PublishedDraftsPaneState published{.searchText = "lamp ",
                                       .environmentFilter = PublishedDraftEnvironmentFilter::sandbox};
    EXPECT_EQ(published.controlStateKey(), "lamp |sandbox|allTime|newestFirst");
    EXPECT_TRUE(published.hasActiveFilters());

    EXPECT_EQ(SavedDraftsPaneState::resultsBadgeText(5, 5), "5 total");
    EXPECT_EQ(SavedDraftsPaneState::resultsBadgeText(5, 2), "2 of 5 shown");
    EXPECT_EQ(PublishedDraftsPaneState::resultsBadgeText(1, 1), "1 total");
    EXPECT_EQ(SavedDraftsPaneState::resultsBadgeText(12000, 12000), "12000 total");
}

TEST(DraftPaneModelsTest, MenusOfferTheirCasesUnderTheirNames)
{
    EXPECT_EQ(displayName(SavedDraftSortMode::titleAZ), "Title A-Z");
    EXPECT_EQ(displayName(PublishedDraftSortMode::newestFirst), "Latest Publish");
    EXPECT_EQ(displayName(PublishedDraftEnvironmentFilter::production), "Live");
    EXPECT_EQ(displayName(DraftListDateFilter::last90Days), "Last 90 Days");
    EXPECT_EQ(displayName(SavedDraftReadinessFilter::needsAttention), "Needs Attention");
    EXPECT_EQ(publishedDraftEnvironmentFiltersAvailableInCurrentBuild.size(), 2u);
    // The sandbox stays a full case, though this build does not offer it.
    EXPECT_EQ(publishedDraftEnvironmentFilterTable.fromRaw("sandbox"), PublishedDraftEnvironmentFilter::sandbox);
    EXPECT_FALSE(savedDraftSortModeTable.fromRaw("NewestFirst"));
    EXPECT_EQ(nlohmann::json(SavedDraftSortMode::readyFirst), "readyFirst");
    EXPECT_EQ(nlohmann::json("last30Days").get<DraftListDateFilter>(), DraftListDateFilter::last30Days);
    EXPECT_ANY_THROW((void)nlohmann::json("someday").get<DraftListDateFilter>());
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/DraftLists/PublishedDraftDetailPresenters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace Presenters = PublishedDraftDetailPresenters;
using Row = Presenters::DetailRow;

Date at(const char* iso) { return *date::parseIso8601(iso); }

PublishedDraftPublishEvent event(Date publishedAt, EbayEnvironment environment, std::string listingID,
                                 std::optional<std::string> listingURL = std::nullopt,
                                 std::optional<std::string> uploadLogPath = std::nullopt)
{
    PublishedDraftPublishEvent value;
    value.id = Uuid::random();
    value.publishedAt = publishedAt;
    value.environment = environment;
    value.listingID = std::move(listingID);
    if (listingURL) value.listingURL = Url::parse(*listingURL);
    value.uploadLogPath = std::move(uploadLogPath);
    return value;
}

PublishedDraftRecord record(std::string title, std::vector<PublishedDraftPublishEvent> events = {})
{
    PublishedDraftRecord value;
    value.id = Uuid::random();
    value.editorSnapshot.title = std::move(title);
    value.publishEvents = std::move(events);
    if (!value.publishEvents.empty()) value.lastPublishedAt = value.publishEvents.back().publishedAt;
    return value;
}

SavedDraftImage photo(std::string stored, int rotation = 0)
{
    return SavedDraftImage(Uuid::random(), "original-" + stored, std::move(stored), rotation);
}

void touch(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

TEST(PublishedDraftDetailPresentersTest, StoredTextsShowTrimmedOrAHyphen)
{
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"  ", "-"}, {"\n\n", "-"}, {"", "-"}, {"  12.50 ", "12.50"}, {"<b>Bold</b>", "<b>Bold</b>"}}) {
        EXPECT_EQ(Presenters::displayField(stored), shown) << stored;
    }
    PublishedDraftRecord blank = record("   ");
    blank.identifiedItem = " Brass lamp ";
    blank.editorSnapshot.sku = "  ";
    blank.editorSnapshot.listPrice = " 12.50 ";
    const auto rows = Presenters::snapshotRows(blank);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], (Row{"Title", "Brass lamp"}));
    EXPECT_EQ(rows[1], (Row{"SKU", "-"}));
    EXPECT_EQ(rows[2], (Row{"Price", "12.50"}));
    EXPECT_EQ(rows[7], (Row{"Identifier Value", "-"}));
    blank.identifiedItem = " ";
    // The title falls back to the words of the list, never to a hyphen.
    EXPECT_EQ(Presenters::snapshotRows(blank)[0], (Row{"Title", "Untitled Draft"}));
}

TEST(PublishedDraftDetailPresentersTest, ItemSpecificsListOrdinaryNamesFirstThenReservedKeysUnderTheirLabels)
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = {{"Brand", "Acme"},
                                  {"color", " "},
                                  {"Age", "3"},
                                  {"__ebay_package_weight_value", "2"},
                                  {"__ebay_return_policy_id", "R1"},
                                  {"__ebay_marketplace_id", "EBAY_US"},
                                  {"Size 2", "S"},
                                  {"Size 10", "L"}};
    EXPECT_EQ(Presenters::itemSpecificFieldNames(snapshot),
              (std::vector<std::string>{"Age", "Brand", "color", "Size 10", "Size 2", "__ebay_marketplace_id",
                                        "__ebay_package_weight_value", "__ebay_return_policy_id"}));
    const auto rows = Presenters::itemSpecificRows(snapshot);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[2], (Row{"color", "-"}));
    EXPECT_EQ(rows[5], (Row{"Marketplace", "EBAY_US"}));
    EXPECT_EQ(rows[6], (Row{"Package Weight", "2"}));
    EXPECT_EQ(rows[7], (Row{"Return Policy", "R1"}));
}

TEST(PublishedDraftDetailPresentersTest, ThePublishedListingCardShowsTheLatestEventOnly)
{
    const Date early = at("2026-12-01T10:00:00Z");
    const Date late = at("2026-12-10T10:00:00Z");
    // The later event wins wherever it is stored; of equal times the first stored.
    const auto later = record(
        "Lamp", {event(late, EbayEnvironment::sandbox, " 220 "), event(early, EbayEnvironment::production, "110")});
    auto rows = Presenters::listingRows(later);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "Published at");
    EXPECT_EQ(rows[1], (Row{"Environment", "Sandbox (Dev)"}));
    EXPECT_EQ(rows[2], (Row{"eBay Item ID", "220"}));

    const auto tie = record(
        "Lamp", {event(late, EbayEnvironment::production, "330"), event(late, EbayEnvironment::sandbox, "440")});
    rows = Presenters::listingRows(tie);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (Row{"eBay Item ID", "330"}));

    EXPECT_TRUE(Presenters::listingRows(record("No events")).empty());
}

TEST(PublishedDraftDetailPresentersTest, OnlyAnHttpsListingAddressOfTheLatestEventIsOffered)
{
    const Date early = at("2026-12-01T10:00:00Z");
    const Date late = at("2026-12-10T10:00:00Z");
    struct Case {
        std::optional<std::string> latestURL;
        bool offered;
    };
    for (const Case& c : std::vector<Case>{{"https://www.ebay.com/itm/110", true},
                                           {"http://www.ebay.com/itm/110", false},
                                           {"file:///usr/bin/xterm", false},
                                           {"javascript:alert(1)", false},
                                           {std::nullopt, false}}) {
        // An older event's address is never a fallback.
        const auto value = record("Lamp", {event(early, EbayEnvironment::production, "1", "https://www.ebay.com/itm/1"),
                                           event(late, EbayEnvironment::production, "2", c.latestURL)});
        EXPECT_EQ(Presenters::viewableListingURL(value).has_value(), c.offered) << c.latestURL.value_or("none");
    }
}

TEST(PublishedDraftDetailPresentersTest, TheUploadLogPathIsTheLatestEventsTrimmed)
{
    const Date late = at("2026-12-10T10:00:00Z");
    EXPECT_EQ(Presenters::latestUploadLogPath(
                  record("Lamp", {event(late, EbayEnvironment::production, "1", std::nullopt, " /logs/a.log \n")})),
              "/logs/a.log");
    EXPECT_FALSE(Presenters::latestUploadLogPath(
        record("Lamp", {event(late, EbayEnvironment::production, "1", std::nullopt, "   ")})));
    EXPECT_FALSE(Presenters::latestUploadLogPath(record("Lamp")));
}

TEST(PublishedDraftDetailPresentersTest, TheShownRecordFollowsTheListAndTheEmptyPaneItsHistory)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    EXPECT_EQ(Presenters::shownRecordID({a, b, c}, std::nullopt), a);
    EXPECT_EQ(Presenters::shownRecordID({a, b, c}, b), b);
    EXPECT_EQ(Presenters::shownRecordID({a, c}, b), a);
    EXPECT_EQ(Presenters::shownRecordID({}, b), std::nullopt);
    EXPECT_EQ(Presenters::emptyDetailText(false).title, "No Matching Listing");
    EXPECT_EQ(Presenters::emptyDetailText(false).message,
              "Adjust the current list filters to preview a published listing.");
    EXPECT_EQ(Presenters::emptyDetailText(true).title, "Select Listing");
    EXPECT_EQ(Presenters::emptyDetailText(true).message, "Choose a published listing to preview.");
}

TEST(PublishedDraftDetailPresentersTest, MissingAndRefusedPhotoFilesAreSkippedInOrder)
{
    test_support::ScratchFolder folder;
    const auto first = photo("a.jpg"), second = photo("b.jpg"), third = photo("c.jpg", 90);
    const auto outside = photo("../escape.jpg");
    touch(folder / "c.jpg");
    // A name that climbs out of the folder counts as missing even when the file is there.
    touch(folder.path().parent_path() / "escape.jpg");
    // A link counts by what it leads to: to a photo there, or to nothing.
    const auto linked = photo("d.jpg"), dangling = photo("e.jpg");
    std::filesystem::create_symlink(folder / "c.jpg", folder / "d.jpg");
    std::filesystem::create_symlink(folder / "gone.jpg", folder / "e.jpg");
    const std::vector<SavedDraftImage> images{first, outside, second, third, dangling, linked};
    // Looked up photo by photo, or in one listing of the folder for many records: the same photos.
    const std::vector<std::pair<const char*, std::vector<SavedDraftImage>>> lookups{
        {"one by one", Presenters::existingImages(images, folder.path())},
        {"one listing", Presenters::existingImages(images, Presenters::existingFileNames(folder.path()))}};
    std::filesystem::remove(folder.path().parent_path() / "escape.jpg");
    for (const auto& [name, kept] : lookups) {
        SCOPED_TRACE(name);
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0], third);
        EXPECT_EQ(kept[0].rotationDegrees, 90);
        EXPECT_EQ(kept[1], linked);
    }
    EXPECT_FALSE(Presenters::imageFile(outside, folder.path()));
    EXPECT_TRUE(Presenters::existingFileNames(folder / "no such folder").empty());
}

TEST(PublishedDraftDetailPresentersTest, ThePreviewFallsBackWithoutForgettingTheChoice)
{
    const auto first = photo("a.jpg"), second = photo("b.jpg"), third = photo("c.jpg");
    EXPECT_EQ(Presenters::previewImage({first, second, third}, std::nullopt), first);
    EXPECT_EQ(Presenters::previewImage({first, second, third}, third.id), third);
    // The chosen photo's file went: the first shows; when it comes back, the choice shows again.
    EXPECT_EQ(Presenters::previewImage({first, second}, third.id), first);
    EXPECT_EQ(Presenters::previewImage({first, second, third}, third.id), third);
    EXPECT_EQ(Presenters::previewImage({}, third.id), std::nullopt);
}

TEST(PublishedDraftDetailPresentersTest, TheLightboxOpensOnThePreviewedPhotoWithCaptions)
{
    const std::filesystem::path folder = "/data/published-images";
    const auto first = photo("a.jpg"), second = photo("b.jpg", 270), third = photo("c.jpg");
    const auto context = Presenters::lightboxContext({first, second, third}, folder, third.id);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->title, "Published Listing Photos");
    EXPECT_EQ(context->initialIndex, 2);
    ASSERT_EQ(context->items.size(), 3u);
    EXPECT_EQ(context->items[0].caption, "Photo 1 of 3");
    EXPECT_EQ(context->items[2].caption, "Photo 3 of 3");
    EXPECT_TRUE(context->items[0].isPrimary);
    EXPECT_FALSE(context->items[1].isPrimary);
    EXPECT_EQ(context->items[1].rotationDegrees, 270.0);
    EXPECT_EQ(context->items[1].imageFilePath, folder / "b.jpg");
    EXPECT_EQ(Presenters::lightboxContext({first, second}, folder, Uuid::random())->initialIndex, 0);
    // Every opening is a presentation of its own.
    EXPECT_NE(Presenters::lightboxContext({first}, folder, first.id)->id,
              Presenters::lightboxContext({first}, folder, first.id)->id);
    EXPECT_FALSE(Presenters::lightboxContext({}, folder, first.id));
}

TEST(PublishedDraftDetailPresentersTest, PreparedEntriesFilterAndSortAsTheRecordsDo)
{
    const Date same = at("2026-12-10T10:00:00Z");
    auto zebra = record("Zebra figurine", {event(same, EbayEnvironment::production, "110553")});
    auto apple = record("apple crate", {event(same, EbayEnvironment::production, "220664")});
    auto older = record("Mango bowl", {event(at("2026-12-01T10:00:00Z"), EbayEnvironment::sandbox, "330775")});
    zebra.images = {photo("z.jpg")};
    const std::vector<PublishedDraftRecord> records = {zebra, apple, older};
    std::vector<PublishedDraftListEntry> entries;
    for (const auto& value : records) entries.push_back(publishedDraftListEntry(value));
    const Date now = at("2026-12-17T10:00:00Z");
    for (const PublishedDraftsPaneState& state :
         std::vector<PublishedDraftsPaneState>{{},
                                               {.sortMode = PublishedDraftSortMode::oldestFirst},
                                               {.searchText = "220-664"},
                                               {.searchText = "original z"},
                                               {.environmentFilter = PublishedDraftEnvironmentFilter::sandbox},
                                               {.dateFilter = DraftListDateFilter::last7Days}}) {
        EXPECT_EQ(state.filteredEntryPositions(entries, now), state.filteredDraftPositions(records, now))
            << state.controlStateKey();
    }
    // Equal publish times fall back to the titles, either way round, case-insensitively.
    EXPECT_EQ(PublishedDraftsPaneState{}.filteredEntryPositions(entries, now), (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ((PublishedDraftsPaneState{.sortMode = PublishedDraftSortMode::oldestFirst}.filteredEntryPositions(entries,
                                                                                                                now)),
              (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(PublishedDraftsPaneState{.searchText = "220-664"}.filteredEntryPositions(entries, now),
              std::vector<std::size_t>{1});
}

} // namespace
} // namespace quendral

#include "QuendralDomain/Drafts/DraftRecordDomain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

const Uuid draftID = *Uuid::parse("A1B2C3D4-0000-4000-8000-000000000001");
const Uuid rowID = *Uuid::parse("A1B2C3D4-0000-4000-8000-000000000002");
const Uuid recordID = *Uuid::parse("A1B2C3D4-0000-4000-8000-000000000003");
const Date createdAt = *date::parseIso8601("2026-04-02T10:00:00Z");
const Date savedAt = *date::parseIso8601("2026-04-03T11:30:00Z");
const Date publishedAt = *date::parseIso8601("2026-04-05T08:15:00Z");

ListingEditorSnapshot lampSnapshot()
{
    ListingEditorSnapshot s;
    s.title = "Brass Desk Lamp";
    s.sku = "LAMP-1";
    s.listPrice = " 25 ";
    s.categoryPath = "Home & Garden \\ Lamps, Lighting & Ceiling Fans \\ Lamps";
    s.categoryID = "112581";
    s.condition = "Used";
    s.identifierType = "UPC";
    s.identifierValue = "012345678905";
    s.description = "Solid brass.";
    s.requiredFieldNames = {"Brand"};
    s.fieldValuesByName = {{"Brand", "Acme"}, {"__ebay_marketplace_id", "EBAY_US"}};
    return s;
}

std::vector<SavedDraftImage> lampImages()
{
    return {SavedDraftImage(*Uuid::parse("A1B2C3D4-0000-4000-8000-0000000000F1"), "IMG_1.HEIC",
                            "A1B2C3D4-0000-4000-8000-0000000000E1.jpg", 90)};
}

TradingShippingDetailsSnapshot flatShipping()
{
    TradingShippingDetailsSnapshot details;
    details.shippingType = "Flat";
    details.shipToLocations = {"US"};
    return details;
}

RowRunResult lampRunResult()
{
    return RowRunResult::make({.rowID = rowID,
                               .runTypeID = "general-item-identification",
                               .runTypeName = "General Item Identification",
                               .identifiedItem = "Brass desk lamp",
                               .rawResponse = "{}",
                               .runAt = createdAt,
                               .imageCount = 1},
                              {.ebayMedianPrice = "24.5"});
}

SavedListingDraft lampDraft()
{
    return SavedListingDraft(draftID, rowID, "General Item Identification", createdAt, std::nullopt, "Brass desk lamp",
                             "25", lampSnapshot(), lampImages(), std::nullopt, {}, lampRunResult());
}

Json minimalDraftJson()
{
    Json json = lampDraft();
    for (const char* key : {"lastSavedAt", "images", "legacyShippingDetails", "versionHistory"}) json.erase(key);
    return json;
}

// ---------------------------------------------------------------------------
// Saved drafts

TEST(SavedListingDraftTest, OptionalKeysTakeTheirDefaultsWhenMissingOrNull)
{
    Json missing = minimalDraftJson();
    Json nulls = minimalDraftJson();
    for (const char* key : {"lastSavedAt", "images", "legacyShippingDetails", "versionHistory"}) nulls[key] = nullptr;
    for (const Json& json : {missing, nulls}) {
        const auto draft = json.get<SavedListingDraft>();
        EXPECT_EQ(draft.lastSavedAt, createdAt);
        EXPECT_TRUE(draft.images.empty());
        EXPECT_FALSE(draft.legacyShippingDetails.has_value());
        EXPECT_TRUE(draft.versionHistory.empty());
        EXPECT_EQ(draft.runResult, lampRunResult());
        EXPECT_EQ(draft.editorSnapshot, lampSnapshot());
    }
}

TEST(SavedListingDraftTest, ConstructorFillsLastSavedFromCreation)
{
    EXPECT_EQ(lampDraft().lastSavedAt, createdAt);
    const SavedListingDraft saved(draftID, rowID, "x", createdAt, savedAt, "", "", {}, {}, std::nullopt, {},
                                  lampRunResult());
    EXPECT_EQ(saved.lastSavedAt, savedAt);
}

TEST(SavedListingDraftTest, WritingKeepsLastSavedAndLeavesOutAbsentShipping)
{
    const Json json = lampDraft();
    EXPECT_FALSE(json.contains("legacyShippingDetails"));
    EXPECT_EQ(json.at("lastSavedAt"), "2026-04-02T10:00:00Z");
    EXPECT_EQ(json.size(), 11u);

    SavedListingDraft noLastSaved = lampDraft();
    noLastSaved.lastSavedAt.reset();
    EXPECT_TRUE(Json(noLastSaved).at("lastSavedAt").is_null());
}

TEST(SavedListingDraftTest, RoundTripWithVersionsAndShipping)
{
    SavedListingDraft draft = lampDraft();
    draft.legacyShippingDetails = flatShipping();
    appendSavedDraftVersion(draft, lampSnapshot(), {}, flatShipping(), savedAt);
    ListingEditorSnapshot older = lampSnapshot();
    older.title = "Lamp";
    appendSavedDraftVersion(draft, older, lampImages(), std::nullopt, publishedAt);

    const Json json = draft;
    EXPECT_EQ(json.size(), 12u);
    EXPECT_FALSE(json.at("versionHistory").at(1).contains("legacyShippingDetails"));
    EXPECT_EQ(json.get<SavedListingDraft>(), draft);
    EXPECT_EQ(parseJson(prettySorted(json)).get<SavedListingDraft>(), draft);
}

// A publish eBay never confirmed is remembered across launches; files written
// before the mark existed read as unmarked, and an unmarked draft writes none.
TEST(SavedListingDraftTest, AnUnconfirmedPublishIsKeptAndOlderFilesReadUnmarked)
{
    EXPECT_FALSE(Json(lampDraft()).contains("unconfirmedPublishAt"));
    EXPECT_FALSE(minimalDraftJson().get<SavedListingDraft>().unconfirmedPublishAt);

    SavedListingDraft marked = lampDraft();
    marked.unconfirmedPublishAt = publishedAt;
    const Json json = marked;
    EXPECT_EQ(json.size(), 12u);
    EXPECT_EQ(json.at("unconfirmedPublishAt"), "2026-04-05T08:15:00Z");
    EXPECT_EQ(parseJson(prettySorted(json)).get<SavedListingDraft>(), marked);
    Json nulled = json;
    nulled["unconfirmedPublishAt"] = nullptr;
    EXPECT_FALSE(nulled.get<SavedListingDraft>().unconfirmedPublishAt);

    // A mark of a file written before the digest was kept: the save times decide.
    EXPECT_FALSE(lampDraft().changedSinceUnconfirmedPublish("")) << "not marked";
    marked.lastSavedAt = publishedAt;
    EXPECT_FALSE(marked.changedSinceUnconfirmedPublish("any")) << "saved as the publish began";
    marked.lastSavedAt = publishedAt + std::chrono::minutes(3);
    EXPECT_TRUE(marked.changedSinceUnconfirmedPublish("any")) << "edited since";
}

// Whether a listing the unconfirmed create made holds what a publish sends now
// is told by the content that create sent, not by save times of whole seconds:
// an edit saved in the mark's second, or while the create was on its way, is
// an edit all the same, and an edit undone is none.
TEST(SavedListingDraftTest, TheContentAnUnconfirmedCreateSentTellsWhetherTheDraftChanged)
{
    const ListingEditorSnapshot sent = lampSnapshot();
    const std::string sentDigest = savedDraftPublishContentDigest(sent, lampImages(), flatShipping());
    SavedListingDraft marked = lampDraft();
    marked.unconfirmedPublishAt = publishedAt;
    marked.unconfirmedPublishContentDigest = sentDigest;

    ListingEditorSnapshot retitled = sent;
    retitled.title = "Brass Desk Lamp, Green Shade";
    ListingEditorSnapshot respecified = sent;
    respecified.fieldValuesByName["Brand"] = "Acme Works";
    std::vector<SavedDraftImage> twoPhotos = lampImages();
    twoPhotos.push_back(SavedDraftImage(*Uuid::parse("A1B2C3D4-0000-4000-8000-0000000000F2"), "IMG_2.HEIC",
                                        "A1B2C3D4-0000-4000-8000-0000000000E2.jpg", 90));
    struct Case {
        const char* name;
        std::string nowSent;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"the same content, read back from a file",
         savedDraftPublishContentDigest(parseJson(prettySorted(Json(sent))).get<ListingEditorSnapshot>(), lampImages(),
                                        flatShipping()),
         false},
        {"a title edited", savedDraftPublishContentDigest(retitled, lampImages(), flatShipping()), true},
        {"an item specific edited", savedDraftPublishContentDigest(respecified, lampImages(), flatShipping()), true},
        {"a photo added", savedDraftPublishContentDigest(sent, twoPhotos, flatShipping()), true},
        {"the legacy shipping gone", savedDraftPublishContentDigest(sent, lampImages(), std::nullopt), true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        for (const Date lastSaved :
             {publishedAt - std::chrono::minutes(1), publishedAt, publishedAt + std::chrono::seconds(1)}) {
            marked.lastSavedAt = lastSaved;
            EXPECT_EQ(marked.changedSinceUnconfirmedPublish(each.nowSent), each.changed) << "whatever the save times";
        }
    }

    // Kept with the mark in the drafts file, and only with it.
    const Json json = marked;
    EXPECT_EQ(json.at("unconfirmedPublishContentDigest"), sentDigest);
    EXPECT_EQ(json.get<SavedListingDraft>(), marked);
    SavedListingDraft unmarked = marked;
    unmarked.unconfirmedPublishAt.reset();
    EXPECT_FALSE(Json(unmarked).contains("unconfirmedPublishContentDigest"));
    Json olderFile = json;
    olderFile.erase("unconfirmedPublishContentDigest");
    EXPECT_EQ(olderFile.get<SavedListingDraft>().unconfirmedPublishContentDigest, "");
}

TEST(SavedListingDraftTest, UnreadableDrafts)
{
    Json noRunResult = minimalDraftJson();
    noRunResult.erase("runResult");
    EXPECT_THROW(noRunResult.get<SavedListingDraft>(), JsonReadError);

    Json versionWithoutImages = minimalDraftJson();
    Json version = SavedDraftVersion{Uuid::random(), savedAt, lampSnapshot(), {}, std::nullopt};
    version.erase("images");
    versionWithoutImages["versionHistory"] = Json::array({version});
    EXPECT_THROW(versionWithoutImages.get<SavedListingDraft>(), JsonReadError);
    version["images"] = nullptr;
    versionWithoutImages["versionHistory"] = Json::array({version});
    EXPECT_THROW(versionWithoutImages.get<SavedListingDraft>(), JsonReadError);

    // A key with a default still fails when its value has the wrong type.
    for (const auto& [key, bad] : std::vector<std::pair<std::string, Json>>{{"images", "photo.jpg"},
                                                                            {"versionHistory", Json::object()},
                                                                            {"lastSavedAt", "yesterday"},
                                                                            {"legacyShippingDetails", 3},
                                                                            {"id", "not-a-uuid"},
                                                                            {"sourceRunTypeName", nullptr}}) {
        Json json = minimalDraftJson();
        json[key] = bad;
        EXPECT_THROW(json.get<SavedListingDraft>(), JsonReadError) << key;
    }
}

TEST(SavedListingDraftTest, DisplayTitleFallsBackToTheItemThenUntitled)
{
    SavedListingDraft draft = lampDraft();
    draft.editorSnapshot.title = "  Brass Lamp \n";
    EXPECT_EQ(draft.listPaneDisplayTitle(), "Brass Lamp");
    draft.editorSnapshot.title = " \t";
    draft.identifiedItem = " Brass desk lamp ";
    EXPECT_EQ(draft.listPaneDisplayTitle(), "Brass desk lamp");
    draft.identifiedItem = "\n";
    EXPECT_EQ(draft.listPaneDisplayTitle(), "Untitled Draft");
}

TEST(SavedDraftVersionHistoryTest, RecordingTheNewestContentAgainOnlyMovesItsTime)
{
    SavedListingDraft draft = lampDraft();
    appendSavedDraftVersion(draft, lampSnapshot(), lampImages(), std::nullopt, savedAt);
    const Uuid firstID = draft.versionHistory.at(0).id;
    appendSavedDraftVersion(draft, lampSnapshot(), lampImages(), std::nullopt, publishedAt);
    ASSERT_EQ(draft.versionHistory.size(), 1u);
    EXPECT_EQ(draft.versionHistory[0].id, firstID);
    EXPECT_EQ(draft.versionHistory[0].savedAt, publishedAt);

    // Absent and present shipping details differ; so does any photo change.
    appendSavedDraftVersion(draft, lampSnapshot(), lampImages(), flatShipping(), publishedAt);
    EXPECT_EQ(draft.versionHistory.size(), 2u);
    auto rotated = lampImages();
    rotated[0].rotationDegrees = 180;
    appendSavedDraftVersion(draft, lampSnapshot(), rotated, flatShipping(), publishedAt);
    EXPECT_EQ(draft.versionHistory.size(), 3u);
    // Equal content further back does not count: only the newest is compared.
    appendSavedDraftVersion(draft, lampSnapshot(), lampImages(), std::nullopt, publishedAt);
    EXPECT_EQ(draft.versionHistory.size(), 4u);
}

TEST(SavedDraftVersionHistoryTest, ANinthDistinctVersionPushesOutTheOldest)
{
    SavedListingDraft draft = lampDraft();
    for (int i = 1; i <= 9; ++i) {
        ListingEditorSnapshot snapshot = lampSnapshot();
        snapshot.title = "Title " + std::to_string(i);
        appendSavedDraftVersion(draft, snapshot, {}, std::nullopt, createdAt + std::chrono::hours(i));
    }
    ASSERT_EQ(draft.versionHistory.size(), savedDraftVersionHistoryLimit);
    EXPECT_EQ(draft.versionHistory.front().snapshot.decoded().title, "Title 2");
    EXPECT_EQ(draft.versionHistory.back().snapshot.decoded().title, "Title 9");

    // A history that is already too long (a hand-edited file) is cut back too.
    draft.versionHistory.insert(draft.versionHistory.begin(), draft.versionHistory.begin(),
                                draft.versionHistory.begin() + 4);
    ListingEditorSnapshot snapshot = lampSnapshot();
    snapshot.title = "Title 10";
    appendSavedDraftVersion(draft, snapshot, {}, std::nullopt, publishedAt);
    ASSERT_EQ(draft.versionHistory.size(), savedDraftVersionHistoryLimit);
    EXPECT_EQ(draft.versionHistory.back().snapshot.decoded().title, "Title 10");
    EXPECT_EQ(draft.versionHistory.front().snapshot.decoded().title, "Title 3");
}

// Versions kept encoded write, decode and compare exactly as the values they
// were made from, whether encoded from the draft or from its written JSON.
TEST(SavedDraftVersionHistoryTest, VersionsKeptEncodedAreTheSameValues)
{
    SavedListingDraft draft = lampDraft();
    ListingEditorSnapshot renamed = lampSnapshot();
    renamed.title = "Lamp";
    renamed.fieldValuesByName["Colour"] = "Gold";
    ListingEditorSnapshot rewritten = renamed;
    rewritten.description = "Brass, rewired.\n\"Tested\" \u00e9";
    appendSavedDraftVersion(draft, lampSnapshot(), lampImages(), flatShipping(), createdAt);
    appendSavedDraftVersion(draft, renamed, {}, std::nullopt, savedAt);
    appendSavedDraftVersion(draft, rewritten, lampImages(), std::nullopt, publishedAt);
    ASSERT_EQ(draft.versionHistory.size(), 3u);
    const Json written = draft;

    SavedListingDraft fromDraft = draft;
    keepSavedDraftVersionsEncoded(fromDraft);
    SavedListingDraft fromJson = draft;
    Json taken = written;
    keepSavedDraftVersionsEncoded(fromJson, &taken.at("versionHistory"));
    for (const SavedListingDraft* kept : {&fromDraft, &fromJson}) {
        for (std::size_t index = 0; index < 3; ++index) {
            const SavedDraftVersionSnapshot& snapshot = kept->versionHistory[index].snapshot;
            EXPECT_TRUE(snapshot.isEncoded());
            EXPECT_EQ(snapshot.decoded(), draft.versionHistory[index].snapshot.decoded());
            EXPECT_TRUE(snapshot == draft.versionHistory[index].snapshot.decoded());
            EXPECT_TRUE(draft.versionHistory[index].snapshot == snapshot);
        }
        EXPECT_EQ(prettySorted(Json(*kept)), prettySorted(written));
        EXPECT_EQ(*kept, draft);
        EXPECT_EQ(parseJson(prettySorted(Json(*kept))).get<SavedListingDraft>(), draft);
    }
    EXPECT_EQ(fromDraft, fromJson) << "both encoded";

    // Content that differs in the description alone, the title alone or any other field is not equal.
    SavedListingDraft other = draft;
    ListingEditorSnapshot retitled = lampSnapshot();
    retitled.title = "Brass Desk Lamp, boxed";
    other.versionHistory[0].snapshot = retitled;
    other.versionHistory[1].snapshot = rewritten;
    other.versionHistory[2].snapshot = renamed;
    keepSavedDraftVersionsEncoded(other);
    EXPECT_FALSE(other.versionHistory[1].snapshot == fromDraft.versionHistory[1].snapshot);
    EXPECT_FALSE(other.versionHistory[2].snapshot == fromDraft.versionHistory[2].snapshot);
    EXPECT_FALSE(other.versionHistory[0].snapshot == fromDraft.versionHistory[0].snapshot);
    EXPECT_FALSE(other.versionHistory[1].snapshot == renamed);
    EXPECT_FALSE(other.versionHistory[0].snapshot == lampSnapshot());
    EXPECT_NE(other, fromDraft);

    // The newest kept encoded still only moves its time when saved again.
    appendSavedDraftVersion(fromDraft, rewritten, lampImages(), std::nullopt, publishedAt + std::chrono::hours(1));
    ASSERT_EQ(fromDraft.versionHistory.size(), 3u);
    EXPECT_EQ(fromDraft.versionHistory.back().savedAt, publishedAt + std::chrono::hours(1));
}

// ---------------------------------------------------------------------------
// Published history

PublishedDraftPublishEvent publishEvent(Date at, const std::string& listingID)
{
    return {Uuid::random(),
            at,
            EbayEnvironment::production,
            "LAMP-1",
            "",
            listingID,
            Url::parse("https://www.ebay.com/itm/" + listingID),
            "/data/logs/ebay-draft-upload-1.log"};
}

PublishedDraftRecord lampRecord()
{
    return {recordID,
            draftID,
            rowID,
            "General Item Identification",
            createdAt,
            publishedAt,
            "Brass desk lamp",
            "25",
            lampSnapshot(),
            lampImages(),
            flatShipping(),
            {publishEvent(publishedAt, "110001")},
            lampRunResult()};
}

Json minimalRecordJson()
{
    Json json = lampRecord();
    for (const char* key : {"images", "legacyShippingDetails", "publishEvents", "runResult"}) json.erase(key);
    return json;
}

TEST(PublishedDraftRecordTest, RoundTrip)
{
    const PublishedDraftRecord record = lampRecord();
    const Json json = record;
    EXPECT_EQ(json.size(), 13u);
    EXPECT_EQ(json.at("publishEvents").at(0).at("environment"), "production");
    EXPECT_EQ(json.at("publishEvents").at(0).at("listingURL"), "https://www.ebay.com/itm/110001");
    EXPECT_EQ(json.get<PublishedDraftRecord>(), record);
}

TEST(PublishedDraftRecordTest, MissingKeysWithDefaultsAndTheFallbackRunResult)
{
    Json nulls = minimalRecordJson();
    for (const char* key : {"images", "legacyShippingDetails", "publishEvents", "runResult"}) nulls[key] = nullptr;
    for (const Json& json : {minimalRecordJson(), nulls}) {
        const auto record = json.get<PublishedDraftRecord>();
        EXPECT_TRUE(record.images.empty());
        EXPECT_FALSE(record.legacyShippingDetails.has_value());
        EXPECT_TRUE(record.publishEvents.empty());
        EXPECT_FALSE(record.latestPublishEvent().has_value());

        const RowRunResult& result = record.runResult;
        EXPECT_EQ(result.rowID, rowID);
        EXPECT_EQ(result.runTypeID, "");
        EXPECT_EQ(result.runTypeName, "General Item Identification");
        EXPECT_EQ(result.status, RowRunStatus::success);
        EXPECT_EQ(result.identifiedItem, "Brass desk lamp");
        EXPECT_EQ(result.imageCount, 0);
        EXPECT_EQ(result.rawResponse, "Published listing import");
        EXPECT_EQ(result.runAt, createdAt);
        EXPECT_EQ(result.ebayTitleSuggestion, "Brass Desk Lamp");
        EXPECT_EQ(result.ebayCategoryID, "112581");
        EXPECT_EQ(result.ebayCategoryPath, lampSnapshot().categoryPath);
        EXPECT_EQ(result.ebayConditionGuess, "Used");
        EXPECT_EQ(result.ebayMedianPrice, "25.00");
        EXPECT_EQ(result.ebaySuggestedListPrice, "25.00");
        EXPECT_EQ(result.ebaySuggestedPriceLow, "0.00");
        EXPECT_EQ(result.ebayPremiumPrice, "0.00");
        EXPECT_EQ(result.estimatedPriceLow, "");
        EXPECT_EQ(result.ebayListingDescription, "");
        EXPECT_EQ(result.ebayMappingReferenceID, "");
        EXPECT_FALSE(result.ebayListingCount.has_value());
        EXPECT_FALSE(result.ebayMarketLastCheckedAt.has_value());
        EXPECT_TRUE(result.ebayPricingCompListings.empty());
    }

    // The rebuilt result is stored from then on.
    const auto record = minimalRecordJson().get<PublishedDraftRecord>();
    const Json written = record;
    ASSERT_TRUE(written.contains("runResult"));
    EXPECT_EQ(written.get<PublishedDraftRecord>(), record);
}

TEST(PublishedDraftRecordTest, FallbackCountsTheImagesAsRead)
{
    Json json = minimalRecordJson();
    json["images"] = lampImages();
    EXPECT_EQ(json.get<PublishedDraftRecord>().runResult.imageCount, 1);
}

TEST(PublishedDraftRecordTest, FallbackCarriesTheTrimmedIdentifierAndTheUpcOnlyForUpc)
{
    struct Case {
        std::string type;
        std::string expectedType;
        std::string expectedUPC;
    };
    for (const Case& c : {Case{" upc ", "upc", "0123 4567"}, Case{"EAN", "EAN", ""}, Case{"UPCA", "UPCA", ""}}) {
        Json json = minimalRecordJson();
        json["editorSnapshot"]["identifierType"] = c.type;
        json["editorSnapshot"]["identifierValue"] = "\t0123 4567 \n";
        const RowRunResult result = json.get<PublishedDraftRecord>().runResult;
        EXPECT_EQ(result.extractedIdentifierType, c.expectedType) << c.type;
        EXPECT_EQ(result.extractedIdentifierValue, "0123 4567") << c.type;
        EXPECT_EQ(result.extractedUPC, c.expectedUPC) << c.type;
    }
}

TEST(PublishedDraftPublishEventTest, OptionalKeysAndEnvironment)
{
    PublishedDraftPublishEvent event = publishEvent(publishedAt, "110001");
    event.listingURL.reset();
    event.uploadLogPath.reset();
    const Json json = event;
    EXPECT_FALSE(json.contains("listingURL"));
    EXPECT_FALSE(json.contains("uploadLogPath"));
    EXPECT_EQ(json.get<PublishedDraftPublishEvent>(), event);

    Json sandbox = json;
    sandbox["environment"] = "sandbox";
    EXPECT_EQ(sandbox.get<PublishedDraftPublishEvent>().environment, EbayEnvironment::sandbox);

    Json staging = json;
    staging["environment"] = "Production";
    EXPECT_THROW(staging.get<PublishedDraftPublishEvent>(), JsonReadError);
    Json record = lampRecord();
    record["publishEvents"].push_back(staging);
    EXPECT_THROW(record.get<PublishedDraftRecord>(), JsonReadError);

    Json badURL = json;
    badURL["listingURL"] = 7;
    EXPECT_THROW(badURL.get<PublishedDraftPublishEvent>(), JsonReadError);
}

TEST(PublishedDraftRecordTest, LatestPublishEventIsTheLatestAndTheFirstOfEqualTimes)
{
    PublishedDraftRecord record = lampRecord();
    record.publishEvents = {publishEvent(savedAt, "1"), publishEvent(publishedAt, "2"), publishEvent(publishedAt, "3"),
                            publishEvent(createdAt, "4")};
    EXPECT_EQ(record.latestPublishEvent()->listingID, "2");
    record.publishEvents = {publishEvent(publishedAt, "5"), publishEvent(publishedAt, "6")};
    EXPECT_EQ(record.latestPublishEvent()->listingID, "5");
}

// ---------------------------------------------------------------------------
// Readiness

TEST(SavedDraftListingReadinessTest, ReadyOnlyWithoutIssues)
{
    EXPECT_TRUE(SavedDraftListingReadiness{}.isReady());
    EXPECT_FALSE(SavedDraftListingReadiness{{""}}.isReady());
    EXPECT_NE((SavedDraftListingReadiness{{"a", "b"}}), (SavedDraftListingReadiness{{"b", "a"}}));
}

// ---------------------------------------------------------------------------
// Save guardrails

namespace guardrails = DraftSaveGuardrails;

const std::string photoDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

guardrails::Entry entry(const Uuid& id, const std::string& title, const std::string& condition,
                        const std::string& digest)
{
    ListingEditorSnapshot snapshot = lampSnapshot();
    snapshot.title = title;
    snapshot.condition = condition;
    return guardrails::makeEntry(id, snapshot, "Brass desk lamp", digest);
}

TEST(DraftSaveGuardrailsTest, NormalizedTitles)
{
    struct Case {
        std::string title;
        std::string normalized;
    };
    for (const Case& c : {Case{"Brass LAMP!", "brass lamp"}, Case{"  brass   lamp ", "brass lamp"},
                          Case{"Brass-Lamp\t(1960s)\nvintage", "brass lamp 1960s vintage"},
                          Case{"Größe 42/44", "größe 42 44"}, Case{"Лампа — латунь", "лампа латунь"},
                          Case{"E\u0301tat", "e\u0301tat"}, Case{"!!! ---", ""}, Case{"", ""}}) {
        EXPECT_EQ(guardrails::normalizedTitle(c.title), c.normalized) << c.title;
    }
}

TEST(DraftSaveGuardrailsTest, FingerprintJoinsTheNormalisedPartsAndNeedsTitleAndPhoto)
{
    ListingEditorSnapshot snapshot = lampSnapshot();
    snapshot.identifierValue = " 0123  4567\n";
    snapshot.condition = "Used  -  Good";
    EXPECT_EQ(guardrails::fingerprint("brass lamp", snapshot, " ABCDEF \n"), "brass lamp|0123 4567|used - good|abcdef");
    EXPECT_EQ(guardrails::fingerprint("", snapshot, "abcdef"), "");
    EXPECT_EQ(guardrails::fingerprint("brass lamp", snapshot, ""), "");
    EXPECT_EQ(guardrails::fingerprint("brass lamp", snapshot, "  "), "");
}

TEST(DraftSaveGuardrailsTest, NoFindingsMeansBothFlagsFalse)
{
    const auto report = guardrails::makeReport({entry(rowID, "Brass Lamp", "Used", photoDigest)},
                                               {entry(draftID, "Oak Chair", "Used", photoDigest)});
    EXPECT_FALSE(report.hasExactDuplicates());
    EXPECT_FALSE(report.hasTitleConflicts());
    EXPECT_EQ(report, DraftSaveGuardrailReport{});
}

TEST(DraftSaveGuardrailsTest, TitlesDifferingOnlyInCasePunctuationAndSpacesConflict)
{
    const auto report = guardrails::makeReport({entry(rowID, "Brass LAMP!", "Used", "")},
                                               {entry(draftID, "brass   lamp", "Used", photoDigest)});
    EXPECT_FALSE(report.hasExactDuplicates());
    ASSERT_EQ(report.titleConflicts.size(), 1u);
    EXPECT_EQ(report.titleConflicts[0], (DraftTitleConflict{rowID, "Brass LAMP!", {draftID}, {"brass   lamp"}}));
}

TEST(DraftSaveGuardrailsTest, SamePhotoTitleIdentifierAndConditionIsAnExactDuplicate)
{
    const Uuid otherDraft = Uuid::random();
    const std::vector<guardrails::Entry> drafts = {entry(otherDraft, "Brass Lamp", "Used", "ffff"),
                                                   entry(draftID, "Brass Lamp", "Used", photoDigest),
                                                   entry(Uuid::random(), "Brass Lamp", "Used", photoDigest)};
    const auto duplicate = guardrails::makeReport({entry(rowID, "brass lamp", "used", photoDigest)}, drafts);
    ASSERT_EQ(duplicate.exactDuplicateMatches.size(), 1u);
    EXPECT_EQ(duplicate.exactDuplicateMatches[0],
              (DraftExactDuplicateMatch{rowID, "brass lamp", draftID, "Brass Lamp"}));
    EXPECT_FALSE(duplicate.hasTitleConflicts()); // never reported twice

    // Changing only the condition leaves a title conflict with every same-titled draft.
    const auto conflict = guardrails::makeReport({entry(rowID, "brass lamp", "For parts", photoDigest)}, drafts);
    EXPECT_FALSE(conflict.hasExactDuplicates());
    ASSERT_EQ(conflict.titleConflicts.size(), 1u);
    EXPECT_EQ(conflict.titleConflicts[0].conflictingDraftIDs.size(), 3u);
    EXPECT_EQ(conflict.titleConflicts[0].conflictingDraftIDs[0], otherDraft);
}

TEST(DraftSaveGuardrailsTest, ARowWithoutPhotosIsNeverAnExactDuplicate)
{
    // Neither side has a photo: empty fingerprints never match each other.
    const auto report = guardrails::makeReport({entry(rowID, "Brass Lamp", "Used", "")},
                                               {entry(draftID, "Brass Lamp", "Used", "")});
    EXPECT_FALSE(report.hasExactDuplicates());
    EXPECT_TRUE(report.hasTitleConflicts());
}

TEST(DraftSaveGuardrailsTest, ConflictsListEveryDraftAlignedAndRowsOnce)
{
    const Uuid secondDraft = Uuid::random();
    const Uuid secondRow = Uuid::random();
    const auto report = guardrails::makeReport(
        {entry(rowID, "Brass Lamp", "Used", ""), entry(secondRow, "Brass Lamp", "Used", ""),
         entry(rowID, "Brass Lamp", "Used", "")},
        {entry(draftID, "BRASS LAMP", "Used", ""), entry(Uuid::random(), "Oak Chair", "Used", ""),
         entry(secondDraft, "brass, lamp", "Used", "")});
    ASSERT_EQ(report.titleConflicts.size(), 2u);
    EXPECT_EQ(report.titleConflicts[0],
              (DraftTitleConflict{rowID, "Brass Lamp", {draftID, secondDraft}, {"BRASS LAMP", "brass, lamp"}}));
    EXPECT_EQ(report.titleConflicts[1].rowID, secondRow);
}

TEST(DraftSaveGuardrailsTest, UntitledRowsUseTheItemNameAndEmptyTitlesNeverConflict)
{
    ListingEditorSnapshot blank = lampSnapshot();
    blank.title = " ";
    const auto named = guardrails::makeEntry(rowID, blank, " Brass desk lamp ", photoDigest);
    EXPECT_EQ(named.displayTitle, "Brass desk lamp");
    const auto untitled = guardrails::makeEntry(rowID, blank, "", photoDigest);
    EXPECT_EQ(untitled.displayTitle, "Untitled Draft");
    EXPECT_EQ(untitled.normalizedTitle, "untitled draft");

    ListingEditorSnapshot punctuation = lampSnapshot();
    punctuation.title = "!!!";
    const auto row = guardrails::makeEntry(rowID, punctuation, "", photoDigest);
    EXPECT_EQ(row.fingerprint, "");
    const auto report = guardrails::makeReport({row}, {guardrails::makeEntry(draftID, punctuation, "", photoDigest)});
    EXPECT_EQ(report, DraftSaveGuardrailReport{});
}

// ---------------------------------------------------------------------------
// Category edit metadata

TEST(DraftCategoryEditMetadataTest, FieldMetadataIsFoundByTheNormalisedName)
{
    EbayCategoryAspectMetadata size;
    size.fieldName = "Size (Men's)";
    size.itemToAspectCardinality = "SINGLE";
    DraftCategoryEditMetadata metadata;
    metadata.fieldMetadataByNormalizedName[normalizedListingFieldKey(size.fieldName)] = size;

    for (const char* name : {"Size (Men's)", "size mens", "SIZE_MENS:"}) {
        const EbayCategoryAspectMetadata* found = metadata.fieldMetadata(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(*found, size);
    }
    EXPECT_EQ(metadata.fieldMetadata("Size"), nullptr);
    EXPECT_EQ(metadata.fieldMetadata("Signed By"), nullptr); // a custom item specific
}

} // namespace
} // namespace quendral

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

Date at(const char* iso) { return *date::parseIso8601(iso); }

EbaySellerActiveListing row(std::string id, std::string title = "Title", std::string status = "Active")
{
    EbaySellerActiveListing listing;
    listing.listingID = std::move(id);
    listing.title = std::move(title);
    listing.sku = "SKU-1";
    listing.listingStatus = std::move(status);
    listing.currentPrice = "19.99";
    listing.currency = "USD";
    listing.lastSeenAt = at("2026-03-01T10:00:00Z");
    return listing;
}

std::vector<std::string> ids(const EbaySellerListingsSnapshot& snapshot)
{
    std::vector<std::string> out;
    for (const auto& listing : snapshot.activeListings) out.push_back(listing.listingID);
    return out;
}

EbaySellerListingsDiffSummary counts(int added, int updated, int removed)
{
    return EbaySellerListingsDiffSummary{added, updated, removed};
}

// ---------------------------------------------------------------------------
// Rows

TEST(EbaySellerActiveListingTest, ActiveStatusIsTrimmedAndCaseInsensitive)
{
    for (const char* status : {"Active", "ACTIVE", " active\n", "", "  \t"}) {
        EXPECT_TRUE(row("1", "T", status).isCurrentlyActive()) << status;
    }
    for (const char* status : {"Ended", "Completed", "Inactive", "active listing"}) {
        EXPECT_FALSE(row("1", "T", status).isCurrentlyActive()) << status;
    }
}

TEST(EbaySellerActiveListingTest, FingerprintJoinsTwelvePartsWithAbsentOnesEmpty)
{
    EbaySellerActiveListing listing = row("110", "Lamp", " Active ");
    EXPECT_EQ(listing.contentFingerprint(), "110|Lamp|SKU-1| Active |19.99|USD||||||");

    listing.quantityAvailable = 0;
    listing.quantitySold = -2;
    listing.startTime = at("2026-01-02T03:04:05Z");
    listing.endTime = at("2026-02-01T00:00:00.250Z");
    listing.viewItemURL = Url::parse("https://www.ebay.com/itm/110");
    listing.imageURL = Url::parse("https://i.ebayimg.com/a.jpg");
    EXPECT_EQ(listing.contentFingerprint(),
              "110|Lamp|SKU-1| Active |19.99|USD|0|-2|2026-01-02T03:04:05.000Z|2026-02-01T00:00:00.250Z|"
              "https://www.ebay.com/itm/110|https://i.ebayimg.com/a.jpg");
}

TEST(EbaySellerActiveListingTest, LastSeenAtChangesEqualityButNotTheFingerprint)
{
    EbaySellerActiveListing a = row("1");
    EbaySellerActiveListing b = a;
    b.lastSeenAt = at("2026-04-01T00:00:00Z");
    EXPECT_EQ(a.contentFingerprint(), b.contentFingerprint());
    EXPECT_NE(a, b);
}

TEST(EbaySellerActiveListingTest, JsonLeavesOutAbsentOptionalsAndRequiresTheRest)
{
    EbaySellerActiveListing listing = row("1");
    listing.quantityAvailable = 3;
    listing.endTime = at("2026-05-01T12:00:00Z");
    const Json json = listing;
    EXPECT_FALSE(json.contains("imageURL"));
    EXPECT_FALSE(json.contains("startTime"));
    EXPECT_EQ(json.at("lastSeenAt"), "2026-03-01T10:00:00Z");
    EXPECT_EQ(json.get<EbaySellerActiveListing>(), listing);

    Json nullImage = json;
    nullImage["imageURL"] = nullptr;
    EXPECT_FALSE(nullImage.get<EbaySellerActiveListing>().imageURL);

    EXPECT_TRUE(test::failsWithoutEachKey<EbaySellerActiveListing>(
        json, {"listingID", "title", "sku", "listingStatus", "currentPrice", "currency", "lastSeenAt"}));
    Json wrongType = json;
    wrongType["quantityAvailable"] = "three";
    EXPECT_THROW(wrongType.get<EbaySellerActiveListing>(), JsonReadError);
}

TEST(EbaySellerActiveListingTest, StoredRowLosesFractionalSecondsInItsFingerprint)
{
    EbaySellerActiveListing fetched = row("1");
    fetched.startTime = at("2026-01-02T03:04:05.678Z");
    const auto reloaded = Json(fetched).get<EbaySellerActiveListing>();
    EXPECT_NE(reloaded.contentFingerprint(), fetched.contentFingerprint());
    EXPECT_NE(reloaded.contentFingerprint().find("2026-01-02T03:04:05.000Z"), std::string::npos);
}

TEST(EbayActiveListingsRefreshModeTest, RawValuesAndJson)
{
    EXPECT_EQ(ebayActiveListingsRefreshModeFromRawValue("delta"), EbayActiveListingsRefreshMode::delta);
    EXPECT_FALSE(ebayActiveListingsRefreshModeFromRawValue("Full"));
    EXPECT_FALSE(ebaySellerActiveListingUpdateMethodFromRawValue("revise"));
    EXPECT_EQ(rawValue(EbaySellerActiveListingUpdateMethod::trading), "trading");
    EXPECT_EQ(Json(EbayActiveListingsRefreshMode::full), "full");
    EXPECT_THROW(Json("partial").get<EbayActiveListingsRefreshMode>(), JsonReadError);
}

TEST(EbaySellerActiveListingDetailTest, JsonRoundTripWithLegacyTermsOptional)
{
    EbaySellerActiveListingDetail detail;
    detail.snapshot.title = "Lamp";
    detail.snapshot.fieldValuesByName = {{"Brand", "Acme"}, {"__ebay_marketplace_id", "EBAY_US"}};
    detail.images = {SavedDraftImage(Uuid::random(), "a.jpg", "1.jpg", -90)};
    detail.sourcePictureURLs = {*Url::parse("https://i.ebayimg.com/a.jpg")};
    detail.imageDirectoryURL = Url::fromFilePath("/tmp/edit-images/110");
    detail.statusMessage = "Downloaded 1 of 1 listing photos.";
    detail.fetchedAt = at("2026-03-01T10:00:00Z");
    const Json json = detail;
    EXPECT_FALSE(json.contains("legacyShippingDetails"));
    EXPECT_EQ(json.get<EbaySellerActiveListingDetail>(), detail);

    detail.legacyShippingDetails = TradingShippingDetailsSnapshot{"Flat", {"US"}, {}, {}, {}, std::nullopt};
    detail.legacyReturnPolicy = TradingReturnPolicySnapshot{};
    EXPECT_EQ(Json(detail).get<EbaySellerActiveListingDetail>(), detail);

    Json missing = json;
    missing.erase("storeCategoryName");
    EXPECT_THROW(missing.get<EbaySellerActiveListingDetail>(), JsonReadError);
}

// ---------------------------------------------------------------------------
// Legacy shipping details

TradingShippingServiceEntry entry(std::string code)
{
    TradingShippingServiceEntry e;
    e.serviceCode = std::move(code);
    return e;
}

TEST(TradingShippingServiceEntryTest, NormalizationTrimsAndResolvesPackageTypes)
{
    TradingShippingServiceEntry e;
    e.serviceCode = " USPSPriority ";
    e.cost = "\n4.50 ";
    e.additionalCost = " 1.00";
    e.priority = 2;
    e.packageType = " package/thick envelope ";
    e.shipToLocations = {" europe", "EUROPE", "Europe"};
    const auto normalized = e.normalizedLegacyShippingEntry();
    ASSERT_TRUE(normalized);
    EXPECT_EQ(normalized->serviceCode, "USPSPriority");
    EXPECT_EQ(normalized->cost, "4.50");
    EXPECT_EQ(normalized->additionalCost, "1.00");
    EXPECT_EQ(normalized->priority, 2);
    EXPECT_EQ(normalized->packageType, "PackageThickEnvelope");
    EXPECT_EQ(normalized->shipToLocations, std::vector<std::string>{"Europe"});

    e.packageType = "  Shoe Box ";
    EXPECT_EQ(e.normalizedLegacyShippingEntry()->packageType, "Shoe Box");
    e.packageType = "mailers";
    EXPECT_EQ(e.normalizedLegacyShippingEntry()->packageType, "MailingBoxes");
}

TEST(TradingShippingServiceEntryTest, EmptyEntriesSurviveOnlyOnContentOrNode)
{
    TradingShippingServiceEntry blank;
    blank.serviceCode = "  ";
    blank.cost = " ";
    blank.shipToLocations = {" ", "\n"};
    EXPECT_FALSE(blank.normalizedLegacyShippingEntry());

    TradingShippingServiceEntry withNode = blank;
    withNode.preservedNode = TradingXMLNodeSnapshot{"ShippingServiceOptions", {}, "", {}};
    const auto kept = withNode.normalizedLegacyShippingEntry();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->serviceCode, "");

    TradingShippingServiceEntry emptyNode = blank;
    emptyNode.preservedNode = TradingXMLNodeSnapshot{" ", {}, " ", {}};
    EXPECT_FALSE(emptyNode.normalizedLegacyShippingEntry());

    TradingShippingServiceEntry freeFalse = blank;
    freeFalse.freeShipping = false;
    EXPECT_TRUE(freeFalse.normalizedLegacyShippingEntry());
    TradingShippingServiceEntry priorityZero = blank;
    priorityZero.priority = 0;
    EXPECT_TRUE(priorityZero.normalizedLegacyShippingEntry());
}

TEST(TradingShippingServiceEntryTest, WithPriorityReplacesOnlyThePriority)
{
    TradingShippingServiceEntry e = entry("UPSGround");
    e.priority = 1;
    e.cost = "5.00";
    const auto cleared = e.withPriority(std::nullopt);
    EXPECT_FALSE(cleared.priority);
    EXPECT_EQ(cleared.withPriority(1), e);
}

TEST(TradingShippingDetailsSnapshotTest, NormalizationDropsEmptyEntriesAndNormalisesLocations)
{
    TradingShippingDetailsSnapshot details;
    details.shippingType = " Flat ";
    details.shipToLocations = {"FR", "worldwide", "DE"};
    details.excludeShipToLocations = {" PO Box ", "po box", "Atlantis"};
    TradingShippingServiceEntry second = entry("USPSGroundAdvantage");
    second.priority = 2;
    details.domesticServices = {entry("  "), second};
    details.internationalServices = {entry("  ")};

    EXPECT_TRUE(details.hasInternationalShipping());
    EXPECT_EQ(details.primaryDomesticService(), entry("  "));

    const auto normalized = details.normalizedLegacyShippingDetails();
    ASSERT_TRUE(normalized);
    EXPECT_EQ(normalized->shippingType, "Flat");
    EXPECT_EQ(normalized->shipToLocations, std::vector<std::string>{"Worldwide"});
    EXPECT_EQ(normalized->excludeShipToLocations, (std::vector<std::string>{"PO Box", "Atlantis"}));
    ASSERT_EQ(normalized->domesticServices.size(), 1U);
    EXPECT_EQ(normalized->domesticServices[0].priority, 2);
    EXPECT_TRUE(normalized->internationalServices.empty());
    EXPECT_FALSE(normalized->hasInternationalShipping());
}

TEST(TradingShippingDetailsSnapshotTest, DetailsWithoutContentNormalizeToNothing)
{
    TradingShippingDetailsSnapshot blank;
    blank.shippingType = "  ";
    EXPECT_FALSE(blank.normalizedLegacyShippingDetails());
    EXPECT_FALSE(blank.primaryDomesticService());

    TradingShippingDetailsSnapshot onlyNone = blank;
    onlyNone.excludeShipToLocations = {"None"};
    EXPECT_FALSE(onlyNone.normalizedLegacyShippingDetails());

    TradingShippingDetailsSnapshot oneExclusion = blank;
    oneExclusion.excludeShipToLocations = {"Alaska/Hawaii"};
    const auto kept = oneExclusion.normalizedLegacyShippingDetails();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->excludeShipToLocations, std::vector<std::string>{"Alaska/Hawaii"});
}

TEST(TradingShippingDetailsSnapshotTest, JsonRequiresNonOptionalKeys)
{
    TradingShippingServiceEntry e = entry("UPSGround");
    e.freeShipping = true;
    e.shipToLocations = {"US"};
    TradingShippingDetailsSnapshot details{"Calculated", {"US"}, {}, {e}, {}, std::nullopt};
    const Json json = details;
    EXPECT_FALSE(json.at("domesticServices")[0].contains("priority"));
    EXPECT_FALSE(json.contains("preservedNode"));
    EXPECT_EQ(json.get<TradingShippingDetailsSnapshot>(), details);

    Json noInternational = json;
    noInternational.erase("internationalServices");
    EXPECT_THROW(noInternational.get<TradingShippingDetailsSnapshot>(), JsonReadError);

    Json entryWithoutOptionals = json;
    entryWithoutOptionals["domesticServices"][0].erase("freeShipping");
    EXPECT_FALSE(entryWithoutOptionals.get<TradingShippingDetailsSnapshot>().domesticServices[0].freeShipping);

    Json entryWithoutCost = json;
    entryWithoutCost["domesticServices"][0].erase("cost");
    EXPECT_THROW(entryWithoutCost.get<TradingShippingDetailsSnapshot>(), JsonReadError);
}

// ---------------------------------------------------------------------------
// Snapshot

TEST(EbaySellerListingsSnapshotTest, EmptySnapshotAndSummary)
{
    const auto empty = EbaySellerListingsSnapshot::empty(EbayEnvironment::sandbox);
    EXPECT_EQ(empty.environment, EbayEnvironment::sandbox);
    EXPECT_LT(empty.syncedAt, at("1990-01-01T00:00:00Z"));
    EXPECT_TRUE(empty.activeListings.empty());
    EXPECT_FALSE(empty.lastActiveFullRefreshAt);
    EXPECT_EQ(empty.lastDiffSummary, EbaySellerListingsDiffSummary::empty());
    EXPECT_EQ(counts(2, 1, 3).totalChangeCount(), 6);
}

TEST(EbaySellerListingsSnapshotTest, JsonToleratesOnlyTheOptionalDates)
{
    EbaySellerListingsSnapshot snapshot;
    snapshot.environment = EbayEnvironment::production;
    snapshot.syncedAt = at("2026-03-01T10:00:00Z");
    snapshot.activeListings = {row("1")};
    snapshot.lastDiffSummary = counts(1, 0, 0);
    snapshot.activeListingsStatusMessage = "Loaded 1 listing.";
    const Json json = snapshot;
    EXPECT_FALSE(json.contains("activeListingsCursor"));
    EXPECT_EQ(json.get<EbaySellerListingsSnapshot>(), snapshot);

    EXPECT_TRUE(test::failsWithoutEachKey<EbaySellerListingsSnapshot>(
        json, {"lastDiffSummary", "activeListingsStatusMessage", "activeListings", "syncedAt"}));
    Json partialSummary = json;
    partialSummary["lastDiffSummary"].erase("activeRemoved");
    EXPECT_THROW(partialSummary.get<EbaySellerListingsSnapshot>(), JsonReadError);
    Json otherEnvironment = json;
    otherEnvironment["environment"] = "staging";
    EXPECT_ANY_THROW(otherEnvironment.get<EbaySellerListingsSnapshot>());
    Json badRow = json;
    badRow["activeListings"][0].erase("sku");
    EXPECT_THROW(badRow.get<EbaySellerListingsSnapshot>(), JsonReadError);
}

// ---------------------------------------------------------------------------
// Merge

using EbaySellerListingsMerger::merge;
constexpr auto full = EbayActiveListingsRefreshMode::full;
constexpr auto delta = EbayActiveListingsRefreshMode::delta;

EbaySellerListingsSnapshot previousWith(std::vector<EbaySellerActiveListing> rows)
{
    EbaySellerListingsSnapshot snapshot;
    snapshot.environment = EbayEnvironment::production;
    snapshot.syncedAt = at("2026-03-01T00:00:00Z");
    snapshot.lastActiveFullRefreshAt = at("2026-02-28T00:00:00Z");
    snapshot.activeListingsCursor = at("2026-03-01T00:00:00Z");
    snapshot.activeListings = std::move(rows);
    snapshot.lastDiffSummary = counts(9, 9, 9);
    snapshot.activeListingsStatusMessage = "old";
    return snapshot;
}

TEST(EbaySellerListingsMergerTest, FirstFullRefreshAddsEveryActiveRow)
{
    const Date now = at("2026-03-02T00:00:00Z");
    const auto snapshot = merge(std::nullopt, EbayEnvironment::sandbox, now,
                                {row("1", "A"), row("2", "B", "Ended"), row("", "No id"), row("3", "C", "")}, full,
                                at("2026-03-02T00:00:00Z"), "Loaded.");
    EXPECT_EQ(snapshot.environment, EbayEnvironment::sandbox);
    EXPECT_EQ(snapshot.syncedAt, now);
    EXPECT_EQ(snapshot.lastActiveFullRefreshAt, now);
    EXPECT_EQ(snapshot.activeListingsCursor, at("2026-03-02T00:00:00Z"));
    EXPECT_EQ(ids(snapshot), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(snapshot.lastDiffSummary, counts(2, 0, 0));
    EXPECT_EQ(snapshot.activeListingsStatusMessage, "Loaded.");
}

TEST(EbaySellerListingsMergerTest, FullRefreshReplacesRowsAndCountsChanges)
{
    EbaySellerActiveListing unchanged = row("1", "A");
    EbaySellerActiveListing changed = row("2", "B");
    EbaySellerActiveListing ended = row("3", "C");
    EbaySellerActiveListing gone = row("4", "D");
    const auto previous = previousWith({unchanged, changed, ended, gone});

    EbaySellerActiveListing unchangedAgain = unchanged;
    unchangedAgain.lastSeenAt = at("2026-03-02T00:00:00Z");
    EbaySellerActiveListing changedAgain = changed;
    changedAgain.currentPrice = "24.99";
    EbaySellerActiveListing blankTitle = row("5", "   ");
    const auto snapshot = merge(previous, EbayEnvironment::production, at("2026-03-02T00:00:00Z"),
                                {unchangedAgain, changedAgain, row("3", "C", "Ended"), blankTitle}, full, std::nullopt,
                                "Full.");
    EXPECT_EQ(snapshot.lastDiffSummary, counts(1, 1, 2));
    EXPECT_EQ(snapshot.lastActiveFullRefreshAt, at("2026-03-02T00:00:00Z"));
    EXPECT_EQ(snapshot.activeListingsCursor, previous.activeListingsCursor);
    ASSERT_EQ(snapshot.activeListings.size(), 3U);
    // Stored exactly as delivered: the later lastSeenAt, the blank title.
    for (const auto& listing : snapshot.activeListings) {
        if (listing.listingID == "1") {
            EXPECT_EQ(listing, unchangedAgain);
        }
        if (listing.listingID == "5") {
            EXPECT_EQ(listing.title, "   ");
        }
    }
}

TEST(EbaySellerListingsMergerTest, FullRefreshWithoutRowsEmptiesTheList)
{
    const auto snapshot = merge(previousWith({row("1"), row("2")}), EbayEnvironment::production,
                                at("2026-03-02T00:00:00Z"), {}, full, std::nullopt, "");
    EXPECT_TRUE(snapshot.activeListings.empty());
    EXPECT_EQ(snapshot.lastDiffSummary, counts(0, 0, 2));
}

TEST(EbaySellerListingsMergerTest, FullRefreshCountsARepeatedListingOnce)
{
    EbaySellerActiveListing first = row("1", "A");
    EbaySellerActiveListing second = row("1", "A");
    second.currentPrice = "5.00";
    const auto fresh = merge(std::nullopt, EbayEnvironment::production, at("2026-03-02T00:00:00Z"), {first, second},
                             full, std::nullopt, "");
    EXPECT_EQ(fresh.lastDiffSummary, counts(1, 0, 0));
    ASSERT_EQ(fresh.activeListings.size(), 1U);
    EXPECT_EQ(fresh.activeListings[0].currentPrice, "5.00");

    EbaySellerActiveListing third = row("1", "A");
    third.currentPrice = "6.00";
    const auto again = merge(previousWith({first}), EbayEnvironment::production, at("2026-03-02T00:00:00Z"),
                             {second, third}, full, std::nullopt, "");
    EXPECT_EQ(again.lastDiffSummary, counts(0, 1, 0));
    EXPECT_EQ(again.activeListings[0].currentPrice, "6.00");
}

TEST(EbaySellerListingsMergerTest, PreviousListWithARepeatedIdStillMerges)
{
    const auto previous = previousWith({row("1", "A"), row("1", "A2"), row("2", "B")});
    const auto fullSnapshot = merge(previous, EbayEnvironment::production, at("2026-03-02T00:00:00Z"), {}, full,
                                    std::nullopt, "");
    EXPECT_EQ(fullSnapshot.lastDiffSummary, counts(0, 0, 2));

    const auto deltaSnapshot = merge(previous, EbayEnvironment::production, at("2026-03-02T00:00:00Z"), {}, delta,
                                     std::nullopt, "");
    EXPECT_EQ(ids(deltaSnapshot), (std::vector<std::string>{"1", "2"}));
}

TEST(EbaySellerListingsMergerTest, DeltaWithoutRowsKeepsRowsAndTimes)
{
    const auto previous = previousWith({row("2", "b"), row("1", "a")});
    const auto withCursor = merge(previous, EbayEnvironment::production, at("2026-03-02T00:00:00Z"), {}, delta,
                                  at("2026-03-02T00:00:00Z"), "Delta.");
    EXPECT_EQ(ids(withCursor), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(withCursor.lastDiffSummary, counts(0, 0, 0));
    EXPECT_EQ(withCursor.lastActiveFullRefreshAt, previous.lastActiveFullRefreshAt);
    EXPECT_EQ(withCursor.activeListingsCursor, at("2026-03-02T00:00:00Z"));
    EXPECT_EQ(withCursor.syncedAt, at("2026-03-02T00:00:00Z"));

    const auto withoutCursor = merge(previous, EbayEnvironment::production, at("2026-03-02T00:00:00Z"), {}, delta,
                                     std::nullopt, "Delta.");
    EXPECT_EQ(withoutCursor.activeListingsCursor, previous.activeListingsCursor);
}

TEST(EbaySellerListingsMergerTest, DeltaWithoutPreviousSnapshotAddsRowsWithoutTimes)
{
    const auto snapshot = merge(std::nullopt, EbayEnvironment::production, at("2026-03-02T00:00:00Z"),
                                {row("1"), row("2", "T", "Ended")}, delta, std::nullopt, "");
    EXPECT_EQ(ids(snapshot), std::vector<std::string>{"1"});
    EXPECT_EQ(snapshot.lastDiffSummary, counts(1, 0, 0));
    EXPECT_FALSE(snapshot.lastActiveFullRefreshAt);
    EXPECT_FALSE(snapshot.activeListingsCursor);
}

TEST(EbaySellerListingsMergerTest, DeltaAppliesActiveAndEndedRows)
{
    const auto previous = previousWith({row("1", "A"), row("2", "B"), row("3", "C")});
    EbaySellerActiveListing changed = row("2", "B");
    changed.currentPrice = "1.00";
    const auto snapshot = merge(
        previous, EbayEnvironment::production, at("2026-03-02T00:00:00Z"),
        {row("3", "C", " ENDED "), row("9", "Z", "Ended"), changed, row("4", "D", "  ACTIVE  ")}, delta, std::nullopt,
        "");
    EXPECT_EQ(ids(snapshot), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(snapshot.lastDiffSummary, counts(1, 1, 1));
}

TEST(EbaySellerListingsMergerTest, DeltaKeepsHeldValuesForBlankOrMissingOnes)
{
    EbaySellerActiveListing held = row("1", "Brass Lamp");
    held.quantityAvailable = 4;
    held.imageURL = Url::parse("https://i.ebayimg.com/a.jpg");
    held.lastSeenAt = at("2026-03-05T00:00:00Z");

    EbaySellerActiveListing incoming = row("1", " \n ");
    incoming.sku = "";
    incoming.currentPrice = " 21.00 ";
    incoming.lastSeenAt = at("2026-03-04T00:00:00Z");
    const auto snapshot = merge(previousWith({held}), EbayEnvironment::production, at("2026-03-06T00:00:00Z"),
                                {incoming}, delta, std::nullopt, "");
    ASSERT_EQ(snapshot.activeListings.size(), 1U);
    const auto& merged = snapshot.activeListings[0];
    EXPECT_EQ(merged.title, "Brass Lamp");
    EXPECT_EQ(merged.sku, "SKU-1");
    EXPECT_EQ(merged.currentPrice, " 21.00 ");
    EXPECT_EQ(merged.quantityAvailable, 4);
    EXPECT_EQ(merged.imageURL, held.imageURL);
    EXPECT_EQ(merged.lastSeenAt, at("2026-03-05T00:00:00Z"));
    EXPECT_EQ(snapshot.lastDiffSummary, counts(0, 1, 0));
}

TEST(EbaySellerListingsMergerTest, DeltaChangeOfLastSeenAtAloneIsNoUpdate)
{
    EbaySellerActiveListing held = row("1");
    EbaySellerActiveListing later = held;
    later.lastSeenAt = at("2026-04-01T00:00:00Z");
    const auto snapshot = merge(previousWith({held}), EbayEnvironment::production, at("2026-04-01T00:00:00Z"), {later},
                                delta, std::nullopt, "");
    EXPECT_EQ(snapshot.lastDiffSummary, counts(0, 0, 0));
    EXPECT_EQ(snapshot.activeListings[0].lastSeenAt, at("2026-04-01T00:00:00Z"));
}

TEST(EbaySellerListingsMergerTest, DeltaAppliesRepeatedRowsInOrder)
{
    EbaySellerActiveListing first = row("1", "A");
    EbaySellerActiveListing second = row("1", "A");
    second.currentPrice = "2.00";
    const auto snapshot = merge(previousWith({}), EbayEnvironment::production, at("2026-03-02T00:00:00Z"),
                                {first, second}, delta, std::nullopt, "");
    EXPECT_EQ(snapshot.lastDiffSummary, counts(1, 1, 0));
    EXPECT_EQ(snapshot.activeListings[0].currentPrice, "2.00");
}

TEST(EbaySellerListingsMergerTest, ListingIdsAreExactText)
{
    const auto snapshot = merge(previousWith({row("abc")}), EbayEnvironment::production, at("2026-03-02T00:00:00Z"),
                                {row("ABC"), row(" abc")}, delta, std::nullopt, "");
    EXPECT_EQ(snapshot.activeListings.size(), 3U);
    EXPECT_EQ(snapshot.lastDiffSummary, counts(2, 0, 0));
}

TEST(EbaySellerListingsMergerTest, RowsSortByEndTimeThenTitleThenId)
{
    EbaySellerActiveListing soon = row("s", "Zebra");
    soon.endTime = at("2026-03-03T00:00:00Z");
    EbaySellerActiveListing lowerA = row("a", "apple");
    lowerA.endTime = at("2026-03-04T00:00:00Z");
    EbaySellerActiveListing capitalB = row("b", "Banana");
    capitalB.endTime = at("2026-03-04T00:00:00Z");
    EbaySellerActiveListing noEnd = row("n", "Aardvark");
    EbaySellerActiveListing tieLater = row("t2", "Same");
    EbaySellerActiveListing tieEarlier = row("t1", "same");

    const std::vector<EbaySellerActiveListing> rows{noEnd, tieLater, capitalB, lowerA, tieEarlier, soon};
    const auto snapshot = merge(std::nullopt, EbayEnvironment::production, at("2026-03-02T00:00:00Z"), rows, full,
                                std::nullopt, "");
    const std::vector<std::string> expected{"s", "a", "b", "n", "t1", "t2"};
    EXPECT_EQ(ids(snapshot), expected);

    // Rows that tie on end time and title come out the same whatever order they arrived in.
    std::vector<EbaySellerActiveListing> reversed(rows.rbegin(), rows.rend());
    EXPECT_EQ(
        merge(std::nullopt, EbayEnvironment::production, at("2026-03-02T00:00:00Z"), reversed, full, std::nullopt, ""),
        snapshot);
}

TEST(EbaySellerListingsMergerTest, SingleRowUpdateFromTheStoreActsAsADelta)
{
    const auto previous = previousWith({row("1", "A")});
    EbaySellerActiveListing published = row("7", "New");
    published.lastSeenAt = at("2026-03-09T00:00:00Z");
    const auto snapshot = merge(previous, EbayEnvironment::production, published.lastSeenAt, {published}, delta,
                                previous.activeListingsCursor, previous.activeListingsStatusMessage);
    EXPECT_EQ(snapshot.syncedAt, published.lastSeenAt);
    EXPECT_EQ(snapshot.lastDiffSummary, counts(1, 0, 0));
    EXPECT_EQ(snapshot.lastActiveFullRefreshAt, previous.lastActiveFullRefreshAt);
    EXPECT_EQ(snapshot.activeListingsCursor, previous.activeListingsCursor);
    EXPECT_EQ(snapshot.activeListingsStatusMessage, "old");
}

} // namespace
} // namespace quendral

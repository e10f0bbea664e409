/*
 * Pins down how an edited or newly published listing becomes a row of the seller's cached
 * listings, and how that row is folded into the stored snapshot. The helpers build a cached row,
 * an editor snapshot and the update call, so each test states just the values it varies. Updates
 * start from a cached row and can fall back on it, while seeds have the published content alone.
 * Time and the currency rule are passed in, which lets the tests compare exact results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralWorkflowCore/ListingPublish/CachedSellerListingSummaryRules.h"

namespace quendral {
namespace {

namespace Rules = CachedSellerListingSummaryRules;

// One fixed instant serves as the clock throughout, so time fields can be compared for equality
// instead of within a tolerance.
const Date summaryRulesNow = date::fromUnixSeconds(1'800'000'000);

/// Stands in for the store's currency rule: marks what it was handed.
std::string taggedCurrency(const std::string& text) { return "code(" + text + ")"; }

// The starting row for updates and merges. Its values differ from those of the edits, so an
// assertion can tell a kept field from a replaced one, and its lastSeenAt lies an hour back so
// that a refreshed time shows.
EbaySellerActiveListing cachedSummaryRow()
{
    EbaySellerActiveListing row;
    row.listingID = "110011";
    row.title = "Old title";
    row.sku = "OLD-SKU";
    row.listingStatus = "Active";
    row.currentPrice = "20.00";
    row.currency = "GBP";
    row.quantityAvailable = 4;
    row.quantitySold = 2;
    row.startTime = summaryRulesNow - std::chrono::hours(48);
    row.endTime = summaryRulesNow + std::chrono::hours(48);
    row.viewItemURL = Url::parse("https://www.ebay.com/itm/110011");
    row.imageURL = Url::parse("https://i.ebayimg.com/images/g/old/s-l140.jpg");
    row.lastSeenAt = summaryRulesNow - std::chrono::hours(1);
    return row;
}

// Title and SKU carry outer spaces to exercise trimming. Passing std::nullopt leaves the field's
// key out of the map altogether, which the rules treat differently from text that is present but
// unreadable.
ListingEditorSnapshot editedSummarySnapshot(std::string price, std::optional<std::string> quantity,
                                            std::optional<std::string> currency = std::nullopt)
{
    ListingEditorSnapshot snapshot;
    snapshot.title = "  Brass lamp  ";
    snapshot.sku = " QM-7 ";
    snapshot.listPrice = std::move(price);
    if (quantity) snapshot.fieldValuesByName[std::string(EbayDraftPublishFieldKey::availableQuantity)] = *quantity;
    if (currency) snapshot.fieldValuesByName[std::string(EbayDraftPublishFieldKey::currency)] = *currency;
    return snapshot;
}

// The listing ID has a leading space on purpose: an update hands it on as given, whereas a seed
// trims it.
EbaySellerActiveListing updatedSummaryRow(const ListingEditorSnapshot& snapshot, const EbaySellerActiveListing& current,
                                          std::optional<Url> listingURL = std::nullopt)
{
    return Rules::updatedSummary({.listingID = " 110011",
                                  .snapshot = snapshot,
                                  .currentListing = current,
                                  .listingURL = std::move(listingURL),
                                  .now = summaryRulesNow,
                                  .resolvedCurrencyCode = taggedCurrency});
}

TEST(CachedSellerListingSummaryRulesTest, UpdateTakesTheEditAndKeepsWhatTheEditCannotChange)
{
    const EbaySellerActiveListing current = cachedSummaryRow();
    const EbaySellerActiveListing row = updatedSummaryRow(editedSummarySnapshot("12", "+5", "usd"), current);

    EXPECT_EQ(row.listingID, " 110011");
    EXPECT_EQ(row.title, "Brass lamp");
    EXPECT_EQ(row.sku, "QM-7");
    // A price is rewritten with two decimals, so "12" becomes "12.00"; the sign in "+5" is
    // accepted and dropped on conversion to a number.
    EXPECT_EQ(row.currentPrice, "12.00");
    EXPECT_EQ(row.currency, "code(usd)");
    EXPECT_EQ(row.quantityAvailable, 5);
    EXPECT_EQ(row.listingStatus, current.listingStatus);
    EXPECT_EQ(row.quantitySold, current.quantitySold);
    EXPECT_EQ(row.startTime, current.startTime);
    EXPECT_EQ(row.endTime, current.endTime);
    EXPECT_EQ(row.imageURL, current.imageURL);
    EXPECT_EQ(row.viewItemURL, current.viewItemURL);
    EXPECT_EQ(row.lastSeenAt, summaryRulesNow);
}

TEST(CachedSellerListingSummaryRulesTest, UpdateFallsBackToTheCachedRowForWhatItCannotRead)
{
    EbaySellerActiveListing current = cachedSummaryRow();
    EbaySellerActiveListing row = updatedSummaryRow(editedSummarySnapshot("abc", "3 units"), current);
    // Neither "abc" nor "3 units" is read in part: the cached price 20.00 and quantity 4 stand.
    // The edit names no currency, so the cached GBP goes through the currency rule.
    EXPECT_EQ(row.currentPrice, "20.00");
    EXPECT_EQ(row.quantityAvailable, 4);
    EXPECT_EQ(row.currency, "code(GBP)");

    // No quantity anywhere: the default of one.
    current.quantityAvailable.reset();
    current.currency.clear();
    // With the currency blank in the row and absent from the edit, USD is what reaches the
    // currency rule. The price stays readable here, so the two defaults are tested alone.
    row = updatedSummaryRow(editedSummarySnapshot("12", std::nullopt), current);
    EXPECT_EQ(row.quantityAvailable, 1);
    EXPECT_EQ(row.currency, "code(USD)");

    // A quantity no row can hold keeps the cached one.
    current.quantityAvailable = 6;
    // 99999999999 is made of digits only but exceeds the int maximum of 2147483647, so it counts
    // as unreadable rather than being wrapped or clamped.
    row = updatedSummaryRow(editedSummarySnapshot("12", "99999999999"), current);
    EXPECT_EQ(row.quantityAvailable, 6);
}

TEST(CachedSellerListingSummaryRulesTest, UpdateReplacesTheItemPageOnlyWhenEbayNamedOne)
{
    const EbaySellerActiveListing current = cachedSummaryRow();
    const auto page = Url::parse("https://www.ebay.com/itm/110011?new=1");
    // The query string makes the new page differ from the cached one; without it both assertions
    // would pass whichever address was kept.
    EXPECT_EQ(updatedSummaryRow(editedSummarySnapshot("12", "1"), current, page).viewItemURL, page);
    EXPECT_EQ(updatedSummaryRow(editedSummarySnapshot("12", "1"), current).viewItemURL, current.viewItemURL);
}

TEST(CachedSellerListingSummaryRulesTest, SeedBuildsAnActiveRowFromThePublishedContentAlone)
{
    const auto page = Url::parse("https://www.ebay.com/itm/220022");
    const Url preview = Url::fromFilePath("/data/published-images/A.jpg");
    const auto row = Rules::seededSummary({.listingID = " 220022 ",
                                           .snapshot = editedSummarySnapshot("24.5", "2"),
                                           .listingURL = page,
                                           .previewImageURL = preview,
                                           .observedAt = summaryRulesNow,
                                           .resolvedCurrencyCode = taggedCurrency});
    ASSERT_TRUE(row);
    // Comparing the whole row also covers fields that are not set here: endTime stays empty,
    // because the published content gives no end. Start and last-seen times both come from
    // observedAt.
    EbaySellerActiveListing expected;
    expected.listingID = "220022";
    expected.title = "Brass lamp";
    expected.sku = "QM-7";
    expected.listingStatus = "Active";
    expected.currentPrice = "24.50";
    expected.currency = "code(USD)";
    expected.quantityAvailable = 2;
    expected.quantitySold = 0;
    expected.startTime = summaryRulesNow;
    expected.viewItemURL = page;
    expected.imageURL = preview;
    expected.lastSeenAt = summaryRulesNow;
    EXPECT_EQ(*row, expected);
}

TEST(CachedSellerListingSummaryRulesTest, SeedWithoutAListingIdOrAUsablePriceOrQuantity)
{
    // Builds a seed with neither item page nor preview image, so both can be left out of the
    // request.
    const auto seed = [](std::string id, std::string price, std::optional<std::string> quantity) {
        return Rules::seededSummary({.listingID = std::move(id),
                                     .snapshot = editedSummarySnapshot(std::move(price), std::move(quantity)),
                                     .observedAt = summaryRulesNow,
                                     .resolvedCurrencyCode = taggedCurrency});
    };
    EXPECT_FALSE(seed(" \n ", "12", "1"));
    // A seed has no cached row to fall back on, so a refused price such as "0.10" becomes empty
    // text and the unreadable "two" leaves the quantity unset, yet the row is still made.
    const auto row = seed("330033", "0.10", "two");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->currentPrice, "");
    EXPECT_EQ(row->quantityAvailable, std::nullopt);
    // A quantity that was never given defaults to one; only one that was given and cannot be read
    // stays unset.
    EXPECT_EQ(seed("330033", "5", std::nullopt)->quantityAvailable, 1);
}

TEST(CachedSellerListingSummaryRulesTest, WholeQuantitiesAreASignAndDigitsWithinARow)
{
    EXPECT_EQ(Rules::wholeQuantity("+5"), 5);
    EXPECT_EQ(Rules::wholeQuantity("-2"), -2);
    EXPECT_EQ(Rules::wholeQuantity("007"), 7);
    // The last value is one above the int maximum. A lone sign, outer spaces, decimals and group
    // separators are refused as well, so callers must trim before asking.
    for (const char* refused : {"", " 5", "5 ", "5.0", "1,000", "3 units", "+", "2147483648"})
        EXPECT_EQ(Rules::wholeQuantity(refused), std::nullopt) << refused;
}

TEST(CachedSellerListingSummaryRulesTest, MergeFoldsOneRowIntoTheSnapshotAsADelta)
{
    // No snapshot yet: just this row, no cursor, no full refresh, no message.
    EbaySellerActiveListing row = cachedSummaryRow();
    row.lastSeenAt = summaryRulesNow;
    EbaySellerListingsSnapshot first = Rules::snapshotMergingSummary(std::nullopt, EbayEnvironment::production, row);
    EXPECT_EQ(first.activeListings, std::vector<EbaySellerActiveListing>{row});
    EXPECT_EQ(first.syncedAt, summaryRulesNow);
    EXPECT_EQ(first.activeListingsCursor, std::nullopt);
    EXPECT_EQ(first.lastActiveFullRefreshAt, std::nullopt);
    EXPECT_EQ(first.activeListingsStatusMessage, "");

    // An earlier full sync: the row replaces its listing, the others stay, and
    // the sync's cursor, message and full refresh time are kept.
    EbaySellerActiveListing other = cachedSummaryRow();
    other.listingID = "440044";
    other.title = "Other";
    EbaySellerListingsSnapshot synced;
    synced.environment = EbayEnvironment::production;
    synced.syncedAt = summaryRulesNow - std::chrono::hours(3);
    synced.lastActiveFullRefreshAt = summaryRulesNow - std::chrono::hours(3);
    synced.activeListingsCursor = summaryRulesNow - std::chrono::hours(3);
    synced.activeListingsStatusMessage = "Listings sync complete.";
    synced.activeListings = {cachedSummaryRow(), other};
    row.title = "Edited";
    // The merged row takes its old place at index 0, matched by listing ID. Only syncedAt moves to
    // the row's time; the cursor must stay three hours back, since one merged row is no proof that
    // other listings were synced.
    const EbaySellerListingsSnapshot next = Rules::snapshotMergingSummary(synced, EbayEnvironment::production, row);
    ASSERT_EQ(next.activeListings.size(), 2U);
    EXPECT_EQ(next.activeListings.at(0).title, "Edited");
    EXPECT_EQ(next.activeListings.at(1), other);
    EXPECT_EQ(next.syncedAt, summaryRulesNow);
    EXPECT_EQ(next.lastActiveFullRefreshAt, synced.lastActiveFullRefreshAt);
    EXPECT_EQ(next.activeListingsCursor, synced.activeListingsCursor);
    EXPECT_EQ(next.activeListingsStatusMessage, "Listings sync complete.");
    EXPECT_EQ(next.lastDiffSummary.activeUpdated, 1);

    // A row that is no longer active, in any letter case, takes its listing out.
    row.listingStatus = "ENDED";
    // Merging starts again from synced, which still holds the listing as active, so the diff
    // counts one removal.
    const EbaySellerListingsSnapshot ended = Rules::snapshotMergingSummary(synced, EbayEnvironment::production, row);
    EXPECT_EQ(ended.activeListings, std::vector<EbaySellerActiveListing>{other});
    EXPECT_EQ(ended.lastDiffSummary.activeRemoved, 1);
}

} // namespace
} // namespace quendral

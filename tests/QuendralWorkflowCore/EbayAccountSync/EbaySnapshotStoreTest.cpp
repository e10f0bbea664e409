/*
 * Exercises the snapshot store against real files in a scratch folder, with separate paths for
 * production and sandbox. Snapshots are saved, sometimes altered on disk as plain text, and loaded
 * again, so both the file format and the loaded values are checked. A load that finds no file or
 * cannot read it gives an empty optional, while a save that cannot write throws. Since saving
 * drops fractions of a second, a loaded snapshot can differ from the one that was saved.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using test_support::ScratchFolder;

// The environment name is the prefix of each file and folder, so two environments can share one
// root without touching each other's data. The values fill the struct by position and must stay in
// the order of its fields.
EbaySnapshotStore::EnvironmentPaths environmentPaths(const std::filesystem::path& root, const std::string& name)
{
    return {root / (name + "-ebay-account-data.json"), root / (name + "-ebay-shipping-services.json"),
            root / (name + "-ebay-seller-listings.json"), root / (name + "-ebay-seller-listing-images"),
            root / (name + "-ebay-active-listing-edit-images")};
}

EbaySnapshotStore storeIn(const ScratchFolder& folder)
{
    return EbaySnapshotStore(environmentPaths(folder.path(), "production"), environmentPaths(folder.path(), "sandbox"));
}

Date at(const char* iso) { return *date::parseIso8601(iso); }

EbaySellerListingsSnapshot listingsSnapshot()
{
    auto snapshot = EbaySellerListingsSnapshot::empty(EbayEnvironment::production);
    // This is the one date here with a fraction. A snapshot loaded after a save therefore has a
    // different syncedAt, and tests that compare whole snapshots must compare loaded ones.
    snapshot.syncedAt = at("2026-05-01T12:00:00.750Z");
    snapshot.lastActiveFullRefreshAt = at("2026-05-01T12:00:00Z");
    EbaySellerActiveListing listing;
    listing.listingID = "Item-1";
    listing.title = "Brass lamp";
    listing.currentPrice = "25.00";
    listing.currency = "USD";
    listing.lastSeenAt = at("2026-05-01T12:00:00Z");
    snapshot.activeListings = {listing};
    return snapshot;
}

void writeText(const std::filesystem::path& path, const std::string& text) { files::writeAtomically(path, text); }

TEST(EbaySnapshotStoreTest, AccountDataRoundTripsPerEnvironmentAndAMissingFileIsLeftOut)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    EbayAccountDataSnapshot account;
    // A whole second survives the save unchanged, which the comparison of the complete snapshot
    // below depends on.
    account.syncedAt = at("2026-05-01T12:00:00Z");
    account.identity.userID = "seller-1";
    account.sellerProfileOptedIn = true;
    account.storeCategories = {{"10", "Lamps", 1, 1, std::nullopt}};
    store.saveAccountData(account, EbayEnvironment::production);

    const auto all = store.loadAccountDataSnapshots({EbayEnvironment::production, EbayEnvironment::sandbox});
    // Sandbox was asked for but has no file, so it gets no entry in the result, not an empty
    // snapshot.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.at(EbayEnvironment::production), account);
    EXPECT_FALSE(store.loadAccountData(EbayEnvironment::sandbox));

    // Indented, keys sorted.
    const auto written = files::readTextFile(folder / "production-ebay-account-data.json");
    EXPECT_NE(written.find("\n  \"environment\""), std::string::npos);
    EXPECT_LT(written.find("\"environment\""), written.find("\"syncedAt\""));
}

TEST(EbaySnapshotStoreTest, DatesLoseTheirFractionOnSaveAndFractionalFilesStillLoad)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    store.saveSellerListings(listingsSnapshot(), EbayEnvironment::production);
    const auto loaded = store.loadSellerListings(EbayEnvironment::production);
    ASSERT_TRUE(loaded);
    // The fraction is cut off, not rounded: 12:00:00.750 comes back as 12:00:00, where rounding
    // would give 12:00:01.
    EXPECT_EQ(loaded->syncedAt, at("2026-05-01T12:00:00Z"));

    // A file written with fractional seconds reads: the domain's date reader takes both ISO forms.
    auto text = files::readTextFile(folder / "production-ebay-seller-listings.json");
    const auto position = text.find("2026-05-01T12:00:00Z");
    // The replaced text is 20 characters long, the length of the date without a fraction. Only its
    // first occurrence changes, so the file then mixes both date forms.
    text.replace(position, 20, "2026-05-01T12:00:00.250Z");
    writeText(folder / "production-ebay-seller-listings.json", text);
    const auto fractional = store.loadSellerListings(EbayEnvironment::production);
    ASSERT_TRUE(fractional);
}

TEST(EbaySnapshotStoreTest, ADamagedFileLoadsAsNoneAndTheNextSaveReplacesIt)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    const auto path = folder / "sandbox-ebay-seller-listings.json";
    // The text breaks off inside the array. Both the single load and the load of several
    // environments must treat this like a missing file and not throw.
    writeText(path, "{\"activeListings\": [");
    EXPECT_FALSE(store.loadSellerListings(EbayEnvironment::sandbox));
    EXPECT_TRUE(store.loadSellerListingsSnapshots({EbayEnvironment::sandbox}).empty());

    // Saving does not depend on what the file held before, so a damaged cache is repaired by the
    // next sync. The environment passed in picks the file.
    store.saveSellerListings(listingsSnapshot(), EbayEnvironment::sandbox);
    EXPECT_TRUE(store.loadSellerListings(EbayEnvironment::sandbox));
}

// The whole-file parser serves as the reference: for each text the store must return the same
// snapshot, or none where that parser throws. This holds the row-by-row reader to the same result
// whatever the layout, member order or damage.
TEST(EbaySnapshotStoreTest, ListingsReadRowByRowReadAndFailAsTheWholeFileParsedAtOnceWould)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    const auto path = folder / "production-ebay-seller-listings.json";
    // Enough rows to be read on several threads; one row's text holds the
    // member's own name and brackets.
    EbaySellerListingsSnapshot many = listingsSnapshot();
    many.activeListings.front().title = "Lamp \"activeListings\": [ ] {";
    // With the first row this makes 2000 rows, where the row at index i - 1 is "Item-i". The rows
    // are copied after the title was set, so they all carry the misleading brackets.
    for (int i = 2; i <= 2000; ++i) {
        EbaySellerActiveListing listing = many.activeListings.front();
        listing.listingID = "Item-" + std::to_string(i);
        listing.quantityAvailable = i;
        many.activeListings.push_back(listing);
    }
    many.activeListingsStatusMessage = "Synced";
    const Json written = many;
    const std::string compactRows = compact(written);
    // Built by hand because sorted output puts activeListings ahead of these other members. Here
    // the reader meets the rows only after the rest of the object.
    const std::string rowsLast = R"({"activeListingsStatusMessage": "", "environment": "production", )"
                                 R"("lastDiffSummary": {"added": 0, "removed": 0, "updated": 0},)"
                                 R"( "syncedAt": "2026-05-01T12:00:00Z", "activeListings": [)" +
                                 compact(Json(listingsSnapshot().activeListings.front())) + "]}";
    struct Case {
        const char* name;
        std::string text;
    };
    // The row with another array inserts an unknown member just before the activeListings key, by
    // replacing zero characters at its position. The damaged row gets a stray closing brace at the
    // midpoint of the compact text.
    const Case cases[] = {
        {"pretty, as saved", prettySorted(written)},
        {"compact", compactRows},
        {"rows last", rowsLast},
        {"another array before the rows",
         prettySorted(Json(listingsSnapshot()))
             .replace(prettySorted(Json(listingsSnapshot())).find("\"activeListings\""), 0, "\"x\": [], ")},
        {"a row without its title",
         [&] {
             // Index 1500 lies deep inside the array, so a failure far from the first row still
             // has to make the whole load fail. Returning the other 1999 rows would not match the
             // reference.
             Json broken = written;
             broken["activeListings"][1500].erase("title");
             return prettySorted(broken);
         }()},
        {"rows that are no array", R"({"activeListings": 5, "environment": "production"})"},
        {"text after the object", prettySorted(written) + " ]"},
        {"a damaged row",
         compactRows.substr(0, compactRows.size() / 2) + "}" + compactRows.substr(compactRows.size() / 2)},
        {"not closed", R"({"activeListings": [)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(path, c.text);
        std::optional<EbaySellerListingsSnapshot> wholeParse;
        // A throwing parse leaves wholeParse empty, which is the result then expected from the
        // store.
        try {
            wholeParse = parseJson(c.text).get<EbaySellerListingsSnapshot>();
        } catch (const std::exception&) {
        }
        EXPECT_EQ(store.loadSellerListings(EbayEnvironment::production), wholeParse);
    }
    EXPECT_EQ(store.loadSellerListings(EbayEnvironment::production), std::nullopt) << "the last case fails";
    // The loop alone would also pass if both readers rejected everything, so a good file is loaded
    // once more and its content compared. Only rows and message are compared, since syncedAt lost
    // its fraction on saving.
    writeText(path, prettySorted(written));
    const auto read = store.loadSellerListings(EbayEnvironment::production);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->activeListings, many.activeListings);
    EXPECT_EQ(read->activeListingsStatusMessage, "Synced");
}

TEST(EbaySnapshotStoreTest, ASaveIntoAMissingFolderFailsAndCreatesNothing)
{
    ScratchFolder folder;
    auto paths = environmentPaths(folder / "missing", "production");
    const EbaySnapshotStore store(paths, paths);
    // The store must not create the parent folder by itself: the save throws and leaves no trace
    // on disk.
    EXPECT_ANY_THROW(store.saveShippingServiceCatalog({}, EbayEnvironment::production));
    EXPECT_FALSE(files::exists(folder / "missing"));
}

TEST(EbaySnapshotStoreTest, UpdatingACachedListingMatchesTheIdIgnoringCaseAndChangesNothingElse)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    const auto original = listingsSnapshot();
    store.saveSellerListings(original, EbayEnvironment::production);

    // The stored id is "Item-1", so the match ignores case. The update starts from the file, not
    // from the snapshot in memory, which is why syncedAt below has no fraction.
    const auto updated = store.updateCachedSellerActiveListing(
        EbayEnvironment::production, "item-1",
        [](EbaySellerActiveListing& listing) { listing.currentPrice = "19.99"; });
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->activeListings.at(0).currentPrice, "19.99");
    EXPECT_EQ(updated->syncedAt, at("2026-05-01T12:00:00Z"));
    EXPECT_EQ(store.loadSellerListings(EbayEnvironment::production), updated);

    const auto before = files::readTextFile(folder / "production-ebay-seller-listings.json");
    bool called = false;
    // Ids are not trimmed here: the leading blank prevents a match. The callback must then stay
    // uncalled and the file text unchanged, and the empty result tells the caller that nothing was
    // updated.
    EXPECT_FALSE(store.updateCachedSellerActiveListing(EbayEnvironment::production, " item-1",
                                                       [&](EbaySellerActiveListing&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(files::readTextFile(folder / "production-ebay-seller-listings.json"), before);
    // Without a cached file there is nothing to update, and the result is empty too.
    EXPECT_FALSE(
        store.updateCachedSellerActiveListing(EbayEnvironment::sandbox, "item-1", [](EbaySellerActiveListing&) {}));
}

TEST(EbaySnapshotStoreTest, ClearingTheListingsCacheEmptiesTheImageFolderAndKeepsTheOtherFiles)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    EbayAccountDataSnapshot account;
    store.saveAccountData(account, EbayEnvironment::production);
    store.saveSellerListings(listingsSnapshot(), EbayEnvironment::production);

    // A missing image folder is created empty.
    store.clearSellerListingsCache(EbayEnvironment::production);
    const auto images = store.sellerListingImagesFolder(EbayEnvironment::production);
    EXPECT_TRUE(files::isDirectory(images));
    EXPECT_FALSE(files::exists(folder / "production-ebay-seller-listings.json"));
    EXPECT_TRUE(store.loadAccountData(EbayEnvironment::production));

    // A nested folder with a file in it and a dot-named file must both go, while the image folder
    // itself stays. This second clearing also runs with the listings file already gone, so that
    // must not be an error.
    files::createDirectories(images / "nested");
    writeText(images / "nested" / "a.jpg", "x");
    writeText(images / ".hidden", "x");
    store.clearSellerListingsCache(EbayEnvironment::production);
    EXPECT_TRUE(files::listFolder(images).empty());
}

TEST(EbaySnapshotStoreTest, AnEditSessionFolderIsNamedByTheLowerCaseSessionId)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    const auto session = *Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // The call only works out a path. The same session gives the same folder each time, and
    // nothing is created on disk, so a caller that wants to write there must make the folder
    // first.
    const auto first = store.transientActiveListingEditFolder(EbayEnvironment::sandbox, session);
    EXPECT_EQ(first, folder / "sandbox-ebay-active-listing-edit-images" / "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(store.transientActiveListingEditFolder(EbayEnvironment::sandbox, session), first);
    EXPECT_FALSE(files::exists(first));
}

} // namespace
} // namespace quendral

/*
 * Follows one category's field requirements from the stored catalog to eBay and back, against a
 * fake eBay service. A resolution reads the catalog file, answers from an entry synced today for
 * the right tree, and otherwise fetches aspects, then conditions, saves the merged entry and
 * answers from it. When it may not or cannot ask, the stored entry stands. Tests prepare the disk
 * with signInSeller and storeCatalog, run resolve as a store job, and then compare the answer, the
 * file and the requests the fake recorded. Cancelled and overlapping jobs are held at the aspect
 * request to fix their timing.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

namespace Catalogs = EbayCategoryFieldCatalogStorageCoordinator;

// Brand and Type are required, Color is recommended and Finish optional, one aspect at least for
// each of the three lists. The stored entry requires Brand alone, so the presence of Type tells a
// fresh answer from a stored one.
const char* const lampAspects = R"({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Type","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Desk Lamp"},{"localizedValue":"Floor Lamp"}]},
  {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Finish","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"FREE_TEXT"}}]})";

// Makes the condition required and offers two of them, where the stored entry has an optional
// condition and one value. After a refresh "Condition" therefore moves to the end of the required
// names.
const char* const lampConditions = R"({"categoryTreeId":"0","categoryId":"112581","itemConditionRequired":true,
  "itemConditions":[{"conditionId":"1000","conditionDescription":"New"},
  {"conditionId":"3000","conditionDescription":"Used"}]})";

// The Motors answer shares no field name with the lamp answer, so the first required name alone
// shows which tree was used.
const char* const partsAspects = R"({"aspects":[
  {"localizedAspectName":"Manufacturer Part Number","aspectConstraint":{"aspectRequired":true,
   "aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Placement on Vehicle","aspectConstraint":{"aspectUsage":"RECOMMENDED",
   "aspectMode":"FREE_TEXT"}}]})";

// A successful answer without any aspect, as opposed to a failed request. It is what sends a
// resolution on to the next candidate marketplace.
const char* const noAspects = R"({"aspects":[]})";

/// What the catalog held before a resolution: Brand alone, with one condition.
EbayCategoryFieldCatalogEntry storedLampEntry(Date syncedAt, std::string treeID = "0")
{
    EbayCategoryFieldCatalogEntry entry;
    entry.categoryID = "112581";
    entry.categoryPath = "Home & Garden > Lamps";
    // The default "0" is the tree that signInSeller records for EBAY_US, so an entry is current or
    // stale by its sync time unless a test passes another tree.
    entry.categoryTreeID = std::move(treeID);
    entry.syncedAt = syncedAt;
    entry.requiredFieldNames = {"Brand"};
    entry.fieldMetadata = {EbayCategoryAspectMetadata{.fieldName = "Brand", .aspectUsage = "REQUIRED"}};
    entry.itemConditionRequired = false;
    entry.conditionMetadata = {{.conditionID = "1500", .conditionDescription = "New other"}};
    return entry;
}

// Sets up the fake with answers for lamp category 112581 on the US tree "0" and a default tree for
// Motors, "100". Motors has no aspects until a test adds them. taxonomy is built on ebay, so the
// order of these two members matters.
struct AppStoreCategoryFieldResolutionTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    FakeEbayTaxonomy taxonomy{ebay};
    const std::string acceptedToken = "v^1.1#i^1#seller-token";

    AppStoreCategoryFieldResolutionTest()
    {
        addresses = AppServiceAddresses::allAt(ebay.origin());
        taxonomy.setDefaultTree("EBAY_US", "0", "130");
        taxonomy.setDefaultTree("EBAY_MOTORS_US", "100", "45");
        taxonomy.setItemAspects("0", "112581", lampAspects);
        taxonomy.setConditionPolicy("EBAY_US", "112581", lampConditions);
    }

    AppStore::EbayCategoryStorageURLs usFiles() { return store().ebayCategoryStorageURLs("EBAY_US"); }

    /// The seller's keys, a signed-in US seller and the stored US leaf list of tree "0".
    void signInSeller(bool withClientSecret = true, bool withSession = true)
    {
        const SellerWorkspaceID id(EbayEnvironment::production, "t8xq2b9tkmn");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, "vintage_finds_co", "INDIVIDUAL", "EBAY_US", false, {}, {}, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        profile.ebayProductionCredentials.clientID = "app-id";
        // An empty secret is written explicitly, since tests call this helper once per row on the
        // same store and a secret from an earlier row would otherwise remain.
        profile.ebayProductionCredentials.clientSecret = withClientSecret ? "cert-id" : "";
        store().setProfile(profile);
        // Without a session an empty one is saved, not nothing at all, for the same reason: it
        // replaces the sign-in that an earlier row may have left. A session that is present runs
        // for two more hours on the fixture's clock.
        std::optional<EbayOAuthSessionState> session;
        if (withSession) {
            session.emplace();
            session->accessToken = acceptedToken;
            session->accessTokenExpiresAt = now + std::chrono::hours(2);
        }
        EbayOAuthSessionStore(secureStore).saveWorkspaceSession(session, id);
        // Just the summary is written here. It gives the tree id "0" for EBAY_US, against which
        // entries are compared and which spares a request for the default tree.
        EbayCategoryHierarchyStorageCoordinator::saveMetadata(
            {.marketplaceID = "EBAY_US", .categoryTreeID = "0", .categoryTreeVersion = "130", .syncedAt = now},
            usFiles().hierarchyMetadata);
    }

    // Replaces the whole catalog file directly, past the store. A resolution picks this up even
    // after the store has saved another catalog, and the tests that loop over rows rely on that.
    // draftCategoryEditMetadata does not: it goes on with the copy the store already holds.
    void storeCatalog(const std::vector<EbayCategoryFieldCatalogEntry>& entries)
    {
        EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0", .syncedAt = now};
        for (const auto& entry : entries) catalog.categoriesByCategoryID[entry.categoryID] = entry;
        Catalogs::saveCatalog(catalog, usFiles().fieldCatalog, usFiles().fieldCatalogMetadata);
    }

    // Reads the file itself and not the store's cached copy, so the tests check what was really
    // written.
    EbayCategoryFieldCatalogSnapshot catalogOnDisk()
    {
        return Catalogs::loadCatalog(usFiles().fieldCatalog, usFiles().fieldCatalogMetadata, "EBAY_US");
    }

    /// The requests that reached eBay's taxonomy and metadata interfaces.
    std::vector<std::string> metadataRequests() const
    {
        std::vector<std::string> paths;
        // Covers all requests since the test began, and keeps those whose path starts with one of
        // the two prefixes. An empty result means that neither aspects, conditions nor tree ids
        // were asked for.
        for (const RecordedRequest& request : ebay.requests()) {
            if (request.path.find("/commerce/taxonomy/") == 0 || request.path.find("/sell/metadata/") == 0) {
                paths.push_back(request.path);
            }
        }
        return paths;
    }

    // Runs one resolution as a job and waits for its answer or its error, which is thrown here.
    // The strings are copied into the job, so it does not depend on the caller's arguments.
    DraftCategoryFieldResolution resolve(const std::string& categoryID, const std::string& categoryPath,
                                         const std::string& marketplaceID)
    {
        std::optional<DraftCategoryFieldResolution> answer;
        std::exception_ptr error;
        store().jobs().start(
            [this, categoryID, categoryPath, marketplaceID](const AsyncJobs::Context& context) {
                return store().resolvedDraftCategoryFieldResolution(context, categoryID, categoryPath, marketplaceID);
            },
            [&](DraftCategoryFieldResolution value) { answer = std::move(value); },
            [&](std::exception_ptr failure) { error = failure; });
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a timeout the failure is recorded and an empty resolution is
        // returned.
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return answer || error; }));
        if (error) std::rethrow_exception(error);
        return answer.value_or(DraftCategoryFieldResolution{});
    }
};

TEST_F(AppStoreCategoryFieldResolutionTest, ABlankCategoryIDAnswersEmptyWithoutReadingOrAsking)
{
    signInSeller();
    // The entry is two days old and the seller is signed in, so a real id would lead to a request
    // here. That none is made is due to the blank id alone.
    storeCatalog({storedLampEntry(now - std::chrono::hours(48))});
    EXPECT_EQ(store().draftCategoryEditMetadata(" \n"), DraftCategoryEditMetadata{});
    EXPECT_FALSE(store().drafts()->cachedDraftCategoryFieldCatalog()) << "no catalog read for a blank id";
    EXPECT_EQ(resolve("  ", "Home & Garden > Lamps", "EBAY_US"), DraftCategoryFieldResolution{});
    EXPECT_TRUE(metadataRequests().empty());
}

TEST_F(AppStoreCategoryFieldResolutionTest, EditMetadataComesFromTheStoredCatalogAndFollowsItsSaves)
{
    EbayCategoryFieldCatalogEntry entry = storedLampEntry(now);
    // Three spellings collapse into one name: " Color " is trimmed, "color" repeats it in another
    // case and "" is dropped. The first spelling is kept.
    entry.recommendedFieldNames = {" Color ", "color", ""};
    entry.fieldMetadata.push_back({.fieldName = "Item Length", .aspectMode = "FREE_TEXT"});
    entry.fieldMetadata.push_back({.fieldName = "item-length", .aspectMode = "SELECTION_ONLY"});
    // The same folding applies to conditions: " new " repeats "New" and disappears. The last one
    // has no description, so its id "7000" stands in for it and the result is {"New", "7000"}.
    entry.conditionMetadata = {{.conditionID = "1000", .conditionDescription = "New"},
                               {.conditionID = "1500", .conditionDescription = " new "},
                               {.conditionID = "7000", .conditionDescription = ""}};
    storeCatalog({entry});

    DraftCategoryEditMetadata metadata = store().draftCategoryEditMetadata(" 112581 ");
    EXPECT_EQ(metadata.requiredFieldNames, std::vector<std::string>{"Brand"});
    EXPECT_EQ(metadata.recommendedFieldNames, std::vector<std::string>{"Color"});
    EXPECT_EQ(metadata.allowedConditionValues, (std::vector<std::string>{"New", "7000"}));
    ASSERT_TRUE(metadata.fieldMetadata("brand"));
    // "Item Length", "item-length" and "ITEM_LENGTH" share one key, as the lookup ignores case and
    // treats blank, hyphen and underscore alike.
    ASSERT_TRUE(metadata.fieldMetadata("ITEM_LENGTH"));
    EXPECT_EQ(metadata.fieldMetadata("ITEM_LENGTH")->fieldName, "item-length") << "the later aspect of one key wins";
    EXPECT_TRUE(store().drafts()->cachedDraftCategoryEditMetadataByCategoryID().count("112581"));

    // A category the catalog lacks is not memoised, so that a later save can fill it.
    EXPECT_EQ(store().draftCategoryEditMetadata("99999"), DraftCategoryEditMetadata{});
    EXPECT_FALSE(store().drafts()->cachedDraftCategoryEditMetadataByCategoryID().count("99999"));

    // The file is read once per store life: a change on disk alone is not seen.
    storeCatalog({});
    // The file is empty by now, yet the answer equals the earlier one. A test that changes the
    // file and wants editors to see it has to go through a save of the store.
    EXPECT_EQ(store().draftCategoryEditMetadata("112581"), metadata);
}

TEST_F(AppStoreCategoryFieldResolutionTest, ACurrentEntryAnswersWithoutAnyRequest)
{
    signInSeller();
    // Keys and session are in place, so the lack of requests below comes from the entry being
    // current and not from a missing sign-in.
    storeCatalog({storedLampEntry(now - std::chrono::hours(1))});
    const std::string before = files::readTextFile(usFiles().fieldCatalog);

    const DraftCategoryFieldResolution answer = resolve("112581", "Home & Garden > Lamps", "EBAY_US");

    EXPECT_EQ(answer.requirements.requiredFieldNames, std::vector<std::string>{"Brand"});
    // The entry itself lists no recommended names. Its condition policy says that the condition is
    // not required, which adds "Condition" to the recommended list; a required one would go to the
    // required list.
    EXPECT_EQ(answer.requirements.recommendedFieldNames, std::vector<std::string>{"Condition"})
        << "the stored condition policy is applied to the entry";
    EXPECT_EQ(answer.itemConditionRequired, std::optional<bool>(false));
    EXPECT_TRUE(metadataRequests().empty());
    EXPECT_EQ(files::readTextFile(usFiles().fieldCatalog), before);
}

TEST_F(AppStoreCategoryFieldResolutionTest, AStaleOrMissingEntryIsRefreshedFromEbayAndStored)
{
    struct Case {
        const char* name;
        std::optional<EbayCategoryFieldCatalogEntry> stored;
    };
    // The three ways in which an entry fails to answer: 30 hours put the sync on an earlier day,
    // tree "7" does not match the recorded "0", and the last row has no entry at all.
    const Case cases[] = {
        {"synced on an earlier day", storedLampEntry(now - std::chrono::hours(30))},
        {"synced today against another tree", storedLampEntry(now, "7")},
        {"not stored at all", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signInSeller();
        // A neighbour that is just as old. It shows that a refresh touches the requested category
        // alone and that a save does not drop the others.
        EbayCategoryFieldCatalogEntry other = storedLampEntry(now - std::chrono::hours(30));
        other.categoryID = "550";
        std::vector<EbayCategoryFieldCatalogEntry> entries{other};
        if (c.stored) entries.push_back(*c.stored);
        storeCatalog(entries);
        // Reads the edit metadata beforehand so that the store's catalog is loaded and its memo
        // can be filled. The check for an empty memo after the save then has something to detect.
        store().draftCategoryEditMetadata("112581");

        const DraftCategoryFieldResolution answer = resolve("112581", " Home & Garden > Lamps ", "EBAY_US");

        // Brand and Type come from the aspects, in eBay's order, and Condition is appended because
        // the fetched policy requires one.
        EXPECT_EQ(answer.requirements.requiredFieldNames, (std::vector<std::string>{"Brand", "Type", "Condition"}));
        EXPECT_EQ(answer.requirements.recommendedFieldNames, std::vector<std::string>{"Color"});
        EXPECT_EQ(answer.requirements.optionalFieldNames, std::vector<std::string>{"Finish"});
        EXPECT_EQ(answer.itemConditionRequired, std::optional<bool>(true));
        ASSERT_EQ(answer.conditionMetadata.size(), 2u);

        const EbayCategoryFieldCatalogSnapshot saved = catalogOnDisk();
        ASSERT_TRUE(saved.categoriesByCategoryID.count("112581"));
        const EbayCategoryFieldCatalogEntry& entry = saved.categoriesByCategoryID.at("112581");
        // The path was passed with blanks around it and is stored trimmed.
        EXPECT_EQ(entry.categoryPath, "Home & Garden > Lamps");
        EXPECT_EQ(entry.categoryTreeID, "0");
        EXPECT_EQ(entry.syncedAt, now);
        EXPECT_EQ(entry.requiredFieldNames, answer.requirements.requiredFieldNames);
        EXPECT_EQ(entry.conditionMetadata.size(), 2u);
        EXPECT_TRUE(saved.categoriesByCategoryID.count("550")) << "the other categories stay";
        EXPECT_EQ(saved.marketplaceID, "EBAY_US");
        // The save refreshed the store's catalog and emptied the memo, so the
        // editors see the new lists at once.
        EXPECT_TRUE(store().drafts()->cachedDraftCategoryEditMetadataByCategoryID().empty());
        EXPECT_EQ(store().draftCategoryEditMetadata("112581").requiredFieldNames,
                  (std::vector<std::string>{"Brand", "Type", "Condition"}));
    }
}

TEST_F(AppStoreCategoryFieldResolutionTest, WithoutKeysOrSignInTheStoredAnswerStandsAndNothingIsAsked)
{
    // The flags say what is present: the client secret, the user session and a stored entry. Each
    // row lacks either the secret or the session, and one missing part is enough to rule out a
    // request.
    struct Case {
        const char* name;
        bool clientSecret;
        bool session;
        bool stored;
    };
    const Case cases[] = {
        {"no client secret, stale entry", false, true, true},
        {"no user token or expiry, stale entry", true, false, true},
        {"no user token or expiry, nothing stored", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signInSeller(c.clientSecret, c.session);
        // Deliberately stale, since a current entry would be answered without a request in any
        // case. An old answer is preferred to none, so Brand is still expected; with nothing
        // stored the lists are empty.
        const EbayCategoryFieldCatalogEntry stale = storedLampEntry(now - std::chrono::hours(30));
        storeCatalog(c.stored ? std::vector{stale} : std::vector<EbayCategoryFieldCatalogEntry>{});
        const std::string before = files::readTextFile(usFiles().fieldCatalog);

        const DraftCategoryFieldResolution answer = resolve("112581", "Home & Garden > Lamps", "EBAY_US");

        EXPECT_EQ(answer.requirements.requiredFieldNames,
                  c.stored ? std::vector<std::string>{"Brand"} : std::vector<std::string>{});
        EXPECT_TRUE(metadataRequests().empty());
        EXPECT_EQ(files::readTextFile(usFiles().fieldCatalog), before);
    }
}

TEST_F(AppStoreCategoryFieldResolutionTest, AFailedAspectFetchAnswersTheStaleEntryAndLeavesTheFile)
{
    signInSeller();
    storeCatalog({storedLampEntry(now - std::chrono::hours(30))});
    const std::string before = files::readTextFile(usFiles().fieldCatalog);
    // A queued response is used before the taxonomy's regular answer for the same path, so this
    // one request fails while the lamp aspects stay configured.
    ebay.enqueue("GET", FakeEbayTaxonomy::aspectsPath("0"),
                 FakeEbayService::restErrors(400, {{62004, "The specified category ID does not belong to the tree."}}));

    const DraftCategoryFieldResolution answer = resolve("112581", "Home & Garden > Lamps", "EBAY_US");

    EXPECT_EQ(answer.requirements.requiredFieldNames, std::vector<std::string>{"Brand"});
    EXPECT_EQ(answer.itemConditionRequired, std::optional<bool>(false));
    // One aspect request was made on the US tree and was not repeated, and the conditions were not
    // asked for: they are fetched after the aspects have arrived.
    EXPECT_EQ(ebay.requests(FakeEbayTaxonomy::aspectsPath("0")).size(), 1u);
    EXPECT_TRUE(ebay.requests(FakeEbayTaxonomy::conditionPoliciesPath("EBAY_US")).empty());
    EXPECT_EQ(files::readTextFile(usFiles().fieldCatalog), before);
}

TEST_F(AppStoreCategoryFieldResolutionTest, AFailedConditionFetchKeepsTheStoredConditions)
{
    struct Case {
        const char* name;
        bool stored;
        std::optional<bool> itemConditionRequired;
        std::size_t conditions;
    };
    // Aspects and conditions succeed or fail separately. The stale entry keeps its optional
    // condition with the single value 1500, while a new entry has none to keep and leaves the
    // requirement unset, which is not the same as false.
    const Case cases[] = {
        {"stale entry: its conditions stand", true, false, 1},
        {"new entry: no conditions", false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signInSeller();
        storeCatalog(c.stored ? std::vector{storedLampEntry(now - std::chrono::hours(30))}
                              : std::vector<EbayCategoryFieldCatalogEntry>{});
        ebay.enqueue("GET", FakeEbayTaxonomy::conditionPoliciesPath("EBAY_US"),
                     FakeEbayService::restErrors(403, {{1100, "Access denied"}}));

        const DraftCategoryFieldResolution answer = resolve("112581", "Home & Garden > Lamps", "EBAY_US");

        EXPECT_EQ(answer.requirements.requiredFieldNames.front(), "Brand");
        EXPECT_EQ(answer.itemConditionRequired, c.itemConditionRequired);
        EXPECT_EQ(answer.conditionMetadata.size(), c.conditions);
        const auto saved = catalogOnDisk().categoriesByCategoryID.at("112581");
        // The entry counts as current from here on although its conditions were not renewed,
        // because syncedAt follows the aspects.
        EXPECT_EQ(saved.syncedAt, now) << "the fresh aspects are stored";
        EXPECT_EQ(saved.itemConditionRequired, c.itemConditionRequired);
        EXPECT_EQ(saved.conditionMetadata.size(), c.conditions);
    }
}

TEST_F(AppStoreCategoryFieldResolutionTest, CancellingTheJobAbandonsTheRequestInFlight)
{
    signInSeller();
    storeCatalog({storedLampEntry(now - std::chrono::hours(30))});
    const std::string before = files::readTextFile(usFiles().fieldCatalog);
    // eBay holds the aspect request until the test lets it go.
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool arrived = false;
        bool released = false;
    };
    // Shared between the test and the route handler, so the state lives on for a handler that is
    // still waiting when the test returns early.
    auto hold = std::make_shared<Hold>();
    ebay.addRoute("GET", FakeEbayTaxonomy::aspectsPath("0"), [hold](const RecordedRequest&) {
        std::unique_lock lock(hold->mutex);
        hold->arrived = true;
        hold->changed.notify_all();
        // The limit of 20 seconds frees the handler even if an assertion ends the test before the
        // release. It has to stay longer than the 5 seconds allowed for the answer below, or the
        // answer could come from the hold running out and not from the cancellation.
        hold->changed.wait_for(lock, std::chrono::seconds(20), [&] { return hold->released; });
        return ScriptedResponse::json(lampAspects);
    });

    std::optional<DraftCategoryFieldResolution> answer;
    const CancellationToken token = store().jobs().start(
        [this](const AsyncJobs::Context& context) {
            return store().resolvedDraftCategoryFieldResolution(context, "112581", "Home & Garden > Lamps", "EBAY_US");
        },
        [&](DraftCategoryFieldResolution value) { answer = std::move(value); }, [](std::exception_ptr) {});
    // Cancelling waits for the request to have reached eBay; any earlier and the job might stop
    // before there is a request to abandon. The lock is needed because the handler sets arrived
    // under the same mutex.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        const std::lock_guard lock(hold->mutex);
        return hold->arrived;
    }));
    token.cancel();
    const bool answered = testing_support::processEventsUntil([&] { return answer.has_value(); },
                                                              std::chrono::seconds(5));
    {
        // The handler is released before the result is asserted, so that a failing test does not
        // leave it waiting.
        const std::lock_guard lock(hold->mutex);
        hold->released = true;
    }
    hold->changed.notify_all();

    ASSERT_TRUE(answered) << "the held request was not abandoned";
    EXPECT_EQ(answer->requirements.requiredFieldNames, std::vector<std::string>{"Brand"}) << "the stale entry";
    EXPECT_EQ(files::readTextFile(usFiles().fieldCatalog), before);
}

TEST_F(AppStoreCategoryFieldResolutionTest, MotorsCategoriesAreAskedOfTheMotorsMarketplaceFirst)
{
    struct Case {
        const char* name;
        const char* motorsAspects;
        std::string expectedCatalogMarketplace;
        std::string expectedTreeID;
        std::string firstRequiredName;
    };
    // Motors is asked first because the path starts with eBay Motors, though the marketplace
    // passed in is EBAY_US. With aspects there, tree "100" wins; with an empty answer the
    // resolution goes on to tree "0" and returns the lamp fields.
    const Case cases[] = {
        {"the Motors tree answers", partsAspects, "EBAY_MOTORS_US", "100", "Manufacturer Part Number"},
        {"the Motors tree has nothing: the US tree is tried next", noAspects, "EBAY_US", "0", "Brand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signInSeller();
        storeCatalog({});
        taxonomy.setItemAspects("100", "112581", c.motorsAspects);
        taxonomy.setConditionPolicy("EBAY_MOTORS_US", "112581", R"({"categoryId":"112581","itemConditions":[]})");

        // The fake's request log grows from row to row, so the number is compared as a difference.
        const std::size_t treeRequestsBefore = ebay.requests(FakeEbayTaxonomy::defaultTreePath()).size();

        const DraftCategoryFieldResolution answer = resolve("112581", "eBay MOTORS > Parts & Accessories > Lamps",
                                                            "EBAY_US");

        ASSERT_FALSE(answer.requirements.requiredFieldNames.empty());
        EXPECT_EQ(answer.requirements.requiredFieldNames.front(), c.firstRequiredName);
        const EbayCategoryFieldCatalogSnapshot saved = catalogOnDisk();
        // catalogOnDisk reads the US file in both rows. An answer from Motors is therefore stored
        // in that same file, with the catalog's marketplace and tree changed to the ones that
        // answered.
        EXPECT_EQ(saved.marketplaceID, c.expectedCatalogMarketplace);
        EXPECT_EQ(saved.categoryTreeID, c.expectedTreeID);
        EXPECT_EQ(saved.categoriesByCategoryID.at("112581").categoryTreeID, c.expectedTreeID);
        EXPECT_EQ(ebay.requests(FakeEbayTaxonomy::defaultTreePath()).size() - treeRequestsBefore, 1u)
            << "only the Motors tree id is fetched; the US one is stored";
    }
}

TEST_F(AppStoreCategoryFieldResolutionTest, OverlappingResolutionsKeepEachOthersEntries)
{
    signInSeller();
    storeCatalog({});
    taxonomy.setConditionPolicy("EBAY_US", "550", R"({"categoryId":"550","itemConditions":[]})");
    // eBay answers neither aspect request before both have arrived, so both
    // resolutions have read the catalog before either stores its category.
    struct Gate {
        std::mutex mutex;
        std::condition_variable arrived;
        int count = 0;
    };
    auto gate = std::make_shared<Gate>();
    // This route answers for every category on tree "0", so 550 gets the lamp aspects without a
    // taxonomy entry of its own.
    ebay.addRoute("GET", FakeEbayTaxonomy::aspectsPath("0"), [gate](const RecordedRequest&) {
        std::unique_lock lock(gate->mutex);
        ++gate->count;
        gate->arrived.notify_all();
        // The first request waits until the count reaches 2, which needs both jobs to run at the
        // same time. After 10 seconds it answers anyway, so the test fails at its checks and does
        // not hang.
        gate->arrived.wait_for(lock, std::chrono::seconds(10), [&] { return gate->count >= 2; });
        return ScriptedResponse::json(lampAspects);
    });

    int finished = 0;
    std::vector<DraftCategoryFieldResolution> answers;
    for (const std::string id : {"112581", "550"}) {
        store().jobs().start(
            [this, id](const AsyncJobs::Context& context) {
                return store().resolvedDraftCategoryFieldResolution(context, id, "Home & Garden > " + id, "EBAY_US");
            },
            [&](DraftCategoryFieldResolution answer) { answers.push_back(std::move(answer)), ++finished; },
            [&](std::exception_ptr) { ++finished; });
    }
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return finished == 2; }));

    EXPECT_EQ(gate->count, 2);
    ASSERT_EQ(answers.size(), 2u);
    const EbayCategoryFieldCatalogSnapshot saved = catalogOnDisk();
    // Both resolutions started from an empty catalog. If each saved what it had read plus its own
    // category, the later save would write one entry and lose the other; finding both shows that
    // the entry is merged into the catalog as it stands when saving.
    EXPECT_TRUE(saved.categoriesByCategoryID.count("112581"));
    EXPECT_TRUE(saved.categoriesByCategoryID.count("550"));
    const EbayCategoryFieldCatalogSnapshot& cached = store().cachedDraftCategoryFieldCatalogSnapshot();
    EXPECT_EQ(cached.categoriesByCategoryID.size(), 2u) << "the store's catalog is the last one saved";
}

} // namespace
} // namespace quendral

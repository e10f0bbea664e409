/*
 * Drives the store's eBay category files, kept per marketplace, against a fake eBay service. Data
 * flows one way through them: a leaf list with its summary, written by a test or downloaded, feeds
 * the policy catalog and its coverage report, and a saved field catalog then enriches those
 * policies. Calls that need a job context go through inJob, which brings their errors back to the
 * test. The fixture's now is the clock that tests and store share, so moving it forward ages what
 * is stored. The choice of marketplaces and the daily refresh of the shipping catalog are checked
 * as well.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Hierarchy = EbayCategoryHierarchyStorageCoordinator;
namespace PolicyFiles = EbayCategoryPolicyCatalogStorageCoordinator;
namespace FieldFiles = EbayCategoryFieldCatalogStorageCoordinator;
namespace Requirements = DraftBuilderCategoryFieldRequirementsCoordinator;

// Numbers its leaves from 9000: leafList(3) gives 9000, 9001 and 9002, with the paths "Toys &
// Hobbies > Kind 0" to "Kind 2". Tests below write field entries for 9001 and 9002 by hand, so a
// change of the numbering would leave those entries without a matching leaf. A count of 0 gives a
// tree id and version with no leaves.
EbayCategoryHierarchySnapshot leafList(int count, std::string version = "130", std::string treeID = "0",
                                       std::string marketplaceID = "EBAY_US")
{
    EbayCategoryHierarchySnapshot hierarchy{.marketplaceID = std::move(marketplaceID),
                                            .categoryTreeID = std::move(treeID),
                                            .categoryTreeVersion = std::move(version)};
    for (int i = 0; i < count; ++i) {
        hierarchy.leafCategories.push_back({std::to_string(9000 + i), "Toys & Hobbies > Kind " + std::to_string(i)});
    }
    return hierarchy;
}

/// eBay's tree answer with the leaves of `hierarchy` under one top level.
std::string treeAnswer(const EbayCategoryHierarchySnapshot& hierarchy)
{
    Json leaves = Json::array();
    for (const auto& leaf : hierarchy.leafCategories) {
        // The + 2 steps over the '>' and the space after it, so "Toys & Hobbies > Kind 3" becomes
        // "Kind 3". The path therefore has to contain "> ", which leafList guarantees.
        const std::string name = leaf.categoryPath.substr(leaf.categoryPath.rfind('>') + 2);
        leaves.push_back(
            {{"category", {{"categoryId", leaf.categoryID}, {"categoryName", name}}}, {"leafCategoryTreeNode", true}});
    }
    Json top = {{"category", {{"categoryId", "220"}, {"categoryName", "Toys & Hobbies"}}}};
    // The child list is left out altogether when there are no leaves, and the top level then says
    // outright that it is no leaf. Without that flag a childless node could be taken for a leaf
    // category, and the answer would no longer stand for a tree without leaves.
    if (!leaves.empty()) top["childCategoryTreeNodes"] = leaves;
    if (leaves.empty()) top["leafCategoryTreeNode"] = false;
    return compact(Json{{"categoryTreeId", hierarchy.categoryTreeID},
                        {"categoryTreeVersion", hierarchy.categoryTreeVersion},
                        {"rootCategoryNode",
                         {{"category", {{"categoryId", "0"}, {"categoryName", "Root"}}},
                          {"leafCategoryTreeNode", false},
                          {"childCategoryTreeNodes", Json::array({top})}}}});
}

// Gives nullopt for a missing file and not an empty text, so a before-and-after comparison also
// notices a file that was deleted or newly created.
std::optional<std::string> fileText(const std::filesystem::path& file)
{
    const auto bytes = files::readFileIfExists(file);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The fake taxonomy is built on the fake service, so ebay must stay declared before taxonomy:
// members are constructed in the order of their declaration.
struct AppStoreCategoryCatalogsTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    FakeEbayTaxonomy taxonomy{ebay};

    // Points the service addresses at the fake in the constructor, ahead of the first store() call
    // in a test body, so that the store's requests arrive there.
    AppStoreCategoryCatalogsTest() { addresses = AppServiceAddresses::allAt(ebay.origin()); }

    AppStore::EbayCategoryStorageURLs files(const std::string& marketplaceID = "EBAY_US")
    {
        return store().ebayCategoryStorageURLs(marketplaceID);
    }
    // Writes the leaf list and its summary under the hierarchy's own marketplace and leaves the
    // policy files alone. Called a second time with other content, it is what turns an existing
    // policy catalog stale.
    void writeLeafList(const EbayCategoryHierarchySnapshot& hierarchy)
    {
        const auto urls = files(hierarchy.marketplaceID);
        Hierarchy::saveHierarchy(hierarchy, now,
                                 {.categoryFile = urls.hierarchy, .metadataFile = urls.hierarchyMetadata});
    }
    // Returns the number of policies in the catalog, which equals the number of leaves, or 0 when
    // there is nothing to build from.
    int ensure(const std::string& marketplaceID = "EBAY_US")
    {
        return store().ensureStoredEbayCategoryPolicyCatalog(marketplaceID, now);
    }
    /// Runs `work` as a store job and waits for it; its error is thrown here.
    void inJob(const std::function<void(const AsyncJobs::Context&)>& work)
    {
        // One flag ends the wait for both outcomes. The failure callback stores the error before
        // it sets done, so the code after the wait finds the error in place.
        bool done = false;
        std::exception_ptr error;
        store().jobs().start([work](const AsyncJobs::Context& context) { work(context); }, [&] { done = true; },
                             [&](std::exception_ptr failure) { error = failure, done = true; });
        // A fatal assertion returns from the enclosing function, so this helper has to stay void.
        // It ends the helper alone; the calling test runs on with the failure recorded.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return done; }));
        // Thrown on the test's side of the job, so that EXPECT_THROW, EXPECT_ANY_THROW and
        // thrownBy around inJob see the job's own exception type.
        if (error) std::rethrow_exception(error);
    }
    // Commits a registry that holds this one workspace, then makes it the active production seller
    // in the profile. Both steps use the same id, which links the profile to the workspace whose
    // marketplace serves as the fallback. The profile is read, changed and set back, so its other
    // settings survive.
    void registerSeller(const std::string& marketplaceID)
    {
        const SellerWorkspaceID id(EbayEnvironment::production, "t8xq2b9tkmn");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, "t8xq2b9tkmn", "BUSINESS", marketplaceID, false, {}, {}, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        store().setProfile(profile);
    }
    // Handed straight to the hierarchy update as an argument, which is why the download tests need
    // neither registerSeller nor a stored sign-in.
    static EbayOAuthEnvironmentCredentials sellerCredentials()
    {
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "app-id";
        credentials.clientSecret = "cert-id";
        credentials.accessToken = "v^1.1#i^1#stored";
        return credentials;
    }
    // Runs the daily leaf list check for EBAY_US inside a job and returns what it reported. The
    // result is filled by reference from within the job, and a failed update leaves through the
    // exception that inJob throws again.
    AppStore::EbayCategoryHierarchyUpdate updateHierarchy()
    {
        AppStore::EbayCategoryHierarchyUpdate update;
        inJob([&](const AsyncJobs::Context& context) {
            update = store().updateEbayCategoryHierarchyIfDue(context, "EBAY_US", EbayEnvironment::production,
                                                              sellerCredentials());
        });
        return update;
    }
    // The entry belongs to tree "0" and requires Brand alone. Tests recognise a stored entry by
    // that one name, since the fake's fresh answer requires other fields.
    static EbayCategoryFieldCatalogEntry fieldEntry(const std::string& categoryID, Date syncedAt)
    {
        return {.categoryID = categoryID,
                .categoryPath = "Toys & Hobbies > Kind",
                .categoryTreeID = "0",
                .syncedAt = syncedAt,
                .requiredFieldNames = {"Brand"},
                .fieldMetadata = {{.fieldName = "Brand", .aspectUsage = "REQUIRED", .aspectRequired = true}}};
    }
};

TEST_F(AppStoreCategoryCatalogsTest, WithoutALeafListOrItsSummaryNothingIsWritten)
{
    EXPECT_EQ(ensure(), 0);
    EXPECT_FALSE(std::filesystem::exists(files().policyCatalog));

    // The second half keeps the leaves but drops the summary, where the tree id, version and leaf
    // count are stored. The policy catalog is compared with those values, so leaves alone are not
    // enough to build it.
    writeLeafList(leafList(3));
    std::filesystem::remove(files().hierarchyMetadata);
    EXPECT_EQ(ensure(), 0) << "a leaf list whose summary is gone";
    EXPECT_FALSE(std::filesystem::exists(files().policyCatalog));
    EXPECT_FALSE(std::filesystem::exists(files().policyCoverage));
}

TEST_F(AppStoreCategoryCatalogsTest, ACurrentCatalogIsAnsweredFromMemoryAndAMissingReportIsWrittenAgain)
{
    writeLeafList(leafList(5));
    EXPECT_EQ(ensure(), 5) << "built at first";
    const auto catalog = PolicyFiles::loadCatalog(files().policyCatalog);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->categoryTreeVersion, "130");
    EXPECT_EQ(catalog->schemaVersion, EbayCategoryPolicyLibrary::shared()->document.schemaVersion);
    const auto report = PolicyFiles::loadCoverageReport(files().policyCoverage);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->leafCategoryCount, 5);

    // Text, write time and load count are all taken after the first build and right before the
    // second call, so any difference found below comes from that call alone. The direct
    // PolicyFiles reads above go past the store and happen before the count is taken.
    const auto catalogText = fileText(files().policyCatalog);
    const auto written = std::filesystem::last_write_time(files().policyCatalog);
    const int loads = store().ebayAccount()->categoryPolicyCatalogLoadCount();
    EXPECT_EQ(ensure(), 5);
    EXPECT_EQ(std::filesystem::last_write_time(files().policyCatalog), written) << "a current catalog stays";
    EXPECT_EQ(store().ebayAccount()->categoryPolicyCatalogLoadCount(), loads) << "and is not read again";

    // Losing the report must not cost a rebuild of the catalog: the count stays 5, the catalog's
    // text stays the same, and the report is made again from the catalog that is still current.
    std::filesystem::remove(files().policyCoverage);
    EXPECT_EQ(ensure(), 5);
    EXPECT_EQ(fileText(files().policyCatalog), catalogText) << "the catalog is untouched";
    const auto rewritten = PolicyFiles::loadCoverageReport(files().policyCoverage);
    ASSERT_TRUE(rewritten) << "the report is written again";
    EXPECT_EQ(rewritten->leafCategoryCount, 5);
    EXPECT_EQ(rewritten->categoryTreeVersion, "130");
}

TEST_F(AppStoreCategoryCatalogsTest, AStaleCatalogIsRebuiltWithItsReport)
{
    // One way of making a good catalog stale, with what the rebuild has to produce. makeStale
    // takes the fixture as a parameter because the table is built without capturing the test.
    struct Case {
        const char* name;
        std::function<void(AppStoreCategoryCatalogsTest&)> makeStale;
        int expectedCount;
        const char* expectedVersion;
    };
    // Each row breaks one thing the store compares. In "a leaf more" the tree id "0" and version
    // "130" stay the same and the summary's count of 5 against 4 policies is the sole sign.
    // "Another tree id" likewise keeps version and count and changes "0" to "7".
    const Case cases[] = {
        {"another tree version", [](AppStoreCategoryCatalogsTest& t) { t.writeLeafList(leafList(4, "131")); }, 4,
         "131"},
        {"another tree id", [](AppStoreCategoryCatalogsTest& t) { t.writeLeafList(leafList(4, "130", "7")); }, 4,
         "130"},
        {"a leaf more", [](AppStoreCategoryCatalogsTest& t) { t.writeLeafList(leafList(5)); }, 5, "130"},
        {"another library schema",
         [](AppStoreCategoryCatalogsTest& t) {
             // Changes the file directly, behind the back of a store that has just built this
             // catalog. The expected rebuild therefore also shows that the catalog held in memory
             // is not trusted once the file has changed.
             auto catalog = *PolicyFiles::loadCatalog(t.files().policyCatalog);
             catalog.schemaVersion += 1;
             PolicyFiles::saveCatalog(catalog, t.files().policyCatalog);
         },
         4, "130"},
        {"an unreadable catalog",
         [](AppStoreCategoryCatalogsTest& t) { files::writeAtomically(t.files().policyCatalog, "{ not json"); }, 4,
         "130"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one store and one folder. Writing the four leaves of version 130 again
        // and asserting 4 policies gives each row the same current catalog to spoil, whatever the
        // row before it left behind.
        writeLeafList(leafList(4));
        ASSERT_EQ(ensure(), 4);
        c.makeStale(*this);

        EXPECT_EQ(ensure(), c.expectedCount);
        const auto metadata = Hierarchy::loadMetadata(files().hierarchyMetadata);
        const auto catalog = PolicyFiles::loadCatalog(files().policyCatalog);
        const auto report = PolicyFiles::loadCoverageReport(files().policyCoverage);
        ASSERT_TRUE(metadata && catalog && report);
        // Compared with the summary on disk and not with a fixed id, so the row with tree "7"
        // needs no column of its own.
        EXPECT_EQ(catalog->categoryTreeID, metadata->categoryTreeID);
        EXPECT_EQ(catalog->categoryTreeVersion, c.expectedVersion);
        EXPECT_EQ(catalog->policiesByCategoryID.size(), static_cast<std::size_t>(c.expectedCount));
        EXPECT_EQ(catalog->schemaVersion, EbayCategoryPolicyLibrary::shared()->document.schemaVersion);
        // Catalog and report have to describe the same tree, so a rebuild that renewed one of them
        // without the other would fail here.
        EXPECT_EQ(report->categoryTreeID, catalog->categoryTreeID);
        EXPECT_EQ(report->leafCategoryCount, c.expectedCount);
    }
}

TEST_F(AppStoreCategoryCatalogsTest, SavingTheFieldCatalogBringsThePolicyCatalogAndCoverageUpToDate)
{
    writeLeafList(leafList(3));
    // Puts a memo in place so that the empty check further down has something to lose. Edit
    // metadata is derived from the field catalog, so a save has to drop it or editors would go on
    // showing the old lists.
    store().drafts()->setCachedDraftCategoryEditMetadataByCategoryID({{"9000", DraftCategoryEditMetadata{}}});
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0", .syncedAt = now};
    catalog.categoriesByCategoryID["9001"] = fieldEntry("9001", now);

    // No policy catalog yet: the save creates it (and its report) from the leaf list.
    inJob([&](const AsyncJobs::Context& context) { store().saveStoredEbayCategoryFieldCatalog(context, catalog); });
    EXPECT_EQ(FieldFiles::loadCatalog(files().fieldCatalog, files().fieldCatalogMetadata, "EBAY_US"), catalog);
    auto policies = PolicyFiles::loadCatalog(files().policyCatalog);
    ASSERT_TRUE(policies);
    EXPECT_EQ(policies->policiesByCategoryID.size(), 3U);
    EXPECT_EQ(policies->generatedAt, now) << "created with the field catalog's sync time";
    auto report = PolicyFiles::loadCoverageReport(files().policyCoverage);
    ASSERT_TRUE(report);
    // Three policies exist for 9000 to 9002, but the field catalog has an entry for 9001 alone, so
    // one category counts as enriched. After 9002 is added the count becomes 2.
    EXPECT_EQ(report->metadataEnrichedCategoryCount, 1);
    EXPECT_EQ(store().drafts()->cachedDraftCategoryFieldCatalog(), catalog);
    EXPECT_TRUE(store().drafts()->cachedDraftCategoryEditMetadataByCategoryID().empty());

    // A stored policy catalog is enriched with the new entries, stamped with the store's time.
    now += std::chrono::hours(1);
    catalog.categoriesByCategoryID["9002"] = fieldEntry("9002", now);
    inJob([&](const AsyncJobs::Context& context) { store().saveStoredEbayCategoryFieldCatalog(context, catalog); });
    policies = PolicyFiles::loadCatalog(files().policyCatalog);
    ASSERT_TRUE(policies);
    EXPECT_EQ(policies->generatedAt, now);
    EXPECT_EQ(policies->policiesByCategoryID.size(), 3U) << "enriching never adds a category";
    report = PolicyFiles::loadCoverageReport(files().policyCoverage);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->metadataEnrichedCategoryCount, 2);
    EXPECT_EQ(store().drafts()->cachedDraftCategoryFieldCatalog(), catalog);
    // Asks the account store as well, which has its own way to the field catalog, so that its
    // answer cannot lag behind the saved file.
    EXPECT_EQ(*store().ebayAccount()->storedCategoryFieldCatalog(files().fieldCatalog, files().fieldCatalogMetadata,
                                                                 "EBAY_US"),
              catalog);
}

TEST_F(AppStoreCategoryCatalogsTest, ACatalogWithoutMarketplaceIsSavedForTheSellersOrTheDefaultMarketplace)
{
    // No leaf list is written in this test, so the save also has to succeed with nothing to build
    // policies from. inJob would throw if it did not.
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "  ", .categoryTreeID = "3", .syncedAt = now};
    catalog.categoriesByCategoryID["9001"] = fieldEntry("9001", now);

    inJob([&](const AsyncJobs::Context& context) { store().saveStoredEbayCategoryFieldCatalog(context, catalog); });
    EXPECT_TRUE(std::filesystem::exists(files("EBAY_US").fieldCatalog)) << "no seller: the default marketplace";

    registerSeller("EBAY_GB");
    inJob([&](const AsyncJobs::Context& context) { store().saveStoredEbayCategoryFieldCatalog(context, catalog); });
    // The first save already created the US file. If both marketplaces shared a path, the
    // existence check on the next line would pass without the second save having done anything.
    EXPECT_NE(files("EBAY_GB").fieldCatalog, files("EBAY_US").fieldCatalog);
    EXPECT_TRUE(std::filesystem::exists(files("EBAY_GB").fieldCatalog)) << "the seller's marketplace";
}

TEST_F(AppStoreCategoryCatalogsTest, AFailingSaveKeepsTheCachesAndThrowsTheFirstWriteError)
{
    writeLeafList(leafList(3));
    ASSERT_EQ(ensure(), 3);
    // This cached catalog has no entries and no sync time, so it differs from the one being saved
    // and a cache replaced too early is noticed.
    const EbayCategoryFieldCatalogSnapshot cached{.marketplaceID = "EBAY_US", .categoryTreeID = "0"};
    store().drafts()->setCachedDraftCategoryFieldCatalog(cached);
    store().drafts()->setCachedDraftCategoryEditMetadataByCategoryID({{"9000", DraftCategoryEditMetadata{}}});
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0", .syncedAt = now};
    catalog.categoriesByCategoryID["9001"] = fieldEntry("9001", now);

    // The two writes fail in turn. fieldCatalogWritten records the order of the steps: a blocked
    // policy catalog is reached after the field catalog is on disk, so that file stays although
    // the save as a whole throws.
    struct Case {
        const char* name;
        std::filesystem::path blocked;
        bool fieldCatalogWritten;
    };
    const Case cases[] = {{"the field catalog cannot be written", files().fieldCatalog, false},
                          {"the policy catalog cannot be written", files().policyCatalog, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row wrote, then lets ensure() build the three policies and
        // their report again. remove_all is used because either path may hold a file or a folder.
        std::filesystem::remove_all(files().fieldCatalog);
        std::filesystem::remove_all(files().policyCatalog);
        ASSERT_EQ(ensure(), 3);
        const auto reportText = fileText(files().policyCoverage);
        // A folder where the file should go makes its atomic replacement fail.
        std::filesystem::remove_all(c.blocked);
        // The subfolder keeps the blocking folder from being empty, since a rename may replace an
        // empty folder on some systems but not a filled one.
        std::filesystem::create_directories(c.blocked / "in-the-way");

        EXPECT_ANY_THROW(inJob(
            [&](const AsyncJobs::Context& context) { store().saveStoredEbayCategoryFieldCatalog(context, catalog); }));
        // Both caches keep their old content in both rows, even where the field catalog has
        // already reached the disk. They are updated after every write has succeeded, so they do
        // not announce a save that failed.
        EXPECT_EQ(store().drafts()->cachedDraftCategoryFieldCatalog(), cached);
        EXPECT_EQ(store().drafts()->cachedDraftCategoryEditMetadataByCategoryID().size(), 1U);
        EXPECT_EQ(std::filesystem::is_regular_file(files().fieldCatalog), c.fieldCatalogWritten);
        EXPECT_EQ(fileText(files().policyCoverage), reportText) << "the report is written only after the catalog";
        std::filesystem::remove_all(c.blocked);
    }
}

// The Draft Builder's field requirements stage on the store's bundle: a
// current entry is served from the catalog, a stale one is fetched again from
// eBay's taxonomy and written back into the catalog files.
TEST_F(AppStoreCategoryCatalogsTest, TheFieldRequirementsBundleServesCurrentEntriesAndRefreshesStaleOnes)
{
    // The fake's answers differ from the stored entry on purpose: the aspects require Character
    // and the condition policy requires a condition, which gives {"Character", "Condition"} after
    // a refresh, against {"Brand"} from the cache.
    taxonomy.setItemAspects("0", "9001", R"({"aspects":[{"localizedAspectName":"Character",
        "aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}}]})");
    taxonomy.setConditionPolicy("EBAY_US", "9001", R"({"categoryTreeId":"0","categoryId":"9001",
        "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":" New "}]})");
    const Date yesterday = now - std::chrono::hours(24);

    struct Case {
        const char* name;
        Date entrySyncedAt;
        std::string entryTreeID;
        const char* expectedSource;
        std::vector<std::string> expectedRequired;
    };
    // An entry is current when it was synced on the same day and for the configured tree. The
    // second row breaks the day and the third breaks the tree, with "5" against the configured
    // "0"; either is enough to ask eBay again.
    const Case cases[] = {
        {"synced today for the tree", now, "0", "local_cache", {"Brand"}},
        {"synced yesterday for the tree", yesterday, "0", "api_refresh", {"Character", "Condition"}},
        {"synced today for another tree", now, "5", "api_refresh", {"Character", "Condition"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps its request log for the whole test, so each row compares with the count
        // before it and not with a fixed number.
        const std::size_t requestsBefore = ebay.requests(FakeEbayTaxonomy::aspectsPath("0")).size();
        EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0"};
        auto entry = fieldEntry("9001", c.entrySyncedAt);
        entry.categoryTreeID = c.entryTreeID;
        catalog.categoriesByCategoryID["9001"] = entry;
        Requirements::EbayConfiguration configuration;
        // Assigns the credentials part of the configuration through its base class. The remaining
        // fields belong to the configuration itself and are set one by one afterwards.
        static_cast<EbayCredentials&>(configuration) = {
            .appID = "app-id", .clientSecret = "cert-id", .accessToken = "v^1.1#i^1#stored"};
        configuration.marketplaceID = "EBAY_US";
        configuration.hasEbayCredentials = true;
        configuration.storedEbayCategoryTreeID = "0";

        Requirements::Response response;
        inJob([&](const AsyncJobs::Context& context) {
            // The dependencies are made from the running job's context, so they are created and
            // used inside the same job. The id " 9001 " has blanks around it and still has to find
            // the entry stored under "9001".
            const auto dependencies = store().draftBuilderCategoryFieldRequirementsCoordinatorDependencies(context);
            response = Requirements::resolve({.categoryPath = "Toys & Hobbies > Kind", .categoryID = " 9001 "},
                                             configuration, catalog, dependencies);
        });

        EXPECT_EQ(response.ebayCategoryFieldSource, c.expectedSource);
        EXPECT_EQ(response.ebayCategoryRequiredFieldNames, c.expectedRequired);
        const bool refreshed = std::string(c.expectedSource) == "api_refresh";
        EXPECT_EQ(ebay.requests(FakeEbayTaxonomy::aspectsPath("0")).size(), requestsBefore + (refreshed ? 1 : 0));
        // An answer from the cache saves nothing, so the checks of the written files apply to the
        // refreshed rows alone.
        if (!refreshed) continue;
        const auto saved = FieldFiles::loadCatalog(files().fieldCatalog, files().fieldCatalogMetadata, "EBAY_US");
        ASSERT_EQ(saved.categoriesByCategoryID.count("9001"), 1U);
        const auto& stored = saved.categoriesByCategoryID.at("9001");
        EXPECT_EQ(stored.syncedAt, now);
        EXPECT_EQ(stored.categoryTreeID, "0");
        EXPECT_EQ(stored.itemConditionRequired, true);
        ASSERT_EQ(stored.conditionMetadata.size(), 1U);
        EXPECT_EQ(stored.conditionMetadata[0].conditionDescription, "New") << "kept in its normalised form";
        EXPECT_EQ(store().drafts()->cachedDraftCategoryFieldCatalog(), saved);
    }
}

TEST_F(AppStoreCategoryCatalogsTest, TheFieldCatalogUpdateFallsBackToTheSellersMarketplace)
{
    registerSeller("EBAY_GB");
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0"};
    inJob([&](const AsyncJobs::Context& context) {
        const auto dependencies = store().draftBuilderCategoryFieldRequirementsCoordinatorDependencies(context);
        // The update works on the catalog passed in. The blank id is tried first, while the
        // catalog is still untouched, so that the two checks after it can show that neither
        // entries nor marketplace moved.
        dependencies.updateCategoryFieldCatalog(catalog, {.categoryID = "  ", .marketplaceID = ""});
        EXPECT_TRUE(catalog.categoriesByCategoryID.empty()) << "a blank category id changes nothing";
        EXPECT_EQ(catalog.marketplaceID, "EBAY_US");
        dependencies.updateCategoryFieldCatalog(
            catalog, {.categoryID = " 77 ", .categoryTreeID = "", .marketplaceID = " ", .date = now});
    });
    // A blank marketplace is replaced by the seller's and not by the one the catalog already
    // carried: EBAY_US becomes EBAY_GB.
    EXPECT_EQ(catalog.marketplaceID, "EBAY_GB");
    EXPECT_EQ(catalog.categoryTreeID, "0") << "an empty tree id keeps the catalog's";
    ASSERT_EQ(catalog.categoriesByCategoryID.count("77"), 1U);
    // The entry keeps the empty tree id it was given although the catalog's own id "0" stays. The
    // key is the trimmed " 77 ".
    EXPECT_EQ(catalog.categoriesByCategoryID.at("77").categoryTreeID, "");
}

TEST_F(AppStoreCategoryCatalogsTest, CandidateMarketplacesTryUSAndMotorsInTurn)
{
    // seller is the marketplace of the registered seller, or nullopt for none. expected lists the
    // marketplaces in the order in which they are to be tried.
    struct Case {
        const char* marketplaceID;
        const char* categoryPath;
        std::optional<std::string> seller;
        std::vector<std::string> expected;
    };
    // A path that starts with eBay Motors, in any of the spellings here, puts Motors first and US
    // second, even for EBAY_GB. Other paths try the given marketplace first, and US and Motors
    // bring each other along. " ebay_us " is trimmed and matched without regard to case but
    // returned in its own spelling. A blank id takes the seller's marketplace, or stays as one
    // empty candidate when there is no seller.
    const Case cases[] = {
        {"EBAY_US", "eBay Motors > Parts & Accessories > Car Parts", std::nullopt, {"EBAY_MOTORS_US", "EBAY_US"}},
        {"EBAY_GB", "  EBAY MOTORS > Parts", std::nullopt, {"EBAY_MOTORS_US", "EBAY_US"}},
        {" ebay_us ", "Toys & Hobbies > Kites", std::nullopt, {"ebay_us", "EBAY_MOTORS_US"}},
        {"EBAY_MOTORS_US", "", std::nullopt, {"EBAY_MOTORS_US", "EBAY_US"}},
        {"EBAY_GB", "Toys & Hobbies > Kites", std::nullopt, {"EBAY_GB"}},
        {"", "Toys & Hobbies > Kites", std::nullopt, {""}},
        {"  ", "Toys & Hobbies > Kites", "EBAY_GB", {"EBAY_GB"}},
        {"", "Toys & Hobbies > Kites", "EBAY_US", {"EBAY_US", "EBAY_MOTORS_US"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marketplaceID) + " / " + c.categoryPath);
        if (c.seller) {
            registerSeller(*c.seller);
        } else {
            // Rows share one store, so a row without a seller clears the registry. The table can
            // then be reordered without a row inheriting the seller of another.
            store().commitSellerWorkspaceChange({});
        }
        EXPECT_EQ(store().candidateTaxonomyMarketplaceIDs(c.marketplaceID, c.categoryPath), c.expected);
    }
}

TEST_F(AppStoreCategoryCatalogsTest, TheLeafListIsDownloadedOnceADayWithItsPolicies)
{
    const auto tree = leafList(6, "131");
    // The default tree answer names tree "0", and the tree request is then made for that id. Both
    // have to be set up for a download to succeed.
    taxonomy.setDefaultTree("EBAY_US", "0", "131");
    taxonomy.setTree("0", treeAnswer(tree));

    const auto first = updateHierarchy();
    EXPECT_TRUE(first.downloaded);
    EXPECT_EQ(first.reason, "missing local category file");
    EXPECT_EQ(first.leafCategoryCount, 6U);
    EXPECT_EQ(first.categoryTreeVersion, "131");
    EXPECT_EQ(first.policyCount, 6);
    EXPECT_EQ(ebay.requests(FakeEbayTaxonomy::treePath("0")).size(), 1U);
    const auto metadata = Hierarchy::loadMetadata(files().hierarchyMetadata);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->leafCategoryCount, 6);
    EXPECT_EQ(metadata->syncedAt, now);
    EXPECT_EQ(Hierarchy::loadStoredCategories(files().hierarchy).size(), 6U);
    const auto policies = PolicyFiles::loadCatalog(files().policyCatalog);
    ASSERT_TRUE(policies);
    EXPECT_EQ(policies->generatedAt, now) << "one time for the leaf list, its summary and the policies";

    // Later the same day: no download; a lost policy catalog is made again.
    now += std::chrono::hours(2);
    std::filesystem::remove(files().policyCatalog);
    const auto second = updateHierarchy();
    EXPECT_FALSE(second.downloaded);
    EXPECT_EQ(second.policyCount, 6);
    EXPECT_EQ(ebay.requests(FakeEbayTaxonomy::treePath("0")).size(), 1U);
    EXPECT_TRUE(std::filesystem::exists(files().policyCatalog));
}

TEST_F(AppStoreCategoryCatalogsTest, ATreeWithoutLeafCategoriesFailsAndKeepsEveryFile)
{
    taxonomy.setDefaultTree("EBAY_US", "0", "131");
    taxonomy.setTree("0", treeAnswer(leafList(4, "131")));
    // A first, good download creates the four files whose text is kept below. Without it there
    // would be nothing that the failing download could spoil.
    ASSERT_TRUE(updateHierarchy().downloaded);
    const auto leafText = fileText(files().hierarchy);
    const auto metadataText = fileText(files().hierarchyMetadata);
    const auto policyText = fileText(files().policyCatalog);
    const auto reportText = fileText(files().policyCoverage);

    // A day later the list is due again, so the empty tree is really requested. The count of 2
    // further down confirms it: without that check, unchanged files could also mean that no
    // download was tried.
    now += std::chrono::hours(24);
    taxonomy.setTree("0", treeAnswer(leafList(0, "132")));
    const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] { updateHierarchy(); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(error.message(),
              "eBay returned a category tree without leaf categories for EBAY_US. The local category files were "
              "kept.");
    EXPECT_EQ(ebay.requests(FakeEbayTaxonomy::treePath("0")).size(), 2U);
    EXPECT_EQ(fileText(files().hierarchy), leafText);
    EXPECT_EQ(fileText(files().hierarchyMetadata), metadataText);
    EXPECT_EQ(fileText(files().policyCatalog), policyText);
    EXPECT_EQ(fileText(files().policyCoverage), reportText);
}

TEST_F(AppStoreCategoryCatalogsTest, ACancelledJobDownloadsAndWritesNothing)
{
    taxonomy.setDefaultTree("EBAY_US", "0", "131");
    taxonomy.setTree("0", treeAnswer(leafList(4, "131")));
    EXPECT_THROW(inJob([&](const AsyncJobs::Context& context) {
                     // Cancels from inside the job, before the update begins, so the outcome does
                     // not depend on timing. The update notices the cancelled token and throws,
                     // and inJob carries the CancellationError out to the test.
                     context.token().cancel();
                     store().updateEbayCategoryHierarchyIfDue(context, "EBAY_US", EbayEnvironment::production,
                                                              sellerCredentials());
                 }),
                 CancellationError);
    EXPECT_TRUE(ebay.requests(FakeEbayTaxonomy::treePath("0")).empty());
    EXPECT_FALSE(std::filesystem::exists(files().hierarchy));
    EXPECT_FALSE(std::filesystem::exists(files().policyCatalog));
}

TEST_F(AppStoreCategoryCatalogsTest, TheShippingCatalogIsFetchedAgainOnANewDayOrForAnotherMarketplace)
{
    const Date asOf = now;
    auto decision = store().ebayShippingServiceCatalogRefreshDecision(EbayEnvironment::production, "EBAY_US", asOf);
    EXPECT_TRUE(decision.shouldRefresh);
    EXPECT_EQ(decision.reason, "missing cached shipping catalog");

    EbayShippingServiceCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .siteID = "0", .syncedAt = asOf};
    catalog.services.push_back({.serviceCode = "USPSGroundAdvantage",
                                .serviceTypes = {"Flat"},
                                .isInternational = false,
                                .isValidForSellingFlow = true});
    store().ebaySnapshotStore().saveShippingServiceCatalog(catalog, EbayEnvironment::production);

    // The snapshot was saved for EBAY_US, and " ebay_us " still matches it, so the marketplace is
    // compared without blanks and without regard to case.
    decision = store().ebayShippingServiceCatalogRefreshDecision(EbayEnvironment::production, " ebay_us ", asOf);
    EXPECT_FALSE(decision.shouldRefresh);
    EXPECT_EQ(decision.reason, "already updated today");
    decision = store().ebayShippingServiceCatalogRefreshDecision(EbayEnvironment::production, "EBAY_GB", asOf);
    EXPECT_TRUE(decision.shouldRefresh);
    EXPECT_EQ(decision.reason, "cached marketplace EBAY_US does not match EBAY_GB");

    // Synced at 23:59, checked at 00:01 of the next day, in the seller's time zone (New York in tests).
    const Date midnight = date::fromUnixSeconds(1'800'000'000 - 3 * 3600);
    catalog.syncedAt = midnight - std::chrono::minutes(1);
    store().ebaySnapshotStore().saveShippingServiceCatalog(catalog, EbayEnvironment::production);
    decision = store().ebayShippingServiceCatalogRefreshDecision(EbayEnvironment::production, "EBAY_US",
                                                                 midnight + std::chrono::minutes(1));
    EXPECT_TRUE(decision.shouldRefresh);
    EXPECT_TRUE(decision.reason.starts_with("last updated ")) << decision.reason;
}

} // namespace
} // namespace quendral

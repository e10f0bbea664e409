/*
 * Checks which answers an AppStore gives about a run before it starts: whether it may start, which
 * warning to show, which category files, model key and seller marketplace apply, and whether
 * cached account data may be used. Each test puts state into the store through its sub-stores, its
 * profile or the seller registry, then reads the answer back from the store. The fixture's helpers
 * overwrite earlier state, so a test can call them repeatedly, and the order of its steps decides
 * what each expectation sees. Log redaction is the exception: it is a static function, tested on
 * plain strings.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct AppStoreRunGatingTest : ::testing::Test, test_support::AppStoreFixture {
    /// The library holds `photoCount` photos; the next run builds fixed rows of `option`.
    void intake(RunPhotosPerRowOption option, std::size_t photoCount, std::optional<FixedCountRowBuildPhase> phase)
    {
        // The active configuration is read, changed in one field and written back, so every other
        // run setting keeps its value.
        RunSessionConfiguration configuration = store().runs()->activeRunConfiguration();
        configuration.photosPerRowOption = option;
        store().runs()->setActiveRunConfiguration(configuration);
        std::vector<ImportedImage> photos(photoCount);
        // Each photo gets a random id, so the entries count as separate images and the library
        // size really is `photoCount`.
        for (ImportedImage& photo : photos) photo.id = Uuid::random();
        store().photoLibrary()->setAvailableImages(photos);
        store().photoLibrary()->setFixedCountRowBuildPhase(phase);
    }
    /// Makes `userID` the active production seller, registered in `marketplaceID`.
    void activateSeller(const std::string& userID, const std::string& marketplaceID)
    {
        // The same id goes into the registry and into the profile. Both are needed: the registry
        // supplies the marketplace, while the profile says which workspace is active.
        const SellerWorkspaceID id(EbayEnvironment::production, userID);
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, userID, "BUSINESS", marketplaceID, false, {}, {}, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        // The profile is read after the registry is committed, so writing it back starts from
        // whatever the commit left there.
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        store().setProfile(profile);
    }
    // Caches one production snapshot for user "seller". The marketplace of the identity and that
    // of the policies are separate arguments, so a test can make just one of them disagree with
    // the active seller. An earlier snapshot is replaced, because the whole map is set anew.
    void cacheAccountData(const std::string& identityMarketplace, const std::string& policiesMarketplace)
    {
        EbayAccountDataSnapshot snapshot;
        snapshot.environment = EbayEnvironment::production;
        snapshot.identity.userID = "seller";
        snapshot.identity.registrationMarketplaceID = identityMarketplace;
        snapshot.policies.marketplaceID = policiesMarketplace;
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, snapshot}});
    }
};

// The flags need both the option `four` and a phase: without a phase, or with `custom`, all three
// are false. The warning also needs the intake phase and a count that four does not divide. So 7
// photos warn (7 % 4 = 3), while 8 and an empty library do not, and 7 photos in `builtReview`
// raise no warning either.
TEST_F(AppStoreRunGatingTest, TheFixedCountFlagsAndTheIntakeWarningFollowTheOptionPhaseAndLibrary)
{
    const std::string warnFour =
        "Build Groups requires the photo library count to be divisible by 4. Delete photos or empty the library first.";
    struct Case {
        RunPhotosPerRowOption option;
        std::size_t photos;
        std::optional<FixedCountRowBuildPhase> phase;
        // At most one of `intakeActive` and `reviewActive` is true in a row, and `active` is true
        // exactly when one of them is.
        bool active, intakeActive, reviewActive;
        std::optional<std::string> warning;
    };
    const Case cases[] = {
        {RunPhotosPerRowOption::four, 7, FixedCountRowBuildPhase::intake, true, true, false, warnFour},
        {RunPhotosPerRowOption::four, 8, FixedCountRowBuildPhase::intake, true, true, false, std::nullopt},
        {RunPhotosPerRowOption::four, 0, FixedCountRowBuildPhase::intake, true, true, false, std::nullopt},
        {RunPhotosPerRowOption::four, 7, FixedCountRowBuildPhase::builtReview, true, false, true, std::nullopt},
        {RunPhotosPerRowOption::four, 7, std::nullopt, false, false, false, std::nullopt},
        {RunPhotosPerRowOption::custom, 7, FixedCountRowBuildPhase::intake, false, false, false, std::nullopt},
        {RunPhotosPerRowOption::custom, 7, FixedCountRowBuildPhase::builtReview, false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        intake(c.option, c.photos, c.phase);
        // The trace lasts until the end of the loop body, so it is attached to a failure of any of
        // the four expectations below.
        SCOPED_TRACE(std::to_string(c.photos) + " photos, option " + std::string(rawValue(c.option)));
        EXPECT_EQ(store().isFixedCountRowBuildActive(), c.active);
        EXPECT_EQ(store().isFixedCountIntakeActive(), c.intakeActive);
        EXPECT_EQ(store().isFixedCountBuiltReviewActive(), c.reviewActive);
        EXPECT_EQ(store().fixedCountIntakeBuildWarningMessage(), c.warning);
    }
}

// Builds up to a state in which a run may start, then takes away one condition at a time.
TEST_F(AppStoreRunGatingTest, ARunStartsOnlyWithAContextAKeyAndNoRunInProgress)
{
    AppStore& appStore = store();
    // Fast ID needs no eBay credentials, only the provider's key.
    appStore.runs()->setActiveRunConfiguration(RunSessionConfiguration::fastItemIdentification());
    appStore.runs()->setSelectedRunContextID(std::string(generalItemIdentificationRunContextID));
    EXPECT_FALSE(appStore.canStartRun()) << "no provider key";

    UserProfile profile = appStore.profile();
    profile.openAIAPIKey = "sk-test";
    appStore.setProfile(profile);
    EXPECT_TRUE(appStore.canStartRun());

    appStore.runs()->setIsRunningRows(true);
    EXPECT_FALSE(appStore.canStartRun()) << "a run is in progress";
    // The running flag is cleared first, so the empty context id is the only thing left that can
    // refuse the start.
    appStore.runs()->setIsRunningRows(false);
    appStore.runs()->setSelectedRunContextID("");
    EXPECT_FALSE(appStore.canStartRun()) << "no run context";
}

// File names carry the marketplace id in lower case with a hyphen: "EBAY_GB" gives
// "ebay-gb-category-paths.txt". An explicit id is used if supported; without one the active
// seller's marketplace decides, and the United States is the last resort.
TEST_F(AppStoreRunGatingTest, EachMarketplaceHasItsOwnCategoryFilesAndTheUSKeepsTheFixedOnes)
{
    AppStore& appStore = store();
    const fs::path metadata = appFolder / "metadata";
    const AppStore::EbayCategoryStorageURLs unitedStates{
        .hierarchy = metadata / "ebay-us-category-paths.txt",
        .hierarchyMetadata = metadata / "ebay-us-category-paths.meta.json",
        .fieldCatalog = metadata / "ebay-us-category-fields.json",
        .fieldCatalogMetadata = metadata / "ebay-us-category-fields.meta.json",
        .policyCatalog = metadata / "ebay-us-category-policies.json",
        .policyCoverage = metadata / "ebay-us-category-policy-coverage.json"};
    const AppStore::EbayCategoryStorageURLs britain{
        .hierarchy = metadata / "ebay-gb-category-paths.txt",
        .hierarchyMetadata = metadata / "ebay-gb-category-paths.meta.json",
        .fieldCatalog = metadata / "ebay-gb-category-fields.json",
        .fieldCatalogMetadata = metadata / "ebay-gb-category-fields.meta.json",
        .policyCatalog = metadata / "ebay-gb-category-policies.json",
        .policyCoverage = metadata / "ebay-gb-category-policy-coverage.json"};

    EXPECT_EQ(appStore.ebayCategoryStorageURLs("EBAY_GB"), britain);
    // The id is matched after trimming and without regard to case, so " ebay_us " finds the same
    // files as "EBAY_US".
    EXPECT_EQ(appStore.ebayCategoryStorageURLs(" ebay_us "), unitedStates);
    EXPECT_EQ(appStore.ebayCategoryStorageURLs("EBAY_XX"), unitedStates) << "unsupported ids fall back to the default";
    EXPECT_EQ(appStore.ebayCategoryStorageURLs(std::nullopt), unitedStates) << "no seller yet";
    // The seller is activated only after the check without one, because from here on a missing id
    // resolves to Britain instead of the default.
    activateSeller("brit", "EBAY_GB");
    EXPECT_EQ(appStore.ebayCategoryStorageURLs(std::nullopt), britain) << "the seller's own marketplace";
    EXPECT_EQ(appStore.ebayCategoryStorageURLs("EBAY_AU").fieldCatalog, metadata / "ebay-au-category-fields.json");
}

// A profile passed in takes precedence over the store's own, and the key comes back trimmed: "
// sk-store " is returned as "sk-store".
TEST_F(AppStoreRunGatingTest, ACallsModelComesFromTheGivenProfileOrTheStores)
{
    AppStore& appStore = store();
    UserProfile profile = appStore.profile();
    profile.openAIAPIKey = " sk-store ";
    appStore.setProfile(profile);
    EXPECT_EQ(appStore.resolvedLLMConfiguration(std::nullopt, std::nullopt, LLMProvider::openAI).apiKey, "sk-store");
    // The copy differs from the stored profile only in its key and is never set on the store, so
    // "sk-other" can only come from the argument.
    UserProfile other = profile;
    other.openAIAPIKey = "sk-other";
    EXPECT_EQ(appStore.resolvedLLMConfiguration(std::nullopt, other, LLMProvider::openAI).apiKey, "sk-other");
}

// Only the secret value is replaced, so a log line stays readable: scheme names, parameter names
// and `grant_type` remain. The output is normalised slightly, as "bearer" and "BASIC" become
// "Bearer" and "Basic", and the spaces around the colon after "access_token" disappear. A line
// without credentials, such as the one with category 11450, must come back unchanged.
TEST_F(AppStoreRunGatingTest, RunLogLinesKeepNoCredentialInClear)
{
    struct Case {
        std::string line, logged;
    };
    const std::vector<Case> cases = {
        {"sent bearer abc.DEF-123~+/==", "sent Bearer [REDACTED]"},
        {"BASIC ZmFrZTpzZWNyZXQ= sent", "Basic [REDACTED] sent"},
        // eBay user tokens hold "^" and "#": nothing of them may stay behind.
        {"token Bearer v^1.1#i^1#p^3#r^1#I^3#f^0#t^Ul4xMF82 ok", "token Bearer [REDACTED] ok"},
        {"grant_type=authorization_code&client_id=Seller-App-PRD&code=v^1.1#i^1",
         "grant_type=authorization_code&client_id=[REDACTED]&code=[REDACTED]"},
        {R"({"access_token" : "v^1.1#i^1#f^0", "expires_in":7200})",
         R"({"access_token":"[REDACTED]", "expires_in":7200})"},
        {R"({"refresh_token":"abc"})", R"({"refresh_token":"[REDACTED]"})"},
        {"Row 3: category 11450 chosen.", "Row 3: category 11450 chosen."},
    };
    for (const Case& c : cases) EXPECT_EQ(AppStore::sanitizedRunLogMessage(c.line), c.logged) << c.line;
}

// An empty result means that no supported marketplace could be found for the active seller, so
// callers must test it before reading `id`.
TEST_F(AppStoreRunGatingTest, TheSellersMarketplaceComesFromTheActiveRegisteredWorkspace)
{
    AppStore& appStore = store();
    EXPECT_FALSE(appStore.activeSellerMarketplace(EbayEnvironment::production)) << "no workspace";

    activateSeller("brit", " ebay_gb ");
    // ASSERT ends the test here if the result is empty, since the next lines dereference it.
    ASSERT_TRUE(appStore.activeSellerMarketplace(EbayEnvironment::production));
    EXPECT_EQ(appStore.activeSellerMarketplace(EbayEnvironment::production)->id, "EBAY_GB");
    EXPECT_EQ(appStore.activeSellerMarketplace(EbayEnvironment::sandbox)->id, "EBAY_GB") << "sandbox reads production";

    activateSeller("elsewhere", "EBAY_DE");
    EXPECT_FALSE(appStore.activeSellerMarketplace(EbayEnvironment::production)) << "unsupported marketplace";

    UserProfile profile = appStore.profile();
    profile.activeProductionSellerWorkspaceID = SellerWorkspaceID(EbayEnvironment::production, "unregistered");
    appStore.setProfile(profile);
    EXPECT_FALSE(appStore.activeSellerMarketplace(EbayEnvironment::production)) << "not in the registry";
}

// Both the identity's and the policies' marketplace must equal the active seller's. The steps
// change one side at a time, and a missing seller, an empty policies marketplace or an empty cache
// each give no data.
TEST_F(AppStoreRunGatingTest, CachedAccountDataIsHandedOutOnlyForTheSellersMarketplace)
{
    AppStore& appStore = store();
    // The data is cached before any seller is active, which shows that a snapshot consistent in
    // itself is not enough.
    cacheAccountData("EBAY_US", "EBAY_US");
    EXPECT_FALSE(appStore.cachedEbayAccountData(EbayEnvironment::production)) << "no seller marketplace known";

    activateSeller("seller", "EBAY_US");
    ASSERT_TRUE(appStore.cachedEbayAccountData(EbayEnvironment::production));
    EXPECT_TRUE(appStore.cachedEbayAccountData(EbayEnvironment::sandbox)) << "sandbox reads production";

    cacheAccountData(" ebay_us ", "EBAY_US");
    EXPECT_TRUE(appStore.cachedEbayAccountData(EbayEnvironment::production)) << "compared trimmed and upper-cased";
    // The identity matches the seller again, so the refusal comes from the policies alone.
    cacheAccountData("EBAY_US", "EBAY_GB");
    EXPECT_FALSE(appStore.cachedEbayAccountData(EbayEnvironment::production)) << "policies of another marketplace";
    cacheAccountData("EBAY_US", "");
    EXPECT_FALSE(appStore.cachedEbayAccountData(EbayEnvironment::production)) << "policies name no marketplace";
    appStore.ebayAccount()->setEbayAccountDataByEnvironment({});
    EXPECT_FALSE(appStore.cachedEbayAccountData(EbayEnvironment::production)) << "nothing cached";
}

} // namespace
} // namespace quendral

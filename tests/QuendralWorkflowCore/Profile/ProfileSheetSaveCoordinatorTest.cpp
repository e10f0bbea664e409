#include "QuendralWorkflowCore/Profile/ProfileSheetSaveCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralFoundation/Cancellation.h"

namespace quendral {
namespace {

using ProfileSheetSaveCoordinator::Dependencies;
using ProfileSheetSaveCoordinator::Outcome;

/// A store whose every call is written down, and one step that fails on request.
struct RecordingStore {
    std::vector<std::string> steps;
    std::string failingStep;
    UserProfile profile;
    std::optional<EbayMarketplace> marketplace;
    std::vector<EbayCategoryOption> storedCategories;
    std::map<EbayEnvironment, SellerWorkspaceLocalState> localStates;
    std::map<EbayEnvironment, EbayOAuthEnvironmentCredentials> sessions;
    std::optional<UserProfile> secrets;
    std::optional<UserProfile> profileFile;

    void step(const std::string& name)
    {
        steps.push_back(name);
        if (name == failingStep) throw std::runtime_error("The disk is full.");
    }
    static const char* environmentName(EbayEnvironment environment)
    {
        return environment == EbayEnvironment::production ? "production" : "sandbox";
    }

    Dependencies dependencies()
    {
        return {.currentProfile = [this] { return profile; },
                .normalizedAdditionalKeys =
                    [](const std::vector<UserAPIKey>& keys) {
                        std::vector<UserAPIKey> normalized;
                        for (UserAPIKey key : keys) {
                            if (key.name == "Google API Key") normalized.push_back(key);
                        }
                        return normalized;
                    },
                .activeSellerMarketplace = [this](EbayEnvironment) { return marketplace; },
                .storedCategories =
                    [this](const EbayMarketplace& value) {
                        steps.push_back("categories " + value.id);
                        return storedCategories;
                    },
                .cachedAccountData = [](EbayEnvironment) { return std::optional<EbayAccountDataSnapshot>(); },
                .loadLocalState = [this](EbayEnvironment environment) { return localStates[environment]; },
                .saveLocalState =
                    [this](EbayEnvironment environment, const SellerWorkspaceLocalState& state) {
                        step(std::string("local state ") + environmentName(environment));
                        localStates[environment] = state;
                    },
                .persistWorkspaceSession =
                    [this](const EbayOAuthEnvironmentCredentials& credentials, EbayEnvironment environment) {
                        step(std::string("session ") + environmentName(environment));
                        sessions[environment] = credentials;
                    },
                .persistSecrets =
                    [this](const UserProfile& value) {
                        step("secrets");
                        secrets = value;
                    },
                .writeProfileFile =
                    [this](const UserProfile& value) {
                        step("profile.json");
                        profileFile = value;
                    },
                .publishProfile =
                    [this](UserProfile value) {
                        step("publish");
                        profile = std::move(value);
                    },
                .rebuildSellerWorkspaceBackings = [this] { step("rebuild"); }};
    }
};

ProfileSheetRules::ProfileSheetEdits edits()
{
    ProfileSheetRules::ProfileSheetEdits value;
    value.name = " Ada Lovelace ";
    value.openAIAPIKey = " sk-new ";
    value.isDeveloperModeEnabled = true;
    value.ebayProductionCredentials = EbayOAuthEnvironmentCredentials::empty();
    value.ebayProductionCredentials.clientID = " client ";
    value.ebayProductionCredentials.refreshToken = " refresh ";
    value.ebayProductionDraftDefaults.legacyPostalCode = "78701";
    value.ebaySandboxDraftDefaults.legacyPostalCode = "10001";
    value.additionalKeys = {{Uuid::random(), "Google API Key", "g-key"}, {Uuid::random(), "Stray", "x"}};
    return value;
}

TEST(ProfileSheetSaveCoordinatorTest, SavesEveryPartInOrderAndPublishesTheWrittenProfile)
{
    RecordingStore store;
    store.profile.name = "Old";
    const SellerWorkspaceID active(EbayEnvironment::production, "seller-1");
    store.profile.activeProductionSellerWorkspaceID = active;
    store.marketplace = EbayMarketplace::unitedStates();
    store.profile.favoriteDraftCategories = {{"261", "Collectibles > Lamps"}, {"999", "Gone"}};
    store.storedCategories = {{"261", "Collectibles > Lamps"}};
    store.localStates[EbayEnvironment::production].favoriteDraftCategories = {{"7", "Kept"}};
    store.localStates[EbayEnvironment::production].hasSeededLegacyDraftDefaults = true;

    const Outcome outcome = ProfileSheetSaveCoordinator::save(edits(), store.dependencies());

    EXPECT_TRUE(outcome.isSaved());
    EXPECT_EQ(store.steps, (std::vector<std::string>{"categories EBAY_US", "local state production",
                                                     "local state sandbox", "session production", "session sandbox",
                                                     "secrets", "profile.json", "publish", "rebuild"}));
    ASSERT_TRUE(store.profileFile);
    EXPECT_EQ(*store.profileFile, store.profile);
    EXPECT_EQ(store.profile.name, "Ada Lovelace");
    EXPECT_EQ(store.profile.openAIAPIKey, "sk-new");
    EXPECT_EQ(store.profile.ebayEnvironment, EbayEnvironment::production);
    EXPECT_EQ(store.profile.runLogDetailLevel, RunLogDetailLevel::summary);
    EXPECT_EQ(store.profile.activeProductionSellerWorkspaceID, active);
    ASSERT_EQ(store.profile.additionalKeys.size(), 1u);
    EXPECT_EQ(store.profile.favoriteDraftCategories,
              (std::vector<EbayCategoryOption>{{"261", "Collectibles > Lamps"}}));
    // Only the draft defaults of each local state change.
    EXPECT_EQ(store.localStates[EbayEnvironment::production].draftDefaults.legacyPostalCode, "78701");
    EXPECT_EQ(store.localStates[EbayEnvironment::production].favoriteDraftCategories,
              (std::vector<EbayCategoryOption>{{"7", "Kept"}}));
    EXPECT_TRUE(store.localStates[EbayEnvironment::production].hasSeededLegacyDraftDefaults);
    EXPECT_EQ(store.localStates[EbayEnvironment::sandbox].draftDefaults.legacyPostalCode, "10001");
    // Sessions get the normalised credentials.
    EXPECT_EQ(store.sessions[EbayEnvironment::production].refreshToken, "refresh");
}

TEST(ProfileSheetSaveCoordinatorTest, WithoutAMarketplaceNoCategoryFileIsRead)
{
    RecordingStore store;
    store.profile.favoriteDraftCategories = {{"261", "Lamps"}};
    EXPECT_TRUE(ProfileSheetSaveCoordinator::save(edits(), store.dependencies()).isSaved());
    EXPECT_EQ(store.steps.front(), "local state production");
    // Nothing offered: the favourites stay.
    EXPECT_EQ(store.profile.favoriteDraftCategories, (std::vector<EbayCategoryOption>{{"261", "Lamps"}}));
}

TEST(ProfileSheetSaveCoordinatorTest, TheFirstFailingStepStopsTheRestAndKeepsTheProfileInMemory)
{
    struct Case {
        std::string failingStep;
        std::string lastStep;
        bool isPublished;
    };
    const std::vector<Case> cases{
        {"local state production", "local state production", false},
        {"local state sandbox", "local state sandbox", false},
        {"session sandbox", "session sandbox", false},
        {"secrets", "secrets", false},
        // The profile reached no disk: memory keeps the previous one.
        {"profile.json", "profile.json", false},
        // "profile.json" holds the new profile, so memory does too.
        {"rebuild", "rebuild", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingStep);
        RecordingStore store;
        store.profile.name = "Old";
        store.failingStep = c.failingStep;
        const Outcome outcome = ProfileSheetSaveCoordinator::save(edits(), store.dependencies());
        EXPECT_EQ(outcome.failureMessage, "Failed to save profile: The disk is full.");
        EXPECT_EQ(store.steps.back(), c.lastStep);
        EXPECT_EQ(store.profile.name, c.isPublished ? "Ada Lovelace" : "Old");
    }
}

TEST(ProfileSheetSaveCoordinatorTest, SecretsNeverReadAreNeitherWrittenNorReplacedButTheRestIsSaved)
{
    struct Case {
        const char* name;
        /// The sheet's keys and credentials as the store's profile holds them, or typed anew.
        bool typesAKey;
    };
    for (const Case& example : {Case{"only the name changed", false}, Case{"a key typed", true}}) {
        SCOPED_TRACE(example.name);
        RecordingStore store;
        store.profile.name = "Old";
        store.profile.additionalKeys = {{Uuid::random(), "Google API Key", ""}};
        ProfileSheetRules::ProfileSheetEdits typed = edits();
        if (!example.typesAKey) {
            typed.openAIAPIKey = "";
            typed.ebayProductionCredentials = EbayOAuthEnvironmentCredentials::empty();
            typed.additionalKeys = store.profile.additionalKeys;
        }
        Dependencies dependencies = store.dependencies();
        dependencies.secretsWereRead = [] { return false; };

        const Outcome outcome = ProfileSheetSaveCoordinator::save(typed, dependencies);

        EXPECT_EQ(store.steps, (std::vector<std::string>{"local state production", "local state sandbox",
                                                         "profile.json", "publish", "rebuild"}));
        EXPECT_EQ(store.profile.name, "Ada Lovelace");
        EXPECT_EQ(store.profile.openAIAPIKey, "");
        EXPECT_EQ(store.profile.ebayProductionCredentials, EbayOAuthEnvironmentCredentials::empty());
        ASSERT_EQ(store.profile.additionalKeys.size(), 1u);
        EXPECT_EQ(store.profile.additionalKeys.front().value, "");
        EXPECT_EQ(outcome.failureMessage,
                  example.typesAKey
                      ? std::optional<std::string>(std::string(ProfileSheetRules::secretsNotSavedMessage()))
                      : std::nullopt);
    }
}

TEST(ProfileSheetSaveCoordinatorTest, ACancellationIsNotAFailedSave)
{
    RecordingStore store;
    Dependencies dependencies = store.dependencies();
    dependencies.persistSecrets = [](const UserProfile&) { throw CancellationError(); };
    EXPECT_THROW(ProfileSheetSaveCoordinator::save(edits(), dependencies), CancellationError);
}

} // namespace
} // namespace quendral

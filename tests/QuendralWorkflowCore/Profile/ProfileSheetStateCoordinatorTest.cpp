#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using namespace ProfileSheetStateCoordinator;

TEST(ProfileSheetStateCoordinatorTest, LoadStateOpensWithPinnedSheetSettings)
{
    UserProfile profile;
    profile.name = "Ann";
    profile.openAIAPIKey = " sk ";
    profile.selectedLLMProvider = LLMProvider::anthropic;
    profile.ebayEnvironment = EbayEnvironment::sandbox;
    profile.runLogDetailLevel = RunLogDetailLevel::debug;
    profile.ebaySandboxDraftDefaults.legacyDispatchTimeMax = "2";
    profile.additionalKeys = {{Uuid::random(), "Profile's own", "x"}};
    const std::vector<UserAPIKey> configured{{Uuid::random(), "Google API Key", "g"}};

    auto state = loadState(profile, configured);
    EXPECT_EQ(state.name, "Ann");
    EXPECT_EQ(state.openAIAPIKey, " sk ");
    EXPECT_EQ(state.selectedLLMProvider, LLMProvider::anthropic);
    EXPECT_EQ(state.ebayEnvironment, EbayEnvironment::production) << "developer mode off: production";
    EXPECT_FALSE(state.isDeveloperModeEnabled);
    EXPECT_EQ(state.runLogDetailLevel, RunLogDetailLevel::summary);
    EXPECT_EQ(state.draftDefaultsEnvironment, EbayEnvironment::production);
    EXPECT_EQ(state.ebaySandboxDraftDefaults.legacyDispatchTimeMax, "2");
    EXPECT_EQ(state.additionalKeys, configured);

    profile.isDeveloperModeEnabled = true;
    state = loadState(profile, configured);
    EXPECT_EQ(state.ebayEnvironment, EbayEnvironment::sandbox);
    EXPECT_FALSE(state.isDeveloperModeEnabled);
}

TEST(ProfileSheetStateCoordinatorTest, KeyLookupMatchesNamesIgnoringCaseOnly)
{
    const Uuid googleID = Uuid::random();
    const std::vector<UserAPIKey> keys{{googleID, "GOOGLE API KEY", " g1 "},
                                       {Uuid::random(), "Google API Key", "g2"},
                                       {Uuid::random(), "Moonshot API Key ", "m"}};
    EXPECT_EQ(additionalAPIKeyValue("google api key", keys), " g1 ");
    EXPECT_EQ(additionalAPIKeyValue("Moonshot API Key", keys), "") << "a trailing space makes names differ";
    EXPECT_EQ(additionalAPIKeyValue("Google API Key", {}), "");

    auto updated = updatedAdditionalKeys(keys, "new", "Google API Key");
    ASSERT_EQ(updated.size(), 3u);
    EXPECT_EQ(updated[0], (UserAPIKey{googleID, "GOOGLE API KEY", "new"}));
    EXPECT_EQ(updated[1].value, "g2");

    updated = updatedAdditionalKeys(keys, "", "Moonshot API Key");
    ASSERT_EQ(updated.size(), 4u);
    EXPECT_EQ(updated[3].name, "Moonshot API Key");
    EXPECT_EQ(updated[3].value, "");
    EXPECT_FALSE(updated[3].id.isNil());
}

TEST(ProfileSheetStateCoordinatorTest, ShortProviderNames)
{
    EXPECT_EQ(shortProviderName(LLMProvider::openAI), "ChatGPT");
    EXPECT_EQ(shortProviderName(LLMProvider::google), "Gemini");
    EXPECT_EQ(shortProviderName(LLMProvider::anthropic), "Claude");
    EXPECT_EQ(shortProviderName(LLMProvider::moonshot), "Kimi");
}

TEST(ProfileSheetStateCoordinatorTest, RecordsReadBackAndRequireEveryKey)
{
    const ProfileSheetSaveRequest request{.name = " Ann ",
                                          .openAIAPIKey = "sk",
                                          .selectedLLMProvider = LLMProvider::moonshot,
                                          .ebayEnvironment = EbayEnvironment::sandbox,
                                          .runLogDetailLevel = RunLogDetailLevel::debug,
                                          .additionalKeys = {{Uuid::random(), "Google API Key", "g"}}};
    Json json = request;
    EXPECT_EQ(json["selectedLLMProvider"], "moonshot");
    EXPECT_EQ(json["runLogDetailLevel"], "debug");
    EXPECT_EQ(json.get<ProfileSheetSaveRequest>(), request);
    json.erase("email");
    EXPECT_THROW(json.get<ProfileSheetSaveRequest>(), JsonReadError);

    const ProfileSheetLoadedState state = loadState(UserProfile(), {});
    Json stateJson = state;
    EXPECT_EQ(stateJson["draftDefaultsEnvironment"], "production");
    EXPECT_EQ(stateJson.get<ProfileSheetLoadedState>(), state);
    stateJson.erase("draftDefaultsEnvironment");
    EXPECT_THROW(stateJson.get<ProfileSheetLoadedState>(), JsonReadError);
}

} // namespace
} // namespace quendral

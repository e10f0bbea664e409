#include <gtest/gtest.h>

#include <set>

#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

Uuid uuid(const char* text) { return *Uuid::parse(text); }

TEST(UserAPIKeyTest, AllThreeKeysAreRequiredAndNothingIsTrimmed)
{
    const UserAPIKey key{uuid("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), " Anthropic API Key ", " sk-1 \n"};
    const Json json = key;
    EXPECT_EQ(json.at("id"), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(json.get<UserAPIKey>(), key);

    Json emptyValue = json;
    emptyValue["value"] = "";
    EXPECT_EQ(emptyValue.get<UserAPIKey>().value, "");
    Json withoutValue = json;
    withoutValue.erase("value");
    EXPECT_THROW((void)withoutValue.get<UserAPIKey>(), JsonReadError);
}

TEST(UserProfileTest, EmptyObjectReadsAsTheEmptyProfile)
{
    const auto profile = parseJson("{}").get<UserProfile>();
    EXPECT_EQ(profile, UserProfile::empty());
    EXPECT_EQ(profile.ebayProductionCredentials, EbayOAuthEnvironmentCredentials::empty());
    EXPECT_EQ(profile.selectedLLMProvider, LLMProvider::openAI);
    EXPECT_EQ(UserProfile(), UserProfile::empty());
    const Json written = UserProfile::empty();
    EXPECT_FALSE(written.contains("activeProductionSellerWorkspaceID"));
    EXPECT_FALSE(written.contains("activeSandboxSellerWorkspaceID"));
    // Null counts as missing.
    EXPECT_EQ(parseJson(R"({"name": null, "ebayProductionCredentials": null})").get<UserProfile>(),
              UserProfile::empty());
}

TEST(UserProfileTest, PinnedValuesWhateverIsStoredOrPassed)
{
    const auto profile = parseJson(R"({"ebayEnvironment": "sandbox", "isDeveloperModeEnabled": true,
                                       "runLogDetailLevel": "debug"})")
                             .get<UserProfile>();
    EXPECT_EQ(profile.ebayEnvironment, EbayEnvironment::production);
    EXPECT_FALSE(profile.isDeveloperModeEnabled);
    EXPECT_EQ(profile.runLogDetailLevel, RunLogDetailLevel::summary);

    auto inMemory = profile;
    inMemory.isDeveloperModeEnabled = true;
    inMemory.ebayEnvironment = EbayEnvironment::sandbox;
    inMemory.runLogDetailLevel = RunLogDetailLevel::debug;
    const Json written = inMemory;
    EXPECT_EQ(written.at("ebayEnvironment"), "production");
    EXPECT_EQ(written.at("isDeveloperModeEnabled"), false);
    EXPECT_EQ(written.at("runLogDetailLevel"), "summary");

    const UserProfile built("n", "e", "o", "", true, EbayEnvironment::sandbox, std::nullopt, std::nullopt,
                            EbayOAuthEnvironmentCredentials::empty(), EbayOAuthEnvironmentCredentials::empty(),
                            EbayDraftDefaults::empty(), EbayDraftDefaults::empty(), LLMProvider::google,
                            ChatGPTModelOption::gpt56Terra, ClaudeModelOption::sonnet5, GeminiModelOption::pro31Preview,
                            RunLogDetailLevel::debug, {}, {});
    EXPECT_FALSE(built.isDeveloperModeEnabled);
    EXPECT_EQ(built.ebayEnvironment, EbayEnvironment::production);
    EXPECT_EQ(built.runLogDetailLevel, RunLogDetailLevel::summary);
    EXPECT_EQ(built.selectedLLMProvider, LLMProvider::google);
    EXPECT_EQ(built.effectiveEbayEnvironment(), EbayEnvironment::production);
    EXPECT_EQ(built.effectiveRunLogDetailLevel(), RunLogDetailLevel::summary);
    EXPECT_FALSE(built.hasSandboxAccessEnabled());
    EXPECT_FALSE(UserProfile::supportsDeveloperMode);
}

TEST(UserProfileTest, UnknownEnumerationTextsFailButProviderAndModelsAreTolerant)
{
    EXPECT_ANY_THROW((void)parseJson(R"({"ebayEnvironment": "Sandbox"})").get<UserProfile>());
    EXPECT_ANY_THROW((void)parseJson(R"({"runLogDetailLevel": "verbose"})").get<UserProfile>());
    EXPECT_ANY_THROW((void)parseJson(R"({"isDeveloperModeEnabled": "yes"})").get<UserProfile>());
    EXPECT_ANY_THROW((void)parseJson(R"({"name": 5})").get<UserProfile>());

    const std::pair<const char*, LLMProvider> providers[] = {
        {R"({"selectedLLMProvider": "qwen"})", LLMProvider::openAI},
        {R"({"selectedLLMProvider": 7})", LLMProvider::openAI},
        {R"({"selectedLLMProvider": " Anthropic\n"})", LLMProvider::anthropic},
        {R"({})", LLMProvider::openAI},
    };
    for (auto [text, expected] : providers)
        EXPECT_EQ(parseJson(text).get<UserProfile>().selectedLLMProvider, expected) << text;

    const auto models = parseJson(R"({"selectedChatGPTModel": "gpt-99", "selectedClaudeModel": "claude-opus-4-7",
                                      "selectedGeminiModel": 3})")
                            .get<UserProfile>();
    EXPECT_EQ(models.selectedClaudeModel, ClaudeModelOption::sonnet5);
    EXPECT_EQ(Json(models).at("selectedClaudeModel"), "claude-sonnet-5");
}

TEST(UserProfileTest, OlderFlatKeysBuildProductionCredentials)
{
    const auto fromAPIKey = parseJson(R"({"ebayAppID": "app", "ebayClientSecret": "cs", "ebayAPIKey": "tok"})")
                                .get<UserProfile>()
                                .ebayProductionCredentials;
    auto expected = EbayOAuthEnvironmentCredentials::empty();
    expected.clientID = "app";
    expected.clientSecret = "cs";
    expected.accessToken = "tok";
    EXPECT_EQ(fromAPIKey, expected);

    // A present access token wins even when empty.
    EXPECT_EQ(parseJson(R"({"ebayAccessToken": "", "ebayAPIKey": "tok"})")
                  .get<UserProfile>()
                  .ebayProductionCredentials.accessToken,
              "");
    EXPECT_EQ(parseJson(R"({"ebayAccessToken": "new", "ebayAPIKey": "old"})")
                  .get<UserProfile>()
                  .ebayProductionCredentials.accessToken,
              "new");

    Json withCredentials = parseJson(R"({"ebayAppID": "app", "ebayAPIKey": "tok"})");
    auto stored = EbayOAuthEnvironmentCredentials::empty();
    stored.clientID = "stored";
    withCredentials["ebayProductionCredentials"] = stored;
    EXPECT_EQ(withCredentials.get<UserProfile>().ebayProductionCredentials, stored);
    withCredentials["ebayAPIKey"] = 12;
    EXPECT_THROW((void)withCredentials.get<UserProfile>(), JsonReadError);
}

UserProfile profileFullOfSecrets()
{
    UserProfile profile;
    profile.name = "Ann";
    profile.email = "ann@example.com";
    profile.organization = "Ann's Attic";
    profile.openAIAPIKey = "OPENAI-SECRET-KEY";
    profile.activeProductionSellerWorkspaceID = SellerWorkspaceID(EbayEnvironment::production, "ann");
    for (auto* credentials : {&profile.ebayProductionCredentials, &profile.ebaySandboxCredentials}) {
        credentials->clientID = "EBAY-CLIENT-ID";
        credentials->clientSecret = "EBAY-CLIENT-SECRET";
        credentials->ruName = "EBAY-RUNAME";
        credentials->accessToken = "EBAY-ACCESS-TOKEN";
        credentials->refreshToken = "EBAY-REFRESH-TOKEN";
        credentials->authorizationCode = "EBAY-AUTH-CODE";
        credentials->state = "EBAY-OAUTH-STATE";
        credentials->codeVerifier = "EBAY-CODE-VERIFIER";
        credentials->accessTokenExpiresAt = date::fromUnixSeconds(1'800'000'000);
    }
    profile.ebayProductionDraftDefaults.paymentPolicyID = "DEFAULT-PAYMENT-POLICY";
    profile.ebaySandboxDraftDefaults.legacyPostalCode = "DEFAULT-POSTAL-CODE";
    profile.selectedLLMProvider = LLMProvider::anthropic;
    profile.additionalKeys = {{uuid("00000000-0000-0000-0000-000000000001"), "Anthropic API Key", "ANTHROPIC-SECRET"},
                              {uuid("00000000-0000-0000-0000-000000000002"), "Google API Key", "GOOGLE-SECRET"}};
    profile.favoriteDraftCategories = {{"15687", "FAVOURITE-CATEGORY-PATH"}};
    return profile;
}

TEST(UserProfileTest, EncodedProfileHoldsNoSecretsDefaultsOrFavourites)
{
    const auto profile = profileFullOfSecrets();
    const std::string bytes = prettySorted(Json(profile));
    for (const char* secret :
         {"OPENAI-SECRET-KEY", "EBAY-CLIENT-ID", "EBAY-CLIENT-SECRET", "EBAY-RUNAME", "EBAY-ACCESS-TOKEN",
          "EBAY-REFRESH-TOKEN", "EBAY-AUTH-CODE", "EBAY-OAUTH-STATE", "EBAY-CODE-VERIFIER", "ANTHROPIC-SECRET",
          "GOOGLE-SECRET", "DEFAULT-PAYMENT-POLICY", "DEFAULT-POSTAL-CODE", "FAVOURITE-CATEGORY-PATH"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " reached the profile file";
    }

    const Json json = profile;
    std::set<std::string> keys;
    for (const auto& item : json.items()) keys.insert(item.key());
    EXPECT_EQ(keys, (std::set<std::string>{"name", "email", "organization", "isDeveloperModeEnabled", "ebayEnvironment",
                                           "activeProductionSellerWorkspaceID", "selectedLLMProvider",
                                           "selectedChatGPTModel", "selectedClaudeModel", "selectedGeminiModel",
                                           "runLogDetailLevel", "additionalKeys"}));
    EXPECT_EQ(json.at("additionalKeys")[0],
              parseJson(R"({"id": "00000000-0000-0000-0000-000000000001", "name": "Anthropic API Key", "value": ""})"));
    EXPECT_EQ(json.at("selectedLLMProvider"), "anthropic");
}

TEST(UserProfileTest, WrittenProfileReadsBackWithoutItsSecrets)
{
    const auto profile = profileFullOfSecrets();
    const auto read = Json(profile).get<UserProfile>();
    EXPECT_EQ(read.name, profile.name);
    EXPECT_EQ(read.activeProductionSellerWorkspaceID, profile.activeProductionSellerWorkspaceID);
    EXPECT_FALSE(read.activeSandboxSellerWorkspaceID);
    EXPECT_EQ(read.openAIAPIKey, "");
    EXPECT_EQ(read.ebayProductionCredentials, EbayOAuthEnvironmentCredentials::empty());
    EXPECT_EQ(read.ebayProductionDraftDefaults, EbayDraftDefaults::empty());
    EXPECT_TRUE(read.favoriteDraftCategories.empty());
    ASSERT_EQ(read.additionalKeys.size(), 2u);
    EXPECT_EQ(read.additionalKeys[1].name, "Google API Key");
    EXPECT_EQ(read.additionalKeys[1].value, "");
}

TEST(UserProfileTest, OlderFilesStillGiveUpTheirSecretsOnReading)
{
    const auto profile = profileFullOfSecrets();
    Json older = profile;
    older["openAIAPIKey"] = profile.openAIAPIKey;
    older["ebayProductionCredentials"] = profile.ebayProductionCredentials;
    older["ebaySandboxDraftDefaults"] = profile.ebaySandboxDraftDefaults;
    older["favoriteDraftCategories"] = profile.favoriteDraftCategories;
    older["additionalKeys"] = profile.additionalKeys;
    const auto read = older.get<UserProfile>();
    EXPECT_EQ(read.openAIAPIKey, "OPENAI-SECRET-KEY");
    EXPECT_EQ(read.ebayProductionCredentials, profile.ebayProductionCredentials);
    EXPECT_EQ(read.ebaySandboxDraftDefaults, profile.ebaySandboxDraftDefaults);
    EXPECT_EQ(read.favoriteDraftCategories, profile.favoriteDraftCategories);
    EXPECT_EQ(read.additionalKeys, profile.additionalKeys);

    older["additionalKeys"][0].erase("value");
    EXPECT_THROW((void)older.get<UserProfile>(), JsonReadError);
    older = Json(profile);
    older["activeSandboxSellerWorkspaceID"] = parseJson(R"({"environment": "sandbox"})");
    EXPECT_THROW((void)older.get<UserProfile>(), JsonReadError);
}

TEST(UserProfileTest, PerEnvironmentAccessors)
{
    UserProfile profile;
    EbayDraftDefaults sandboxDefaults;
    sandboxDefaults.returnPolicyID = "R";
    profile.setEbayDraftDefaults(sandboxDefaults, EbayEnvironment::sandbox);
    EXPECT_EQ(profile.ebayDraftDefaults(EbayEnvironment::sandbox), sandboxDefaults);
    EXPECT_EQ(profile.ebayDraftDefaults(EbayEnvironment::production), EbayDraftDefaults::empty());

    const SellerWorkspaceID ann(EbayEnvironment::production, "ann");
    profile.setActiveSellerWorkspaceID(ann, EbayEnvironment::production);
    EXPECT_EQ(profile.activeSellerWorkspaceID(EbayEnvironment::production), ann);
    EXPECT_FALSE(profile.activeSellerWorkspaceID(EbayEnvironment::sandbox));
    profile.setActiveSellerWorkspaceID(std::nullopt, EbayEnvironment::production);
    EXPECT_FALSE(profile.activeProductionSellerWorkspaceID);
}

} // namespace
} // namespace quendral

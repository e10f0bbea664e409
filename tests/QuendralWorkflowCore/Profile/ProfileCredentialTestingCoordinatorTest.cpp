#include "QuendralWorkflowCore/Profile/ProfileCredentialTestingCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralFoundation/Cancellation.h"

namespace quendral {
namespace {

using namespace ProfileCredentialTestingCoordinator;
using Credentials = EbayOAuthEnvironmentCredentials;

TEST(ProfileCredentialTestingCoordinatorTest, AIKeyTestsNeedAKeyAndReportOnlyFailures)
{
    int calls = 0;
    const RunAIKeyTest passing = [&calls](const std::string& key) {
        ++calls;
        EXPECT_EQ(key, "sk-live");
        return std::string("The key works.");
    };
    EXPECT_EQ(performAIKeyTest(LLMProvider::openAI, " \n ", passing),
              ProfileKeyTestOutcome::failure("Enter an OpenAI API key first."));
    EXPECT_EQ(performAIKeyTest(LLMProvider::google, "", passing).message, "Enter a Google API key first.");
    EXPECT_EQ(performAIKeyTest(LLMProvider::anthropic, "", passing).message, "Enter an Anthropic API key first.");
    EXPECT_EQ(performAIKeyTest(LLMProvider::moonshot, "", passing).message, "Enter a Moonshot API key first.");
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(performAIKeyTest(LLMProvider::openAI, " sk-live\n", passing), ProfileKeyTestOutcome::success());
    EXPECT_EQ(performAIKeyTest(LLMProvider::openAI, "sk-live",
                               [](const std::string&) -> std::string { throw std::runtime_error("Invalid key."); }),
              ProfileKeyTestOutcome::failure("Invalid key.", "Invalid key."));
    EXPECT_THROW(performAIKeyTest(LLMProvider::openAI, "sk-live",
                                  [](const std::string&) -> std::string { throw CancellationError(); }),
                 CancellationError);
}

Credentials stored()
{
    Credentials credentials = Credentials::empty();
    credentials.clientID = "app-id";
    credentials.clientSecret = "app-secret";
    credentials.ruName = "ru";
    credentials.accessToken = "access";
    return credentials;
}

TEST(ProfileCredentialTestingCoordinatorTest, EbayTestNeedsSomethingToTest)
{
    int calls = 0;
    EbayCredentialTestRequest request{.credentials = Credentials::empty(),
                                      .runTest = [&calls](EbayEnvironment, const Credentials&) {
                                          ++calls;
                                          return std::string("ok");
                                      }};
    request.credentials.refreshToken = "refresh only";
    EXPECT_EQ(
        performEbayCredentialTest(request),
        (ProfileEbayCredentialTestResult{
            ProfileKeyTestOutcome::failure("Complete OAuth authorization first, or enter Client ID + Client Secret."),
            std::nullopt}));
    EXPECT_EQ(calls, 0);

    Credentials tokenOnly = Credentials::empty();
    tokenOnly.accessToken = " token ";
    Credentials clientOnly = Credentials::empty();
    clientOnly.clientID = "id";
    clientOnly.clientSecret = "secret";
    EXPECT_TRUE(hasEbayCredentialsForTest(tokenOnly));
    EXPECT_TRUE(hasEbayCredentialsForTest(clientOnly));
    EXPECT_FALSE(hasEbayCredentialsForTest(request.credentials));
}

TEST(ProfileCredentialTestingCoordinatorTest, EbayTestResults)
{
    EbayCredentialTestRequest request{
        .environment = EbayEnvironment::production,
        .credentials = stored(),
        .storedCredentials = stored(),
        .runTest = [](EbayEnvironment, const Credentials&) { return std::string("Credentials look valid."); }};
    EXPECT_EQ(performEbayCredentialTest(request),
              (ProfileEbayCredentialTestResult{ProfileKeyTestOutcome::success(), stored()}));

    request.runTest = [](EbayEnvironment, const Credentials&) -> std::string {
        throw std::runtime_error("Could not resolve host");
    };
    EXPECT_EQ(performEbayCredentialTest(request).outcome,
              ProfileKeyTestOutcome::failure("Could not resolve host", "Could not resolve host"));
    request.profileTestMessage = [](const std::exception& error, EbayEnvironment environment) {
        return std::string(displayName(environment)) + " wording: " + error.what();
    };
    const auto failed = performEbayCredentialTest(request);
    EXPECT_EQ(failed.outcome,
              ProfileKeyTestOutcome::failure("Live wording: Could not resolve host", "Could not resolve host"));
    EXPECT_FALSE(failed.updatedCredentials);
}

// A passing test must not put the stored credentials over edits the seller
// has not saved yet.
TEST(ProfileCredentialTestingCoordinatorTest, APassingTestKeepsUnsavedEdits)
{
    Credentials edited = stored();
    edited.clientSecret = "typed-but-not-saved";
    std::string tested;
    const auto result = performEbayCredentialTest({.credentials = edited,
                                                   .storedCredentials = stored(),
                                                   .runTest = [&tested](EbayEnvironment, const Credentials& c) {
                                                       tested = c.clientSecret;
                                                       return std::string("ok");
                                                   }});
    EXPECT_EQ(tested, "typed-but-not-saved");
    EXPECT_EQ(result, (ProfileEbayCredentialTestResult{ProfileKeyTestOutcome::success(), std::nullopt}));
}

TEST(ProfileCredentialTestingCoordinatorTest, ReadinessChecks)
{
    const std::vector<UserAPIKey> keys{{Uuid::random(), "google api key", " g "},
                                       {Uuid::random(), "Anthropic API Key", "  "}};
    EXPECT_TRUE(hasConfiguredProvider(LLMProvider::google, "", keys));
    EXPECT_FALSE(hasConfiguredProvider(LLMProvider::anthropic, "", keys));
    EXPECT_FALSE(hasConfiguredProvider(LLMProvider::moonshot, "", keys));
    EXPECT_FALSE(hasConfiguredProvider(LLMProvider::openAI, " \n", keys));
    EXPECT_TRUE(hasConfiguredProvider(LLMProvider::openAI, "sk", {}));

    EXPECT_TRUE(hasRunnableEbayOAuthCredentials(stored()));
    Credentials noRuName = stored();
    noRuName.ruName = " ";
    EXPECT_FALSE(hasRunnableEbayOAuthCredentials(noRuName));
    Credentials refreshOnly = stored();
    refreshOnly.accessToken = "";
    refreshOnly.refreshToken = "r";
    EXPECT_TRUE(hasRunnableEbayOAuthCredentials(refreshOnly));
}

} // namespace
} // namespace quendral

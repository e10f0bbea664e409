#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"

#include <gtest/gtest.h>

#include <string>

namespace quendral {
namespace {

using EbayRequestRuntimeCoordinator::sanitizedDebugBodySnippet;
using EbayRequestRuntimeCoordinator::sanitizedDebugText;
using EbayRequestRuntimeCoordinator::sanitizedQuotedAnswerText;

TEST(EbayRequestRuntimeRedactionTest, MasksEveryCredentialFormAndNothingElse)
{
    struct Case {
        std::string_view text;
        std::string_view redacted;
    };
    const Case cases[] = {
        {"Authorization header was bearer abc.DEF-123~+/==", "Authorization header was Bearer [REDACTED]"},
        {"token Bearer v^1.1#i^1#t^Ul4x== rest", "token Bearer [REDACTED] rest"},
        {"Basic ZmFrZTpzZWNyZXQ=", "Basic [REDACTED]"},
        {"grant_type=refresh_token&refresh_token=v^1.1#r^1&scope=x", "grant_type=refresh_token&refresh_token=[REDACTED]&scope=x"},
        {"/v1?API-KEY=k1&apikey=k2&api_key=k3 x", "/v1?API-KEY=[REDACTED]&apikey=[REDACTED]&api_key=[REDACTED] x"},
        {"client_id=a&client_secret=b&password=c&access_token=d&authorization=e",
         "client_id=[REDACTED]&client_secret=[REDACTED]&password=[REDACTED]&access_token=[REDACTED]&authorization=[REDACTED]"},
        {"?key=AIza123&code=v^1.1#c&code_verifier=abc~def", "?key=[REDACTED]&code=[REDACTED]&code_verifier=[REDACTED]"},
        {"postal_code=10001&zipcode=1&monkey=banana&errorcode=5", "postal_code=10001&zipcode=1&monkey=banana&errorcode=5"},
        {R"({"Client_Secret" : "s3cr\"et", "postalCode":"10001", "code":"abc"})",
         R"({"Client_Secret":"[REDACTED]", "postalCode":"10001", "code":"[REDACTED]"})"},
        {R"({"x-goog-api-key":"AIza","x-api-key":"sk-ant"})", R"({"x-goog-api-key":"[REDACTED]","x-api-key":"[REDACTED]"})"},
        {R"({"refresh_token":"v^1.1#i^1#r^1#cut-off)", R"({"refresh_token":"[REDACTED]")"},
        {"x-api-key: sk-ant-123\nX-Goog-Api-Key:AIza\nAuthorization: Token zzz\nAccept: */*",
         "x-api-key: [REDACTED]\nX-Goog-Api-Key:[REDACTED]\nAuthorization: [REDACTED]\nAccept: */*"},
        {"No credentials here: category 123, postal code 10001.", "No credentials here: category 123, postal code 10001."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sanitizedDebugText(c.text), c.redacted) << c.text;
        EXPECT_EQ(sanitizedDebugText(sanitizedDebugText(c.text)), c.redacted) << "not stable: " << c.text;
    }
}

TEST(EbayRequestRuntimeRedactionTest, SnippetsAndQuotesAreCutBeforeRedaction)
{
    const std::string body = R"({"error":"x","access_token":")" + std::string(400, 'T') + "\"}";
    const std::vector<std::uint8_t> bytes(body.begin(), body.end());
    // The cut lands inside the token; the member is still masked.
    EXPECT_EQ(sanitizedDebugBodySnippet(bytes, 40), R"({"error":"x","access_token":"[REDACTED]")");

    const std::string longText = "access_token=" + std::string(2100, 'T');
    EXPECT_EQ(sanitizedQuotedAnswerText(longText), "access_token=[REDACTED]");
    EXPECT_EQ(sanitizedQuotedAnswerText(std::string(2001, 'a')), std::string(2000, 'a') + "...");
    EXPECT_EQ(sanitizedQuotedAnswerText(std::string(2000, 'a')), std::string(2000, 'a'));
    // Characters, not bytes: 2,000 accented letters are quoted whole.
    std::string accents;
    for (int i = 0; i < 2000; ++i) accents += "é";
    EXPECT_EQ(sanitizedQuotedAnswerText(accents), accents);
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using namespace RunSessionOperationCoordinator;
namespace fs = std::filesystem;

const Date startedAt = date::fromUnixSeconds(1'773'494'102); // 2026-03-14 13:15:02 UTC

Dependencies dependencies(const fs::path& logPath, int* sanitizeCalls = nullptr)
{
    return {.now = [] { return startedAt; },
            .makeLogger = [logPath](Date) -> std::shared_ptr<RunFileLogger> {
                if (logPath.empty()) return nullptr;
                return std::make_shared<RunFileLogger>(logPath);
            },
            .sanitizeLogMessage =
                [sanitizeCalls](const std::string& text) {
                    if (sanitizeCalls) ++*sanitizeCalls;
                    return "<" + text + ">";
                },
            .statusCode = requestFailedStatusCode};
}

void writeEveryLine(const Response& response)
{
    response.logDebug("Planning details");
    response.logEndpointStart("OpenAI", "GET", "/v1/models");
    response.logEndpointSuccess("OpenAI", "GET", "/v1/models", 200);
    response.logEndpointSuccess("eBay", "POST", "/identity/v1/oauth2/token", std::nullopt);
    response.logEndpointSkipped("eBay", "GET", "/buy/browse/v1/item_summary/search?q=key=abc", "access token provided");
    response.logEndpointFailure("Anthropic", "GET", "/v1/models",
                                OpenAIItemIdentifierError::requestFailed(401, "invalid x-api-key"));
    response.logEndpointFailure("Google", "GET", "/v1beta/models",
                                OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response"));
    response.logEndpointFailure("Moonshot", "POST", "/v1/chat/completions", std::runtime_error("timed out"));
}

TEST(RunSessionOperationCoordinatorTest, DescribesTheRunOperation)
{
    struct Case {
        RunPresetID preset;
        int rowCount;
        OperationDescriptor expected;
    };
    const std::vector<Case> cases = {
        {RunPresetID::generalItemIdentification, 0, {"Draft Builder Run", "Preparing draft build.", "Starting..."}},
        {RunPresetID::generalItemIdentification,
         1,
         {"Draft Builder Run", "Preparing draft build for 1 group.", "Starting..."}},
        {RunPresetID::fastItemIdentification, 0, {"Fast ID Run", "Preparing Fast ID.", "Starting..."}},
        {RunPresetID::fastItemIdentification, 12, {"Fast ID Run", "Preparing Fast ID for 12 groups.", "Starting..."}},
    };
    for (const Case& c : cases) {
        const Response response = prepare({.presetDefinition = runPresetDefinition(c.preset), .rowCount = c.rowCount},
                                          dependencies({}));
        EXPECT_EQ(response.operation, c.expected);
        EXPECT_EQ(response.runStartedAt, startedAt);
        EXPECT_FALSE(response.logger);
        EXPECT_FALSE(response.loggerPath);
        EXPECT_FALSE(response.isDebugLoggingEnabled);
    }
}

TEST(RunSessionOperationCoordinatorTest, DebugLevelWritesDebugAndEndpointLines)
{
    test_support::ScratchFolder folder;
    const fs::path path = folder / "run.log";
    const Response response = prepare({.presetDefinition = runPresetDefinition(RunPresetID::generalItemIdentification),
                                       .rowCount = 2,
                                       .logDetailLevel = RunLogDetailLevel::debug},
                                      dependencies(path));
    EXPECT_TRUE(response.isDebugLoggingEnabled);
    EXPECT_EQ(response.loggerPath, path.string());
    writeEveryLine(response);
    EXPECT_EQ(
        files::readTextFile(path),
        "DEBUG: Planning details\n"
        "DEBUG: CALL START [OpenAI] GET /v1/models\n"
        "DEBUG: CALL SUCCESS [OpenAI] GET /v1/models status=200\n"
        "DEBUG: CALL SUCCESS [eBay] POST /identity/v1/oauth2/token status=2xx\n"
        "DEBUG: CALL SKIPPED [eBay] GET /buy/browse/v1/item_summary/search?q=key=abc reason=<access token provided>\n"
        "DEBUG: CALL FAILED [Anthropic] GET /v1/models status=401 error=<API request failed (401): invalid x-api-key>\n"
        "DEBUG: CALL FAILED [Google] GET /v1beta/models status=unknown error=<API request failed (-1): No HTTP response>\n"
        "DEBUG: CALL FAILED [Moonshot] POST /v1/chat/completions status=unknown error=<timed out>\n");
}

TEST(RunSessionOperationCoordinatorTest, SummaryLevelWritesNoDebugOrEndpointLine)
{
    test_support::ScratchFolder folder;
    const fs::path path = folder / "run.log";
    int sanitizeCalls = 0;
    const Response response = prepare({.presetDefinition = runPresetDefinition(RunPresetID::fastItemIdentification),
                                       .rowCount = 1,
                                       .logDetailLevel = RunLogDetailLevel::summary},
                                      dependencies(path, &sanitizeCalls));
    ASSERT_TRUE(response.logger);
    writeEveryLine(response);
    EXPECT_EQ(files::readTextFile(path), "");
    // The skipped and failed lines are still composed before the level check.
    EXPECT_EQ(sanitizeCalls, 4);
}

TEST(RunSessionOperationCoordinatorTest, DebugLevelWithoutALogIsSilent)
{
    const Response response = prepare({.presetDefinition = runPresetDefinition(RunPresetID::generalItemIdentification),
                                       .rowCount = 1,
                                       .logDetailLevel = RunLogDetailLevel::debug},
                                      dependencies({}));
    EXPECT_TRUE(response.isDebugLoggingEnabled);
    EXPECT_FALSE(response.loggerPath);
    EXPECT_NO_THROW(writeEveryLine(response));
}

TEST(RunSessionOperationCoordinatorTest, StoreHelpers)
{
    EXPECT_EQ(runLogFileName(startedAt), "run-20260314-091502.log"); // New York time, as the tests pin it
    EXPECT_EQ(requestFailedStatusCode(OpenAIItemIdentifierError::requestFailed(503, "busy")), 503);
    EXPECT_EQ(requestFailedStatusCode(OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response")), std::nullopt);
    EXPECT_EQ(requestFailedStatusCode(OpenAIItemIdentifierError::missingAPIKey()), std::nullopt);
    EXPECT_EQ(requestFailedStatusCode(std::runtime_error("other")), std::nullopt);
}

} // namespace
} // namespace quendral

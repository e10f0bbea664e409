#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Cancellation.h"

namespace quendral {
namespace {

namespace Workflow = SellerActiveListingEditWorkflowCoordinator;
using Calls = std::vector<std::string>;

enum class Answer { success, cancellation, failure, rateLimited };

const Uuid operationID = *Uuid::parse("00000000-0000-4000-8000-0000000000AA");

SellerActiveListingEditSession session()
{
    SellerActiveListingEditSession session{.draftID = Uuid::random()};
    session.listing.listingID = "ABC123";
    session.detail.snapshot.title = "Loaded";
    session.detail.imageDirectoryURL = Url::fromFilePath("/tmp/edit-images/ABC123");
    return session;
}

std::string statusName(const AppOperationStatus& status)
{
    switch (status.kind) {
    case AppOperationStatus::Kind::succeeded: return "succeeded";
    case AppOperationStatus::Kind::canceled: return "canceled";
    case AppOperationStatus::Kind::failed: return "failed(" + status.message + ")";
    default: return "running";
    }
}

/// The screen and the store as the workflow sees them, recording every call.
struct FakeEditor {
    Answer answer = Answer::success;
    Calls calls;
    std::optional<SellerActiveListingPublishEditsRequest> published;
    std::set<std::string> filledKeys;
    std::optional<SellerActiveListingFillResultAlertContext> alert;
    ListingBlankSpecificsFillResult fill;

    void failOrCancel()
    {
        if (answer == Answer::cancellation) throw CancellationError();
        if (answer == Answer::failure)
            throw OpenAIItemIdentifierError::requestFailed(400, "eBay is blocking changes to this listing.");
        if (answer == Answer::rateLimited)
            throw OpenAIItemIdentifierError::requestFailed(429,
                                                           "Rate limit reached. Retry-After: 7s. (after 3 attempts)");
    }
    Workflow::FinishOperation finish()
    {
        return [this](const Uuid& id, const AppOperationStatus& status, const std::string& detail,
                      const std::optional<std::string>& logPath) {
            EXPECT_EQ(id, operationID);
            calls.push_back("finish " + statusName(status) + " | " + detail + " | " + logPath.value_or("-"));
        };
    }
    std::function<void(const std::optional<std::string>&)> recorder(std::string name)
    {
        return
            [this, name](const std::optional<std::string>& text) { calls.push_back(name + " " + text.value_or("-")); };
    }

    Workflow::PublishDependencies publish()
    {
        return {.beginOperation =
                    [this] {
                        calls.push_back("begin");
                        return operationID;
                    },
                .publishEdits =
                    [this](const SellerActiveListingPublishEditsRequest& request) {
                        calls.push_back("publishEdits");
                        published = request;
                        failOrCancel();
                        return EbaySellerActiveListingUpdateResult{.listingID = "ABC123"};
                    },
                .finishOperation = finish(),
                .closeEditor = [this] { calls.push_back("closeEditor"); },
                .setFailureMessage = recorder("failure"),
                .setLastErrorMessage = recorder("lastError")};
    }

    Workflow::FillDependencies fillDependencies()
    {
        return {.beginOperation =
                    [this] {
                        calls.push_back("begin");
                        return operationID;
                    },
                .fillBlankSpecifics =
                    [this](const SellerActiveListingFillSpecificsRequest& request) {
                        calls.push_back("fill " + request.listingID + " " +
                                        std::to_string(request.imageFilePaths.size()));
                        failOrCancel();
                        return fill;
                    },
                .setWorkingSnapshot =
                    [this](const Uuid&, const ListingEditorSnapshot& snapshot) {
                        calls.push_back("working " + snapshot.title);
                    },
                .setRecentlyFilledFieldKeys =
                    [this](const std::set<std::string>& keys) {
                        calls.push_back("keys " + std::to_string(keys.size()));
                        filledKeys = keys;
                    },
                .setFillResultAlertContext =
                    [this](const std::optional<SellerActiveListingFillResultAlertContext>& context) {
                        calls.push_back(context ? "alert " + context->title() : "alert -");
                        alert = context;
                    },
                .finishOperation = finish(),
                .setFailureMessage = recorder("failure")};
    }
};

TEST(SellerActiveListingEditWorkflow, PublishOutcomes)
{
    // The explanation the store's failure carries, without its status.
    const std::string reason = "eBay is blocking changes to this listing.";
    struct Case {
        Answer answer;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {Answer::success,
         {"failure -", "begin", "publishEdits", "finish succeeded | Updated Vintage Lamp on eBay. | /logs/u.log",
          "closeEditor"}},
        {Answer::cancellation,
         {"failure -", "begin", "publishEdits",
          "finish canceled | Canceled the live listing update for Vintage Lamp. | /logs/u.log"}},
        {Answer::failure,
         {"failure -", "begin", "publishEdits", "failure Failed to publish live listing edits: " + reason,
          "lastError Failed to publish live listing edits: " + reason,
          "finish failed(" + reason + ") | " + reason + " | /logs/u.log"}},
    };
    for (const Case& c : cases) {
        FakeEditor editor{.answer = c.answer};
        SellerActiveListingPublishExecutionRequest request{
            .session = session(), .displayName = "Vintage Lamp", .logPath = "/logs/u.log"};
        request.workingSnapshot.title = "Edited";
        request.workingLegacyReturnPolicy = TradingReturnPolicySnapshot{.returnWindow = "Days_30"};
        Workflow::publish(request, editor.publish());
        EXPECT_EQ(editor.calls, c.calls);
        ASSERT_TRUE(editor.published);
        EXPECT_EQ(editor.published->originalSnapshot.title, "Loaded");
        EXPECT_EQ(editor.published->snapshot.title, "Edited");
        EXPECT_EQ(editor.published->workingLegacyReturnPolicy, request.workingLegacyReturnPolicy);
        EXPECT_FALSE(editor.published->originalLegacyReturnPolicy);
        EXPECT_EQ(editor.published->imageDirectoryURL, request.session.detail.imageDirectoryURL);
    }
}

TEST(SellerActiveListingEditWorkflow, FillOutcomes)
{
    FakeEditor filled;
    filled.fill.snapshot.title = "Filled";
    filled.fill.updatedFieldCount = 3;
    filled.fill.updatedFieldNames = {"Brand", "brand", "Size (Men's)"};
    SellerActiveListingSpecificsFillExecutionRequest request{
        .session = session(), .imageFilePaths = {"/tmp/a.jpg", "/tmp/b.jpg"}, .displayName = "Vintage Lamp"};
    Workflow::fillBlankSpecifics(request, filled.fillDependencies());
    EXPECT_EQ(filled.calls, (Calls{"failure -", "alert -", "keys 0", "begin", "fill ABC123 2", "working Filled",
                                   "keys 2", "alert Specifics Filled",
                                   "finish succeeded | Filled 3 blank item specifics for Vintage Lamp. | -"}));
    EXPECT_EQ(filled.filledKeys, (std::set<std::string>{"brand", "sizemens"}));
    EXPECT_EQ(filled.alert->updatedFieldCount, 3);

    for (const auto& [count, detail] :
         std::vector<std::pair<int, std::string>>{{1, "Filled 1 blank item specific for Vintage Lamp."},
                                                  {0, "No blank item specifics changed for Vintage Lamp."}}) {
        FakeEditor editor;
        editor.fill.updatedFieldCount = count;
        Workflow::fillBlankSpecifics(request, editor.fillDependencies());
        EXPECT_EQ(editor.calls.back(), "finish succeeded | " + detail + " | -");
        ASSERT_TRUE(editor.alert);
        EXPECT_EQ(editor.alert->title(), count ? "Specifics Filled" : "No Specifics Filled");
    }

    FakeEditor canceled{.answer = Answer::cancellation};
    Workflow::fillBlankSpecifics(request, canceled.fillDependencies());
    EXPECT_EQ(canceled.calls,
              (Calls{"failure -", "alert -", "keys 0", "begin", "fill ABC123 2",
                     "finish canceled | Canceled blank item specific inference for Vintage Lamp. | -"}));

    FakeEditor failed{.answer = Answer::failure};
    Workflow::fillBlankSpecifics(request, failed.fillDependencies());
    const std::string reason =
        OpenAIItemIdentifierError::requestFailed(400, "eBay is blocking changes to this listing.").what();
    EXPECT_EQ(failed.calls, (Calls{"failure -", "alert -", "keys 0", "begin", "fill ABC123 2",
                                   "failure Failed to infer blank item specifics: " + reason,
                                   "finish failed(" + reason + ") | " + reason + " | -"}));

    // The provider the editor chose is named, and its limit told as what happened.
    FakeEditor limited{.answer = Answer::rateLimited};
    request.providerOverride = LLMProvider::google;
    Workflow::fillBlankSpecifics(request, limited.fillDependencies());
    const std::string told = "Google is limiting requests right now. Wait a minute and try again.";
    EXPECT_EQ(limited.calls, (Calls{"failure -", "alert -", "keys 0", "begin", "fill ABC123 2",
                                    "failure Failed to infer blank item specifics: " + told,
                                    "finish failed(" + told + ") | " + told + " | -"}));
}

} // namespace
} // namespace quendral

#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/SellerWithModelTestFixture.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

/// A signed-in US seller with an OpenAI key, eBay's taxonomy and an OpenAI
/// model on loopback fakes, and one saved lamp draft in an antiques category.
struct AppStoreDraftCategoryChangeEndToEndTest : test_support::SellerWithModelTestFixture {
    SavedListingDraft lamp;

    void seedLamp()
    {
        std::filesystem::create_directories(photoFolder());
        const Bytes jpeg = test::jpegPhoto(640, 480);
        files::writeAtomically(photoFolder() / "front.jpg", jpeg);
        const fs::path outside = photoFolder().parent_path() / "outside.jpg";
        files::writeAtomically(outside, jpeg);
        lamp = draft("Brass Desk Lamp", {SavedDraftImage(Uuid::random(), "IMG_1.jpg", "front.jpg", 0),
                                         SavedDraftImage(Uuid::random(), "IMG_2.jpg", "../outside.jpg", 0)});
        lamp.editorSnapshot.categoryID = "20081";
        lamp.editorSnapshot.categoryPath = "Antiques > Lamps";
        lamp.editorSnapshot.description = "";
        lamp.editorSnapshot.condition = "";
        lamp.editorSnapshot.fieldValuesByName = {
            {"Brand", "Acme"}, {"COLOR", "Green"}, {"Age", "1950s"}, {"__ebay_allow_offers", "true"}};
        lamp.runResult.extractedIdentifierValue = "012345678905";
        lamp.runResult.ebayDominantCondition = "Used";
        lamp.runResult.ebaySearchTermSuggestion = "brass desk lamp green shade";
        seed({lamp});
    }

    DraftCategoryRebuildResult changeCategory(const SavedDraftCategoryChangeRequest& request)
    {
        std::optional<DraftCategoryRebuildResult> answer;
        std::exception_ptr error;
        store().jobs().start(
            [this, request](const AsyncJobs::Context& context) {
                return store().rebuildSavedDraftSnapshotForCategoryChange(context, request);
            },
            [&](DraftCategoryRebuildResult value) { answer = std::move(value); },
            [&](std::exception_ptr failure) { error = failure; });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return answer || error; }));
        if (error) std::rethrow_exception(error);
        return answer.value_or(DraftCategoryRebuildResult{});
    }
};

TEST_F(AppStoreDraftCategoryChangeEndToEndTest, ASavedDraftMovesToAnotherCategoryWithItsValuesAndBlankFieldsFilled)
{
    signInSellerWithKeys();
    seedLamp();
    store().runs()->setRunAdditionalInstructions("The shade is original.");
    openAI.enqueue("chat", openAI.completion(R"({"field_values": {"Type": "desk lamp", "Finish": "Polished brass",
        "Condition": "Used", "Description": "A brass desk lamp with its green glass shade."}})",
                                             {.promptTokens = 1800, .completionTokens = 90}));

    const DraftCategoryRebuildResult result = changeCategory({.draftID = lamp.id,
                                                              .currentSnapshot = lamp.editorSnapshot,
                                                              .images = lamp.images,
                                                              .selectedCategory = {"112581", "Home & Garden > Lamps"}});
    const ListingEditorSnapshot& rebuilt = result.snapshot;

    EXPECT_EQ(rebuilt.categoryID, "112581");
    EXPECT_EQ(rebuilt.requiredFieldNames, (std::vector<std::string>{"Brand", "Type", "Condition"}))
        << "the fields of the category fetched from eBay";
    EXPECT_EQ(rebuilt.fieldValuesByName, (std::map<std::string, std::string>{{"Age", "1950s"},
                                                                             {"Brand", "Acme"},
                                                                             {"Color", "Green"},
                                                                             {"Condition", "Used"},
                                                                             {"Finish", "Polished brass"},
                                                                             {"Type", "Desk Lamp"},
                                                                             {"UPC", "012345678905"},
                                                                             {"__ebay_allow_offers", "true"}}));
    EXPECT_EQ(result.keptCustomItemSpecificNames.size(), 1u) << "the category has no Age field: kept as a custom one";
    EXPECT_EQ(rebuilt.condition, "Used");
    EXPECT_TRUE(rebuilt.description.starts_with("A brass desk lamp with its green glass shade."))
        << rebuilt.description;
    EXPECT_EQ(store().drafts()->savedDraftWithID(lamp.id)->editorSnapshot, lamp.editorSnapshot) << "nothing saved";

    ASSERT_EQ(openAI.requestCount("chat"), 1u);
    const std::string body = openAI.chatRequestBodies().at(0).dump();
    EXPECT_NE(body.find("The shade is original."), std::string::npos);
    std::size_t images = 0;
    for (std::size_t at = body.find("data:image"); at != std::string::npos; at = body.find("data:image", at + 1)) {
        ++images;
    }
    EXPECT_EQ(images, 1u) << "the photo whose name leaves the folder is not sent";

    const auto reports = RunUsageReportingCoordinator::loadRunUsageReports(store().locations().runUsageReportsFilePath);
    EXPECT_EQ(store().locations().runUsageReportsFilePath.filename(), "run-usage-reports.json");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].runTypeID, "category-change-fill");
    EXPECT_EQ(reports[0].usageArea, AIUsageArea::savedDrafts);
    EXPECT_EQ(reports[0].billableInputTokens, 1800);
    EXPECT_EQ(store().runs()->runUsageReports(), reports);
}

TEST_F(AppStoreDraftCategoryChangeEndToEndTest, AMissingDraftOrRunResultStopsBeforeAnything)
{
    signInSellerWithKeys();
    const auto expectRefusal = [](const std::function<void()>& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "expected " << message;
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            EXPECT_EQ(error.message(), message);
        }
    };
    expectRefusal(
        [&] {
            changeCategory({.draftID = Uuid::random(), .selectedCategory = {"112581", "Lamps"}});
        },
        "Draft not found.");

    ImageRow row;
    row.id = Uuid::random();
    store().photoLibrary()->setRows({row});
    expectRefusal(
        [&] {
            std::optional<DraftCategoryRebuildResult> answer;
            std::exception_ptr error;
            store().jobs().start(
                [this, id = row.id](const AsyncJobs::Context& context) {
                    return store().rebuildPostRunSnapshotForCategoryChange(
                        context, {.rowID = id, .selectedCategory = {"112581", "Lamps"}});
                },
                [&](DraftCategoryRebuildResult value) { answer = std::move(value); },
                [&](std::exception_ptr failure) { error = failure; });
            ASSERT_TRUE(testing_support::processEventsUntil([&] { return answer || error; }));
            if (error) std::rethrow_exception(error);
        },
        "Draft group not found.");
    EXPECT_EQ(openAI.requestCount(), 0u);
    EXPECT_TRUE(ebay.requests().empty());
}

} // namespace
} // namespace quendral

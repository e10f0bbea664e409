// A seller's photo intake through the application object, the real clients,
// the fake AI provider and the fake eBay: (1) four photos imported, two groups
// made by hand with a note, a Draft Builder run: both groups complete, the run
// log, results file and usage report are written and the status bar sums it
// up; (2) a fixed count of three: seven photos warn and refuse to build, one
// is deleted, two locked groups are built and a Fast ID run identifies them.

#include <gtest/gtest.h>

#include <QUrl>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoIntake/PhotoIntake.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayInventoryMapping.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const intakeE2EIdentification = R"({
  "item_name": "LEGO Classic 10696 Medium Creative Brick Box", "ebay_search_term": "lego classic 10696",
  "ebay_catalog_search_term": "", "ebay_title_suggestion": "LEGO Classic 10696 Medium Creative Brick Box",
  "fallback_shipping_included_price": "39.99", "identifier_type": "none", "identifier_value": "", "upc": "",
  "product_variant": "complete", "visible_measurement": "", "measurement_confidence": "low",
  "confidence": "high", "notes": "Box and bricks shown."})";
const char* const intakeE2ECategory =
    R"({"category_path": "Toys & Hobbies \\ LEGO Sets", "confidence": "high", "notes": "A boxed LEGO set."})";
const char* const intakeE2EFieldFill =
    R"({"field_values": {"Brand": "LEGO", "Condition": "used", "Description": "LEGO Classic 10696."}})";
const char* const intakeE2ERefinement = R"({"ebay_title_suggestion": "LEGO Classic 10696 Brick Box",
  "ebay_search_term": "lego classic 10696", "ebay_catalog_search_term": "LEGO Classic 10696",
  "ebay_listing_description": "LEGO Classic 10696 with 484 pieces."})";
const char* const intakeE2EFastID =
    R"({"item_name":"LEGO Classic 10696 Brick Box","ebay_search_term":"lego classic 10696",
"ebay_catalog_search_term":"","ebay_title_suggestion":"LEGO Classic 10696 Brick Box",
"fallback_shipping_included_price":"39.99","identifier_type":"","identifier_value":"","upc":"","product_variant":"standard",
"visible_measurement":"","measurement_confidence":"","confidence":"high","notes":"Boxed set.",
"estimated_price_low":"25","estimated_price_high":"35","pricing_condition":"used"})";

std::string intakeE2EFileText(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

struct PhotoIntakeEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    std::unique_ptr<FakeEbayBrowseCatalog> browse;
    std::unique_ptr<FakeEbayTaxonomy> taxonomy;
    /// eBay's Inventory Mapping: every task completes without a preview.
    std::unique_ptr<FakeEbayInventoryMapping> mapping;
    test::FakeOpenAICompatibleProvider openAI;
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;
    fs::path sourceFolder;

    PhotoIntakeEndToEndTest()
    {
        ebay.setDeveloperKeys({"intake-e2e-app-id", "intake-e2e-secret", "intake-e2e-RuName"});
        ebay.acceptUserAccessToken("intake-e2e-user-token");
        browse = std::make_unique<FakeEbayBrowseCatalog>(ebay);
        taxonomy = std::make_unique<FakeEbayTaxonomy>(ebay);
        addresses = AppServiceAddresses::allAt(ebay.origin());
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
        openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
            const std::string& body = request.body;
            std::string answer = intakeE2EIdentification;
            if (body.find("quendral_category_selection") != std::string::npos ||
                body.find("category_path") != std::string::npos) {
                answer = intakeE2ECategory;
            } else if (body.find("ebay_listing_description") != std::string::npos) {
                answer = intakeE2ERefinement;
            } else if (body.find("field_values") != std::string::npos) {
                answer = intakeE2EFieldFill;
            } else if (body.find("estimated_price_low") != std::string::npos) {
                answer = intakeE2EFastID;
            }
            return openAI.completion(answer, {.promptTokens = 900, .completionTokens = 80});
        });
        taxonomy->setDefaultTree("EBAY_US", "0", "130");
        taxonomy->setTree("0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","rootCategoryNode":{
            "category":{"categoryId":"0","categoryName":"Root"},"childCategoryTreeNodes":[{
            "category":{"categoryId":"220","categoryName":"Toys & Hobbies"},"childCategoryTreeNodes":[{
            "category":{"categoryId":"19006","categoryName":"LEGO Sets"},"leafCategoryTreeNode":true}]}]}})");
        taxonomy->setCategorySuggestions(
            "0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","categorySuggestions":[]})");
        if (!mapping) mapping = std::make_unique<FakeEbayInventoryMapping>(ebay);
        for (int index = 0; index < 6; ++index) {
            browse->addListing({.itemId = "v1|8800" + std::to_string(index) + "|0",
                                .title = "LEGO Classic 10696 Medium Creative Brick Box",
                                .price = std::to_string(25 + index) + ".00",
                                .shippingCostType = "FREE",
                                .categoryId = "19006"});
        }
        sleep = [](std::chrono::duration<double>, const CancellationToken&) {};
    }

    void SetUp() override
    {
        AppStore::Environment instant = environment();
        instant.llmRetrySleep = [](std::chrono::duration<double>) {};
        app = std::make_unique<QuendralMornexApp>(
            std::move(instant), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "intake-e2e-app-id";
        credentials.clientSecret = "intake-e2e-secret";
        credentials.ruName = "intake-e2e-RuName";
        credentials.accessToken = "intake-e2e-user-token";
        credentials.refreshToken = "intake-e2e-refresh-token";
        credentials.accessTokenExpiresAt = now + std::chrono::hours(2);
        credentials.refreshTokenExpiresAt = now + std::chrono::hours(24 * 300);
        appStore().saveEbayOAuthEditingCredentials(credentials, EbayEnvironment::production);
        appStore().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "intake-e2e-seller",
                                                                    .username = "intake_e2e_seller",
                                                                    .accountType = "INDIVIDUAL",
                                                                    .registrationMarketplaceId = "EBAY_US"},
                                           EbayEnvironment::production);
        UserProfile profile = appStore().profile();
        profile.openAIAPIKey = "sk-intake-e2e";
        profile.selectedLLMProvider = LLMProvider::openAI;
        appStore().setProfile(profile);
        sourceFolder = appFolder.parent_path() / "intake-e2e-camera";
        fs::create_directories(sourceFolder);
    }
    void TearDown() override { app.reset(); }

    AppStore& appStore() { return *app->store(); }
    ContentView& view() { return *app->contentView(); }
    PhotoIntake& intake() { return *view().photoIntake(); }
    PhotoLibraryStore& library() { return *appStore().photoLibrary(); }

    /// The seller picks `count` photos in the library importer.
    void importPhotos(int count)
    {
        QList<QUrl> urls;
        for (int index = 0; index < count; ++index) {
            const fs::path file = sourceFolder / ("IMG_" + std::to_string(1000 + index) + ".jpg");
            files::writeAtomically(file, test::jpegPhoto(320, 240, 0.85, 3 + index));
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        }
        const std::size_t before = library().availableImages().size();
        view().viewState().updateShellState([](ShellViewState& shell) { shell.showingImporter = true; });
        view().importers()->finish(WorkspaceImporters::LibraryImporter, urls);
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return library().availableImages().size() == before + static_cast<std::size_t>(count); }, 20s))
            << appStore().lastErrorMessage().value_or("");
    }
    QString libraryID(std::size_t index)
    {
        return QString::fromStdString(library().availableImages().at(index).id.uuidString());
    }
    bool runFinished()
    {
        for (const AppOperationLock& lock : appStore().operationLocks())
            if (lock.kind == AppOperationKind::identificationRun && !lock.isActive()) return true;
        return false;
    }
    const AppOperationLock* runLock()
    {
        for (const AppOperationLock& lock : appStore().operationLocks())
            if (lock.kind == AppOperationKind::identificationRun) return &lock;
        return nullptr;
    }
};

TEST_F(PhotoIntakeEndToEndTest, TwoHandMadeGroupsWithANoteBecomeDraftsInADraftBuilderRun)
{
    appStore().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    importPhotos(4);

    // Two groups of two, made from clicks and the action bar.
    for (int group = 0; group < 2; ++group) {
        intake().toggleLibrarySelection(libraryID(0));
        intake().toggleLibrarySelection(libraryID(1));
        view().runActionBar()->trigger(QStringLiteral("createGroup"));
    }
    ASSERT_EQ(library().rows().size(), 2u);
    EXPECT_TRUE(library().availableImages().empty());
    const QString firstRow = QString::fromStdString(library().rows()[0].id.uuidString());
    intake().setRowNote(firstRow, QStringLiteral("Sealed bag inside; count the minifigures."));

    view().runActionBar()->trigger(QStringLiteral("run"));
    ASSERT_TRUE(view().viewState().shellState().showingGeneralRunConfirmation);
    view().dialogs()->confirmGeneralRun();
    EXPECT_FALSE(view().viewState().shellState().showingGeneralRunConfirmation);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, 90s))
        << appStore().lastErrorMessage().value_or("");

    ASSERT_EQ(runLock()->status, AppOperationStatus::succeeded())
        << runLock()->status.message << " / " << appStore().lastErrorMessage().value_or("");
    for (const ImageRow& row : library().rows()) {
        EXPECT_EQ(library().rowQueueStatusByRowID().at(row.id), RowQueueStatus::completed);
        EXPECT_EQ(library().rowRunResultsByRowID().at(row.id).status, RowRunStatus::success);
    }
    // The note went into the first group's request.
    bool noteSent = false;
    for (const auto& body : openAI.chatRequestBodies())
        if (body.dump().find("count the minifigures") != std::string::npos) noteSent = true;
    EXPECT_TRUE(noteSent);

    const auto log = appStore().runs()->lastRunLogFilePath();
    ASSERT_TRUE(log);
    EXPECT_NE(intakeE2EFileText(*log).find("Result: SUCCESS"), std::string::npos);
    const auto results = appStore().runs()->lastRunResultsFilePath();
    ASSERT_TRUE(results);
    EXPECT_NE(intakeE2EFileText(*results).find("LEGO Classic 10696"), std::string::npos);
    EXPECT_EQ(appStore().runs()->runUsageReports().size(), 1u);
    EXPECT_TRUE(fs::exists(appStore().locations().runUsageReportsFilePath));
    // The status bar sums the run up.
    ASSERT_TRUE(appStore().runs()->lastRunSummaryMessage());
    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] {
            return view().runStatusBar()->activityText() ==
                   QString::fromStdString(*appStore().runs()->lastRunSummaryMessage());
        },
        5s))
        << view().runStatusBar()->activityText().toStdString();
}

TEST_F(PhotoIntakeEndToEndTest, AFixedCountOfThreeBuildsTwoLockedGroupsForAFastIDRun)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::fastItemIdentification();
    configuration.photosPerRowOption = RunPhotosPerRowOption::three;
    ASSERT_TRUE(appStore().runs()->beginFixedCountRowBuildWorkflow(configuration));
    view().setMainScreenMode(MainScreenMode::fastID);
    ASSERT_TRUE(intake().isFixedCountIntakeActive());

    importPhotos(7);
    const std::string warning = "Build Groups requires the photo library count to be divisible by 3. Delete photos or "
                                "empty the library first.";
    EXPECT_EQ(intake().fixedCountIntakeWarning().toStdString(), warning);
    intake().triggerFixedCount(PhotoIntake::BuildGroups);
    EXPECT_EQ(appStore().lastErrorMessage(), warning);
    EXPECT_FALSE(view().viewState().shellState().showingFixedCountBuildConfirmation);

    intake().toggleLibrarySelection(libraryID(6));
    intake().triggerFixedCount(PhotoIntake::DeleteSelected);
    ASSERT_EQ(library().availableImages().size(), 6u);
    intake().triggerFixedCount(PhotoIntake::BuildGroups);
    ASSERT_TRUE(view().viewState().shellState().showingFixedCountBuildConfirmation);
    view().dialogs()->confirmFixedCountBuild();
    ASSERT_EQ(library().fixedCountBuiltRows().size(), 2u);
    EXPECT_EQ(library().fixedCountBuiltRows()[0].images.front().originalFilename, "IMG_1000.jpg");
    EXPECT_TRUE(intake().fixedCountReviewWarning().isEmpty()) << intake().fixedCountReviewWarning().toStdString();

    intake().triggerFixedCount(PhotoIntake::Run);
    ASSERT_TRUE(view().viewState().shellState().showingFixedCountRunConfirmation);
    view().dialogs()->confirmFixedCountRun();
    EXPECT_FALSE(appStore().isFixedCountRowBuildActive());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, 90s))
        << appStore().lastErrorMessage().value_or("");
    ASSERT_EQ(runLock()->status, AppOperationStatus::succeeded())
        << runLock()->status.message << " / " << appStore().lastErrorMessage().value_or("");
    ASSERT_EQ(library().rows().size(), 2u);
    for (const ImageRow& row : library().rows()) {
        EXPECT_EQ(row.images.size(), 3u);
        EXPECT_EQ(library().rowQueueStatusByRowID().at(row.id), RowQueueStatus::completed);
        EXPECT_EQ(library().rowRunResultsByRowID().at(row.id).identifiedItem, "LEGO Classic 10696 Brick Box");
    }
    const auto results = appStore().runs()->lastRunResultsFilePath();
    ASSERT_TRUE(results);
    EXPECT_NE(intakeE2EFileText(*results).find("LEGO Classic 10696 Brick Box"), std::string::npos);
}

} // namespace
} // namespace quendral

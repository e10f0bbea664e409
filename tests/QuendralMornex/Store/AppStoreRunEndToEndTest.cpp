// A seller's runs through the real store from a scratch data folder: the
// seller's keys and signed-in workspace, two rows of photos, and Start. The
// store prepares the run (AI key test, eBay sign-in and key test, the
// category tree download) and runs its rows through the real provider clients
// against the fake providers and the real eBay clients against the fake eBay.
// Checked: the lock's history, the rows' statuses, the results file, the run
// log and usage report, and that no key or token reaches any file written.

#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/PhotoReadProbe.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/StoreShared/DataFolderLock.h"
#include "QuendralWorkflowCore/DraftEditing/ListingEditorDraft.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/ChildTestProcess.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayInventoryMapping.h"
#include "support/FakeEbayMedia.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/HostilePhotos.h"
#include "support/ImageFixtures.h"
#include "support/PhotoReadWatch.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

// The seller's secrets: none may reach a file the store writes.
constexpr const char* runE2EProviderKey = "sk-run-e2e-provider-key-8c1d";
constexpr const char* runE2EClientSecret = "PRD-run-e2e-client-secret-44f0";
constexpr const char* runE2EUserToken = "v^1.1#i^1#run-e2e-user-token-2b7e";
constexpr const char* runE2ERefreshToken = "v^1.1#r^1#run-e2e-refresh-token-9a31";

const char* const runE2EIdentification = R"({
  "item_name": "LEGO Classic 10696 Medium Creative Brick Box",
  "ebay_search_term": "lego classic 10696",
  "ebay_catalog_search_term": "",
  "ebay_title_suggestion": "LEGO Classic 10696 Medium Creative Brick Box 484 Pieces",
  "fallback_shipping_included_price": "39.99",
  "identifier_type": "none", "identifier_value": "", "upc": "",
  "product_variant": "complete", "visible_measurement": "", "measurement_confidence": "low",
  "confidence": "high", "notes": "Box and bricks shown."
})";
const char* const runE2ECategory =
    R"({"category_path": "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Sets",
  "confidence": "high", "notes": "A boxed LEGO set."})";
const char* const runE2EFieldFill = R"({"field_values": {
  "Brand": "LEGO", "LEGO Set Number": "10696", "Condition": "used",
  "Description": "LEGO Classic 10696 Medium Creative Brick Box, 484 pieces.",
  "__Quendral Condition Confidence": "High", "__Quendral Condition Evidence": "Opened box in photo 2."
}})";
const char* const runE2ERefinement = R"({
  "ebay_title_suggestion": "LEGO Classic 10696 Medium Creative Brick Box 484 Pieces Complete",
  "ebay_search_term": "lego classic 10696", "ebay_catalog_search_term": "LEGO Classic 10696",
  "ebay_listing_description": "LEGO Classic 10696 Medium Creative Brick Box with 484 pieces."
})";
const char* const runE2EFastID =
    R"({"item_name":"Nintendo Switch OLED Console","ebay_search_term":"Nintendo Switch OLED",
"ebay_catalog_search_term":"Nintendo Switch OLED Model","ebay_title_suggestion":"Nintendo Switch OLED Console White",
"fallback_shipping_included_price":"289.99","identifier_type":"","identifier_value":"","upc":"","product_variant":"standard",
"visible_measurement":"","measurement_confidence":"","confidence":"high","notes":"White OLED console with dock.",
"estimated_price_low":"230","estimated_price_high":"290","pricing_condition":"used"})";

std::string runE2ETree()
{
    const auto category = [](const std::string& id, const std::string& name) {
        return nlohmann::json{{"categoryId", id}, {"categoryName", name}};
    };
    const nlohmann::json lego = {
        {"category", category("19000", "LEGO Building Toys")},
        {"childCategoryTreeNodes",
         nlohmann::json::array(
             {{{"category", category("19006", "LEGO Sets")}, {"leafCategoryTreeNode", true}},
              {{"category", category("183448", "LEGO Pieces & Parts")}, {"leafCategoryTreeNode", true}}})}};
    const nlohmann::json toys = {
        {"category", category("220", "Toys & Hobbies")},
        {"childCategoryTreeNodes",
         nlohmann::json::array({{{"category", category("183446", "Building Toys")},
                                 {"childCategoryTreeNodes", nlohmann::json::array({lego})}}})}};
    return nlohmann::json{
        {"categoryTreeId", "0"},
        {"categoryTreeVersion", "130"},
        {"rootCategoryNode",
         {{"category", category("0", "Root")}, {"childCategoryTreeNodes", nlohmann::json::array({toys})}}}}
        .dump();
}

std::string runE2EFileText(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

struct AppStoreRunEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    std::unique_ptr<FakeEbayBrowseCatalog> browse;
    std::unique_ptr<FakeEbayTaxonomy> taxonomy;
    std::unique_ptr<FakeEbayMedia> media;
    /// eBay's Inventory Mapping: every task completes without a preview.
    std::unique_ptr<FakeEbayInventoryMapping> mapping;
    test::FakeOpenAICompatibleProvider openAI;
    test::FakeAnthropicProvider anthropic;
    test::FakeGeminiProvider gemini;
    std::vector<std::string> lockHistory;
    std::unique_ptr<AppStore> runStore;
    /// An application object's own store, answered by `store()` in place of `runStore` while set.
    AppStore* applicationStore = nullptr;

    /// What the store stands on, with instant waits between eBay polls and AI attempts.
    AppStore::Environment instantEnvironment()
    {
        AppStore::Environment instant = environment();
        instant.llmRetrySleep = [](std::chrono::duration<double>) {};
        instant.sleep = [](std::chrono::duration<double>, const CancellationToken&) {};
        return instant;
    }

    AppStore& store()
    {
        if (applicationStore) return *applicationStore;
        if (!runStore) {
            runStore = std::make_unique<AppStore>(instantEnvironment());
            runStore->finishLoadingRunUsageReports();
        }
        return *runStore;
    }

    AppStoreRunEndToEndTest()
    {
        ebay.setDeveloperKeys({"run-e2e-app-id", runE2EClientSecret, "run-e2e-RuName"});
        ebay.acceptUserAccessToken(runE2EUserToken);
        browse = std::make_unique<FakeEbayBrowseCatalog>(ebay);
        taxonomy = std::make_unique<FakeEbayTaxonomy>(ebay);
        media = std::make_unique<FakeEbayMedia>(ebay);
        addresses = AppServiceAddresses::allAt(ebay.origin());
        addresses.llmProviderAPIBaseURL = [this](LLMProvider provider) {
            switch (provider) {
            case LLMProvider::anthropic: return anthropic.baseURL();
            case LLMProvider::google: return gemini.baseURL();
            default: return openAI.baseURL();
            }
        };
    }

    /// The seller's keys for every provider, the eBay developer keys, and a
    /// signed-in US seller workspace whose token is good for two hours.
    void signInSeller(LLMProvider provider)
    {
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "run-e2e-app-id";
        credentials.clientSecret = runE2EClientSecret;
        credentials.ruName = "run-e2e-RuName";
        credentials.accessToken = runE2EUserToken;
        credentials.refreshToken = runE2ERefreshToken;
        credentials.accessTokenExpiresAt = now + std::chrono::hours(2);
        credentials.refreshTokenExpiresAt = now + std::chrono::hours(24 * 300);
        store().saveEbayOAuthEditingCredentials(credentials, EbayEnvironment::production);
        store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "run-e2e-seller",
                                                                 .username = "run_e2e_seller",
                                                                 .accountType = "INDIVIDUAL",
                                                                 .registrationMarketplaceId = "EBAY_US"},
                                        EbayEnvironment::production);
        ASSERT_TRUE(store().activeSellerMarketplace(EbayEnvironment::production));

        UserProfile profile = store().profile();
        profile.openAIAPIKey = runE2EProviderKey;
        profile.additionalKeys = {{.id = Uuid::random(), .name = "Anthropic API Key", .value = runE2EProviderKey},
                                  {.id = Uuid::random(), .name = "Google API Key", .value = runE2EProviderKey}};
        profile.selectedLLMProvider = provider;
        store().setProfile(profile);
    }

    /// Two rows of two photos each in the workspace's photo folder.
    void addRows()
    {
        std::vector<ImageRow> rows;
        for (int rowIndex = 0; rowIndex < 2; ++rowIndex) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            for (int photoIndex = 0; photoIndex < 2; ++photoIndex) {
                const std::string name = "run-e2e-" + std::to_string(rowIndex) + "-" + std::to_string(photoIndex) +
                                         ".jpg";
                files::writeAtomically(store().backings().imageFolder / name,
                                       test::jpegPhoto(320, 240, 0.85, 5 + rowIndex * 2 + photoIndex));
                row.images.push_back(ImportedImage(Uuid::random(), "IMG_" + name, name, now));
            }
            rows.push_back(row);
        }
        store().photoLibrary()->setRows(rows);
    }

    /// eBay's category recommendations decide nothing: the Taxonomy suggests
    /// none and the Inventory Mapping task completes without a preview.
    void answerCategoryRecommendationsWithNone()
    {
        taxonomy->setCategorySuggestions(
            "0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","categorySuggestions":[]})");
        if (!mapping) mapping = std::make_unique<FakeEbayInventoryMapping>(ebay);
    }

    /// Every provider and eBay answers each step of a Draft Builder row: the
    /// model's identification, category, fields and text, the LEGO category
    /// tree with its aspects and conditions, and seven sold listings.
    void answerEveryDraftBuildStep()
    {
        // Each step's answer, told apart by the answer schema the request carries.
        static const auto answerFor = [](const RecordedRequest& request) -> std::string {
            const std::string& body = request.body;
            if (body.find("ebay_listing_description") != std::string::npos) return runE2ERefinement;
            if (body.find("field_values") != std::string::npos) return runE2EFieldFill;
            if (body.find("category_path") != std::string::npos) return runE2ECategory;
            return runE2EIdentification;
        };
        anthropic.setDefaultAnswer(
            "messages", [this](const RecordedRequest& request) { return anthropic.message({answerFor(request)}); });
        gemini.setDefaultAnswer("generateContent",
                                [this](const RecordedRequest& request) { return gemini.answer({answerFor(request)}); });
        openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
            return openAI.completion(answerFor(request), {.promptTokens = 1500, .completionTokens = 140});
        });
        taxonomy->setDefaultTree("EBAY_US", "0", "130");
        taxonomy->setTree("0", runE2ETree());
        taxonomy->setItemAspects("0", "19006", R"({"aspects":[
          {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
          {"localizedAspectName":"LEGO Set Number","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}}]})");
        taxonomy->setConditionPolicy("EBAY_US", "19006", R"({"categoryTreeId":"0","categoryId":"19006",
          "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"},
          {"conditionId":"3000","conditionDescription":"Used"}]})");
        answerCategoryRecommendationsWithNone();
        const std::vector<std::string> prices = {"24.00", "26.50", "27.00", "28.99", "30.00", "31.50", "33.00"};
        for (std::size_t index = 0; index < prices.size(); ++index) {
            browse->addListing({.itemId = "v1|5500" + std::to_string(index) + "|0",
                                .title = "LEGO Classic 10696 Medium Creative Brick Box Used",
                                .price = prices[index],
                                .shippingCostType = "FREE",
                                .categoryId = "19006"});
        }
    }

    void watchRunLock()
    {
        QObject::connect(&store(), &AppStore::operationLocksChanged, [this] {
            for (const AppOperationLock& lock : store().operationLocks()) {
                if (lock.kind != AppOperationKind::identificationRun) continue;
                const bool stopping = lock.status.kind == AppOperationStatus::Kind::cancelRequested;
                std::string step = std::string(lock.isActive() ? (stopping ? "cancelRequested" : "running") : "ended") +
                                   ": " + lock.detail;
                if (lockHistory.empty() || lockHistory.back() != step) lockHistory.push_back(step);
            }
        });
    }

    bool runFinished()
    {
        return std::any_of(store().operationLocks().begin(), store().operationLocks().end(),
                           [](const AppOperationLock& lock) {
                               return lock.kind == AppOperationKind::identificationRun && !lock.isActive();
                           });
    }

    const AppOperationLock& runLock()
    {
        return *std::find_if(
            store().operationLocks().begin(), store().operationLocks().end(),
            [](const AppOperationLock& lock) { return lock.kind == AppOperationKind::identificationRun; });
    }

    void expectNoSecretInAnyFile()
    {
        for (const auto& entry : fs::recursive_directory_iterator(appFolder)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".jpg") continue;
            const std::string text = runE2EFileText(entry.path());
            for (const char* secret : {runE2EProviderKey, runE2EClientSecret, runE2EUserToken, runE2ERefreshToken}) {
                EXPECT_EQ(text.find(secret), std::string::npos) << entry.path() << " holds a secret";
            }
        }
    }
};

class AppStoreDraftBuilderRunEndToEndTest : public AppStoreRunEndToEndTest,
                                            public ::testing::WithParamInterface<LLMProvider> {};

TEST_P(AppStoreDraftBuilderRunEndToEndTest, TwoRowsBecomeDraftsThroughTheSelectedProvider)
{
    const LLMProvider provider = GetParam();
    answerEveryDraftBuildStep();
    signInSeller(provider);
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    addRows();
    watchRunLock();
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, std::chrono::seconds(60)));

    ASSERT_EQ(runLock().status, AppOperationStatus::succeeded())
        << runLock().status.message << " / " << store().lastErrorMessage().value_or("");
    EXPECT_EQ(runLock().progressLabel, "Run complete");
    ASSERT_FALSE(lockHistory.empty());
    EXPECT_EQ(lockHistory.front(), "running: Preparing draft build for 2 groups.");
    EXPECT_NE(std::find(lockHistory.begin(), lockHistory.end(), "running: Building drafts for group 2 of 2."),
              lockHistory.end());
    for (const ImageRow& row : store().photoLibrary()->rows()) {
        EXPECT_EQ(store().photoLibrary()->rowQueueStatusByRowID().at(row.id), RowQueueStatus::completed);
        const RowRunResult& result = store().photoLibrary()->rowRunResultsByRowID().at(row.id);
        EXPECT_EQ(result.status, RowRunStatus::success) << result.rawResponse;
        EXPECT_EQ(result.ebayCategoryID, "19006") << result.ebayDecisionTrace;
        EXPECT_EQ(result.identifiedItem, "LEGO Classic 10696 Medium Creative Brick Box");
    }
    EXPECT_FALSE(store().lastErrorMessage()) << *store().lastErrorMessage();

    const std::string log = runE2EFileText(*store().runs()->lastRunLogFilePath());
    EXPECT_NE(log.find("eBay Category Sync: SUCCESS for "), std::string::npos) << log;
    EXPECT_NE(log.find("Result: SUCCESS"), std::string::npos);
    EXPECT_NE(log.find("AI Usage Report: SUCCESS"), std::string::npos);
    // The downloaded tree is the run's category list.
    EXPECT_TRUE(fs::exists(store().ebayCategoryStorageURLs(std::nullopt).hierarchy));
    ASSERT_EQ(store().runs()->runUsageReports().size(), 1u);
    EXPECT_EQ(store().runs()->runUsageReports().front().provider, provider);
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(store().locations().runUsageReportsFilePath).size(),
              1u);
    // The results file of the run.
    const auto results = store().runs()->lastRunResultsFilePath();
    ASSERT_TRUE(results) << log;
    const std::string csv = runE2EFileText(*results);
    EXPECT_NE(csv.find("LEGO Classic 10696"), std::string::npos) << csv;
    expectNoSecretInAnyFile();
}

INSTANTIATE_TEST_SUITE_P(Providers, AppStoreDraftBuilderRunEndToEndTest,
                         ::testing::Values(LLMProvider::anthropic, LLMProvider::google, LLMProvider::openAI),
                         test::llmProviderTestName);

// The model's answers for item specifics that take only listed values, through
// the real run: a number names the listed number of its value and sign, and
// an answer that names none is kept as the model wrote it, for readiness to
// name. Before, "10 1/2" went into the draft as 10, "1.0" as 10 and "+1.5" as
// 1.50: listed values nobody typed, picked or was told about.
TEST_F(AppStoreRunEndToEndTest, AModelsAnswerIsStoredOnlyAsTheListedValueItNames)
{
    answerEveryDraftBuildStep();
    taxonomy->setItemAspects("0", "19006", R"({"aspects":[
      {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
      {"localizedAspectName":"LEGO Set Number","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
      {"localizedAspectName":"US Shoe Size","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"SELECTION_ONLY"},
       "aspectValues":[{"localizedValue":"10"},{"localizedValue":"10.5"},{"localizedValue":"11"}]},
      {"localizedAspectName":"Insole Size","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"SELECTION_ONLY"},
       "aspectValues":[{"localizedValue":"10"},{"localizedValue":"10.5"},{"localizedValue":"11"}]},
      {"localizedAspectName":"Lens Power","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"SELECTION_ONLY"},
       "aspectValues":[{"localizedValue":"+1.00"},{"localizedValue":"+1.50"},{"localizedValue":"1.50"}]}]})");
    static const char* const fieldFill = R"({"field_values": {
      "Brand": "LEGO", "LEGO Set Number": "10696", "Condition": "used",
      "US Shoe Size": "10 1/2", "Insole Size": "1.0", "Lens Power": "+1.5",
      "Description": "LEGO Classic 10696 Medium Creative Brick Box, 484 pieces.",
      "__Quendral Condition Confidence": "High", "__Quendral Condition Evidence": "Opened box in photo 2."
    }})";
    openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
        const std::string& body = request.body;
        const char* answer = body.find("ebay_listing_description") != std::string::npos ? runE2ERefinement
                             : body.find("field_values") != std::string::npos           ? fieldFill
                             : body.find("category_path") != std::string::npos          ? runE2ECategory
                                                                                        : runE2EIdentification;
        return openAI.completion(answer, {.promptTokens = 1500, .completionTokens = 140});
    });
    signInSeller(LLMProvider::openAI);
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    addRows();
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, std::chrono::seconds(60)));
    ASSERT_EQ(runLock().status, AppOperationStatus::succeeded()) << runLock().status.message;

    for (const ImageRow& row : store().photoLibrary()->rows()) {
        const RowRunResult& result = store().photoLibrary()->rowRunResultsByRowID().at(row.id);
        ASSERT_EQ(result.status, RowRunStatus::success) << result.rawResponse;
        const nlohmann::json values = nlohmann::json::parse(result.ebayCategoryFieldValuesJSON);
        EXPECT_EQ(values.value("US Shoe Size", ""), "10.5") << result.ebayCategoryFieldValuesJSON;
        EXPECT_EQ(values.value("Insole Size", ""), "1.0") << result.ebayCategoryFieldValuesJSON;
        EXPECT_EQ(values.value("Lens Power", ""), "+1.50") << result.ebayCategoryFieldValuesJSON;

        // The draft the queue shows names the answer no listed value fits.
        const ListingEditorSnapshot snapshot = ListingEditorDraft(result).snapshot();
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        const std::vector<SavedDraftImage> noPhotos;
        const std::vector<std::string> issues =
            store()
                .sellerMarketplaceListingReadiness(
                    {.snapshot = snapshot, .images = noPhotos, .legacyShippingDetails = noDetails},
                    store().draftReadinessEvaluatorDependencies())
                .issues;
        const auto names = [&issues](const std::string& part) {
            return std::any_of(issues.begin(), issues.end(),
                               [&part](const std::string& issue) { return issue.find(part) != std::string::npos; });
        };
        EXPECT_TRUE(names("Field 'Insole Size' uses '1.0', but this category only allows: 10, 10.5, 11."))
            << text::join(issues, "\n");
        EXPECT_FALSE(names("US Shoe Size")) << text::join(issues, "\n");
        EXPECT_FALSE(names("Lens Power")) << text::join(issues, "\n");
    }
}

// A phrase the model writes inside a longer answer names a listed value only
// where nothing in the answer denies, doubts or questions it, before or
// after it, with any apostrophe or dash. Before, "Not slim" was stored as
// Slim, "Not cotton" as Cotton and "non-ISBN" as ISBN; then "Slim? No.",
// "Slim - NOT", "Hardly slim", "Far from slim", "isn´t slim" and "Blue? No."
// still were Slim and Blue. A longer answer that names a value still takes
// it, and one that names none is kept for readiness.
TEST_F(AppStoreRunEndToEndTest, AModelsDeniedValueIsStoredAsWrittenNeverAsTheValueItDenies)
{
    answerEveryDraftBuildStep();
    const auto selection = [](const char* name, std::initializer_list<const char*> values) {
        std::string aspect = std::string(R"({"localizedAspectName":")") + name +
                             R"(","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"SELECTION_ONLY"},)" +
                             R"("aspectValues":[)";
        bool first = true;
        for (const char* value : values) {
            aspect += std::string(first ? "" : ",") + R"({"localizedValue":")" + value + R"("})";
            first = false;
        }
        return aspect + "]}";
    };
    const std::string aspects =
        std::string(R"({"aspects":[)") +
        R"({"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},)" +
        selection("Fit", {"Regular", "Big & Tall", "Slim"}) + "," +
        selection("Leg Fit", {"Regular", "Big & Tall", "Slim"}) + "," +
        selection("Size Type", {"Regular", "Big & Tall", "Slim"}) + "," +
        selection("Material", {"Cotton", "Polyester"}) + "," + selection("Lining", {"Cotton", "Polyester"}) + "," +
        selection("Code Format", {"ISBN", "UPC"}) + "," + selection("Sleeve Fit", {"Regular", "Slim"}) + "," +
        selection("Waist Fit", {"Regular", "Slim"}) + "," + selection("Body Fit", {"Regular", "Slim"}) + "," +
        selection("Cut", {"Regular", "Slim"}) + "," + selection("Collar Fit", {"Regular", "Slim"}) + "," +
        selection("Color", {"Black", "Gray", "Blue", "White", "Multicolor"}) + "]}";
    taxonomy->setItemAspects("0", "19006", aspects);
    static const char* const fieldFill = R"json({"field_values": {
      "Brand": "LEGO", "Condition": "used",
      "Fit": "Not slim", "Leg Fit": "Slim fit", "Size Type": "not  big & tall",
      "Material": "Not cotton", "Lining": "Polyester (not cotton)", "Code Format": "non-ISBN",
      "Sleeve Fit": "Slim? No.", "Waist Fit": "Slim - NOT", "Body Fit": "Hardly slim", "Cut": "Far from slim",
      "Collar Fit": "It isn\u00b4t slim", "Color": "Blue? No.",
      "Description": "LEGO Classic 10696 Medium Creative Brick Box, 484 pieces.",
      "__Quendral Condition Confidence": "High", "__Quendral Condition Evidence": "Opened box in photo 2."
    }})json";
    openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
        const std::string& body = request.body;
        const char* answer = body.find("ebay_listing_description") != std::string::npos ? runE2ERefinement
                             : body.find("field_values") != std::string::npos           ? fieldFill
                             : body.find("category_path") != std::string::npos          ? runE2ECategory
                                                                                        : runE2EIdentification;
        return openAI.completion(answer, {.promptTokens = 1500, .completionTokens = 140});
    });
    signInSeller(LLMProvider::openAI);
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    addRows();
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, std::chrono::seconds(60)));
    ASSERT_EQ(runLock().status, AppOperationStatus::succeeded()) << runLock().status.message;

    const std::pair<const char*, const char*> stored[] = {
        {"Fit", "Not slim"},
        {"Leg Fit", "Slim"},
        {"Size Type", "not  big & tall"},
        {"Material", "Not cotton"},
        {"Lining", "Polyester"},
        {"Code Format", "non-ISBN"},
        {"Sleeve Fit", "Slim? No."},
        {"Waist Fit", "Slim - NOT"},
        {"Body Fit", "Hardly slim"},
        {"Cut", "Far from slim"},
        {"Collar Fit", "It isn\u00b4t slim"},
        {"Color", "Blue? No."},
    };
    for (const ImageRow& row : store().photoLibrary()->rows()) {
        const RowRunResult& result = store().photoLibrary()->rowRunResultsByRowID().at(row.id);
        ASSERT_EQ(result.status, RowRunStatus::success) << result.rawResponse;
        const nlohmann::json values = nlohmann::json::parse(result.ebayCategoryFieldValuesJSON);
        for (const auto& [name, value] : stored)
            EXPECT_EQ(values.value(name, ""), value) << name << ": " << result.ebayCategoryFieldValuesJSON;

        // Readiness names each denial that names no listed value.
        const ListingEditorSnapshot snapshot = ListingEditorDraft(result).snapshot();
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        const std::vector<SavedDraftImage> noPhotos;
        const std::vector<std::string> issues =
            store()
                .sellerMarketplaceListingReadiness(
                    {.snapshot = snapshot, .images = noPhotos, .legacyShippingDetails = noDetails},
                    store().draftReadinessEvaluatorDependencies())
                .issues;
        const std::string all = text::join(issues, "\n");
        EXPECT_NE(all.find("Field 'Fit' uses 'Not slim'"), std::string::npos) << all;
        EXPECT_NE(all.find("Field 'Material' uses 'Not cotton'"), std::string::npos) << all;
        for (const char* field : {"Sleeve Fit", "Waist Fit", "Body Fit", "Cut", "Collar Fit", "Color"}) {
            const std::string named = std::string("Field '") + field + "' uses '" + values.value(field, "") + "'";
            EXPECT_NE(all.find(named), std::string::npos) << named << "\n" << all;
        }
        EXPECT_EQ(all.find("Leg Fit"), std::string::npos) << all;
    }
}

// The model's condition answer through the real run, where eBay lists New
// (1000) and Used (3000) and the photos show a factory seal, so that a new
// item stays New: an answer fills in the condition it names, and one that
// names none leaves the condition for the seller. "Not a brand new item" and
// "not  brand new" were filled in as New, and then as the cautious Used;
// then "Brand new? No.", "Brand new (not really)" and "This item isn´t brand
// new" still were New.
struct ModelConditionAnswer {
    std::string answer;
    /// The condition the run fills in; none where the answer names no listed
    /// condition.
    std::optional<std::string> filledIn;
};

void PrintTo(const ModelConditionAnswer& answer, std::ostream* out) { *out << "'" << answer.answer << "'"; }

class AppStoreRunConditionAnswerTest : public AppStoreRunEndToEndTest,
                                       public ::testing::WithParamInterface<ModelConditionAnswer> {};

TEST_P(AppStoreRunConditionAnswerTest, TheModelsConditionIsFilledInOnlyAsTheConditionItNames)
{
    answerEveryDraftBuildStep();
    const std::string fieldFill =
        nlohmann::json{{"field_values",
                        {{"Brand", "LEGO"},
                         {"LEGO Set Number", "10696"},
                         {"Condition", GetParam().answer},
                         {"Description", "LEGO Classic 10696 Medium Creative Brick Box, 484 pieces."},
                         {"__Quendral Condition Confidence", "High"},
                         {"__Quendral Condition Evidence", "Factory sealed box in photo 2."}}}}
            .dump();
    openAI.setDefaultAnswer("chat", [this, fieldFill](const RecordedRequest& request) {
        const std::string& body = request.body;
        const std::string answer = body.find("ebay_listing_description") != std::string::npos ? runE2ERefinement
                                   : body.find("field_values") != std::string::npos           ? fieldFill
                                   : body.find("category_path") != std::string::npos          ? runE2ECategory
                                                                                              : runE2EIdentification;
        return openAI.completion(answer, {.promptTokens = 1500, .completionTokens = 140});
    });
    signInSeller(LLMProvider::openAI);
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    addRows();
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, std::chrono::seconds(60)));
    ASSERT_EQ(runLock().status, AppOperationStatus::succeeded()) << runLock().status.message;

    for (const ImageRow& row : store().photoLibrary()->rows()) {
        const RowRunResult& result = store().photoLibrary()->rowRunResultsByRowID().at(row.id);
        ASSERT_EQ(result.status, RowRunStatus::success) << result.rawResponse;
        const std::string filledIn = GetParam().filledIn.value_or("");
        EXPECT_EQ(result.ebayConditionGuess, filledIn) << result.ebayDecisionTrace;
        EXPECT_EQ(ListingEditorDraft(result).snapshot().condition, filledIn) << result.ebayCategoryFieldValuesJSON;
        // The trace says why the condition was left open.
        EXPECT_EQ(result.ebayDecisionTrace.find("final_condition_guard=unlisted_condition_removed") !=
                      std::string::npos,
                  !GetParam().filledIn)
            << result.ebayDecisionTrace;
        EXPECT_EQ(result.ebayConditionLeftForSeller, !GetParam().filledIn);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, AppStoreRunConditionAnswerTest,
                         ::testing::Values(ModelConditionAnswer{"Not a brand new item", std::nullopt},
                                           ModelConditionAnswer{"not  brand new", std::nullopt},
                                           ModelConditionAnswer{"It isn't brand new", std::nullopt},
                                           ModelConditionAnswer{"Brand new? No.", std::nullopt},
                                           ModelConditionAnswer{"Brand new (not really)", std::nullopt},
                                           ModelConditionAnswer{"This item isn\u00b4t brand new", std::nullopt},
                                           ModelConditionAnswer{"Brand new", "New"}, ModelConditionAnswer{"new", "New"},
                                           ModelConditionAnswer{"used", "Used"}));

TEST_F(AppStoreRunEndToEndTest, AnEconomyFastIDRunStoppedAfterItsFirstRowLeavesTheSecondQueued)
{
    openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_object() && body.value("/response_format/json_schema/name"_json_pointer, std::string()) ==
                                    "quendral_category_selection") {
            return openAI.completion(
                R"({"category_path":"Video Games & Consoles > Video Game Consoles","confidence":"high","notes":"A console."})",
                {.promptTokens = 400, .completionTokens = 20});
        }
        return openAI.completion(runE2EFastID, {.promptTokens = 900, .completionTokens = 120});
    });
    for (int index = 0; index < 8; ++index) {
        browse->addListing({.itemId = "v1|60000" + std::to_string(index) + "|0",
                            .title = "Nintendo Switch OLED Console White",
                            .price = std::to_string(240 + index * 5) + ".00",
                            .shippingCost = "0.00",
                            .categoryId = "139971"});
    }
    answerCategoryRecommendationsWithNone();
    signInSeller(LLMProvider::openAI);
    files::writeAtomically(store().ebayCategoryStorageURLs(std::nullopt).hierarchy,
                           std::string_view("# category_tree_id: 0\n\n139971\tVideo Games & Consoles > "
                                            "Video Game Consoles\n11116\tCoins & Paper Money > Coins: US\n"));
    // The preset's own workspace comes out first; the rows go into it.
    RunSessionConfiguration configuration = RunSessionConfiguration::fastItemIdentification();
    configuration.fastIdentificationMode = FastIdentificationMode::economy;
    configuration.categorySuggestionsEnabled = true;
    store().runs()->applyRunConfiguration(configuration);
    addRows();
    watchRunLock();
    // The seller presses Stop as soon as the first row is done.
    const Uuid firstRow = store().photoLibrary()->rows().front().id;
    QObject::connect(store().photoLibrary(), &PhotoLibraryStore::rowRunStateChanged, [&](const Uuid& rowID) {
        const auto& statuses = store().photoLibrary()->rowQueueStatusByRowID();
        if (rowID == firstRow && statuses.at(rowID) == RowQueueStatus::completed) store().runs()->requestStopRun();
    });

    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, std::chrono::seconds(60)));

    EXPECT_EQ(runLock().status, AppOperationStatus::canceled()) << store().lastErrorMessage().value_or("");
    EXPECT_EQ(runLock().progressLabel, "Stopped safely");
    EXPECT_NE(std::find(lockHistory.begin(), lockHistory.end(),
                        "cancelRequested: Stopping safely after completing 1 of 2 groups."),
              lockHistory.end());
    const std::vector<ImageRow>& rows = store().photoLibrary()->rows();
    EXPECT_EQ(store().photoLibrary()->rowQueueStatusByRowID().at(rows[0].id), RowQueueStatus::completed);
    EXPECT_EQ(store().photoLibrary()->rowQueueStatusByRowID().at(rows[1].id), RowQueueStatus::queued);
    const RowRunResult& result = store().photoLibrary()->rowRunResultsByRowID().at(rows[0].id);
    EXPECT_EQ(result.status, RowRunStatus::success) << result.rawResponse;
    EXPECT_EQ(result.identifiedItem, "Nintendo Switch OLED Console");
    EXPECT_EQ(result.ebayCategoryID, "139971")
        << result.ebayCategorySelectionError << " / " << result.ebayDecisionTrace;
    const auto bodies = openAI.chatRequestBodies();
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.front()["model"], std::string(chatGPTFastIDEconomyAPIModelName));

    const std::string log = runE2EFileText(*store().runs()->lastRunLogFilePath());
    EXPECT_NE(log.find("STOP: Requested by user. Halting before group 2."), std::string::npos) << log;
    ASSERT_EQ(store().runs()->runUsageReports().size(), 1u);
    // The quick-estimate file holds the row that finished.
    const auto results = store().runs()->lastRunResultsFilePath();
    ASSERT_TRUE(results) << log;
    const std::string csv = runE2EFileText(*results);
    EXPECT_NE(csv.find("Nintendo Switch OLED Console"), std::string::npos) << csv;
    expectNoSecretInAnyFile();
}

// The seller quits while the first row's photos are being uploaded for eBay's
// category recommendations: the upload ends cancelled, and the row ends there.
// It is not carried on as a row mapped without its photos, its later eBay and
// model calls told unavailable in the run log and the category picked by the
// local fallback, as a cancellation taken for a failed upload made it.
TEST_F(AppStoreRunEndToEndTest, AQuitDuringTheRecommendationsPhotoUploadEndsTheRowThere)
{
    answerEveryDraftBuildStep();
    // The fake's server thread may still be answering an upload once this body
    // has returned: the flags live as long as its route does.
    struct Upload {
        std::atomic<bool> arrived{false};
        std::atomic<bool> released{false};
    };
    const auto upload = std::make_shared<Upload>();
    ebay.addRoute("POST", std::string(FakeEbayMedia::path), [upload](const RecordedRequest&) {
        upload->arrived = true;
        for (int waited = 0; !upload->released && waited < 400; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return FakeEbayService::restErrors(500, {{10001, "System error"}});
    });
    signInSeller(LLMProvider::openAI);
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    addRows();
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return upload->arrived.load(); }, std::chrono::seconds(60)));
    const auto logFile = store().runs()->lastRunLogFilePath();
    ASSERT_TRUE(logFile);

    runStore.reset();
    upload->released = true;

    const std::string log = runE2EFileText(*logFile);
    for (const char* line : {"eBay Inventory Mapping image upload unavailable", "eBay Inventory Mapping: unavailable",
                             "Local fallback selected"}) {
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

// The seller presses Stop while the first row's photo, a whole 200-megapixel
// PNG, is still being prepared for the model: the decode ends there, the
// run stops at once with that row back in the queue, and no photo is sent.
class AppStoreStopDuringADecodeEndToEndTest : public AppStoreRunEndToEndTest,
                                              public ::testing::WithParamInterface<LLMProvider> {};

TEST_P(AppStoreStopDuringADecodeEndToEndTest, AStopWhileARowsPhotoIsDecodedEndsTheRunAtOnce)
{
    const LLMProvider provider = GetParam();
    anthropic.setDefaultAnswer("messages",
                               [this](const RecordedRequest&) { return anthropic.message({runE2EFastID}); });
    gemini.setDefaultAnswer("generateContent",
                            [this](const RecordedRequest&) { return gemini.answer({runE2EFastID}); });
    openAI.setDefaultAnswer(
        "chat", [this](const RecordedRequest&) { return openAI.completion(runE2EFastID, {.promptTokens = 900}); });
    answerCategoryRecommendationsWithNone();
    signInSeller(provider);
    store().runs()->applyRunConfiguration(RunSessionConfiguration::fastItemIdentification());
    addRows();
    const Bytes large = test::largeWholePng(8192, 16000);
    files::writeAtomically(store().backings().imageFolder / "large-photo.png", large);
    std::vector<ImageRow> rows = store().photoLibrary()->rows();
    rows.front().images = {ImportedImage(Uuid::random(), "IMG_large-photo.png", "large-photo.png", now)};
    store().photoLibrary()->setRows(rows);
    watchRunLock();
    // Stop comes while the first row's decode is a tenth of the way through
    // its rows, by construction: the read waits there until the seller's
    // Stop is in, however slow this build or machine is.
    const std::uint64_t rowsBytes = std::uint64_t{16000} * (1 + 8192 * 3);
    const Uuid firstRow = rows.front().id;
    std::atomic<bool> running{false};
    std::atomic<bool> reached{false};
    std::atomic<bool> pressed{false};
    std::uint64_t inflatedWhileRunning = 0;
    const test_support::PhotoReadWatch watch(
        CancellationToken(), [&](test_support::PhotoReadWatch::Event event, std::uint64_t amount, std::uint64_t) {
            if (event != test_support::PhotoReadWatch::Event::inflated || !running) return false;
            inflatedWhileRunning += amount;
            if (inflatedWhileRunning < rowsBytes / 10) return false;
            reached = true;
            for (int waited = 0; !pressed && waited < 60'000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        });
    QObject::connect(store().photoLibrary(), &PhotoLibraryStore::rowRunStateChanged, [&](const Uuid& rowID) {
        if (rowID == firstRow && store().photoLibrary()->rowQueueStatusByRowID().at(rowID) == RowQueueStatus::running)
            running = true;
    });

    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return reached.load(); }, std::chrono::seconds(120)))
        << "the row's decode never got a tenth of the way through its rows";
    store().runs()->requestStopRun();
    pressed = true;
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, std::chrono::seconds(120)));
    // The decode ended where the Stop found it: a block or two more of its rows, none of its scaling.
    EXPECT_TRUE(watch.stopped());
    EXPECT_LE(watch.inflatedAfterTheStop(), std::uint64_t{1} << 20);
    EXPECT_FALSE(watch.scaledAfterTheStop());

    EXPECT_EQ(runLock().status, AppOperationStatus::canceled()) << store().lastErrorMessage().value_or("");
    EXPECT_EQ(runLock().progressLabel, "Stopped safely");
    EXPECT_NE(std::find(lockHistory.begin(), lockHistory.end(),
                        "cancelRequested: Stopping safely after completing 0 of 2 groups."),
              lockHistory.end());
    EXPECT_FALSE(store().lastErrorMessage()) << *store().lastErrorMessage();
    EXPECT_FALSE(store().runs()->isStopRunRequested());
    for (const ImageRow& row : store().photoLibrary()->rows()) {
        EXPECT_EQ(store().photoLibrary()->rowQueueStatusByRowID().at(row.id), RowQueueStatus::queued);
        EXPECT_EQ(store().photoLibrary()->rowRunResultsByRowID().count(row.id), 0u) << "a stop is not a failure";
    }
    std::vector<nlohmann::json> bodies = openAI.chatRequestBodies();
    for (const nlohmann::json& body : anthropic.messageRequestBodies()) bodies.push_back(body);
    for (const nlohmann::json& body : gemini.requestBodies("generateContent")) bodies.push_back(body);
    for (const nlohmann::json& body : bodies) {
        const std::string text = body.dump();
        for (const char* photo : {"image_url", "\"base64\"", "inline_data"}) {
            EXPECT_EQ(text.find(photo), std::string::npos) << "no photo goes out after the Stop";
        }
    }
    const std::string log = runE2EFileText(*store().runs()->lastRunLogFilePath());
    EXPECT_NE(log.find("STOP: Requested by user. Halting during group 1."), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Providers, AppStoreStopDuringADecodeEndToEndTest,
                         ::testing::Values(LLMProvider::anthropic, LLMProvider::google, LLMProvider::openAI),
                         test::llmProviderTestName);

// --- A quit after a Stop ------------------------------------------------------------------------------------

constexpr const char* quittingCopyFolderVariable = "QUENDRAL_QUITTING_COPY_DATA_FOLDER";
constexpr const char* quittingCopyPhotoVariable = "QUENDRAL_QUITTING_COPY_PHOTO";
constexpr const char* quittingCopyRoadVariable = "QUENDRAL_QUITTING_COPY_ROAD";
constexpr const char* quittingCopyDraftVariable = "QUENDRAL_QUITTING_COPY_DRAFT";
constexpr const char* quittingCopyLine = "QUITTING-COPY ";
constexpr const char* titleTypedBeforeTheQuit = "Brass desk lamp, typed just before the quit";

using ApplicationQuitEndToEndTest = AppStoreRunEndToEndTest;

// The child: the application as main() runs it, in its main window, over a
// row of one camera's 48-megapixel HEIC. The run's read of it is held where
// its library is to decode the pixels, for the rest of the process: the seller
// presses Stop, the run ends, a title is typed into a saved draft, and the
// application quits by the road the parent names, with the decodes still
// held. Skipped unless the test below starts it.
TEST_F(ApplicationQuitEndToEndTest, QuittingCopy)
{
    const char* folder = std::getenv(quittingCopyFolderVariable);
    if (!folder) GTEST_SKIP() << "runs only as the child of the test below";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(quittingCopyLine, what); };
    const std::string road = std::getenv(quittingCopyRoadVariable);
    LinuxAppRuntimeSupport::holdTerminationSignals();
    appFolder = folder;
    // The row's read of the main picture, told apart by its share of the
    // memory from the thumbnails' reads, which take the file's own thumbnail.
    std::atomic<int> held{0};
    const photo_read_probe::Watch gate([&held](photo_read_probe::Event event, std::uint64_t amount) {
        thread_local bool mainPicture = false;
        if (event == photo_read_probe::Event::memoryTaken) mainPicture = amount >= (std::uint64_t{100} << 20);
        if (event != photo_read_probe::Event::scaling || !mainPicture) return;
        ++held;
        test_support::waitToBeKilled();
    });
    LoopbackHttpServer updateSite;
    updateSite.setFallback([](const RecordedRequest&) { return ScriptedResponse::status(404); });
    auto engine = std::make_unique<QQmlApplicationEngine>();
    QuendralMornexApp::prepareEngine(*engine);
    auto app = std::make_unique<QuendralMornexApp>(
        instantEnvironment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    applicationStore = app->store();
    QStringList warnings;
    QQuickWindow* window = testing_support::loadMainWindow(*engine, *app, warnings);
    ASSERT_TRUE(window);

    openAI.setDefaultAnswer(
        "chat", [this](const RecordedRequest&) { return openAI.completion(runE2EFastID, {.promptTokens = 900}); });
    answerCategoryRecommendationsWithNone();
    signInSeller(LLMProvider::openAI);
    store().runs()->applyRunConfiguration(RunSessionConfiguration::fastItemIdentification());
    addRows();
    fs::copy_file(std::getenv(quittingCopyPhotoVariable), store().backings().imageFolder / "camera.heic");
    std::vector<ImageRow> rows = store().photoLibrary()->rows();
    rows.front().images = {ImportedImage(Uuid::random(), "IMG_camera.heic", "camera.heic", now)};
    store().photoLibrary()->setRows(rows);
    watchRunLock();
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return held > 0; }, std::chrono::seconds(120)))
        << "no read came to its decode";
    store().runs()->requestStopRun();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, std::chrono::seconds(60)));
    ASSERT_EQ(runLock().progressLabel, "Stopped safely");

    // Typed now, saved by the autosave only 1.2 seconds later.
    const Uuid draftID = *Uuid::parse(std::getenv(quittingCopyDraftVariable));
    const SavedListingDraft* stored = store().drafts()->savedDraftWithID(draftID);
    ASSERT_TRUE(stored);
    app->contentView()->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
        draftID, stored->editorSnapshot,
        [](ListingEditorSnapshot& snapshot) { snapshot.title = titleTypedBeforeTheQuit; });
    const std::unique_ptr<QObject> quitOnSignal = LinuxAppRuntimeSupport::quitOnTerminationSignals();
    if (road == "close") QTimer::singleShot(0, window, [window] { window->close(); });
    tellParent("stopped, " + std::to_string(held.load()) + " held");
    const int status = QCoreApplication::exec();
    applicationStore = nullptr;
    QuendralMornexApp::endAfterQuit(status, nullptr, std::move(engine), std::move(app),
                                    [&] { tellParent(held > 0 ? "closed, a decode still held" : "closed"); });
}

// A quit soon after a Stop, while the Stop left a photo's decode running in
// its library (held there by the child for good): the window's close and a
// SIGTERM each end the process once the store has written what waited (an
// edit younger than the autosave), without waiting for the decode; the data
// folder's lock is let go, and the next launch reads the edit.
TEST_F(ApplicationQuitEndToEndTest, AQuitAfterAStopEndsTheProcessWhileTheStoppedDecodeStillRuns)
{
    const fs::path photo = appFolder.parent_path() / "camera.heic";
    files::writeAtomically(photo, test::heicOfOneColour(8064, 6048, 0x3C78B4, 8, 320));
    ListingEditorSnapshot typedBefore;
    typedBefore.title = "Brass desk lamp";
    const SavedListingDraft lamp(Uuid::random(), Uuid::random(), "Draft Builder", now, std::nullopt, "Lamp", "24.00",
                                 typedBefore, {}, std::nullopt, {}, RowRunResult{});
    for (const char* road : {"close", "SIGTERM"}) {
        SCOPED_TRACE(road);
        applicationStore = nullptr;
        runStore.reset();
        fs::remove_all(appFolder);
        store().drafts()->setSavedDrafts({lamp});
        store().drafts()->files().saveSavedDraftsToDisk({});
        store().drafts()->files().flushSavedDraftWrites();
        runStore.reset();

        test_support::ChildTestProcess copy = test_support::startChildTest(
            "ApplicationQuitEndToEndTest.QuittingCopy",
            {std::string(quittingCopyFolderVariable) + "=" + appFolder.string(),
             std::string(quittingCopyPhotoVariable) + "=" + photo.string(),
             std::string(quittingCopyRoadVariable) + "=" + road,
             std::string(quittingCopyDraftVariable) + "=" + lamp.id.uuidString()});
        ASSERT_NE(copy.pid, 0);
        // A child that failed before its quit waits for its held decode for good.
        auto endIfLeft = qScopeGuard([&copy] { copy.killUnlessEnded(); });
        const std::optional<std::string> stopped = copy.nextLine(quittingCopyLine);
        ASSERT_TRUE(stopped && stopped->starts_with("stopped")) << copy.unread;
        if (std::string(road) == "SIGTERM") ::kill(copy.pid, SIGTERM);
        EXPECT_EQ(copy.nextLine(quittingCopyLine), "closed, a decode still held");
        const std::optional<int> status = copy.waitFor(std::chrono::seconds(30));
        ASSERT_TRUE(status) << "still running 30 s after its quit, waiting for the decode the Stop left";
        EXPECT_EQ(*status, 0) << copy.unread;

        EXPECT_FALSE(fs::exists(DataFolderLock::lockFilePath(appFolder))) << "its lock was let go";
        const SavedListingDraft* reread = store().drafts()->savedDraftWithID(lamp.id);
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->editorSnapshot.title, titleTypedBeforeTheQuit) << "the edit typed before it is saved";
    }
}

} // namespace
} // namespace quendral

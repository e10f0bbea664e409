// A seller's Fast ID run through the application object against the fake
// OpenAI provider and the fake eBay, and its usage report from the run
// ribbon's badges to the AI Usage workspace: the details of its three items,
// the history and its filters, and a Profile key test joining the history.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralMornex/AIUsage/AIUsageWorkspace.h"
#include "QuendralMornex/AIUsage/RunUsageRibbon.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

constexpr const char* aiUsageE2EKey = "sk-ai-usage-e2e-key-51f0";
constexpr const char* aiUsageE2EUserToken = "v^1.1#i^1#ai-usage-e2e-user-token";
const char* const aiUsageE2EFastID =
    R"({"item_name":"Nintendo Switch OLED Console","ebay_search_term":"Nintendo Switch OLED",
"ebay_catalog_search_term":"Nintendo Switch OLED Model","ebay_title_suggestion":"Nintendo Switch OLED Console White",
"fallback_shipping_included_price":"289.99","identifier_type":"","identifier_value":"","upc":"","product_variant":"standard",
"visible_measurement":"","measurement_confidence":"","confidence":"high","notes":"White OLED console with dock.",
"estimated_price_low":"230","estimated_price_high":"290","pricing_condition":"used"})";

struct AIUsageEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    std::unique_ptr<FakeEbayBrowseCatalog> browse;
    std::unique_ptr<FakeEbayTaxonomy> taxonomy;
    test::FakeOpenAICompatibleProvider openAI;
    LoopbackHttpServer updateSite;

    AIUsageEndToEndTest()
    {
        ebay.setDeveloperKeys({"ai-usage-e2e-app-id", "PRD-ai-usage-e2e-secret", "ai-usage-e2e-RuName"});
        ebay.acceptUserAccessToken(aiUsageE2EUserToken);
        browse = std::make_unique<FakeEbayBrowseCatalog>(ebay);
        taxonomy = std::make_unique<FakeEbayTaxonomy>(ebay);
        addresses = AppServiceAddresses::allAt(ebay.origin());
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        sleep = [](std::chrono::duration<double>, const CancellationToken&) {};
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
    }

    void signInSeller()
    {
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "ai-usage-e2e-app-id";
        credentials.clientSecret = "PRD-ai-usage-e2e-secret";
        credentials.ruName = "ai-usage-e2e-RuName";
        credentials.accessToken = aiUsageE2EUserToken;
        credentials.refreshToken = "v^1.1#r^1#ai-usage-e2e-refresh";
        credentials.accessTokenExpiresAt = now + std::chrono::hours(2);
        credentials.refreshTokenExpiresAt = now + std::chrono::hours(24 * 300);
        store().saveEbayOAuthEditingCredentials(credentials, EbayEnvironment::production);
        store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "ai-usage-e2e-seller",
                                                                 .username = "ai_usage_e2e_seller",
                                                                 .accountType = "INDIVIDUAL",
                                                                 .registrationMarketplaceId = "EBAY_US"},
                                        EbayEnvironment::production);
        UserProfile profile = store().profile();
        profile.openAIAPIKey = aiUsageE2EKey;
        profile.selectedLLMProvider = LLMProvider::openAI;
        store().setProfile(profile);
    }

    void addRows(int count)
    {
        std::vector<ImageRow> rows;
        for (int rowIndex = 0; rowIndex < count; ++rowIndex) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            const std::string name = "ai-usage-e2e-" + std::to_string(rowIndex) + ".jpg";
            files::writeAtomically(store().backings().imageFolder / name,
                                   test::jpegPhoto(320, 240, 0.85, 5 + rowIndex));
            row.images.push_back(ImportedImage(Uuid::random(), "IMG_" + name, name, now));
            rows.push_back(row);
        }
        store().photoLibrary()->setRows(rows);
    }

    bool runFinished()
    {
        return std::any_of(store().operationLocks().begin(), store().operationLocks().end(),
                           [](const AppOperationLock& lock) {
                               return lock.kind == AppOperationKind::identificationRun && !lock.isActive();
                           });
    }
};

TEST_F(AIUsageEndToEndTest, AFastIDRunsUsageFromTheRibbonToTheHistory)
{
    openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_object() && body.value("/response_format/json_schema/name"_json_pointer, std::string()) ==
                                    "quendral_category_selection") {
            return openAI.completion(
                R"({"category_path":"Video Games & Consoles > Video Game Consoles","confidence":"high","notes":"A console."})",
                {.promptTokens = 400, .completionTokens = 20});
        }
        return openAI.completion(aiUsageE2EFastID, {.promptTokens = 900, .completionTokens = 120});
    });
    for (int index = 0; index < 8; ++index) {
        browse->addListing({.itemId = "v1|70000" + std::to_string(index) + "|0",
                            .title = "Nintendo Switch OLED Console White",
                            .price = std::to_string(240 + index * 5) + ".00",
                            .shippingCost = "0.00",
                            .categoryId = "139971"});
    }
    taxonomy->setCategorySuggestions("0",
                                     R"({"categoryTreeId":"0","categoryTreeVersion":"130","categorySuggestions":[]})");

    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    adoptStore(app.store());
    signInSeller();
    files::writeAtomically(store().ebayCategoryStorageURLs(std::nullopt).hierarchy,
                           std::string_view("# category_tree_id: 0\n\n139971\tVideo Games & Consoles > "
                                            "Video Game Consoles\n"));
    store().runs()->applyRunConfiguration(RunSessionConfiguration::fastItemIdentification());
    addRows(3);
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, std::chrono::seconds(60)));
    ASSERT_EQ(store().runs()->runUsageReports().size(), 1u) << store().lastErrorMessage().value_or("");
    const RunUsageReport report = store().runs()->runUsageReports().front();
    ASSERT_EQ(report.items.size(), 3u);

    // The ribbon's badges: the run's report covers exactly the three rows.
    ContentView& view = *app.contentView();
    RunUsageRibbon& ribbon = *view.runUsageRibbon();
    ASSERT_TRUE(ribbon.hasReport());
    auto scene = QuickScene::load(
        QStringLiteral("AIUsage/RunUsageRibbonBadges.qml"),
        {.initialProperties = {{QStringLiteral("ribbon"), QVariant::fromValue(&ribbon)}}, .windowSize = {700, 80}});
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(scene->item(QStringLiteral("runUsageBadgeText_input"))->property("text").toString(),
              QStringLiteral("Input ") +
                  QString::fromStdString(locale::formatWholeNumber(report.standardInputTokens())));
    EXPECT_EQ(scene->item(QStringLiteral("runUsageBadgeText_output"))->property("text").toString(),
              QStringLiteral("Output ") +
                  QString::fromStdString(locale::formatWholeNumber(report.billableOutputTokens)));

    // "AI Usage" opens the report's details: three items with their costs.
    scene->click(QStringLiteral("runUsageOpenReport"));
    AIUsageWorkspace& workspace = *view.aiUsage();
    ASSERT_EQ(view.viewState().shellState().mainScreenMode, MainScreenMode::runUsage);
    ASSERT_TRUE(workspace.showsDetails());
    EXPECT_EQ(workspace.detail()->title(), QStringLiteral("Identify Items"));
    UsageItemsModel& items = *workspace.detail()->items();
    ASSERT_EQ(items.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(items.data(items.index(row), UsageItemsModel::NumberRole).toString(), QString::number(row + 1));
        const QString cost = items.data(items.index(row), UsageItemsModel::CostRole).toString();
        EXPECT_TRUE(cost.startsWith('$')) << cost.toStdString();
    }

    // "All Entries" shows the history; Provider "OpenAI" keeps it, Area "Profile" leaves none.
    workspace.showAllEntries();
    EXPECT_FALSE(workspace.showsDetails());
    EXPECT_EQ(workspace.reports()->count(), 1);
    workspace.chooseProviderFilter(0);
    EXPECT_EQ(workspace.providerValue(), QStringLiteral("OpenAI"));
    EXPECT_EQ(workspace.reports()->count(), 1);
    workspace.chooseAreaFilter(5);
    EXPECT_EQ(workspace.contentState(), AIUsageWorkspace::ContentState::NoMatches);
    EXPECT_EQ(workspace.emptyTitle(), QStringLiteral("No Matching Entries"));

    // A key test from Profile joins the history.
    std::optional<std::string> message;
    store().jobs().start(
        [&app](const AsyncJobs::Context& context) {
            return app.store()->testProfileLLMAPIKey(context, LLMProvider::openAI, aiUsageE2EKey);
        },
        [&](std::string value) { message = std::move(value); }, [&](std::exception_ptr) { message = "failed"; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return message.has_value(); }));
    workspace.resetFilters();
    EXPECT_EQ(workspace.reports()->count(), 2);
    const QVariantList actions = workspace.actionOptions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[1].toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Test API Key"));
    workspace.chooseAreaFilter(5);
    EXPECT_EQ(workspace.reports()->count(), 1);
    adoptStore(nullptr);
}

} // namespace
} // namespace quendral

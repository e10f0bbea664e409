// A Fast ID run of three groups, one failing, through the real application
// object against the fake OpenAI provider and the fake eBay Browse service,
// then the results in the real window: the ribbon's counts, the sort by
// "Est. High" (priced rows first, the failed row last) and "Export CSV" through
// the window's save panel, the copy equal to the store's results file with
// a model text starting "=" kept from being read as a formula.

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/FastIDResults/FastIDResultsWorkspace.h"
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

const char* const fastIDE2EConsole =
    R"json({"item_name":"Nintendo Switch OLED Console","ebay_search_term":"Nintendo Switch OLED",
"ebay_catalog_search_term":"","ebay_title_suggestion":"Nintendo Switch OLED Console White",
"fallback_shipping_included_price":"289.99","identifier_type":"","identifier_value":"","upc":"","product_variant":"standard",
"visible_measurement":"","measurement_confidence":"","confidence":"high","notes":"=HYPERLINK(\"http://example.com\")",
"estimated_price_low":"230","estimated_price_high":"290","pricing_condition":"used"})json";
const char* const fastIDE2EController =
    R"({"item_name":"Nintendo Switch Pro Controller","ebay_search_term":"Switch Pro Controller",
"ebay_catalog_search_term":"","ebay_title_suggestion":"Nintendo Switch Pro Controller",
"fallback_shipping_included_price":"45.00","identifier_type":"","identifier_value":"","upc":"","product_variant":"standard",
"visible_measurement":"","measurement_confidence":"","confidence":"medium","notes":"Charging cable missing.",
"estimated_price_low":"35","estimated_price_high":"55","pricing_condition":"used"})";
// The note of the group whose answer cannot be read.
constexpr const char* fastIDE2EUnreadableNote = "Unreadable label on the box";

struct FastIDResultsEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    std::unique_ptr<FakeEbayBrowseCatalog> browse;
    std::unique_ptr<FakeEbayTaxonomy> taxonomy;
    /// eBay's Inventory Mapping: every task completes without a preview.
    std::unique_ptr<FakeEbayInventoryMapping> mapping;
    test::FakeOpenAICompatibleProvider openAI;
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;

    FastIDResultsEndToEndTest()
    {
        ebay.setDeveloperKeys({"fastid-e2e-app-id", "fastid-e2e-secret", "fastid-e2e-RuName"});
        ebay.acceptUserAccessToken("fastid-e2e-user-token");
        browse = std::make_unique<FakeEbayBrowseCatalog>(ebay);
        taxonomy = std::make_unique<FakeEbayTaxonomy>(ebay);
        addresses = AppServiceAddresses::allAt(ebay.origin());
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
        openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
            const std::string& body = request.body;
            if (body.find("quendral_category_selection") != std::string::npos) {
                return openAI.completion(
                    R"({"category_path":"Video Games & Consoles > Video Game Consoles","confidence":"high","notes":"A console."})");
            }
            if (body.find(fastIDE2EUnreadableNote) != std::string::npos) {
                return openAI.completion("I could not identify this item.");
            }
            if (body.find("Controller") != std::string::npos || body.find("controller") != std::string::npos) {
                return openAI.completion(fastIDE2EController, {.promptTokens = 800, .completionTokens = 100});
            }
            return openAI.completion(fastIDE2EConsole, {.promptTokens = 900, .completionTokens = 120});
        });
        taxonomy->setCategorySuggestions(
            "0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","categorySuggestions":[]})");
        if (!mapping) mapping = std::make_unique<FakeEbayInventoryMapping>(ebay);
        for (int index = 0; index < 6; ++index) {
            browse->addListing({.itemId = "v1|7700" + std::to_string(index) + "|0",
                                .title = "Nintendo Switch OLED Console White",
                                .price = std::to_string(240 + index * 5) + ".00",
                                .shippingCost = "0.00",
                                .categoryId = "139971"});
        }
        sleep = [](std::chrono::duration<double>, const CancellationToken&) {};
    }

    void SetUp() override
    {
        AppStore::Environment instant = environment();
        instant.llmRetrySleep = [](std::chrono::duration<double>) {};
        app = std::make_unique<QuendralMornexApp>(
            std::move(instant), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        adoptStore(app->store());
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "fastid-e2e-app-id";
        credentials.clientSecret = "fastid-e2e-secret";
        credentials.ruName = "fastid-e2e-RuName";
        credentials.accessToken = "fastid-e2e-user-token";
        credentials.refreshToken = "fastid-e2e-refresh-token";
        credentials.accessTokenExpiresAt = now + std::chrono::hours(2);
        credentials.refreshTokenExpiresAt = now + std::chrono::hours(24 * 300);
        store().saveEbayOAuthEditingCredentials(credentials, EbayEnvironment::production);
        store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "fastid-e2e-seller",
                                                                 .username = "fastid_e2e_seller",
                                                                 .accountType = "INDIVIDUAL",
                                                                 .registrationMarketplaceId = "EBAY_US"},
                                        EbayEnvironment::production);
        UserProfile profile = store().profile();
        profile.openAIAPIKey = "sk-fastid-e2e";
        profile.selectedLLMProvider = LLMProvider::openAI;
        store().setProfile(profile);
        files::writeAtomically(store().ebayCategoryStorageURLs(std::nullopt).hierarchy,
                               std::string_view("# category_tree_id: 0\n\n139971\tVideo Games & Consoles > "
                                                "Video Game Consoles\n"));
    }
    void TearDown() override
    {
        adoptStore(nullptr);
        app.reset();
    }

    ContentView& view() { return *app->contentView(); }

    /// Three groups: the console, the unreadable one and the controller.
    void addRows()
    {
        std::vector<ImageRow> rows;
        for (int index = 0; index < 3; ++index) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            const std::string name = "fastid-e2e-" + std::to_string(index) + ".jpg";
            files::writeAtomically(store().backings().imageFolder / name, test::jpegPhoto(320, 240, 0.85, 11 + index));
            row.images.push_back(ImportedImage(Uuid::random(), "IMG_" + name, name, now));
            rows.push_back(row);
        }
        store().photoLibrary()->setRows(rows);
        store().photoLibrary()->setRowNotesByRowID(
            {{rows[1].id, fastIDE2EUnreadableNote}, {rows[2].id, "Controller only, no charging cable."}});
    }

    bool runFinished()
    {
        for (const AppOperationLock& lock : store().operationLocks())
            if (lock.kind == AppOperationKind::identificationRun && !lock.isActive()) return true;
        return false;
    }
};

TEST_F(FastIDResultsEndToEndTest, ThreeGroupsOneFailingAreCountedSortedAndExported)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::fastItemIdentification();
    configuration.categorySuggestionsEnabled = true;
    store().runs()->applyRunConfiguration(configuration);
    view().setMainScreenMode(MainScreenMode::fastID);
    addRows();

    QQmlApplicationEngine engine;
    QStringList warnings;
    QQuickWindow* window = testing_support::loadMainWindow(engine, *app, warnings);
    ASSERT_TRUE(window);
    window->resize(1500, 950);

    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, 90s))
        << store().lastErrorMessage().value_or("");
    const std::vector<ImageRow>& rows = store().photoLibrary()->rows();
    ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().size(), 3u);
    EXPECT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(rows[1].id).status, RowRunStatus::failed);

    // The run workspace now shows the Fast ID results.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return view().photoIntake()->panel() == PhotoIntake::FastIDResults; }, 5s));
    QQuickItem* workspace = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        workspace = qobject_cast<QQuickItem*>(
            testing_support::findObject(window->contentItem(), QStringLiteral("fastIDResultsWorkspace")));
        return workspace && workspace->isVisible();
    }));
    const auto badge = [&](const char* name) {
        QObject* item = testing_support::findObject(workspace, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    };
    EXPECT_EQ(badge("fastIDGroupsBadge"), QStringLiteral("3 groups"));
    EXPECT_EQ(badge("fastIDIdentifiedBadge"), QStringLiteral("2 identified"));
    EXPECT_EQ(badge("fastIDFailedBadge"), QStringLiteral("1 failed"));
    // The run's usage report shows on the ribbon.
    QQuickItem* usageBadges = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        usageBadges = qobject_cast<QQuickItem*>(
            testing_support::findObject(workspace, QStringLiteral("fastIDRunUsageBadges")));
        return usageBadges && usageBadges->isVisible() && usageBadges->width() > 0;
    }));
    EXPECT_TRUE(testing_support::findObject(usageBadges, QStringLiteral("runUsageBadge_input")));

    // "Est. High" sorts descending (the click itself is the scene test's): the
    // priced rows first, the failed row last.
    view().fastIDResults()->toggleSort(static_cast<int>(FastIDSortField::estimatedPriceHigh));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return badge("fastIDSortBadge") == "Est. High Desc"; }));
    FastIDResultsSortProxy* table = view().fastIDResults()->rows();
    ASSERT_EQ(table->rowCount(), 3);
    const auto rowAt = [&](int row) { return table->index(row, 0).data(FastIDResultsModel::itemTextRole).toString(); };
    EXPECT_EQ(rowAt(0), QStringLiteral("Nintendo Switch OLED Console"));
    EXPECT_EQ(rowAt(1), QStringLiteral("Nintendo Switch Pro Controller"));
    EXPECT_TRUE(table->index(2, 0).data(FastIDResultsModel::isFailedRole).toBool());

    // "Export CSV" through the window's save panel.
    QObject* panel = testing_support::findObject(window->contentItem(), QStringLiteral("resultsExportSavePanel"));
    ASSERT_TRUE(panel);
    const auto results = store().runs()->lastRunResultsFilePath();
    ASSERT_TRUE(results);
    auto* exportButton = qobject_cast<QQuickItem*>(
        testing_support::findObject(workspace, QStringLiteral("fastIDExportCSVButton")));
    ASSERT_TRUE(exportButton);
    ASSERT_TRUE(exportButton->isEnabled());
    const fs::path exports = dataFolder.path() / "seller-exports";
    fs::create_directories(exports);
    QMetaObject::invokeMethod(exportButton, "clicked");
    QObject* dialog = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        dialog = panel->property("dialog").value<QObject*>();
        return dialog && dialog->property("visible").toBool();
    })) << "the save panel opens as soon as it is asked for";
    dialog->setProperty("selectedFile",
                        QUrl::fromLocalFile(QString::fromStdString((exports / "fast-id-copy.csv").string())));
    QMetaObject::invokeMethod(dialog, "accepted");
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        return store().runs()->lastRunSummaryMessage().value_or("").starts_with("Results CSV exported");
    })) << store().lastErrorMessage().value_or("");
    EXPECT_EQ(store().runs()->lastRunSummaryMessage(), "Results CSV exported: fast-id-copy.csv");
    const std::string copy = files::readTextFile(exports / "fast-id-copy.csv");
    EXPECT_EQ(copy, files::readTextFile(*results));
    EXPECT_NE(copy.find("'=HYPERLINK"), std::string::npos) << copy;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
} // namespace quendral

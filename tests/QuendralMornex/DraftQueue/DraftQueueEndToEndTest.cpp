// The seller's way into the draft queue, through the real application object
// and window, with eBay and OpenAI on loopback fakes: two rows of photos, a
// Draft Builder run, "Draft Queue Is Loading" while the queue is prepared,
// then the queue's cards with the first one open in the detail column.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "QuendralMornex/DraftQueue/DraftQueueLoadingWatch.h"
#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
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

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

struct DraftQueueEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    std::unique_ptr<FakeEbayBrowseCatalog> browse;
    std::unique_ptr<FakeEbayTaxonomy> taxonomy;
    test::FakeOpenAICompatibleProvider openAI;
    std::unique_ptr<QuendralMornexApp> app;
    std::optional<test_support::DraftQueueRun> run;

    DraftQueueEndToEndTest()
    {
        ebay.setDeveloperKeys({"queue-app-id", "queue-cert-id", "queue-RuName"});
        ebay.acceptUserAccessToken("v^1.1#i^1#queue-user-token");
        browse = std::make_unique<FakeEbayBrowseCatalog>(ebay);
        taxonomy = std::make_unique<FakeEbayTaxonomy>(ebay);
        run.emplace(ebay, *taxonomy, *browse, openAI);
        addresses = AppServiceAddresses::allAt(ebay.origin());
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        sleep = [](std::chrono::duration<double>, const CancellationToken&) {};
    }
    ~DraftQueueEndToEndTest() override
    {
        adoptStore(nullptr);
        app.reset();
    }
};

TEST_F(DraftQueueEndToEndTest, ADraftBuilderRunLoadsTheQueueThenOpensItsFirstDraft)
{
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    run->answer();
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = "queue-app-id";
    credentials.clientSecret = "queue-cert-id";
    credentials.ruName = "queue-RuName";
    credentials.accessToken = "v^1.1#i^1#queue-user-token";
    credentials.refreshToken = "v^1.1#r^1#queue-refresh-token";
    credentials.accessTokenExpiresAt = now + std::chrono::hours(2);
    credentials.refreshTokenExpiresAt = now + std::chrono::hours(24 * 300);
    store().saveEbayOAuthEditingCredentials(credentials, EbayEnvironment::production);
    store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "queue-seller",
                                                             .username = "queue_seller",
                                                             .accountType = "INDIVIDUAL",
                                                             .registrationMarketplaceId = "EBAY_US"},
                                    EbayEnvironment::production);
    UserProfile profile = store().profile();
    profile.openAIAPIKey = "sk-queue-provider-key";
    profile.selectedLLMProvider = LLMProvider::openAI;
    store().setProfile(profile);
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    const std::vector<Uuid> rows = test_support::DraftQueueRun::addRows(store(), now);

    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(app.get())}}, .windowSize = {1400, 1000}});
    ContentView& view = *app->contentView();
    DraftQueueWorkspace& queue = *view.draftQueueWorkspace();

    // While the queue is prepared the detail column says so.
    ASSERT_TRUE(test_support::runUntilTheQueueHasLoaded(*scene, view, store()))
        << store().lastErrorMessage().value_or("");
    for (const Uuid& row : rows) {
        ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(row).status, RowRunStatus::success);
    }

    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("draftQueueWorkspace"))->isVisible(); }));
    ASSERT_TRUE(scene->waitUntil([&] {
        QObject* first = scene->find(QStringLiteral("postRunListingCard_0"));
        return first && first->property("readinessKind").toString() != QStringLiteral("checking");
    }));
    QQuickItem* first = scene->item(QStringLiteral("postRunListingCard_0"));
    EXPECT_TRUE(first->property("isSelected").toBool());
    EXPECT_FALSE(scene->item(QStringLiteral("postRunListingCard_1"))->property("isSelected").toBool());
    EXPECT_EQ(queue.selectedRowID(), view.viewState().shellState().expandedRunRowID);
    EXPECT_EQ(queue.detailState(), DraftQueueWorkspace::DetailState::Editor);
    EXPECT_TRUE(scene->item(QStringLiteral("postRunDraftEditorLoader"))->property("active").toBool());
    EXPECT_TRUE(view.viewState().draftsState().selectedRowIDsForDraftSaving.empty());
    scene->saveScreenshot(QStringLiteral("DraftQueueAfterRun"));
}

} // namespace
} // namespace quendral

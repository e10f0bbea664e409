// A seller's AI usage, a minute apart: a Draft Builder run and a Fast ID run
// (GPT-5.6 Terra), each workflow set up from the sidebar and its groups run
// through the store, and a Fill Blank Specifics of a live listing (Kimi K3)
// through the store as its editor starts it. Then, in the window, AI Usage
// from the sidebar lists the three, the latest first, with their token counts
// and costs worked out here from the providers' prices, and "Open" shows the
// details of the live listing's fill.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using Flavor = test::FakeOpenAICompatibleProvider::Flavor;

const char* const identification =
    R"({"item_name":"Nintendo Switch OLED Console","ebay_search_term":"Nintendo Switch OLED",
"ebay_catalog_search_term":"","ebay_title_suggestion":"Nintendo Switch OLED Console White",
"fallback_shipping_included_price":"289.99","identifier_type":"","identifier_value":"","upc":"","product_variant":"standard",
"visible_measurement":"","measurement_confidence":"","confidence":"high","notes":"White OLED console with dock.",
"estimated_price_low":"230","estimated_price_high":"290","pricing_condition":"used"})";

struct AIUsageJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    test::FakeOpenAICompatibleProvider openAI;
    test::FakeOpenAICompatibleProvider moonshot{Flavor::moonshot};
    FakeEbayBrowseCatalog browse{ebay};
    /// The draft queue's Draft Builder run: its answers and its two groups.
    test_support::DraftQueueRun queueRun{ebay, taxonomy, browse, openAI};
    const std::string openAIKey = "sk-proj-ai-usage-journey-51c2";
    const std::string moonshotKey = "sk-moonshot-ai-usage-journey-7d04";

    AIUsageJourneyEndToEndTest() : JourneyHarness(8)
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider provider) {
            return provider == LLMProvider::moonshot ? moonshot.baseURL() : openAI.baseURL();
        };
    }

    void prepareSeller()
    {
        signInAndRemember();
        cacheAccountData();
        storeCategory();
        UserProfile profile = store().profile();
        profile.openAIAPIKey = openAIKey;
        profile.additionalKeys = {{.id = Uuid::random(), .name = "Moonshot API Key", .value = moonshotKey}};
        profile.selectedLLMProvider = LLMProvider::openAI;
        store().setProfile(profile);
    }
    /// The workflow from the sidebar, its setup continued as it stands; each workflow keeps groups of its own.
    void setUpWorkflow(const QString& workflow)
    {
        click(QStringLiteral("sidebarItem_") + workflow);
        click(QStringLiteral("landingLaunchButton"));
        ASSERT_TRUE(waitForItem(QStringLiteral("runSetupContinueButton"), 10s));
        click(QStringLiteral("runSetupContinueButton"));
        ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("runSetupContinueButton")); }));
    }
    /// The workspace's groups run as the run's confirmation starts it; waits for its usage report.
    void runTheGroups()
    {
        const std::size_t before = store().runs()->runUsageReports().size();
        store().runs()->runAllRows();
        ASSERT_TRUE(waitUntil([&] { return store().runs()->runUsageReports().size() == before + 1; }, 60s))
            << store().lastErrorMessage().value_or("");
        ASSERT_TRUE(waitUntil([&] { return !store().runs()->isRunningRows(); }, 10s));
        ASSERT_TRUE(waitUntilWorkspaceUnblocked());
    }
    static QString textOf(const QString& name)
    {
        QQuickItem* item = itemInAnyWindow(name);
        return item ? item->property("text").toString() : QString();
    }
};

TEST_F(AIUsageJourneyEndToEndTest, TheHistoryListsThreeRunsWithTheirTokensAndExactCosts)
{
    launch();
    prepareSeller();

    // The draft queue's Draft Builder run of two groups, each model call answered with 120 prompt and 30
    // answer tokens.
    queueRun.answer();
    ASSERT_NO_FATAL_FAILURE(setUpWorkflow(QStringLiteral("draftBuilder")));
    test_support::DraftQueueRun::addRows(store(), now);
    ASSERT_NO_FATAL_FAILURE(runTheGroups());

    // A minute later, a Fast ID run of three groups: 12,000 prompt and 1,500 answer tokens a group.
    now = now + std::chrono::minutes(1);
    openAI.setDefaultAnswer("chat", [this](const RecordedRequest&) {
        return openAI.completion(identification, {.promptTokens = 12000, .completionTokens = 1500});
    });
    ASSERT_NO_FATAL_FAILURE(setUpWorkflow(QStringLiteral("fastID")));
    std::vector<ImageRow> rows;
    for (int index = 0; index < 3; ++index) {
        const std::string name = "fast-id-" + std::to_string(index) + ".jpg";
        files::writeAtomically(store().backings().imageFolder / name, test::jpegPhoto(320, 240, 0.85, 7 + index));
        rows.push_back({.id = Uuid::random(),
                        .images = {ImportedImage(Uuid::random(), "IMG_" + name, name, now)},
                        .createdAt = now});
    }
    store().photoLibrary()->setRows(rows);
    ASSERT_NO_FATAL_FAILURE(runTheGroups());

    // A minute later, the live listing's blank specifics filled through Kimi K3: 1,500 and 60 tokens.
    now = now + std::chrono::minutes(1);
    moonshot.setDefaultAnswer("chat", [this](const RecordedRequest&) {
        return moonshot.completion(R"({"field_values":{"Player/Athlete":"Ken Griffey Jr."}})",
                                   {.promptTokens = 1500, .completionTokens = 60});
    });
    SavedListingDraft live = makeDraftWithRealPhotos();
    live.editorSnapshot.fieldValuesByName.erase("Player/Athlete");
    const SellerActiveListingFillSpecificsRequest fill{
        .snapshot = live.editorSnapshot,
        .imageFilePaths = {store().backings().draftImagesDirectoryPath / live.images.front().storedFilename},
        .listingID = listingID,
        .environment = EbayEnvironment::production,
        .providerOverride = LLMProvider::moonshot};
    const ListingBlankSpecificsFillResult filled = run([this, fill](const AsyncJobs::Context& context) {
        return store().fillBlankEbaySellerActiveListingSpecifics(context, fill);
    });
    ASSERT_EQ(filled.updatedFieldNames, std::vector<std::string>{"Player/Athlete"});
    ASSERT_EQ(store().runs()->runUsageReports().size(), 3u);

    // The costs by hand, per million tokens (prompt, answer): GPT-5.6 Terra $2.00 and $12.00 (Fast ID in its
    // standard mode too), Kimi K3 $3.00 and $15.00; no cached tokens anywhere. In millionths of a dollar: the
    // fill 1,500 x 3 + 60 x 15 = 5,400; Fast ID 36,000 x 2 + 4,500 x 12 = 126,000; the Draft Builder run's
    // eight billed calls, four a group, 960 x 2 + 240 x 12 = 4,800.
    struct Expected {
        std::string area, action, providerModel, items, input, output, cost;
    };
    const std::vector<Expected> expected = {
        {"Live eBay Listings", "Fill Blank Specifics", "Moonshot • kimi-k3", "1", "1,500", "60", "$0.0054"},
        {"Fast ID", "Identify Items", "OpenAI • gpt-5.6-terra", "3", "36,000", "4,500", "$0.126"},
        {"Draft Builder", "Build Drafts", "OpenAI • gpt-5.6-terra", "2", "960", "240", "$0.0048"},
    };
    const std::vector<std::optional<Decimal>> costs = {Decimal::parse("0.0054"), Decimal::parse("0.126"),
                                                       Decimal::parse("0.0048")};
    for (std::size_t index = 0; index < costs.size(); ++index)
        EXPECT_EQ(store().runs()->runUsageReports()[index].estimatedCost, costs[index]) << index;

    // AI Usage from the sidebar: the history, the latest first.
    click(QStringLiteral("sidebarItem_runUsage"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageHistoryTable"), 10s));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageEntryCount")), QStringLiteral("3 entries"));
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const QString name = QStringLiteral("aiUsageHistoryRow_%1").arg(index);
        QQuickItem* row = waitForItem(name);
        ASSERT_TRUE(row) << name.toStdString();
        const Expected& want = expected[index];
        EXPECT_EQ(row->property("area").toString().toStdString(), want.area);
        EXPECT_EQ(row->property("action").toString().toStdString(), want.action);
        EXPECT_EQ(textOf(QStringLiteral("aiUsageHistoryProviderModel_%1").arg(index)).toStdString(),
                  want.providerModel);
        EXPECT_EQ(row->property("items").toString().toStdString(), want.items);
        EXPECT_EQ(textOf(QStringLiteral("aiUsageHistoryInput_%1").arg(index)).toStdString(), want.input);
        EXPECT_EQ(row->property("cached").toString(), QStringLiteral("0"));
        EXPECT_EQ(row->property("output").toString().toStdString(), want.output);
        EXPECT_EQ(textOf(QStringLiteral("aiUsageHistoryCost_%1").arg(index)).toStdString(), want.cost);
    }
    // The table scrolled sideways to its costs, as the seller does to read them.
    scrollIntoView(itemInAnyWindow(QStringLiteral("aiUsageHistoryCost_0")));
    screenshot(QStringLiteral("1-history"));

    // "Open" on the live listing's fill: its details.
    click(QStringLiteral("aiUsageHistoryOpen_0"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageDetailView")));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageDetailTitle")), QStringLiteral("Fill Blank Specifics"));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageSummaryValue_Provider / Model")), QStringLiteral("Moonshot\nkimi-k3"));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageSummaryValue_Input")), QStringLiteral("1,500"));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageSummaryValue_Output")), QStringLiteral("60"));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageSummaryValue_Estimated Cost")), QStringLiteral("$0.0054"));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageItemName_0")).toStdString(), live.editorSnapshot.title);
    EXPECT_EQ(textOf(QStringLiteral("aiUsageItemCost_0")), QStringLiteral("$0.0054"));
    screenshot(QStringLiteral("2-details"));
    click(QStringLiteral("aiUsageAllEntries"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageHistoryTable")));

    quit();
    expectDataFolderClean({openAIKey, moonshotKey});
}

} // namespace
} // namespace quendral

// The seller's main journey through the draft queue, in the real window over
// the application object on a scratch data folder, with OpenAI and eBay
// (Taxonomy, Browse, Trading, Media) on loopback fakes: four photos in two
// rows, a Draft Builder run, "Draft Queue Is Loading", then the first card's
// editor. The seller rotates and reorders the first draft's photos, retitles
// it and saves it for later; the second draft gets its blank specifics filled
// and is published. The queue ends empty, the window back at its photos, and
// the two draft files hold what the seller did.

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftQueue/DraftQueueLoadingWatch.h"
#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/DraftQueue/PostRunDraftEditActionBar.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PhotoIntake/PhotoIntake.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/SpecificsFill/DraftSpecificsFill.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayTrading.h"
#include "support/FakeOpenAICompatibleProvider.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

constexpr const char* editedTitle = "LEGO Classic 10696 Brick Box, Sorted and Complete";

struct DraftQueueJourneyEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    FakeEbayBrowseCatalog browse{ebay};
    test::FakeOpenAICompatibleProvider openAI;
    test_support::DraftQueueRun queueRun{ebay, taxonomy, browse, openAI};
    std::unique_ptr<QuendralMornexApp> app;

    DraftQueueJourneyEndToEndTest()
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
    }
    ~DraftQueueJourneyEndToEndTest() override
    {
        adoptStore(nullptr);
        app.reset();
    }

    ContentView& view() { return *app->contentView(); }
    const DraftOperationsViewState& operations() { return view().viewState().operationsState(); }

    /// The launched application with a signed-in seller on business policies,
    /// an OpenAI key, the run's answers scripted and two rows of two photos.
    std::vector<Uuid> launchWithTwoRows()
    {
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        adoptStore(app->store());
        prepareSellerWithOpenAI("sk-queue-journey-key");
        queueRun.answer();
        // LEGO Sets also know a theme, which the run's field fill leaves blank.
        taxonomy.setItemAspects("0", "19006", R"({"aspects":[
          {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
          {"localizedAspectName":"LEGO Set Number","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
          {"localizedAspectName":"LEGO Theme","aspectConstraint":{"aspectRequired":false,"aspectUsage":"RECOMMENDED",
           "aspectMode":"FREE_TEXT"}}]})");
        store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
        return test_support::DraftQueueRun::addRows(store(), now);
    }

    /// The names of the row's photos, in the row's order.
    std::vector<std::string> photoNames(const Uuid& rowID)
    {
        std::vector<std::string> names;
        if (const ImageRow* row = store().photoLibrary()->rowWithID(rowID))
            for (const ImportedImage& image : row->images) names.push_back(image.originalFilename);
        return names;
    }

    static QPoint centre(QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    /// The first item named `name` inside the item named `owner`.
    static QQuickItem* inside(QuickScene& scene, const QString& owner, const QString& name)
    {
        QQuickItem* parent = scene.item(owner);
        return parent ? parent->findChild<QQuickItem*>(name) : nullptr;
    }

    /// Scrolls the detail column until `item` is on screen.
    static void scrollTo(QuickScene& scene, QQuickItem* item)
    {
        auto* scroll = qobject_cast<QQuickItem*>(scene.find(QStringLiteral("postRunDraftDetailScroll")));
        ASSERT_TRUE(scroll);
        QQuickItem* flickable = scroll->property("contentItem").value<QQuickItem*>();
        if (!flickable || !flickable->property("contentY").isValid()) flickable = scroll;
        const QPointF top = item->mapToItem(flickable->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        flickable->setProperty("contentY", std::max(0.0, top.y() - 40));
        // A press while the view still moves would only stop it.
        scene.settle(std::chrono::milliseconds(500));
    }

    static nlohmann::json readJson(const std::filesystem::path& file)
    {
        return nlohmann::json::parse(files::readTextFile(file));
    }
};

TEST_F(DraftQueueJourneyEndToEndTest, TheSellerSavesOneDraftForLaterAndPublishesTheOther)
{
    const std::vector<Uuid> rows = launchWithTwoRows();
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(app.get())}}, .windowSize = {1400, 1000}});
    DraftQueueWorkspace& queue = *view().draftQueueWorkspace();

    // The run, then the queue: "Draft Queue Is Loading" while it is prepared.
    ASSERT_TRUE(test_support::runUntilTheQueueHasLoaded(*scene, view(), store()))
        << store().lastErrorMessage().value_or("");
    for (const Uuid& row : rows)
        ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(row).status, RowRunStatus::success);

    // The first card's draft opens in the editor.
    ASSERT_TRUE(scene->waitUntil([&] {
        QObject* first = scene->find(QStringLiteral("postRunListingCard_0"));
        return first && first->property("readinessKind").toString() != QStringLiteral("checking");
    }));
    EXPECT_TRUE(scene->item(QStringLiteral("postRunListingCard_0"))->property("isSelected").toBool());
    EXPECT_EQ(queue.selectedRowID(), rows[0]);
    EXPECT_EQ(queue.detailState(), DraftQueueWorkspace::DetailState::Editor);
    ASSERT_TRUE(scene->waitUntil([&] {
        QObject* card = scene->find(QStringLiteral("postRunPhoto_1"));
        return card && qobject_cast<QQuickItem*>(card)->isVisible();
    }));

    // Row 1: the first photo turned a quarter, then the second dragged before it.
    QQuickItem* firstPhoto = scene->item(QStringLiteral("postRunPhoto_0"));
    scrollTo(*scene, firstPhoto);
    auto* rotate = firstPhoto->findChild<QQuickItem*>(QStringLiteral("rotatePhotoButton"));
    ASSERT_TRUE(rotate);
    scene->click(rotate);
    ASSERT_TRUE(
        scene->waitUntil([&] { return store().photoLibrary()->rowWithID(rows[0])->images[0].rotationDegrees == 90; }));
    const QPoint start = centre(scene->item(QStringLiteral("postRunPhoto_1")));
    const QPoint target = centre(scene->item(QStringLiteral("postRunPhoto_0")));
    QTest::mousePress(scene->window(), Qt::LeftButton, Qt::NoModifier, start);
    constexpr int steps = 16;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(scene->window(), start + (target - start) * step / steps, 10);
    scene->settle();
    QTest::mouseRelease(scene->window(), Qt::LeftButton, Qt::NoModifier, target);
    scene->settle();
    const std::vector<std::string> reordered{"IMG_queue-0-1.jpg", "IMG_queue-0-0.jpg"};
    ASSERT_EQ(photoNames(rows[0]), reordered);

    // The title, typed over: the bar says the draft has unsaved changes.
    QQuickItem* titleCard = scene->item(QStringLiteral("postRunTitleCard"));
    ASSERT_TRUE(titleCard);
    scrollTo(*scene, titleCard);
    auto* titleField = inside(*scene, QStringLiteral("postRunTitleCard"), QStringLiteral("itemTitleField"));
    ASSERT_TRUE(titleField);
    auto* titleText = titleField->findChild<QQuickItem*>(QStringLiteral("fieldText"));
    ASSERT_TRUE(titleText);
    scene->click(titleText);
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    scene->typeText(QString::fromUtf8(editedTitle));
    scene->settle();
    EXPECT_EQ(view().draftWorkingCopies()->savedDraftSnapshot(rows[0], {}).title, editedTitle);
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("postRunUnsavedBadge"))->isVisible(); }));
    EXPECT_EQ(scene->item(QStringLiteral("postRunUnsavedBadge"))->property("text").toString(),
              QStringLiteral("Unsaved changes"));

    // Save for Later: the draft leaves the queue and the second card is selected.
    scene->click(QStringLiteral("postRunSaveForLaterButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return !store().photoLibrary()->rowWithID(rows[0]); }, 30s))
        << store().lastErrorMessage().value_or("");
    ASSERT_TRUE(scene->waitUntil([&] {
        return queue.selectedRowID() == rows[1] && queue.detailState() == DraftQueueWorkspace::DetailState::Editor;
    }));

    // Row 2: Fill Blank Specifics through the photo choice.
    openAI.enqueue("chat", openAI.completion(R"({"field_values": {"LEGO Theme": "City"}})"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("postRunFillButton"))->isEnabled(); }));
    scene->click(QStringLiteral("postRunFillButton"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* fill = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("fillPhotoChoiceFill")));
        return fill && fill->isVisible() && fill->isEnabled();
    }));
    scene->click(QStringLiteral("fillPhotoChoiceFill"));
    ASSERT_TRUE(scene->waitUntil(
        [&] {
            auto* title = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("draftFillResultAlertTitle")));
            return title && title->isVisible();
        },
        60s))
        << store().lastErrorMessage().value_or("");
    EXPECT_EQ(scene->item(QStringLiteral("draftFillResultAlertTitle"))->property("text").toString(),
              QStringLiteral("Specifics Filled"));
    scene->click(QStringLiteral("draftFillResultAlertOK"));
    ASSERT_TRUE(scene->waitUntil([&] { return !view().draftSpecificsFill()->hasResultAlert(); }));
    EXPECT_EQ(view().draftWorkingCopies()->savedDraftSnapshot(rows[1], {}).fieldValuesByName.at("LEGO Theme"), "City");
    // The second draft's own title in its editor, not the one typed into the first.
    auto* secondTitle = inside(*scene, QStringLiteral("postRunTitleCard"), QStringLiteral("fieldText"));
    ASSERT_TRUE(secondTitle);
    const std::string lotTitle = view().draftWorkingCopies()->savedDraftSnapshot(rows[1], {}).title;
    EXPECT_NE(lotTitle, editedTitle);
    EXPECT_EQ(secondTitle->property("text").toString().toStdString(), lotTitle);
    // The fill's progress card has faded away before the next click.
    ASSERT_TRUE(scene->waitUntil([&] { return !scene->item(QStringLiteral("draftFillProgressPopup"))->isVisible(); }));

    // Publish from the bar, confirmed in the window's dialog.
    PostRunDraftEditActionBar& bar = *view().postRunDraftEditActionBar();
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("postRunPublishButton"))->isEnabled(); }))
        << (bar.readiness().issues.empty() ? "" : bar.readiness().issues.front());
    scene->click(QStringLiteral("postRunPublishButton"));
    const QString confirm = WorkspaceDialogs::key(WorkspaceDialogs::Dialog::draftPublish) + QStringLiteral("Button0");
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* button = qobject_cast<QQuickItem*>(scene->find(confirm));
        return button && button->isVisible();
    }));
    scene->click(confirm);
    ASSERT_TRUE(scene->waitUntil(
        [&] { return !operations().draftPublishTask && !store().photoLibrary()->rowWithID(rows[1]); }, 90s))
        << store().lastErrorMessage().value_or("");
    ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), 1U);

    // The queue is empty and the window is back at the photos.
    EXPECT_TRUE(store().photoLibrary()->rows().empty());
    // Once the publish has let go of its lock the post-run session ends.
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* queueView = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("draftQueueWorkspace")));
        return !queueView || !queueView->isVisible();
    }));
    EXPECT_EQ(view().photoIntake()->panel(), PhotoIntake::LibraryAndRows);
    scene->saveScreenshot(QStringLiteral("DraftQueueJourneyEnd"));
    auto* runWorkspace = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("runWorkspace")));
    EXPECT_TRUE(runWorkspace && runWorkspace->isVisible());
    EXPECT_TRUE(scene->waitUntil([&] {
        auto* landing = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("workflowSetupLanding")));
        return landing && landing->isVisible();
    }));

    // saved-drafts.json: row 1's draft with the typed title and the photos as arranged.
    store().drafts()->files().flushSavedDraftWrites();
    const nlohmann::json saved = readJson(store().backings().draftsFilePath);
    ASSERT_TRUE(saved.is_array());
    ASSERT_EQ(saved.size(), 1U) << saved.dump(2);
    const nlohmann::json& brickBox = saved[0];
    EXPECT_EQ(Uuid::parse(brickBox.at("sourceRowID").get<std::string>()), rows[0]);
    EXPECT_EQ(brickBox.at("editorSnapshot").at("title"), editedTitle);
    const nlohmann::json& photos = brickBox.at("images");
    ASSERT_EQ(photos.size(), 2U);
    EXPECT_EQ(photos[0].at("originalFilename"), "IMG_queue-0-1.jpg");
    EXPECT_EQ(photos[0].at("rotationDegrees"), 0);
    EXPECT_EQ(photos[1].at("originalFilename"), "IMG_queue-0-0.jpg");
    EXPECT_EQ(photos[1].at("rotationDegrees"), 90);
    for (const nlohmann::json& photo : photos) {
        EXPECT_TRUE(std::filesystem::is_regular_file(store().backings().draftImagesDirectoryPath /
                                                     photo.at("storedFilename").get<std::string>()));
    }

    // published-drafts.json: row 2's record, filled, with eBay's listing.
    const nlohmann::json published = readJson(store().backings().publishedDraftsFilePath);
    ASSERT_TRUE(published.is_array());
    ASSERT_EQ(published.size(), 1U) << published.dump(2);
    const nlohmann::json& lot = published[0];
    EXPECT_EQ(Uuid::parse(lot.at("sourceRowID").get<std::string>()), rows[1]);
    EXPECT_EQ(lot.at("editorSnapshot").at("title"), lotTitle);
    EXPECT_EQ(lot.at("editorSnapshot").at("fieldValuesByName").at("LEGO Theme"), "City");
    ASSERT_EQ(lot.at("publishEvents").size(), 1U);
    EXPECT_EQ(lot.at("publishEvents")[0].at("listingID"), listingID);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").front(), "Item/Title"),
              std::vector<std::string>{lotTitle});
}

} // namespace
} // namespace quendral

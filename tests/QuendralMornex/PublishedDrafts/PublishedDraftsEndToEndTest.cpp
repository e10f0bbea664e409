// The published history as a seller meets it on a data folder that already
// holds three published listings (one published to the sandbox, one whose
// second photo file is gone, one without publish details): the cards and
// counts, a search by eBay item id, one listing copied back into Saved Drafts
// with its photos, and two deleted with their archived photos, through the
// real window.

#include <QQuickItem>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

#include "QuendralMornex/Components/PublishedDraftCardModel.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct PublishedDraftsEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;
    PublishedDraftRecord sandboxRecord, missingPhotoRecord, withoutEventsRecord;
    std::filesystem::path publishedImages;

    static PublishedDraftPublishEvent publishEvent(Date at, EbayEnvironment environment, std::string listingID)
    {
        PublishedDraftPublishEvent event;
        event.id = Uuid::random();
        event.publishedAt = at;
        event.environment = environment;
        event.listingID = std::move(listingID);
        event.listingURL = Url::parse("https://www.ebay.com/itm/" + event.listingID);
        return event;
    }

    PublishedDraftRecord record(std::string title, int hoursAgo, std::vector<std::string> photos)
    {
        PublishedDraftRecord value;
        value.id = Uuid::random();
        value.sourceDraftID = Uuid::random();
        value.sourceRowID = Uuid::random();
        value.sourceRunTypeName = "Draft Builder";
        value.lastPublishedAt = now - std::chrono::hours(hoursAgo);
        value.editorSnapshot.title = std::move(title);
        value.editorSnapshot.listPrice = "24.99";
        value.suggestedPrice = "24.99";
        for (const std::string& name : photos) value.images.emplace_back(Uuid::random(), "IMG_" + name, name, 0);
        return value;
    }

    /// What an earlier session left in "published-drafts.json" and its photo folder.
    void seedDataFolder()
    {
        AppStore earlier(environment());
        publishedImages = earlier.backings().publishedDraftImagesFolder;
        std::filesystem::create_directories(publishedImages);
        sandboxRecord = record("Brass desk lamp", 1, {"lamp-1.jpg"});
        sandboxRecord.publishEvents = {publishEvent(sandboxRecord.lastPublishedAt, EbayEnvironment::sandbox, "110553")};
        missingPhotoRecord = record("Walnut stool", 2, {"stool-1.jpg", "stool-2.jpg"});
        missingPhotoRecord.publishEvents = {
            publishEvent(missingPhotoRecord.lastPublishedAt, EbayEnvironment::production, "220664")};
        withoutEventsRecord = record("Green glass shade", 3, {"shade-1.jpg"});
        for (const char* name : {"lamp-1.jpg", "stool-1.jpg", "shade-1.jpg"})
            std::ofstream(publishedImages / name) << "jpeg";
        earlier.drafts()->files().draftStorageCoordinator().savePublishedDrafts(
            {sandboxRecord, missingPhotoRecord, withoutEventsRecord});
    }

    QString text(QuickScene& scene, const char* item)
    {
        return scene.item(QString::fromLatin1(item))->property("text").toString();
    }
};

TEST_F(PublishedDraftsEndToEndTest, BrowseSearchDuplicateAndDeleteTheStoredHistory)
{
    seedDataFolder();
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    ASSERT_EQ(app.store()->drafts()->publishedDrafts().size(), 3u) << app.store()->lastErrorMessageText().toStdString();
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1400, 900}});
    scene->click(QStringLiteral("sidebarItem_publishedHistory"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("publishedDraftsWorkspace"))->isVisible(); }));
    PublishedDraftsWorkspace& workspace = *app.contentView()->publishedDrafts();

    // Counts and cards: newest first, the sandbox tag, the missing photo left out.
    EXPECT_EQ(workspace.resultsBadgeText(), QStringLiteral("3 total"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("publishedCard_2")) != nullptr; }));
    EXPECT_EQ(scene->item(QStringLiteral("publishedCard_0"))->property("isSelected").toBool(), true);
    auto* firstCard = qobject_cast<PublishedDraftCardModel*>(
        scene->item(QStringLiteral("publishedCard_0"))->property("model").value<QObject*>());
    ASSERT_TRUE(firstCard);
    EXPECT_EQ(firstCard->environmentBadgeText(), "Sandbox Published");
    EXPECT_EQ(firstCard->itemIDText(), "110553");
    auto* lastCard = qobject_cast<PublishedDraftCardModel*>(
        scene->item(QStringLiteral("publishedCard_2"))->property("model").value<QObject*>());
    ASSERT_TRUE(lastCard);
    EXPECT_EQ(lastCard->environmentBadgeText(), "");
    EXPECT_EQ(lastCard->itemIDText(), "-");
    EXPECT_EQ(workspace.publishedDraftImages(missingPhotoRecord.id).size(), 1u);

    // Search by eBay item id: the stool, whose missing second photo the gallery leaves out.
    // The live listings workspace has a search field of the same name: take the published one.
    {
        auto* search = qobject_cast<QQuickItem*>(testing_support::findObject(
            scene->item(QStringLiteral("publishedSearchField")), QStringLiteral("ribbonSearchInput")));
        ASSERT_TRUE(search);
        search->forceActiveFocus();
    }
    scene->typeText(QStringLiteral("220664"));
    ASSERT_TRUE(scene->waitUntil([&] { return workspace.filteredPublishedDraftIDs().size() == 1; }));
    EXPECT_EQ(text(*scene, "publishedDetailTitle"), QStringLiteral("Walnut stool"));
    EXPECT_EQ(workspace.resultsBadgeText(), QStringLiteral("1 of 3 shown"));
    EXPECT_EQ(workspace.gallery()->previewCaption(), QStringLiteral("Photo 1 of 1"));
    for (int i = 0; i < 6; ++i) scene->pressKey(Qt::Key_Backspace);
    scene->typeText(QStringLiteral("110553"));
    ASSERT_TRUE(
        scene->waitUntil([&] { return text(*scene, "publishedDetailTitle") == QStringLiteral("Brass desk lamp"); }));
    EXPECT_EQ(workspace.filteredPublishedDraftIDs().size(), 1u);

    // Duplicate the record shown: a saved draft with its photo copied into the drafts photo folder.
    scene->click(QStringLiteral("publishedDetailDuplicate"));
    ASSERT_TRUE(scene->waitUntil(
        [&] { return app.contentView()->viewState().shellState().showingPublishedDraftDuplicateConfirmation; }));
    ASSERT_TRUE(scene->waitUntil(
        [&] { return scene->find(QStringLiteral("publishedDraftDuplicateConfirmationButton0")) != nullptr; }));
    EXPECT_EQ(scene->item(QStringLiteral("publishedDraftDuplicateConfirmationTitle"))->property("text").toString(),
              QStringLiteral("Create 1 draft?"));
    scene->click(QStringLiteral("publishedDraftDuplicateConfirmationButton0"));
    ASSERT_TRUE(scene->waitUntil([&] { return app.store()->drafts()->savedDrafts().size() == 1; }));
    // "saved-drafts.json" is written on a worker.
    std::vector<SavedListingDraft> saved;
    ASSERT_TRUE(scene->waitUntil([&] {
        try {
            saved = app.store()->drafts()->files().draftStorageCoordinator().loadSavedDrafts();
        } catch (...) {
            saved.clear();
        }
        return saved.size() == 1;
    }));
    ASSERT_EQ(saved[0].images.size(), 1u);
    EXPECT_TRUE(
        std::filesystem::exists(app.store()->backings().draftImagesDirectoryPath / saved[0].images[0].storedFilename));
    EXPECT_EQ(workspace.statusMessage(), QStringLiteral("Duplicated 1 published listing to Saved Drafts."));

    // Delete two marked records: the records and their photos go, the result stays on the status line.
    // The live listings workspace has a search field of the same name: take the published one.
    {
        auto* search = qobject_cast<QQuickItem*>(testing_support::findObject(
            scene->item(QStringLiteral("publishedSearchField")), QStringLiteral("ribbonSearchInput")));
        ASSERT_TRUE(search);
        search->forceActiveFocus();
    }
    for (int i = 0; i < 6; ++i) scene->pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(scene->waitUntil([&] { return workspace.filteredPublishedDraftIDs().size() == 3; }));
    workspace.toggleMarked(QString::fromStdString(sandboxRecord.id.uuidString()));
    workspace.toggleMarked(QString::fromStdString(missingPhotoRecord.id.uuidString()));
    scene->settle();
    EXPECT_EQ(workspace.selectionBadgeText(), QStringLiteral("2 selected"));
    scene->click(QStringLiteral("publishedDelete"));
    ASSERT_TRUE(scene->waitUntil(
        [&] { return scene->find(QStringLiteral("publishedDraftDeleteConfirmationButton0")) != nullptr; }));
    scene->click(QStringLiteral("publishedDraftDeleteConfirmationButton0"));
    ASSERT_TRUE(scene->waitUntil([&] { return app.store()->drafts()->publishedDrafts().size() == 1; }));
    scene->settle();
    EXPECT_EQ(app.store()->drafts()->publishedDrafts()[0].id, withoutEventsRecord.id);
    EXPECT_EQ(app.store()->drafts()->files().draftStorageCoordinator().loadPublishedDrafts().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(publishedImages / "lamp-1.jpg"));
    EXPECT_FALSE(std::filesystem::exists(publishedImages / "stool-1.jpg"));
    EXPECT_TRUE(std::filesystem::exists(publishedImages / "shade-1.jpg"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("publishedStatusLine"))->isVisible(); }));
    EXPECT_EQ(text(*scene, "publishedStatusLine"), QStringLiteral("Deleted 2 published listings."));
    EXPECT_EQ(text(*scene, "publishedDetailTitle"), QStringLiteral("Green glass shade"));
    EXPECT_TRUE(scene->item(QStringLiteral("publishedListingNotice"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("publishedDetailViewListing"))->isEnabled());
}

} // namespace
} // namespace quendral

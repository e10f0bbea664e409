// The published history's backend over the real store and main view: the
// list follows the filters, the selection and marks follow the list, the
// ribbon words what it shows, the detail and gallery read the record shown,
// and nothing is opened that the history's file should not reach.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/Components/PublishedDraftCardModel.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/DraftListVisibility.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct RecordingPublishedNavigator : ExternalNavigationHandling {
    std::vector<Url> opened;
    bool open(const Url& url) override
    {
        opened.push_back(url);
        return true;
    }
    void reveal(const std::vector<Url>&) override {}
};

struct PublishedDraftsWorkspaceTest : ::testing::Test, test_support::AppStoreFixture {
    std::shared_ptr<RecordingPublishedNavigator> navigator = std::make_shared<RecordingPublishedNavigator>();
    std::unique_ptr<ContentView> view;

    PublishedDraftsWorkspaceTest() { PlatformWorkspace::configure(navigator); }
    ~PublishedDraftsWorkspaceTest() override { PlatformWorkspace::configure(nullptr); }

    PublishedDraftsWorkspace& workspace()
    {
        if (!view) view = std::make_unique<ContentView>(store());
        return *view->publishedDrafts();
    }
    const DraftsViewState& drafts() { return view->viewState().draftsState(); }
    const ShellViewState& shell() { return view->viewState().shellState(); }

    PublishedDraftRecord record(std::string title, int minutesAgo, std::optional<EbayEnvironment> environment,
                                std::string listingID = {})
    {
        PublishedDraftRecord value;
        value.id = Uuid::random();
        value.sourceDraftID = Uuid::random();
        value.editorSnapshot.title = std::move(title);
        value.lastPublishedAt = now - std::chrono::minutes(minutesAgo);
        if (environment) {
            PublishedDraftPublishEvent event;
            event.id = Uuid::random();
            event.publishedAt = value.lastPublishedAt;
            event.environment = *environment;
            event.listingID = std::move(listingID);
            value.publishEvents.push_back(event);
        }
        return value;
    }

    void setRecords(std::vector<PublishedDraftRecord> records)
    {
        workspace();
        store().drafts()->setPublishedDrafts(std::move(records));
    }
    std::filesystem::path photoFolder() { return store().backings().publishedDraftImagesFolder; }
    void writePhoto(const std::string& name)
    {
        std::filesystem::create_directories(photoFolder());
        std::ofstream(photoFolder() / name) << "photo";
    }
    std::vector<std::string> listedTitles()
    {
        std::vector<std::string> titles;
        for (const Uuid& id : workspace().filteredPublishedDraftIDs())
            titles.push_back(store().drafts()->publishedDraftWithID(id)->listPaneDisplayTitle());
        return titles;
    }
    QVariant role(int row, int role)
    {
        return workspace().listModel()->data(workspace().listModel()->index(row), role);
    }
};

TEST_F(PublishedDraftsWorkspaceTest, AnEmptyHistoryKeepsItsRibbonUsableAndSaysSo)
{
    workspace().setSearchText(QStringLiteral("lamp"));
    workspace().chooseSortMode(1);
    EXPECT_EQ(workspace().contentState(), PublishedDraftsWorkspace::ContentState::NoHistory);
    EXPECT_EQ(workspace().emptyTitle(), QStringLiteral("No Published Listings"));
    EXPECT_TRUE(workspace().hasActiveFilters());
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("0 total"));
    EXPECT_FALSE(workspace().canSelectVisible());
    EXPECT_FALSE(workspace().detail()->hasRecord());
    EXPECT_EQ(workspace().detail()->emptyTitle(), QStringLiteral("Select Listing"));
    workspace().resetPublishedDraftListControls();
    EXPECT_FALSE(workspace().hasActiveFilters());
    EXPECT_EQ(workspace().sortValue(), QStringLiteral("Latest Publish"));
    EXPECT_TRUE(workspace().searchText().isEmpty());
}

TEST_F(PublishedDraftsWorkspaceTest, TheSelectionFollowsTheFiltersAndMarksOnHiddenRecordsGo)
{
    setRecords({record("Brass lamp", 1, EbayEnvironment::production, "110"),
                record("Walnut stool", 2, EbayEnvironment::sandbox, "220"), record("Glass shade", 3, std::nullopt)});
    view->workspaceChanges()->viewAppeared();
    workspace().appeared();
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Brass lamp", "Walnut stool", "Glass shade"}));
    // With nothing selected the first listed record shows and becomes the selection.
    ASSERT_TRUE(drafts().selectedPublishedDraftID);
    EXPECT_EQ(workspace().detail()->displayTitle(), QStringLiteral("Brass lamp"));

    workspace().toggleSelectAllPublishedDraftsForBulkSelection();
    EXPECT_EQ(workspace().selectionBadgeText(), QStringLiteral("3 selected"));
    EXPECT_EQ(workspace().selectVisibleTitle(), QStringLiteral("Deselect Visible"));
    EXPECT_EQ(workspace().selectVisibleSymbol(), QStringLiteral("checkmark.circle"));

    // A search hides two: the selection moves to the one left, the marks shrink to it.
    workspace().setSearchText(QStringLiteral("stool"));
    EXPECT_EQ(listedTitles(), std::vector<std::string>{"Walnut stool"});
    EXPECT_EQ(workspace().detail()->displayTitle(), QStringLiteral("Walnut stool"));
    EXPECT_EQ(drafts().selectedPublishedDraftIDsForBulkEditing.size(), 1u);
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("1 of 3 shown"));
    EXPECT_EQ(workspace().resultsBadgeSymbol(), QStringLiteral("line.3.horizontal.decrease.circle.fill"));
    // Clearing the search lists every record again, keeps the selection, re-marks nothing.
    workspace().setSearchText(QString());
    EXPECT_EQ(workspace().detail()->displayTitle(), QStringLiteral("Walnut stool"));
    EXPECT_EQ(workspace().selectionBadgeText(), QStringLiteral("1 selected"));
    EXPECT_EQ(workspace().selectVisibleTitle(), QStringLiteral("Select Visible"));

    // A search that hides everything: no matches, nothing selected, no marks, no status.
    workspace().setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(workspace().contentState(), PublishedDraftsWorkspace::ContentState::NoMatches);
    EXPECT_EQ(workspace().emptyTitle(), QStringLiteral("No Matching Listings"));
    EXPECT_FALSE(drafts().selectedPublishedDraftID);
    EXPECT_TRUE(drafts().selectedPublishedDraftIDsForBulkEditing.empty());
    EXPECT_EQ(workspace().detail()->emptyTitle(), QStringLiteral("No Matching Listing"));
    workspace().setSearchText(QString());
    EXPECT_EQ(workspace().detail()->displayTitle(), QStringLiteral("Brass lamp"));

    // Only spaces are no filter.
    workspace().setSearchText(QStringLiteral("   "));
    EXPECT_FALSE(workspace().hasActiveFilters());
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("3 total"));
    EXPECT_EQ(workspace().resultsBadgeSymbol(), QStringLiteral("shippingbox"));
}

TEST_F(PublishedDraftsWorkspaceTest, MenusFilterAndSortAndTheSandboxFallsBackToAll)
{
    setRecords({record("Brass lamp", 1, EbayEnvironment::production),
                record("Walnut stool", 2, EbayEnvironment::sandbox), record("Glass shade", 3, std::nullopt)});
    workspace().appeared();
    workspace().selectRecord(QString::fromStdString(workspace().filteredPublishedDraftIDs()[1].uuidString()));
    EXPECT_EQ(workspace().detail()->displayTitle(), QStringLiteral("Walnut stool"));
    EXPECT_EQ(workspace().environmentOptions(), (QStringList{"All Environments", "Live"}));
    workspace().chooseEnvironmentFilter(1);
    EXPECT_EQ(workspace().environmentValue(), QStringLiteral("Live"));
    EXPECT_EQ(listedTitles(), std::vector<std::string>{"Brass lamp"});
    EXPECT_EQ(workspace().detail()->displayTitle(), QStringLiteral("Brass lamp"));
    // The build does not offer the sandbox: set anyway, it turns back into all.
    view->viewState().updateDraftsState([](DraftsViewState& state) {
        state.publishedDraftsPaneState.environmentFilter = PublishedDraftEnvironmentFilter::sandbox;
    });
    EXPECT_EQ(drafts().publishedDraftsPaneState.environmentFilter, PublishedDraftEnvironmentFilter::all);
    workspace().chooseSortMode(1);
    EXPECT_EQ(workspace().sortValue(), QStringLiteral("Oldest Publish"));
    EXPECT_TRUE(workspace().hasActiveFilters());
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Glass shade", "Walnut stool", "Brass lamp"}));
    workspace().resetPublishedDraftListControls();
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Brass lamp", "Walnut stool", "Glass shade"}));
}

TEST_F(PublishedDraftsWorkspaceTest, MarksAndDuplicateRequestsWordTheirDialogsAndStatusLine)
{
    setRecords({record("Brass lamp", 1, EbayEnvironment::production),
                record("Walnut stool", 2, EbayEnvironment::production),
                record("Glass shade", 3, EbayEnvironment::production)});
    workspace().appeared();
    const auto ids = workspace().filteredPublishedDraftIDs();
    EXPECT_EQ(workspace().selectionBadgeText(), QStringLiteral("0 selected"));
    EXPECT_EQ(workspace().selectionBadgeSymbol(), QStringLiteral("circle"));
    EXPECT_FALSE(workspace().hasMarkedRecords());

    // The ribbon's Duplicate with nothing marked answers on the status line.
    workspace().duplicateMarkedRecords();
    EXPECT_EQ(drafts().publishedDraftHistoryStatusMessage, "Select at least one published listing.");
    EXPECT_FALSE(shell().showingPublishedDraftDuplicateConfirmation);

    // A mark clears the status line and leaves the selection where it was.
    const auto selected = drafts().selectedPublishedDraftID;
    workspace().toggleMarked(QString::fromStdString(ids[2].uuidString()));
    EXPECT_FALSE(drafts().publishedDraftHistoryStatusMessage);
    EXPECT_EQ(drafts().selectedPublishedDraftID, selected);
    EXPECT_TRUE(role(2, PublishedHistoryListModel::IsMarkedRole).toBool());
    EXPECT_TRUE(role(0, PublishedHistoryListModel::IsSelectedRole).toBool());

    // The detail's Duplicate asks about the record shown alone, whatever is marked.
    workspace().duplicateShownRecord();
    EXPECT_TRUE(shell().showingPublishedDraftDuplicateConfirmation);
    EXPECT_EQ(drafts().pendingPublishedDraftDuplicateIDs, std::vector<Uuid>{ids[0]});
    const auto one = WorkspaceDialogTexts::publishedDraftDuplicateConfirmation(
        drafts().pendingPublishedDraftDuplicateIDs);
    EXPECT_EQ(one.title, "Create 1 draft?");
    view->dialogs()->cancelPublishedDraftDuplicate();

    workspace().toggleSelectAllPublishedDraftsForBulkSelection();
    workspace().duplicateMarkedRecords();
    const auto three = WorkspaceDialogTexts::publishedDraftDuplicateConfirmation(
        drafts().pendingPublishedDraftDuplicateIDs);
    EXPECT_EQ(three.title, "Create 3 drafts?");
    EXPECT_EQ(three.buttons.front().title, "Create 3 Drafts");

    workspace().requestDeleteMarkedRecords();
    EXPECT_TRUE(shell().showingPublishedDraftDeleteConfirmation);
}

TEST_F(PublishedDraftsWorkspaceTest, CardsShowTheFirstPhotoStillOnDiskWithoutLookingAgainWhileDrawing)
{
    PublishedDraftRecord withPhotos = record("Brass lamp", 1, EbayEnvironment::production);
    withPhotos.images = {
        SavedDraftImage(Uuid::random(), "a.jpg", "a.jpg", 0), SavedDraftImage(Uuid::random(), "b.jpg", "b.jpg", 0),
        SavedDraftImage(Uuid::random(), "c.jpg", "c.jpg", 90), SavedDraftImage(Uuid::random(), "d.jpg", "../d.jpg", 0)};
    writePhoto("c.jpg");
    setRecords({withPhotos, record("Walnut stool", 2, std::nullopt)});
    workspace().appeared();
    const QUrl url = role(0, PublishedHistoryListModel::ImageURLRole).toUrl();
    EXPECT_EQ(url.fileName(), QStringLiteral("c.jpg"));
    EXPECT_EQ(role(0, PublishedHistoryListModel::ImageRotationDegreesRole).toInt(), 90);
    EXPECT_TRUE(role(1, PublishedHistoryListModel::ImageURLRole).toUrl().isEmpty());
    EXPECT_EQ(role(1, PublishedHistoryListModel::ImageRotationDegreesRole).toInt(), 0);
    auto* card = qobject_cast<PublishedDraftCardModel*>(
        role(0, PublishedHistoryListModel::CardModelRole).value<QObject*>());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->titleText(), "Brass lamp");

    // Drawing reads what the last look found; the pane coming on screen looks again.
    std::filesystem::remove(photoFolder() / "c.jpg");
    EXPECT_EQ(role(0, PublishedHistoryListModel::ImageURLRole).toUrl().fileName(), QStringLiteral("c.jpg"));
    workspace().appeared();
    EXPECT_TRUE(role(0, PublishedHistoryListModel::ImageURLRole).toUrl().isEmpty());
}

// The pane's first show lays the screen out in the turn it comes on screen in:
// a look at every record's photos there, over a folder nothing changed in,
// made that turn longer than a frame's work.
TEST_F(PublishedDraftsWorkspaceTest, ThePaneComingOnScreenLooksAtThePhotosAgainOnlyWhenTheirFolderChanged)
{
    PublishedDraftRecord withPhotos = record("Brass lamp", 1, EbayEnvironment::production);
    withPhotos.images = {SavedDraftImage(Uuid::random(), "a.jpg", "a.jpg", 0),
                         SavedDraftImage(Uuid::random(), "b.jpg", "b.jpg", 0),
                         SavedDraftImage(Uuid::random(), "l.jpg", "l.jpg", 0)};
    for (const char* name : {"a.jpg", "b.jpg"}) writePhoto(name);
    const auto settle = [&] {
        std::filesystem::last_write_time(photoFolder(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };
    settle();
    setRecords({withPhotos, record("Walnut stool", 2, std::nullopt)});
    workspace().appeared();
    const auto photoChanges = [&](const std::function<void()>& action) {
        QSignalSpy changes(workspace().listModel(), &QAbstractItemModel::dataChanged);
        action();
        return std::ranges::count_if(changes, [](const QList<QVariant>& change) {
            return change.at(2).value<QList<int>>().contains(PublishedHistoryListModel::ImageURLRole);
        });
    };
    const auto shownPhoto = [&] { return role(0, PublishedHistoryListModel::ImageURLRole).toUrl().fileName(); };

    EXPECT_EQ(photoChanges([&] { workspace().appeared(); }), 0);
    EXPECT_EQ(shownPhoto(), QStringLiteral("a.jpg"));

    // A photo gone changes its folder: the next show finds it gone, at once.
    std::filesystem::remove(photoFolder() / "a.jpg");
    EXPECT_EQ(photoChanges([&] { workspace().appeared(); }), 1);
    EXPECT_EQ(shownPhoto(), QStringLiteral("b.jpg"));

    // A link's file goes without its folder changing: a folder with one is looked at every time.
    const std::filesystem::path elsewhere = photoFolder().parent_path() / "linked-photo.jpg";
    std::ofstream(elsewhere) << "photo";
    std::filesystem::create_symlink(elsewhere, photoFolder() / "l.jpg");
    std::filesystem::remove(photoFolder() / "b.jpg");
    settle();
    workspace().appeared();
    EXPECT_EQ(shownPhoto(), QStringLiteral("l.jpg"));
    std::filesystem::remove(elsewhere);
    workspace().appeared();
    EXPECT_TRUE(shownPhoto().isEmpty());
}

TEST_F(PublishedDraftsWorkspaceTest, TheArchivedGalleryShowsItsPhotosButTakesNoChange)
{
    PublishedDraftRecord shown = record("Brass lamp", 1, EbayEnvironment::production);
    shown.images = {SavedDraftImage(Uuid::random(), "one.jpg", "p1.jpg", 0),
                    SavedDraftImage(Uuid::random(), "two.jpg", "p2.jpg", 90)};
    for (const char* name : {"p1.jpg", "p2.jpg"}) writePhoto(name);
    setRecords({shown});
    workspace().appeared();
    DraftPhotoGallery& gallery = *workspace().gallery();
    ASSERT_TRUE(gallery.hasPhotos());
    EXPECT_FALSE(gallery.canImport());
    for (const DraftPhotoCard& card : gallery.photos()->cards()) EXPECT_FALSE(card.canRemove);

    const QString second = QString::fromStdString(shown.images[1].id.uuidString());
    const QString file = QString::fromStdString((photoFolder() / "p1.jpg").string());
    gallery.importPhotos();
    EXPECT_FALSE(gallery.dropFiles({QUrl::fromLocalFile(file)}));
    gallery.setDropTargeted(true);
    gallery.rotatePhotoClockwise(second);
    gallery.reorderPhoto(second, QString());
    gallery.requestPhotoRemoval(second);
    EXPECT_FALSE(view->viewState().operationsState().pendingDraftPhotoDeletionContext);
    EXPECT_FALSE(gallery.isDropTargeted());
    EXPECT_FALSE(shell().savedDraftPhotoImportTarget);
    EXPECT_FALSE(shell().listingRowPhotoImportTarget);
    EXPECT_EQ(store().drafts()->publishedDraftWithID(shown.id)->images, shown.images);
    EXPECT_EQ(gallery.photos()->cards()[1].image.rotationDegrees, 90);
}

TEST_F(PublishedDraftsWorkspaceTest, TheGalleryKeepsEachRecordsChoiceAndOpensTheViewerThere)
{
    PublishedDraftRecord first = record("Brass lamp", 1, EbayEnvironment::production);
    first.images = {SavedDraftImage(Uuid::random(), "one.jpg", "p1.jpg", 0),
                    SavedDraftImage(Uuid::random(), "two.jpg", "p2.jpg", 0),
                    SavedDraftImage(Uuid::random(), "three.jpg", "p3.jpg", 180)};
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) writePhoto(name);
    PublishedDraftRecord second = record("Walnut stool", 2, EbayEnvironment::production);
    setRecords({first, second});
    workspace().appeared();
    DraftPhotoGallery& gallery = *workspace().gallery();
    EXPECT_EQ(gallery.previewCaption(), QStringLiteral("Photo 1 of 3"));
    EXPECT_TRUE(gallery.previewIsPrimary());
    EXPECT_FALSE(gallery.chosenPreviewID());

    gallery.choosePreview(QString::fromStdString(first.images[2].id.uuidString()));
    EXPECT_EQ(gallery.previewCaption(), QStringLiteral("Photo 3 of 3"));
    EXPECT_FALSE(gallery.previewIsPrimary());
    EXPECT_EQ(gallery.previewRotationDegrees(), 180.0);
    EXPECT_TRUE(
        gallery.photos()->data(gallery.photos()->index(2), DraftPhotoListModel::IsPreviewSelectedRole).toBool());
    gallery.openLightbox();
    ASSERT_TRUE(shell().photoViewerContext);
    EXPECT_EQ(shell().photoViewerContext->initialIndex, 2);
    EXPECT_EQ(shell().photoViewerContext->title, "Published Listing Photos");

    // Another record and back keeps the choice; the photo's file going shows the first again.
    workspace().selectRecord(QString::fromStdString(second.id.uuidString()));
    EXPECT_FALSE(gallery.hasPhotos());
    workspace().selectRecord(QString::fromStdString(first.id.uuidString()));
    EXPECT_EQ(gallery.previewCaption(), QStringLiteral("Photo 3 of 3"));
    std::filesystem::remove(photoFolder() / "p3.jpg");
    workspace().appeared();
    EXPECT_EQ(gallery.previewCaption(), QStringLiteral("Photo 1 of 2"));
    EXPECT_FALSE(
        gallery.photos()->data(gallery.photos()->index(0), DraftPhotoListModel::IsPreviewSelectedRole).toBool());
    writePhoto("p3.jpg");
    workspace().appeared();
    EXPECT_EQ(gallery.previewCaption(), QStringLiteral("Photo 3 of 3"));

    // Deleting the record drops its choice.
    store().drafts()->deletePublishedDrafts({first.id});
    EXPECT_FALSE(drafts().selectedPreviewImageIDByPublishedDraftID.contains(first.id));
}

TEST_F(PublishedDraftsWorkspaceTest, OnlyHttpsListingsAndLogsInsideTheLogsFolderAreOpened)
{
    PublishedDraftRecord value = record("Brass lamp", 1, EbayEnvironment::production, "110");
    const std::filesystem::path logs = store().locations().logsDirectoryPath;
    std::filesystem::create_directories(logs);
    std::ofstream(logs / "ebay-draft-upload-1.log") << "log";
    value.publishEvents[0].listingURL = Url::parse("https://www.ebay.com/itm/110");
    value.publishEvents[0].uploadLogPath = " " + (logs / "ebay-draft-upload-1.log").string() + " ";
    setRecords({value});
    workspace().appeared();
    PublishedDraftDetail& detail = *workspace().detail();
    ASSERT_TRUE(detail.canViewListing());
    detail.viewListing();
    detail.openUploadLog();
    ASSERT_EQ(navigator->opened.size(), 2u);
    EXPECT_EQ(navigator->opened[0].scheme(), "https");
    EXPECT_EQ(navigator->opened[1].filePath()->filename(), "ebay-draft-upload-1.log");

    // A file outside the logs folder, or another scheme, is never handed over.
    value.publishEvents[0].listingURL = Url::parse("file:///bin/sh");
    value.publishEvents[0].uploadLogPath = "/etc/passwd";
    store().drafts()->setPublishedDrafts({value});
    EXPECT_FALSE(detail.canViewListing());
    detail.openUploadLog();
    EXPECT_EQ(navigator->opened.size(), 2u);
    EXPECT_EQ(store().lastErrorMessageText(), QStringLiteral("Draft upload log file not found: /etc/passwd"));
}

TEST_F(PublishedDraftsWorkspaceTest, TheDetailCardsReadTheRecordShown)
{
    PublishedDraftRecord value = record("Brass lamp", 1, EbayEnvironment::sandbox, " 110 ");
    value.editorSnapshot.sku = "  ";
    value.editorSnapshot.description = "<b>Bright</b>";
    value.editorSnapshot.fieldValuesByName = {{"Brand", "Acme"}};
    PublishedDraftRecord bare = record("Walnut stool", 2, std::nullopt);
    setRecords({value, bare});
    workspace().appeared();
    PublishedDraftDetail& detail = *workspace().detail();
    EXPECT_EQ(detail.snapshotRows()->rows()[1].value, "-");
    EXPECT_TRUE(detail.hasItemSpecifics());
    EXPECT_EQ(detail.descriptionText(), QStringLiteral("<b>Bright</b>"));
    EXPECT_EQ(detail.listingRows()->rows().size(), 3u);
    EXPECT_TRUE(detail.hasPublishEvent());
    workspace().selectRecord(QString::fromStdString(bare.id.uuidString()));
    EXPECT_FALSE(detail.hasItemSpecifics());
    EXPECT_FALSE(detail.hasPublishEvent());
    EXPECT_FALSE(detail.canViewListing());
    EXPECT_FALSE(detail.canOpenUploadLog());
}

TEST_F(PublishedDraftsWorkspaceTest, ListVisibilityAndDropdownSearchTexts)
{
    setRecords(
        {record("Brass lamp", 1, EbayEnvironment::production), record("Walnut stool", 2, EbayEnvironment::production)});
    workspace().setSearchText(QStringLiteral("lamp"));
    EXPECT_EQ(workspace().visiblePublishedDraftIDs().size(), 1u);

    const Uuid shown = Uuid::random(), hidden = Uuid::random();
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.filteredSavedDraftsCache = SharedCache<std::vector<Uuid>>({shown});
        state.selectedSavedDraftIDsForBulkEditing = {shown, hidden};
    });
    EXPECT_EQ(visibleSavedDraftIDs(drafts()), std::set<Uuid>{shown});
    view->viewState().updateDraftsState(
        [](DraftsViewState& state) { state.filteredSavedDraftsCache = SharedCache<std::vector<Uuid>>(); });
    EXPECT_TRUE(visibleSavedDraftIDs(drafts()).empty());

    const std::string key = "mass-update|storeCategory";
    EXPECT_EQ(massUpdateDropdownSearchText(drafts(), key, "Lamps"), "Lamps");
    setMassUpdateDropdownSearchText(view->viewState(), key, "La");
    EXPECT_EQ(massUpdateDropdownSearchText(drafts(), key, "Lamps"), "La");
    // Cleared by the seller: the empty text wins over the selection's.
    setMassUpdateDropdownSearchText(view->viewState(), key, "");
    EXPECT_EQ(massUpdateDropdownSearchText(drafts(), key, "Lamps"), "");
}

} // namespace
} // namespace quendral

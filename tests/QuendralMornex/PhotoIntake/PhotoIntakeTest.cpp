// The photo intake over the real store and main view: the lists follow the
// store, a drag carries what the seller expects, drops on the library return
// photos or refuse, the group cards' roles follow selections and runs, and
// the fixed-count workspace's buttons do what they say only while enabled.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QVariantMap>

#include <memory>
#include <set>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoIntake/PhotoIntake.h"
#include "QuendralMornex/PhotoIntake/PhotoLibraryImport.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "support/AppStoreFixture.h"
#include "support/ProviderTestHelpers.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct PhotoIntakeTest : ::testing::Test, test_support::AppStoreFixture {
    ContentView& view()
    {
        if (!view_) view_ = std::make_unique<ContentView>(store());
        return *view_;
    }
    PhotoIntake& intake() { return *view().photoIntake(); }
    PhotoLibraryStore& library() { return *store().photoLibrary(); }

    /// A library photo whose file exists.
    ImportedImage photo(const std::string& name)
    {
        const Uuid id = Uuid::random();
        const std::string stored = id.uuidString() + ".jpg";
        files::writeAtomically(store().backings().imageFolder / stored, test::jpegPhoto(32, 24));
        return ImportedImage(id, name, stored, now);
    }
    static QString text(const Uuid& id) { return QString::fromStdString(id.uuidString()); }
    QVariant libraryData(int row, int role) { return intake().library()->data(intake().library()->index(row), role); }
    QVariant rowData(int row, int role) { return intake().rows()->data(intake().rows()->index(row, 0), role); }
    QVariantMap button(const QVariantList& buttons, PhotoIntake::FixedCountAction action)
    {
        for (const auto& entry : buttons)
            if (entry.toMap().value("action").toInt() == action) return entry.toMap();
        return {};
    }

private:
    std::unique_ptr<ContentView> view_;
};

TEST_F(PhotoIntakeTest, TheLibraryListFollowsTheStoreAndReachesFilesOnlyThroughTheResolver)
{
    const ImportedImage a = photo("a.jpg");
    ImportedImage hostile = photo("b.jpg");
    hostile.storedFilename = "../outside.jpg";
    library().setAvailableImages({a, hostile});
    ASSERT_EQ(intake().library()->count(), 2);
    EXPECT_EQ(libraryData(0, PhotoImageURLRole).toUrl().toLocalFile().toStdString(),
              (store().backings().imageFolder / a.storedFilename).string());
    // A stored name that is not a plain file name gives no address at all.
    EXPECT_TRUE(libraryData(1, PhotoImageURLRole).toUrl().isEmpty());

    // A click toggles one photo and announces the selection role alone.
    QSignalSpy changed(intake().library(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(intake().library(), &QAbstractItemModel::modelReset);
    intake().toggleLibrarySelection(text(a.id));
    EXPECT_TRUE(libraryData(0, PhotoIsSelectedRole).toBool());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(2).value<QList<int>>(), QList<int>{PhotoIsSelectedRole});
    EXPECT_EQ(reset.count(), 0);
    intake().toggleLibrarySelection(text(a.id));
    EXPECT_FALSE(libraryData(0, PhotoIsSelectedRole).toBool());
}

TEST_F(PhotoIntakeTest, DragsCarryTheSelectionInLibraryOrderAndDropsOnTheLibraryReturnPhotos)
{
    const ImportedImage a = photo("a.jpg"), b = photo("b.jpg"), c = photo("c.jpg"), d = photo("d.jpg");
    library().setAvailableImages({a, b, c, d});
    // Clicked out of order; the drag follows the library.
    intake().toggleLibrarySelection(text(c.id));
    intake().toggleLibrarySelection(text(a.id));
    intake().toggleLibrarySelection(text(b.id));
    EXPECT_EQ(intake().beginLibraryDrag(text(b.id)), text(a.id));
    ASSERT_TRUE(view().dragState()->draggedImageContext);
    EXPECT_EQ(view().dragState()->draggedImageContext->imageIDs, (std::vector<Uuid>{a.id, b.id, c.id}));
    // Library photos dropped back on the library: nothing moves, the drop is refused.
    EXPECT_FALSE(intake().dropOnLibrary({}));
    EXPECT_FALSE(view().dragState()->draggedImageContext);
    // An unselected photo drags alone.
    intake().beginLibraryDrag(text(d.id));
    EXPECT_EQ(view().dragState()->draggedImageContext->imageIDs, std::vector<Uuid>{d.id});
    intake().endDrag();

    // Two photos into a group, then one of them back to the library.
    ASSERT_TRUE(store().photoLibrary()->addSelectionAsRow());
    const Uuid rowID = library().rows().front().id;
    EXPECT_EQ(library().rows().front().images.size(), 3u);
    intake().beginRowPhotoDrag(text(rowID), text(b.id));
    EXPECT_EQ(view().dragState()->draggedImageContext->sourceRowID, rowID);
    EXPECT_TRUE(intake().dropOnLibrary({}));
    EXPECT_EQ(library().rows().front().images.size(), 2u);
    // The whole group selected and dragged back: refused, the group keeps its photos.
    intake().toggleRowPhotoSelection(text(rowID), text(a.id));
    intake().toggleRowPhotoSelection(text(rowID), text(c.id));
    intake().beginRowPhotoDrag(text(rowID), text(a.id));
    EXPECT_EQ(view().dragState()->draggedImageContext->imageIDs, (std::vector<Uuid>{a.id, c.id}));
    EXPECT_FALSE(intake().dropOnLibrary({}));
    EXPECT_EQ(library().rows().front().images.size(), 2u);
    EXPECT_EQ(store().lastErrorMessage(),
              "A draft must keep at least one photo. Add another photo before removing this one.");

    // Files from outside go to the dropped-file resolver: a text file alone is refused and told.
    const fs::path textFile = appFolder.parent_path() / "notes.txt";
    files::writeAtomically(textFile, std::string_view("not a photo"));
    EXPECT_TRUE(intake().acceptsLibraryDrag());
    intake().dropOnLibrary({QUrl::fromLocalFile(QString::fromStdString(textFile.string()))});
    EXPECT_EQ(store().lastErrorMessage(), "Only image files can be dropped into the photo library.");
    EXPECT_EQ(library().availableImages().size(), 2u);
    // During a run the library refuses files from outside as they enter.
    store().runs()->setIsRunningRows(true);
    EXPECT_FALSE(intake().acceptsLibraryDrag());
    store().runs()->setIsRunningRows(false);
    bool handedOver = false;
    intake().setWiring({.importDroppedFiles = [&](const QList<QUrl>& urls, const QVariantMap&) {
        handedOver = urls.size() == 1;
        return true;
    }});
    EXPECT_TRUE(intake().dropOnLibrary({QUrl::fromLocalFile("/tmp/x.jpg")}));
    EXPECT_TRUE(handedOver);
}

TEST_F(PhotoIntakeTest, GroupCardsFollowSelectionsRunsAndSingleExpandMode)
{
    const ImportedImage a = photo("a.jpg"), b = photo("b.jpg"), c = photo("c.jpg");
    library().setRows({ImageRow{Uuid::random(), {a, b, c}, now}, ImageRow{Uuid::random(), {photo("d.jpg")}, now}});
    const Uuid first = library().rows()[0].id, second = library().rows()[1].id;
    ASSERT_EQ(intake().rows()->count(), 2);
    EXPECT_EQ(rowData(1, GroupRowsModel::GroupTagRole).toString(), "Group 2");
    EXPECT_EQ(rowData(1, GroupRowsModel::PhotoCountTagRole).toString(), "1 photo");
    EXPECT_EQ(rowData(0, GroupRowsModel::RemoveSelectedTitleRole).toString(), "Remove Selected (0)");
    EXPECT_FALSE(rowData(0, GroupRowsModel::RemoveSelectedEnabledRole).toBool());

    intake().toggleRowPhotoSelection(text(first), text(a.id));
    intake().toggleRowPhotoSelection(text(first), text(c.id));
    EXPECT_EQ(rowData(0, GroupRowsModel::RemoveSelectedTitleRole).toString(), "Remove Selected (2)");
    EXPECT_TRUE(rowData(0, GroupRowsModel::RemoveSelectedEnabledRole).toBool());
    intake().toggleRowPhotoSelection(text(first), text(b.id));
    EXPECT_FALSE(rowData(0, GroupRowsModel::RemoveSelectedEnabledRole).toBool());
    EXPECT_EQ(rowData(0, GroupRowsModel::RemoveSelectedTooltipRole).toString().toStdString(),
              "A draft must keep at least one photo. Add another photo before removing this one.");

    // A queue status shows run activity on that group only.
    EXPECT_FALSE(rowData(0, GroupRowsModel::HasRunActivityRole).toBool());
    library().setRowQueueStatus(second, RowQueueStatus::completed);
    EXPECT_TRUE(rowData(1, GroupRowsModel::HasRunActivityRole).toBool());
    EXPECT_FALSE(rowData(0, GroupRowsModel::HasRunActivityRole).toBool());

    // Notes are stored as typed.
    intake().setRowNote(text(first), "Boxed");
    EXPECT_EQ(rowData(0, GroupRowsModel::NoteRole).toString(), "Boxed");

    // Single-expand mode: one card at a time.
    EXPECT_TRUE(rowData(0, GroupRowsModel::IsExpandedRole).toBool());
    view().viewState().updateDraftsState([](DraftsViewState& drafts) { drafts.isPostRunCollapseMode = true; });
    view().viewState().updateShellState([](ShellViewState& shell) { shell.expandedRunRowID.reset(); });
    EXPECT_TRUE(intake().isSingleExpandMode());
    EXPECT_FALSE(rowData(0, GroupRowsModel::IsExpandedRole).toBool());
    intake().toggleRowExpansion(text(first));
    EXPECT_TRUE(rowData(0, GroupRowsModel::IsExpandedRole).toBool());
    intake().toggleRowExpansion(text(second));
    EXPECT_FALSE(rowData(0, GroupRowsModel::IsExpandedRole).toBool());
    EXPECT_TRUE(rowData(1, GroupRowsModel::IsExpandedRole).toBool());
    intake().toggleRowExpansion(text(second));
    EXPECT_FALSE(view().viewState().shellState().expandedRunRowID);

    intake().removeRow(text(first));
    EXPECT_EQ(intake().rows()->count(), 1);
    EXPECT_EQ(rowData(0, GroupRowsModel::GroupTagRole).toString(), "Group 1");
    EXPECT_EQ(library().availableImages().size(), 3u);
}

TEST_F(PhotoIntakeTest, PanelAndRowsTitleFollowTheRunAndThePostRunResults)
{
    EXPECT_EQ(intake().panel(), PhotoIntake::LibraryAndRows);
    EXPECT_EQ(intake().rowsTitle(), "Groups");
    EXPECT_EQ(intake().rowsEmptyState().value("title").toString(), "No Groups Yet");
    store().runs()->setIsRunningRows(true);
    EXPECT_EQ(intake().panel(), PhotoIntake::RowsOnly);
    EXPECT_EQ(intake().rowsTitle(), "Group Progress");
    EXPECT_EQ(intake().rowsEmptyState().value("description").toString(),
              "Group progress appears here while Draft Builder is active.");
    view().viewState().updateDraftsState([](DraftsViewState& drafts) {
        drafts.isPostRunCollapseMode = true;
        drafts.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
    });
    EXPECT_EQ(intake().panel(), PhotoIntake::PostRunDraftQueue);
    EXPECT_EQ(intake().rowsTitle(), "Groups");
    store().runs()->setIsRunningRows(false);
}

TEST_F(PhotoIntakeTest, FixedCountIntakeBuildsReviewsAndStartsOnlyWithGroupsLeft)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::fastItemIdentification();
    configuration.photosPerRowOption = RunPhotosPerRowOption::three;
    ASSERT_TRUE(store().runs()->beginFixedCountRowBuildWorkflow(configuration));
    view().setMainScreenMode(MainScreenMode::fastID);
    ASSERT_TRUE(intake().isFixedCountIntakeActive());
    EXPECT_EQ(intake().fixedCountIntakeSubtitle(),
              "Import photos, review the library in filename order, then build locked 3-photo groups.");
    EXPECT_FALSE(button(intake().fixedCountIntakeButtons(), PhotoIntake::BuildGroups).value("enabled").toBool());

    std::vector<ImportedImage> seven;
    for (const char* name : {"g.jpg", "b.jpg", "A.jpg", "c.jpg", "e.jpg", "d.jpg", "f.jpg"})
        seven.push_back(photo(name));
    library().setAvailableImages(seven);
    const std::string warning = "Build Groups requires the photo library count to be divisible by 3. Delete photos or "
                                "empty the library first.";
    EXPECT_EQ(intake().fixedCountIntakeWarning().toStdString(), warning);
    // Pressing "Build Groups" says why and asks nothing.
    intake().triggerFixedCount(PhotoIntake::BuildGroups);
    EXPECT_EQ(store().lastErrorMessage(), warning);
    EXPECT_FALSE(view().viewState().shellState().showingFixedCountBuildConfirmation);
    // Delete Selected works only with a selection.
    intake().triggerFixedCount(PhotoIntake::DeleteSelected);
    EXPECT_EQ(library().availableImages().size(), 7u);
    intake().toggleLibrarySelection(text(seven[0].id));
    intake().triggerFixedCount(PhotoIntake::DeleteSelected);
    EXPECT_EQ(library().availableImages().size(), 6u);
    EXPECT_TRUE(intake().fixedCountIntakeWarning().isEmpty());
    intake().triggerFixedCount(PhotoIntake::BuildGroups);
    ASSERT_TRUE(view().viewState().shellState().showingFixedCountBuildConfirmation);
    view().dialogs()->confirmFixedCountBuild();
    ASSERT_FALSE(intake().isFixedCountIntakeActive());
    const QVariantList built = intake().fixedCountBuiltRows();
    ASSERT_EQ(built.size(), 2);
    EXPECT_EQ(built[1].toMap().value("groupTag").toString(), "Group 2");
    EXPECT_EQ(built[1].toMap().value("photoCountTag").toString(), "3 photos");
    // No key for the provider: the warning names the run button, which stays off.
    EXPECT_EQ(intake().fixedCountReviewWarning().toStdString(),
              "Run Fast ID stays disabled until the selected AI provider has a saved API key.");
    EXPECT_FALSE(button(intake().fixedCountReviewButtons(), PhotoIntake::Run).value("enabled").toBool());
    EXPECT_EQ(button(intake().fixedCountReviewButtons(), PhotoIntake::Run).value("text").toString(), "Run Fast ID");

    // Every group removed: a confirmed run commits nothing and clears nothing.
    intake().removeBuiltRow(built[0].toMap().value("rowID").toString());
    intake().removeBuiltRow(built[1].toMap().value("rowID").toString());
    EXPECT_TRUE(intake().fixedCountBuiltRows().isEmpty());
    view().dragState()->beginRowDrag(text(Uuid::random()));
    view().viewState().updateShellState([](ShellViewState& shell) { shell.showingFixedCountRunConfirmation = true; });
    view().dialogs()->confirmFixedCountRun();
    EXPECT_FALSE(view().viewState().shellState().showingFixedCountRunConfirmation);
    EXPECT_TRUE(view().dragState()->draggedRowID) << "the per-run state stays as it was";
    EXPECT_TRUE(store().isFixedCountRowBuildActive());

    // Back to the library: removed groups' photos are gone for good.
    intake().triggerFixedCount(PhotoIntake::BackToLibrary);
    EXPECT_TRUE(intake().isFixedCountIntakeActive());
    EXPECT_TRUE(library().availableImages().empty());
}

TEST_F(PhotoIntakeTest, ABackgroundImportCopiesOnAWorkerAndAddsThePhotosInOneStep)
{
    store();
    const fs::path source = appFolder.parent_path() / "import-source";
    fs::create_directories(source);
    std::vector<fs::path> files;
    for (const char* name : {"b.jpg", "a.jpg"}) {
        files::writeAtomically(source / name, test::jpegPhoto(16, 16));
        files.push_back(source / name);
    }
    files.push_back(source / "missing.jpg");
    bool finished = false;
    QSignalSpy changes(&library(), &PhotoLibraryStore::availableImagesChanged);
    PhotoLibraryImport::importImagesInBackground(store(), files, [&] { finished = true; });
    EXPECT_FALSE(finished);
    for (int wait = 0; wait < 500 && !finished; ++wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(library().availableImages().size(), 2u);
    EXPECT_EQ(library().availableImages()[0].originalFilename, "a.jpg");
    EXPECT_TRUE(fs::exists(store().backings().imageFolder / library().availableImages()[0].storedFilename));
    ASSERT_TRUE(store().lastErrorMessage());
    EXPECT_NE(store().lastErrorMessage()->find("missing.jpg"), std::string::npos);

    // A run that starts before the copies land takes none of them, and the copies go.
    finished = false;
    PhotoLibraryImport::importImagesInBackground(store(), {source / "a.jpg"}, [&] { finished = true; });
    store().runs()->setIsRunningRows(true);
    for (int wait = 0; wait < 500 && !finished; ++wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    ASSERT_TRUE(finished);
    store().runs()->setIsRunningRows(false);
    EXPECT_EQ(library().availableImages().size(), 2u);
    std::size_t stored = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(store().backings().imageFolder)) ++stored;
    EXPECT_EQ(stored, 2u);
}

// Copies for a row or a draft are made on a worker too; copies that no longer
// have a place when they land (the row went, the draft filled up) are deleted,
// and so are those of an import the closing store cancels.
TEST_F(PhotoIntakeTest, RowAndDraftImportsCopyOnAWorkerAndDeleteCopiesThatGoNowhere)
{
    const fs::path source = appFolder.parent_path() / "row-import-source";
    fs::create_directories(source);
    std::vector<fs::path> files;
    for (const char* name : {"r1.jpg", "r2.jpg", "r3.jpg"}) {
        files::writeAtomically(source / name, test::jpegPhoto(16, 16));
        files.push_back(source / name);
    }
    const auto storedCount = [](const fs::path& folder) {
        std::size_t count = 0;
        if (fs::exists(folder))
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
        return count;
    };
    const fs::path photos = store().backings().imageFolder;
    const ImportedImage first = photo("first.jpg");
    const Uuid rowID = Uuid::random();
    library().setRows({ImageRow{.id = rowID, .images = {first}, .createdAt = now}});

    // Into the row, in front of its photo; the store takes them in one step.
    QSignalSpy rowChanges(&library(), &PhotoLibraryStore::rowsChanged);
    PhotoLibraryImport::importImagesIntoRowInBackground(store(), files, rowID, first.id);
    EXPECT_EQ(library().rows().front().images.size(), 1u);
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_EQ(rowChanges.count(), 1);
    ASSERT_EQ(library().rows().front().images.size(), 4u);
    EXPECT_EQ(library().rows().front().images[0].originalFilename, "r1.jpg");
    EXPECT_EQ(library().rows().front().images[3], first);
    EXPECT_EQ(storedCount(photos), 4u);

    // The row goes before the copies land: nothing is added and the copies go.
    PhotoLibraryImport::importImagesIntoRowInBackground(store(), files, rowID, std::nullopt);
    library().setRows({});
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_EQ(storedCount(photos), 4u);

    // A draft with room for two: two copies are made and taken, the limit is told.
    std::vector<SavedDraftImage> taken;
    PhotoLibraryImport::importSavedDraftImagesInBackground(
        store(), files, 2, [&](const PhotoLibraryImport::TakeCopiedSavedDraftImages& take) { taken = take(2); });
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].originalFilename, "r2.jpg");
    EXPECT_EQ(store().lastErrorMessage(), "Only 2 photos were added. A draft listing can include up to 24 photos.");
    const fs::path draftPhotos = store().backings().draftImagesDirectoryPath;
    EXPECT_EQ(storedCount(draftPhotos), 2u);
    // The draft filled up meanwhile: one fits, the other copy goes; a take
    // that never asks keeps none.
    PhotoLibraryImport::importSavedDraftImagesInBackground(
        store(), files, 2, [&](const PhotoLibraryImport::TakeCopiedSavedDraftImages& take) { taken = take(1); });
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_EQ(taken.size(), 1u);
    PhotoLibraryImport::importSavedDraftImagesInBackground(
        store(), files, 3, [](const PhotoLibraryImport::TakeCopiedSavedDraftImages&) {});
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_EQ(storedCount(draftPhotos), 3u);

    // The store closes while a library import runs: no copy is left behind.
    const auto storedNames = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(photos)) names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = storedNames();
    bool finished = false;
    PhotoLibraryImport::importImagesInBackground(store(), files, [&] { finished = true; });
    reopenStore();
    EXPECT_FALSE(finished);
    for (const std::string& name : storedNames()) EXPECT_TRUE(before.contains(name)) << name;
}

} // namespace
} // namespace quendral

#include "QuendralMornex/PhotoIntake/WorkspaceImporters.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct WorkspaceImportersTest : ::testing::Test, test_support::AppStoreFixture {
    test_support::ScratchFolder picked;
    std::unique_ptr<ContentView> view;
    WorkspaceImporters* importers = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        importers = view->importers();
        ASSERT_TRUE(importers);
    }

    QUrl photo(const std::string& name)
    {
        std::ofstream(picked / name) << "photo bytes of " << name;
        return QUrl::fromLocalFile(QString::fromStdString((picked / name).string()));
    }

    /// The layer as the main window attaches it.
    std::unique_ptr<testing_support::LoadedView> loadLayer()
    {
        auto layer = std::make_unique<testing_support::LoadedView>(
            QStringLiteral("PhotoIntake/WorkspaceImportersLayer.qml"),
            QVariantMap{{QStringLiteral("importers"), QVariant::fromValue(importers)}});
        testing_support::processEventsFor(50ms);
        return layer;
    }
    static bool isOpen(QObject* dialog) { return dialog->property("visible").toBool(); }
};

TEST_F(WorkspaceImportersTest, OnlyImageFilesCanBeChosen)
{
    const QStringList filters = WorkspaceImporters::imageNameFilters();
    ASSERT_EQ(filters.size(), 1) << "one filter: no way to switch to all files";
    const QString filter = filters.front();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Images (")));
    for (const char* pattern : {"*.jpg", "*.JPG", "*.jpeg", "*.png", "*.heic", "*.webp"}) {
        EXPECT_TRUE(filter.contains(QLatin1String(" ") + QLatin1String(pattern) + QLatin1String(" ")) ||
                    filter.contains(QLatin1String("(") + QLatin1String(pattern) + QLatin1String(" ")))
            << pattern;
    }
    for (const char* pattern : {"*.txt", "*.pdf", "*.csv"}) EXPECT_FALSE(filter.contains(QLatin1String(pattern)));
}

TEST_F(WorkspaceImportersTest, EachPanelIsMadeWhenFirstAskedForAndAsksForSeveralFiles)
{
    const Uuid rowID = Uuid::random();
    store().photoLibrary()->setRows({ImageRow{.id = rowID, .images = {}, .createdAt = now}});
    auto layer = loadLayer();
    // QtQuick.Dialogs' FileDialog.OpenFiles; the desktop's own dialog then lets
    // the seller pick many photos at once.
    constexpr int openFiles = 1;
    struct Case {
        const char* name;
        std::function<void(ShellViewState&)> ask;
    };
    const std::vector<Case> cases{
        {"libraryImporter", [](ShellViewState& s) { s.showingImporter = true; }},
        {"rowImporter", [&](ShellViewState& s) { s.listingRowPhotoImportTarget = rowID; }},
        {"draftImporter", [](ShellViewState& s) { s.savedDraftPhotoImportTarget = Uuid::random(); }},
    };
    for (const Case& c : cases) EXPECT_FALSE(layer->find(QString::fromLatin1(c.name))) << c.name << " made unasked";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->viewState().updateShellState(c.ask);
        QObject* dialog = nullptr;
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            dialog = layer->find(QString::fromLatin1(c.name));
            return dialog && isOpen(dialog);
        })) << "it opens as soon as it is asked for";
        EXPECT_EQ(dialog->property("fileMode").toInt(), openFiles);
        EXPECT_EQ(dialog->property("nameFilters").toStringList(), WorkspaceImporters::imageNameFilters());
        QMetaObject::invokeMethod(dialog, "reject");
        testing_support::processEventsFor(20ms);
        EXPECT_FALSE(isOpen(dialog));
    }
    EXPECT_TRUE(layer->problems().isEmpty()) << layer->problems().join('\n').toStdString();
}

TEST_F(WorkspaceImportersTest, TheLibraryImporterOpensWithItsFlagAndImportsWhatWasChosen)
{
    auto layer = loadLayer();
    view->viewState().updateShellState([](ShellViewState& s) { s.showingImporter = true; });
    QObject* dialog = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        dialog = layer->find(QStringLiteral("libraryImporter"));
        return dialog && isOpen(dialog);
    }));
    // Closing the panel without a choice clears the flag.
    QMetaObject::invokeMethod(dialog, "reject");
    testing_support::processEventsFor(20ms);
    EXPECT_FALSE(view->viewState().shellState().showingImporter);
    EXPECT_TRUE(store().photoLibrary()->availableImages().empty());

    // Asked again, the same panel opens.
    view->viewState().updateShellState([](ShellViewState& s) { s.showingImporter = true; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return isOpen(dialog); }));
    EXPECT_EQ(layer->find(QStringLiteral("libraryImporter")), dialog);
    importers->finish(WorkspaceImporters::LibraryImporter, {photo("a.jpg"), photo("b.JPG")});
    EXPECT_FALSE(view->viewState().shellState().showingImporter);
    EXPECT_TRUE(store().photoLibrary()->availableImages().empty()) << "the copies run on a worker";
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    ASSERT_EQ(store().photoLibrary()->availableImages().size(), 2u);
    EXPECT_EQ(store().photoLibrary()->availableImages()[1].originalFilename, "b.JPG");
    EXPECT_TRUE(layer->problems().isEmpty()) << layer->problems().join('\n').toStdString();
}

TEST_F(WorkspaceImportersTest, TheGroupImporterAppendsToItsRowAndClearsItsTargetWhateverHappens)
{
    const Uuid rowID = Uuid::random();
    const ImportedImage existing(Uuid::random(), "first.jpg", "first-stored.jpg", now);
    store().photoLibrary()->setRows({ImageRow{.id = rowID, .images = {existing}, .createdAt = now}});
    auto layer = loadLayer();
    view->viewState().updateShellState([&](ShellViewState& s) { s.listingRowPhotoImportTarget = rowID; });
    QObject* dialog = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        dialog = layer->find(QStringLiteral("rowImporter"));
        return dialog && isOpen(dialog);
    }));
    QMetaObject::invokeMethod(dialog, "reject");
    testing_support::processEventsFor(20ms);
    EXPECT_FALSE(view->viewState().shellState().listingRowPhotoImportTarget) << "cancelled: no target left";

    view->viewState().updateShellState([&](ShellViewState& s) { s.listingRowPhotoImportTarget = rowID; });
    importers->finish(WorkspaceImporters::RowImporter, {photo("c.png"), photo("d.png")});
    EXPECT_FALSE(view->viewState().shellState().listingRowPhotoImportTarget);
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    const std::vector<ImportedImage>& images = store().photoLibrary()->rows().front().images;
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0], existing) << "appended after the group's photos";
    EXPECT_EQ(images[1].originalFilename, "c.png");
    EXPECT_EQ(images[2].originalFilename, "d.png");

    // A pick that failed: the message with the importer's prefix, the target gone.
    view->viewState().updateShellState([&](ShellViewState& s) { s.listingRowPhotoImportTarget = rowID; });
    importers->finish(WorkspaceImporters::RowImporter, {QUrl(QStringLiteral("https://example.com/e.jpg"))});
    EXPECT_EQ(store().lastErrorMessage(),
              "Failed to import group photos: Only files on this computer can be imported.");
    EXPECT_FALSE(view->viewState().shellState().listingRowPhotoImportTarget);
    EXPECT_EQ(store().photoLibrary()->rows().front().images.size(), 3u);

    // Files chosen after the target went (a reset meanwhile) go nowhere.
    importers->finish(WorkspaceImporters::RowImporter, {photo("f.png")});
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_EQ(store().photoLibrary()->rows().front().images.size(), 3u);
    EXPECT_TRUE(layer->problems().isEmpty()) << layer->problems().join('\n').toStdString();
}

TEST_F(WorkspaceImportersTest, TheDraftImporterStagesPhotosIntoTheDraftsWorkingList)
{
    const Uuid draftID = Uuid::random();
    std::vector<Uuid> autosaves;
    QObject::connect(importers, &WorkspaceImporters::savedDraftAutosaveRequested,
                     [&](const Uuid& id) { autosaves.push_back(id); });
    view->viewState().updateShellState([&](ShellViewState& s) { s.savedDraftPhotoImportTarget = draftID; });
    EXPECT_TRUE(importers->draftImporterOpen());
    importers->finish(WorkspaceImporters::DraftImporter, {photo("g.jpg")});
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));

    EXPECT_FALSE(view->viewState().shellState().savedDraftPhotoImportTarget);
    const DraftsViewState& drafts = view->viewState().draftsState();
    ASSERT_TRUE(drafts.savedDraftImageEditsByID.contains(draftID));
    const std::vector<SavedDraftImage>& images = drafts.savedDraftImageEditsByID.at(draftID);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(drafts.stagedSavedDraftImportedFilenamesByDraftID.at(draftID).contains(images[0].storedFilename));
    EXPECT_TRUE(fs::exists(store().backings().draftImagesDirectoryPath / images[0].storedFilename));
    EXPECT_TRUE(autosaves.empty()) << "a draft the store does not hold is not autosaved";

    view->viewState().updateShellState([&](ShellViewState& s) { s.savedDraftPhotoImportTarget = draftID; });
    importers->finish(WorkspaceImporters::DraftImporter, {QUrl(QStringLiteral("ftp://example.com/h.jpg"))});
    EXPECT_EQ(store().lastErrorMessage(),
              "Failed to import draft photos: Only files on this computer can be imported.");
}

// The library importer's outcomes: several files in one import; nothing
// during a run (the store ignores it); a failed pick told with its prefix.
TEST_F(WorkspaceImportersTest, TheLibraryImportersOutcomes)
{
    struct Case {
        std::string name;
        bool running;
        QList<QUrl> files;
        std::size_t added;
        std::optional<std::string> message;
    };
    const std::vector<Case> cases = {
        {"several files", false, {photo("k.jpg"), photo("l.heic"), photo("m.png")}, 3, std::nullopt},
        {"during a run", true, {photo("n.jpg")}, 0, std::nullopt},
        {"a failed pick",
         false,
         {QUrl(QStringLiteral("https://example.com/o.jpg"))},
         0,
         "Failed to import images: Only files on this computer can be imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().clearLastErrorMessages();
        store().runs()->setIsRunningRows(c.running);
        view->viewState().updateShellState([](ShellViewState& s) { s.showingImporter = true; });
        const std::size_t before = store().photoLibrary()->availableImages().size();
        importers->finish(WorkspaceImporters::LibraryImporter, c.files);
        ASSERT_TRUE(test_support::waitForStoreJobs(store()));
        EXPECT_FALSE(view->viewState().shellState().showingImporter);
        EXPECT_EQ(store().photoLibrary()->availableImages().size() - before, c.added);
        EXPECT_EQ(store().lastErrorMessage(), c.message);
    }
    store().runs()->setIsRunningRows(false);
}

} // namespace
} // namespace quendral

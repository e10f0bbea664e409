// A seller drags two photos and a text file out of the file manager onto the
// photo library of the main window: the drop goes through the window's own
// event handling to the library card's drop area, and the two photos arrive
// in one import, the text file left out without a word.

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct DroppedPhotosEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    test_support::ScratchFolder fileManager;
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;

    void SetUp() override
    {
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    }
    void TearDown() override { app.reset(); }

    QString fileURL(const std::string& name, const std::string& contents)
    {
        std::ofstream(fileManager / name) << contents;
        return QUrl::fromLocalFile(QString::fromStdString((fileManager / name).string())).toString();
    }
};

TEST_F(DroppedPhotosEndToEndTest, TwoPhotosAndATextFileFromTheFileManagerMakeOneImportOfTwoPhotos)
{
    ContentView& view = *app->contentView();
    AppStore& appStore = *app->store();
    QQmlApplicationEngine engine;
    QStringList warnings;
    QQuickWindow* window = testing_support::loadMainWindow(engine, *app, warnings);
    ASSERT_TRUE(window);
    // Past the workflow's setup, the run workspace shows the library, empty.
    view.viewState().updateShellState([](ShellViewState& shell) { shell.hasCompletedWorkflowSetup = true; });
    // The library's card shows in the run workspace's face of the moment
    // (the library and rows, or the fixed-count intake): the drop area shown.
    const auto shownDropArea = [&]() -> QQuickItem* {
        std::vector<QQuickItem*> next{window->contentItem()};
        while (!next.empty()) {
            QQuickItem* item = next.back();
            next.pop_back();
            if (item->objectName() == QStringLiteral("photoLibraryDropArea") && item->isVisible() &&
                item->width() > 0 && item->height() > 0)
                return item;
            for (QQuickItem* child : item->childItems()) next.push_back(child);
        }
        return nullptr;
    };
    QQuickItem* area = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return (area = shownDropArea()) != nullptr; }));

    // Every state the library passes through: one import shows none with a single photo.
    std::set<std::size_t> librarySizes;
    QObject::connect(appStore.photoLibrary(), &PhotoLibraryStore::availableImagesChanged, window,
                     [&] { librarySizes.insert(appStore.photoLibrary()->availableImages().size()); });

    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 (fileURL("IMG_0001.JPG", "front of the lamp") + "\r\n" + fileURL("IMG_0002.heic", "back of the lamp") +
                  "\r\n" + fileURL("listing notes.txt", "brass") + "\r\n")
                     .toUtf8());
    const QPoint centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(test_support::waitForStoreJobs(appStore));

    const std::vector<ImportedImage>& library = appStore.photoLibrary()->availableImages();
    ASSERT_EQ(library.size(), 2u);
    EXPECT_EQ(library[0].originalFilename, "IMG_0001.JPG");
    EXPECT_EQ(library[1].originalFilename, "IMG_0002.heic");
    EXPECT_EQ(librarySizes.count(1), 0u) << "one import call, not one per photo";
    EXPECT_EQ(appStore.lastErrorMessage(), std::nullopt);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
} // namespace quendral

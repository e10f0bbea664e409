// A seller drags two photos and a text file out of the file manager onto the
// photo library of the application: the drop goes through the window's own
// event handling to the library's drop area, and the two photos arrive in
// one import, the text file left out without a word.

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QQuickWindow>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using testing_support::QuickScene;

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
    QuickScene::Options options;
    options.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(&view)}};
    auto scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    property ContentView contentView
    PhotoFileDropArea { objectName: "libraryDropArea"; anchors.fill: parent; resolver: parent.contentView.droppedFiles }
})qml",
                                        options);

    // Every state the library passes through: one import shows none with a single photo.
    std::set<std::size_t> librarySizes;
    QObject::connect(appStore.photoLibrary(), &PhotoLibraryStore::availableImagesChanged, scene->root(),
                     [&] { librarySizes.insert(appStore.photoLibrary()->availableImages().size()); });

    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 (fileURL("IMG_0001.JPG", "front of the lamp") + "\r\n" + fileURL("IMG_0002.heic", "back of the lamp") +
                  "\r\n" + fileURL("listing notes.txt", "brass") + "\r\n")
                     .toUtf8());
    const QPoint centre(200, 150);
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene->window(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene->window(), &move);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene->window(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(test_support::waitForStoreJobs(appStore));

    const std::vector<ImportedImage>& library = appStore.photoLibrary()->availableImages();
    ASSERT_EQ(library.size(), 2u);
    EXPECT_EQ(library[0].originalFilename, "IMG_0001.JPG");
    EXPECT_EQ(library[1].originalFilename, "IMG_0002.heic");
    EXPECT_EQ(librarySizes.count(1), 0u) << "one import call, not one per photo";
    EXPECT_EQ(appStore.lastErrorMessage(), std::nullopt);
}

} // namespace
} // namespace quendral

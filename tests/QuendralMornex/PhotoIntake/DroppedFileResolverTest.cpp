#include "QuendralMornex/PhotoIntake/DroppedFileResolver.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using testing_support::QuickScene;

/// The temporary folders of image data written for drops, now.
std::set<fs::path> droppedTemporaryFolders()
{
    std::set<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(QDir::tempPath().toStdString())) {
        if (entry.path().filename().string().starts_with(DroppedFileResolver::temporaryFolderPrefix)) {
            folders.insert(entry.path());
        }
    }
    return folders;
}

struct DroppedFileResolverTest : ::testing::Test, test_support::AppStoreFixture {
    test_support::ScratchFolder desktop;
    std::unique_ptr<ContentView> view;
    DroppedFileResolver* resolver = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        resolver = view->droppedFiles();
    }

    fs::path jpeg(const std::string& name)
    {
        // The store copies photos byte for byte; the name makes it an image here.
        std::ofstream(desktop / name) << "photo bytes of " << name;
        return desktop / name;
    }
    fs::path textFile(const std::string& name)
    {
        std::ofstream(desktop / name) << "shopping list";
        return desktop / name;
    }
    static QUrl url(const fs::path& file) { return QUrl::fromLocalFile(QString::fromStdString(file.string())); }
    std::size_t libraryCount() { return store().photoLibrary()->availableImages().size(); }
};

// What a drop's data comes to, case by case.
TEST_F(DroppedFileResolverTest, ADropImportsItsImageFilesOrSaysWhyNot)
{
    const fs::path photo = jpeg("shelf.jpg");
    const fs::path upper = jpeg("CAMERA.JPG");
    const fs::path note = textFile("notes.txt");
    fs::create_directories(desktop / "folder");

    struct Case {
        std::string name;
        QList<QUrl> urls;
        std::size_t imported;
        std::optional<std::string> message;
    };
    const std::vector<Case> cases = {
        {"two images and a text file", {url(photo), url(note), url(upper)}, 2, std::nullopt},
        {"the same file twice", {url(photo), url(desktop / "." / "shelf.jpg")}, 1, std::nullopt},
        {"only a text file and a folder",
         {url(note), url(desktop / "folder")},
         0,
         std::string(DroppedFileResolver::photoLibraryInvalidDropMessage)},
        {"only a web link",
         {QUrl(QStringLiteral("https://example.com/item.jpg"))},
         0,
         std::string(DroppedFileResolver::photoLibraryInvalidDropMessage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().clearLastErrorMessages();
        const std::size_t before = libraryCount();
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_TRUE(resolver->importDroppedFilesIntoPool(data));
        ASSERT_TRUE(test_support::waitForStoreJobs(store()));
        EXPECT_EQ(libraryCount() - before, c.imported);
        EXPECT_EQ(store().lastErrorMessage(), c.message);
    }

    // Nothing that could be a file or an image: the drop is refused.
    QMimeData plain;
    plain.setText(QStringLiteral("hello"));
    EXPECT_FALSE(resolver->importDroppedFilesIntoPool(plain));
}

// While a run is in progress a drop is refused, not accepted and lost.
TEST_F(DroppedFileResolverTest, DuringARunDropsAreRefused)
{
    store().runs()->setIsRunningRows(true);
    EXPECT_FALSE(resolver->canAcceptDrop());
    QMimeData data;
    data.setUrls({url(jpeg("a.jpg"))});
    EXPECT_FALSE(resolver->importDroppedFilesIntoPool(data));
    EXPECT_EQ(libraryCount(), 0u);
}

// Image data (an image dragged out of another program) is written to a
// folder of its own, imported, and the folder is deleted afterwards, also
// when the store could not take the file.
TEST_F(DroppedFileResolverTest, ImageDataIsImportedThroughATemporaryFolderThatIsThenDeleted)
{
    const std::set<fs::path> before = droppedTemporaryFolders();
    QMimeData data;
    data.setData(QStringLiteral("image/jpeg"), QByteArray("\xFF\xD8\xFF\xE0 a photo from another program"));
    EXPECT_TRUE(resolver->importDroppedFilesIntoPool(data));
    EXPECT_EQ(droppedTemporaryFolders().size(), before.size() + 1) << "kept while the import copies it";
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_EQ(libraryCount(), 1u);
    EXPECT_EQ(droppedTemporaryFolders(), before);

    // The store fails to copy (its photo folder is a file): the folder still goes.
    const fs::path images = store().backings().imageFolder;
    fs::remove_all(images);
    std::ofstream(images) << "in the way";
    EXPECT_TRUE(resolver->importDroppedFilesIntoPool(data));
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_TRUE(store().lastErrorMessage().has_value());
    EXPECT_EQ(droppedTemporaryFolders(), before);
}

TEST_F(DroppedFileResolverTest, TheCopysNameIsTheSuggestedOneMadeSafe)
{
    struct Case {
        std::optional<std::string> preferred;
        std::string source;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {" a/b:c ", "/tmp/x.png", "a-b-c.png"},    {"   ", "/tmp/source.heic", "source.heic"},
        {"..", "/tmp/x.jpg", "dropped-image.jpg"}, {"photo.jpeg", "/tmp/x.png", "photo.jpeg"},
        {std::nullopt, "", "dropped-image"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DroppedFileResolver::preferredDroppedFilename(c.preferred, c.source), c.expected) << c.source;
    }
}

// A drop from the file manager through the real scene: the photo library
// card's drop area hands the files to the resolver.
TEST_F(DroppedFileResolverTest, ASynthesizedFileManagerDropReachesTheLibrary)
{
    QuickScene::Options options;
    options.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}};
    auto scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    property ContentView contentView
    PhotoLibraryCard { anchors.fill: parent; intake: parent.contentView.photoIntake }
})qml",
                                        options);
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 (url(jpeg("one.jpg")).toString() + "\r\n" + url(jpeg("two.png")).toString() + "\r\n" +
                  url(textFile("three.txt")).toString() + "\r\n")
                     .toUtf8());
    const QPointF centre(100, 100);
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene->window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(view->photoIntake()->isPoolFileDropTargeted()) << "the library lights up";
    QDragMoveEvent move(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene->window(), &move);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene->window(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_EQ(libraryCount(), 2u);
}

} // namespace
} // namespace quendral

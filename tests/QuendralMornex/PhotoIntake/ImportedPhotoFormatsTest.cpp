// Whatever a seller imports under a photo's name, only the photo readers open
// it: a photo of each format the app takes shows in the library and goes to a
// model as it is; a document, a drawing or anything else shows the warning
// symbol and is refused as image data that cannot be read.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Components/LinuxContentViewPlatformAdapters.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"
#include "support/AppStoreFixture.h"
#include "support/ImageFixtures.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using testing_support::QuickScene;

RgbaImage halves()
{
    RgbaImage image;
    image.width = 32;
    image.height = 16;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels.insert(image.pixels.end(),
                                {std::uint8_t(x < 16 ? 220 : 30), 30, std::uint8_t(x < 16 ? 30 : 220), 255});
        }
    }
    return image;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct ImportedPhotoFormatsTest : ::testing::Test, test_support::AppStoreFixture {
    test_support::ScratchFolder picked{"picked"};
};

TEST_F(ImportedPhotoFormatsTest, OnlyPhotosOpenWhateverTheirNames)
{
    const struct {
        const char* name;
        Bytes data;
        /// What is sent to a model unchanged; empty: refused as unreadable.
        std::string mediaType;
    } imports[] = {
        {"jpeg.jpg", images::encodeJpeg(halves(), 0.9), "image/jpeg"},
        {"png.jpg", images::encodePng(halves()), "image/png"},
        {"gif.jpg", test::gifFixture(), "image/gif"},
        {"webp.jpg", test::webpFixture(), "image/webp"},
        {"heic.jpg", test::heicFixture(), "image/heic"},
        {"bmp.jpg", test::makeBmp(halves()), "image/bmp"},
        {"tiff.jpg", test::makeTiff(halves()), "image/tiff"},
        // A slide is a tiled TIFF, and opens as one.
        {"slide.jpg", test::slideFixture(halves()), "image/tiff"},
        {"pdf.jpg", test::pdfFixture(), ""},
        {"svg.jpg", test::svgFixture(), ""},
        // A picture Qt itself would read, had it the say.
        {"xpm.jpg", text("/* XPM */\nstatic char *p[] = {\"2 1 2 1\", \"r c #DC1E1E\", \"b c #1E1EDC\", \"rb\"};\n"),
         ""},
    };
    std::vector<fs::path> chosen;
    for (const auto& file : imports) {
        files::writeAtomically(picked.path() / file.name, file.data);
        chosen.push_back(picked.path() / file.name);
    }
    store().photoLibrary()->importImages(chosen);
    ASSERT_EQ(store().photoLibrary()->availableImages().size(), std::size(imports));

    ContentView view(store());
    view.viewState().updateShellState([](ShellViewState& shell) { shell.hasCompletedWorkflowSetup = true; });
    auto scene = QuickScene::load(QStringLiteral("Shell/AppRootView.qml"),
                                  {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(&view)}},
                                   .windowSize = QSize(1600, 1400)});
    scene->settle();

    for (const auto& file : imports) {
        SCOPED_TRACE(file.name);
        const QString cellName = QStringLiteral("libraryPhoto_") + QString::fromLatin1(file.name);
        LinuxImageThumbnail* thumbnail = nullptr;
        ASSERT_TRUE(scene->waitUntil([&] {
            QQuickItem* cell = scene->item(cellName);
            thumbnail = cell ? cell->findChild<LinuxImageThumbnail*>(QStringLiteral("platformThumbnail")) : nullptr;
            return thumbnail && thumbnail->loadState() != LinuxImageThumbnail::Loading;
        })) << "the library shows it";
        const bool isPhoto = !file.mediaType.empty();
        EXPECT_EQ(thumbnail->loadState(), isPhoto ? LinuxImageThumbnail::Loaded : LinuxImageThumbnail::Failed);
        if (isPhoto) {
            EXPECT_EQ(thumbnail->loadedImage()->size(), QSize(32, 16));
        }

        const auto stored = std::find_if(
            store().photoLibrary()->availableImages().begin(), store().photoLibrary()->availableImages().end(),
            [&](const ImportedImage& image) { return image.originalFilename == file.name; });
        const Url storedURL = Url::fromFilePath(store().backings().imageFolder / stored->storedFilename);
        if (isPhoto) {
            const VisionPreparedImageData prepared = VisionInputImagePreparer::prepare(storedURL, 2048);
            EXPECT_EQ(prepared.mediaType, file.mediaType);
            EXPECT_EQ(prepared.data, file.data) << "sent as it is";
        } else {
            try {
                VisionInputImagePreparer::prepare(storedURL, 2048);
                ADD_FAILURE() << "sent to the model";
            } catch (const OpenAIItemIdentifierError& error) {
                EXPECT_EQ(std::string(error.what()), "Unable to read image data: " + stored->storedFilename);
            }
        }
    }
}

} // namespace
} // namespace quendral

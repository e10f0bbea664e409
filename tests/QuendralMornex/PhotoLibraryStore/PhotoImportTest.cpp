#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "support/AppStoreFixture.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct PhotoImportTest : ::testing::Test, test_support::AppStoreFixture {
    test_support::ScratchFolder picked;

    PhotoLibraryStore& library() { return *store().photoLibrary(); }
    /// A picked file whose bytes are its name, so a copy can be checked byte for byte.
    fs::path pickedFile(const std::string& name)
    {
        const fs::path path = picked.path() / name;
        std::ofstream(path, std::ios::binary) << "bytes of " << name << '\0' << "\xFF";
        return path;
    }
    std::vector<fs::path> pickedFiles(const std::string& prefix, int count)
    {
        std::vector<fs::path> paths;
        for (int i = 1; i <= count; ++i) paths.push_back(pickedFile(prefix + std::to_string(i) + ".jpg"));
        return paths;
    }
    Uuid addRow(int photoCount)
    {
        ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
        for (int i = 0; i < photoCount; ++i) {
            row.images.emplace_back(Uuid::random(), "r" + std::to_string(i), "stored.jpg", now);
        }
        auto rows = library().rows();
        rows.push_back(row);
        library().setRows(rows);
        auto results = library().rowRunResultsByRowID();
        results[row.id].rowID = row.id;
        library().setRowRunResultsByRowID(results);
        return row.id;
    }
    std::size_t filesIn(const fs::path& folder)
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
        return count;
    }
    std::string message() { return store().lastErrorMessage().value_or(""); }
};

TEST_F(PhotoImportTest, LibraryImportCopiesEachFileUnderItsIdAndSortsTheLibrary)
{
    const fs::path folder = store().backings().imageFolder;
    store().setLastErrorMessage(MessageSource::photoImport, "old");
    store().photoLibrary()->importImages(
        {pickedFile("b.JPG"), pickedFile("noext"), picked.path() / "missing.jpg", pickedFile("a.png")});

    const auto& images = library().availableImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].originalFilename, "a.png");
    EXPECT_EQ(images[1].originalFilename, "b.JPG");
    EXPECT_EQ(images[2].originalFilename, "noext");
    EXPECT_EQ(images[1].storedFilename, images[1].id.uuidString() + ".JPG");
    EXPECT_EQ(images[2].storedFilename, images[2].id.uuidString() + ".img");
    for (const ImportedImage& image : images) {
        EXPECT_EQ(image.importedAt, now);
        EXPECT_EQ(image.rotationDegrees, 0);
        EXPECT_EQ(files::readTextFile(folder / image.storedFilename),
                  files::readTextFile(picked.path() / image.originalFilename));
    }
    EXPECT_TRUE(library().selectedImageIDs().empty());
    EXPECT_EQ(message(), "The photo missing.jpg could not be read: No such file or directory.");
    EXPECT_EQ(message().find('\n'), std::string::npos);
    EXPECT_EQ(message().find(picked.path().string()), std::string::npos);

    store().photoLibrary()->importImages({pickedFile("c.jpg")});
    EXPECT_EQ(message(), "");

    store().setLastErrorMessage(MessageSource::photoImport, "kept");
    store().photoLibrary()->importImages({});
    store().runs()->setIsRunningRows(true);
    store().photoLibrary()->importImages({pickedFile("d.jpg")});
    EXPECT_EQ(library().availableImages().size(), 4u);
    EXPECT_EQ(filesIn(folder), 4u);
    EXPECT_EQ(message(), "kept");
}

TEST_F(PhotoImportTest, NamesThatDifferOnlyInCaseSortByTheirIds)
{
    store().photoLibrary()->importImages({pickedFile("Photo.jpg"), pickedFile("b.jpg")});
    store().photoLibrary()->importImages({pickedFile("photo.JPG")});
    const auto& images = library().availableImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].originalFilename, "b.jpg");
    EXPECT_LT(images[1].id.uuidString(), images[2].id.uuidString());
}

TEST_F(PhotoImportTest, RowImportTakesWhatFitsAndSelectsOnlyTheNewPhotos)
{
    const fs::path folder = store().backings().imageFolder;
    const Uuid other = addRow(1);
    const Uuid rowID = addRow(22);
    library().setSelectedRowImageIDsByRow({{other, {library().rowWithID(other)->images[0].id}}});
    store().photoLibrary()->importImages({pickedFile("lib.jpg")});
    library().setSelectedImageIDs({library().availableImages()[0].id});

    const Uuid first = library().rowWithID(rowID)->images[0].id;
    EXPECT_TRUE(store().photoLibrary()->importImagesIntoRow(pickedFiles("new", 5), rowID, first));
    const auto& images = library().rowWithID(rowID)->images;
    ASSERT_EQ(images.size(), 24u);
    EXPECT_EQ(images[0].originalFilename, "new1.jpg");
    EXPECT_EQ(images[1].originalFilename, "new2.jpg");
    EXPECT_EQ(images[2].id, first);
    EXPECT_EQ(message(), "Only 2 photos were added. A group can include up to 24 photos.");
    EXPECT_TRUE(library().selectedImageIDs().empty());
    EXPECT_EQ(library().selectedRowImageIDsByRow(),
              (std::map<Uuid, std::set<Uuid>>{{rowID, {images[0].id, images[1].id}}}));
    EXPECT_TRUE(library().rowRunResultsByRowID().contains(rowID)); // the draft keeps its result
    EXPECT_EQ(filesIn(folder), 3u);

    EXPECT_FALSE(store().photoLibrary()->importImagesIntoRow({pickedFile("full.jpg")}, rowID, std::nullopt));
    EXPECT_EQ(message(), "A group can include up to 24 photos.");
    EXPECT_EQ(filesIn(folder), 3u);

    store().setLastErrorMessage(MessageSource::photoImport, "kept");
    EXPECT_FALSE(store().photoLibrary()->importImagesIntoRow({pickedFile("x.jpg")}, Uuid::random(), std::nullopt));
    EXPECT_FALSE(store().photoLibrary()->importImagesIntoRow({}, other, std::nullopt));
    EXPECT_EQ(message(), "kept");

    // One unreadable file of three; `before` names a photo of another row, so the new ones go last.
    EXPECT_TRUE(store().photoLibrary()->importImagesIntoRow(
        {pickedFile("y1.jpg"), picked.path() / "gone.jpg", pickedFile("y2.jpg")}, other, first));
    const auto& otherImages = library().rowWithID(other)->images;
    ASSERT_EQ(otherImages.size(), 3u);
    EXPECT_EQ(otherImages[1].originalFilename, "y1.jpg");
    EXPECT_EQ(otherImages[2].originalFilename, "y2.jpg");
    EXPECT_EQ(message(), "The photo gone.jpg could not be read: No such file or directory.");

    EXPECT_FALSE(store().photoLibrary()->importImagesIntoRow({picked.path() / "gone.jpg"}, other, std::nullopt));
    EXPECT_EQ(message(), "The photo gone.jpg could not be read: No such file or directory.");
    store().runs()->setIsRunningRows(true);
    EXPECT_FALSE(store().photoLibrary()->importImagesIntoRow({pickedFile("z.jpg")}, other, std::nullopt));
}

TEST_F(PhotoImportTest, DraftImportCopiesUpToTheCountIntoTheDraftPhotoFolder)
{
    const fs::path folder = store().backings().draftImagesDirectoryPath;
    EXPECT_TRUE(store().photoLibrary()->importSavedDraftImages({}, 0).empty());
    EXPECT_EQ(message(), "A draft listing can include up to 24 photos.");

    store().setLastErrorMessage(MessageSource::photoImport, "kept");
    EXPECT_TRUE(store().photoLibrary()->importSavedDraftImages({}, 3).empty());
    EXPECT_EQ(message(), "kept");

    store().runs()->setIsRunningRows(true); // a draft's photos are not the run's
    const std::vector<SavedDraftImage> added = store().photoLibrary()->importSavedDraftImages(pickedFiles("d", 3), 2);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].originalFilename, "d1.jpg");
    EXPECT_EQ(added[1].originalFilename, "d2.jpg");
    EXPECT_NE(added[0].storedFilename, added[0].id.uuidString() + ".jpg"); // the name does not reveal the id
    EXPECT_EQ(files::readTextFile(folder / added[0].storedFilename), files::readTextFile(picked.path() / "d1.jpg"));
    EXPECT_EQ(message(), "Only 2 photos were added. A draft listing can include up to 24 photos.");
    EXPECT_EQ(filesIn(folder), 2u);
    EXPECT_TRUE(library().availableImages().empty());
}

} // namespace
} // namespace quendral

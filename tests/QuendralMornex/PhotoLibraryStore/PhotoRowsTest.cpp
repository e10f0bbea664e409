#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

constexpr const char* keepOnePhoto =
    "A draft must keep at least one photo. Add another photo before removing this one.";

struct PhotoRowsTest : ::testing::Test, test_support::AppStoreFixture {
    PhotoLibraryStore& library() { return *store().photoLibrary(); }

    /// Photos named as given, each with a fresh id; the names decide the library order.
    std::vector<ImportedImage> photos(const std::vector<std::string>& names)
    {
        std::vector<ImportedImage> made;
        for (const std::string& name : names) {
            const Uuid id = Uuid::random();
            made.emplace_back(id, name, id.uuidString() + ".jpg", now);
        }
        return made;
    }
    /// "p01" … in name order.
    static std::vector<std::string> numbered(const std::string& prefix, int count)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) names.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
        return names;
    }
    void setLibrary(const std::vector<std::string>& names, bool selected = false)
    {
        library().setAvailableImages(photos(names));
        std::set<Uuid> ids;
        if (selected) {
            for (const ImportedImage& image : library().availableImages()) ids.insert(image.id);
        }
        library().setSelectedImageIDs(ids);
    }
    /// Appends a row of photos with those names, with a note, a run result and a queue status.
    Uuid addRow(const std::vector<std::string>& names)
    {
        const ImageRow row{.id = Uuid::random(), .images = photos(names), .createdAt = now};
        auto rows = library().rows();
        rows.push_back(row);
        library().setRows(rows);
        auto notes = library().rowNotesByRowID();
        notes[row.id] = "note";
        library().setRowNotesByRowID(notes);
        auto results = library().rowRunResultsByRowID();
        results[row.id].rowID = row.id;
        library().setRowRunResultsByRowID(results);
        auto statuses = library().rowQueueStatusByRowID();
        statuses[row.id] = RowQueueStatus::completed;
        library().setRowQueueStatusByRowID(statuses);
        return row.id;
    }
    const ImageRow& row(const Uuid& id) { return *library().rowWithID(id); }
    Uuid photoID(const Uuid& rowID, std::size_t index) { return row(rowID).images.at(index).id; }
    Uuid libraryPhotoID(const std::string& name)
    {
        for (const ImportedImage& image : library().availableImages()) {
            if (image.originalFilename == name) return image.id;
        }
        ADD_FAILURE() << name;
        return {};
    }
    static std::vector<std::string> namesOf(const std::vector<ImportedImage>& images)
    {
        std::vector<std::string> names;
        for (const ImportedImage& image : images) names.push_back(image.originalFilename);
        return names;
    }
    std::vector<std::string> rowNames(const Uuid& id) { return namesOf(row(id).images); }
    std::vector<std::string> libraryNames() { return namesOf(library().availableImages()); }
    bool keepsRunResult(const Uuid& id)
    {
        return library().rowRunResultsByRowID().contains(id) && library().rowQueueStatusByRowID().contains(id);
    }
    std::vector<Uuid> rowOrder()
    {
        std::vector<Uuid> ids;
        for (const ImageRow& entry : library().rows()) ids.push_back(entry.id);
        return ids;
    }
    std::string message() { return store().lastErrorMessage().value_or(""); }
};

TEST_F(PhotoRowsTest, ASelectionBecomesARowOfAtMostTwentyFourPhotosInLibraryOrder)
{
    std::vector<std::string> names = numbered("p", 30);
    std::reverse(names.begin(), names.end());
    setLibrary(names, true);
    library().setSelectedImageIDs([&] {
        auto ids = library().selectedImageIDs();
        ids.insert(Uuid::random());
        return ids;
    }());

    ASSERT_TRUE(store().photoLibrary()->addSelectionAsRow());
    ASSERT_EQ(library().rows().size(), 1u);
    const ImageRow& made = library().rows().front();
    EXPECT_EQ(namesOf(made.images), numbered("p", 24));
    EXPECT_EQ(made.createdAt, now);
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"p30", "p29", "p28", "p27", "p26", "p25"}));
    EXPECT_EQ(library().selectedImageIDs().size(), 7u); // the six left behind and the foreign id
    EXPECT_EQ(message(), "Only 24 photos can be added to a group. 6 selected photos remained in the library.");

    ASSERT_TRUE(store().photoLibrary()->addSelectionAsRow());
    EXPECT_EQ(library().rows().size(), 2u);
    EXPECT_TRUE(library().availableImages().empty());
    EXPECT_EQ(message(), "");

    store().setLastErrorMessage(MessageSource::photoRows, "kept");
    EXPECT_FALSE(store().photoLibrary()->addSelectionAsRow()); // nothing selected in the library
    EXPECT_EQ(message(), "kept");

    setLibrary({"a"}, true);
    store().runs()->setIsRunningRows(true);
    EXPECT_FALSE(store().photoLibrary()->addSelectionAsRow());
    EXPECT_EQ(libraryNames(), std::vector<std::string>{"a"});
}

TEST_F(PhotoRowsTest, DraggingARowOntoAnotherReordersTheRowsAndKeepsTheirState)
{
    struct Case {
        int dragged;
        int target;
        bool running;
        std::vector<int> order;
    };
    const Case cases[] = {
        {0, 2, false, {1, 2, 0, 3}},                                                           // A onto C: B, C, A, D
        {3, 1, false, {0, 3, 1, 2}},                                                           // D onto B: A, D, B, C
        {1, 1, false, {0, 1, 2, 3}}, {0, 2, true, {0, 1, 2, 3}}, {-1, 2, false, {0, 1, 2, 3}}, // an unknown row
    };
    for (const Case& c : cases) {
        library().setRows({});
        const std::vector<Uuid> ids{addRow({"a"}), addRow({"b"}), addRow({"c"}), addRow({"d"})};
        store().runs()->setIsRunningRows(c.running);
        store().photoLibrary()->moveRow(c.dragged < 0 ? Uuid::random() : ids[static_cast<std::size_t>(c.dragged)],
                                        ids[static_cast<std::size_t>(c.target)]);
        std::vector<Uuid> expected;
        for (const int index : c.order) expected.push_back(ids[static_cast<std::size_t>(index)]);
        EXPECT_EQ(rowOrder(), expected) << c.dragged << " onto " << c.target;
        EXPECT_EQ(library().rowWithID(ids[0])->id, ids[0]); // the lookup follows the new order
        EXPECT_TRUE(keepsRunResult(ids[0]));
        store().runs()->setIsRunningRows(false);
    }
}

TEST_F(PhotoRowsTest, RotatingTurnsTheRecordAQuarterWithinZeroTo359)
{
    const Uuid rowID = addRow({"a", "b"});
    const Uuid photo = photoID(rowID, 0);
    store().setLastErrorMessage(MessageSource::photoRows, "old");
    store().photoLibrary()->rotateRowImage(rowID, photo, false);
    EXPECT_EQ(row(rowID).images[0].rotationDegrees, 270);
    EXPECT_EQ(message(), "");
    store().photoLibrary()->rotateRowImage(rowID, photo, true);
    store().photoLibrary()->rotateRowImage(rowID, photo, true);
    EXPECT_EQ(row(rowID).images[0].rotationDegrees, 90);
    EXPECT_TRUE(keepsRunResult(rowID));

    store().photoLibrary()->rotateRowImage(rowID, Uuid::random(), true);
    store().photoLibrary()->rotateRowImage(Uuid::random(), photo, true);
    store().runs()->setIsRunningRows(true);
    store().photoLibrary()->rotateRowImage(rowID, photo, true);
    EXPECT_EQ(row(rowID).images[0].rotationDegrees, 90);
}

TEST_F(PhotoRowsTest, ReorderingAPhotoPutsItBeforeAnotherOrAtTheEnd)
{
    const Uuid rowID = addRow({"a", "b", "c"});
    const Uuid a = photoID(rowID, 0);
    const Uuid c = photoID(rowID, 2);
    store().setLastErrorMessage(MessageSource::photoRows, "old");

    store().photoLibrary()->reorderRowImage(rowID, a, a);
    store().photoLibrary()->reorderRowImage(rowID, c, std::nullopt); // already last: nothing changes
    EXPECT_EQ(rowNames(rowID), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(message(), "old");

    store().photoLibrary()->reorderRowImage(rowID, a, std::nullopt);
    EXPECT_EQ(rowNames(rowID), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(message(), "");
    store().photoLibrary()->reorderRowImage(rowID, a, photoID(rowID, 0));
    EXPECT_EQ(rowNames(rowID), (std::vector<std::string>{"a", "b", "c"}));
    store().photoLibrary()->reorderRowImage(rowID, a, Uuid::random()); // a photo of no row: the end
    EXPECT_EQ(rowNames(rowID), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_TRUE(keepsRunResult(rowID));
}

TEST_F(PhotoRowsTest, DroppingLibraryPhotosIntoARowTakesWhatFitsInLibraryOrder)
{
    setLibrary({"l1", "l2", "l3", "l4", "l5", "l6"}, true);
    const Uuid other = addRow({"o1", "o2"});
    library().setSelectedRowImageIDsByRow({{other, {photoID(other, 0)}}});
    const Uuid target = addRow(numbered("t", 20));
    const std::vector<Uuid> dropped{libraryPhotoID("l6"), libraryPhotoID("l1"), libraryPhotoID("l3"),
                                    libraryPhotoID("l1"), libraryPhotoID("l2"), libraryPhotoID("l5"),
                                    libraryPhotoID("l4")};

    store().photoLibrary()->moveDroppedImages(dropped, std::nullopt, target, photoID(target, 0));
    std::vector<std::string> expected{"l1", "l2", "l3", "l4"};
    const std::vector<std::string> rest = numbered("t", 20);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(rowNames(target), expected);
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"l5", "l6"}));
    EXPECT_TRUE(library().selectedImageIDs().empty());
    ASSERT_EQ(library().selectedRowImageIDsByRow().size(), 1u);
    EXPECT_EQ(library().selectedRowImageIDsByRow().at(target).size(), 4u);
    EXPECT_FALSE(keepsRunResult(target));
    EXPECT_TRUE(keepsRunResult(other));
    EXPECT_EQ(message(), "Only 4 photos moved. A group can include up to 24 photos.");

    store().photoLibrary()->moveDroppedImages({libraryPhotoID("l5")}, std::nullopt, target, std::nullopt);
    EXPECT_EQ(message(), "A group can include up to 24 photos.");
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"l5", "l6"}));

    store().photoLibrary()->moveDroppedImages({libraryPhotoID("l6")}, std::nullopt, other, std::nullopt);
    EXPECT_EQ(rowNames(other), (std::vector<std::string>{"o1", "o2", "l6"}));
    EXPECT_EQ(message(), "");

    store().runs()->setIsRunningRows(true);
    store().photoLibrary()->moveDroppedImages({libraryPhotoID("l5")}, std::nullopt, other, std::nullopt);
    EXPECT_EQ(libraryNames(), std::vector<std::string>{"l5"});
}

TEST_F(PhotoRowsTest, MovingEveryPhotoOfARowDeletesItAndItsState)
{
    const Uuid source = addRow({"s1", "s2"});
    const Uuid between = addRow({"b1"});
    const Uuid target = addRow({"t1", "t2"});
    library().setSelectedRowImageIDsByRow({{source, {photoID(source, 1)}}});

    store().photoLibrary()->moveDroppedImages({photoID(source, 1), photoID(source, 0)}, source, target,
                                              photoID(target, 1));
    EXPECT_EQ(rowOrder(), (std::vector<Uuid>{between, target}));
    EXPECT_EQ(rowNames(target), (std::vector<std::string>{"t1", "s1", "s2", "t2"}));
    for (const Uuid& gone : {source, target}) EXPECT_FALSE(keepsRunResult(gone));
    EXPECT_FALSE(library().rowNotesByRowID().contains(source));
    EXPECT_EQ(library().selectedRowImageIDsByRow().size(), 1u);
    EXPECT_EQ(library().selectedRowImageIDsByRow().at(target).size(), 2u);
    EXPECT_TRUE(keepsRunResult(between));

    // Part of a row into a nearly full row: what fits moves, the source keeps the rest.
    const Uuid full = addRow(numbered("f", 23));
    const Uuid partial = addRow({"x1", "x2", "x3"});
    store().photoLibrary()->moveDroppedImages({photoID(partial, 2), photoID(partial, 1)}, partial, full, std::nullopt);
    EXPECT_EQ(rowNames(partial), (std::vector<std::string>{"x1", "x3"}));
    EXPECT_EQ(rowNames(full).back(), "x2");
    EXPECT_FALSE(keepsRunResult(partial));
    EXPECT_EQ(message(), "Only 1 photo moved. A group can include up to 24 photos.");
    store().photoLibrary()->moveDroppedImages({photoID(partial, 0)}, partial, full, std::nullopt);
    EXPECT_EQ(message(), "A group can include up to 24 photos.");
    EXPECT_EQ(rowNames(partial), (std::vector<std::string>{"x1", "x3"}));
}

TEST_F(PhotoRowsTest, MovingPhotosWithinTheirRowAlwaysDropsItsRunResult)
{
    const Uuid rowID = addRow({"a", "b", "c", "d"});
    const Uuid a = photoID(rowID, 0);
    const Uuid c = photoID(rowID, 2);
    store().setLastErrorMessage(MessageSource::photoRows, "old");
    store().photoLibrary()->moveDroppedImages({c, a}, rowID, rowID, a); // before one of the moving photos
    EXPECT_EQ(rowNames(rowID), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(keepsRunResult(rowID));
    EXPECT_EQ(message(), "old");

    store().photoLibrary()->moveDroppedImages({c, a}, rowID, rowID, std::nullopt);
    EXPECT_EQ(rowNames(rowID), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(library().selectedRowImageIDsByRow().at(rowID), (std::set<Uuid>{a, c}));
    EXPECT_FALSE(keepsRunResult(rowID));
    EXPECT_EQ(message(), "");

    // A move that leaves the order as it was still drops a fresh run result.
    auto results = library().rowRunResultsByRowID();
    results[rowID] = {};
    library().setRowRunResultsByRowID(results);
    store().photoLibrary()->moveDroppedImages({a, c}, rowID, rowID, std::nullopt);
    EXPECT_EQ(rowNames(rowID), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_FALSE(library().rowRunResultsByRowID().contains(rowID));
}

TEST_F(PhotoRowsTest, ReturningPhotosToTheLibraryKeepsOnePhotoInTheRow)
{
    setLibrary({"c", "m"});
    const Uuid rowID = addRow({"z", "a", "n"});
    const Uuid z = photoID(rowID, 0);
    const Uuid a = photoID(rowID, 1);
    const Uuid n = photoID(rowID, 2);
    library().setSelectedRowImageIDsByRow({{rowID, {z, a, n}}});

    EXPECT_FALSE(store().photoLibrary()->moveImagesToPool({z, a, n}, rowID));
    EXPECT_EQ(message(), keepOnePhoto);
    EXPECT_FALSE(store().photoLibrary()->removeSelectedImagesFromRow(rowID));
    EXPECT_EQ(rowNames(rowID).size(), 3u);
    EXPECT_TRUE(keepsRunResult(rowID));

    EXPECT_FALSE(store().photoLibrary()->moveImagesToPool({}, rowID));
    EXPECT_FALSE(store().photoLibrary()->moveImagesToPool({z}, std::nullopt));
    EXPECT_FALSE(store().photoLibrary()->moveImagesToPool({Uuid::random()}, rowID));

    EXPECT_TRUE(store().photoLibrary()->moveImagesToPool({n, z}, rowID));
    EXPECT_EQ(rowNames(rowID), std::vector<std::string>{"a"});
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"c", "m", "n", "z"}));
    EXPECT_EQ(library().selectedRowImageIDsByRow().at(rowID), std::set<Uuid>{a});
    EXPECT_FALSE(keepsRunResult(rowID));
    EXPECT_EQ(message(), "");

    EXPECT_FALSE(store().photoLibrary()->removePhotoFromDraft(a, rowID));
    EXPECT_EQ(message(), keepOnePhoto);
    store().clearLastErrorMessages();
    EXPECT_FALSE(store().photoLibrary()->removePhotoFromDraft(a, Uuid::random()));
    EXPECT_EQ(message(), keepOnePhoto);

    const Uuid draftRow = addRow({"d1", "d2"});
    EXPECT_TRUE(store().photoLibrary()->removePhotoFromDraft(photoID(draftRow, 0), draftRow));
    EXPECT_EQ(rowNames(draftRow), std::vector<std::string>{"d2"});
    EXPECT_FALSE(keepsRunResult(draftRow));
}

TEST_F(PhotoRowsTest, RemovingARowReturnsItsPhotosUnselectedInNameOrder)
{
    setLibrary({"b", "y"}, true);
    const Uuid kept = addRow({"k"});
    const Uuid rowID = addRow({"z", "a"});
    library().setSelectedRowImageIDsByRow({{rowID, {photoID(rowID, 0)}}, {kept, {photoID(kept, 0)}}});

    store().runs()->setIsRunningRows(true);
    store().photoLibrary()->removeRow(rowID);
    EXPECT_EQ(library().rows().size(), 2u);
    store().runs()->setIsRunningRows(false);

    store().photoLibrary()->removeRow(rowID);
    EXPECT_EQ(rowOrder(), std::vector<Uuid>{kept});
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"a", "b", "y", "z"}));
    EXPECT_EQ(library().selectedImageIDs().size(), 2u); // b and y stay selected
    EXPECT_FALSE(library().selectedImageIDs().contains(libraryPhotoID("a")));
    EXPECT_EQ(library().selectedRowImageIDsByRow().size(), 1u);
    EXPECT_FALSE(library().rowNotesByRowID().contains(rowID));
    EXPECT_FALSE(library().rowRunResultsByRowID().contains(rowID));
    EXPECT_FALSE(library().rowQueueStatusByRowID().contains(rowID));
    EXPECT_TRUE(keepsRunResult(kept));
}

TEST_F(PhotoRowsTest, ResettingTheWorkspaceWaitsForRunningOperations)
{
    const fs::path photo = store().backings().imageFolder / "one.jpg";
    std::ofstream(photo) << "jpeg";
    setLibrary({"a"});
    addRow({"b"});

    AppOperationLock publishing{.title = "Publishing draft", .status = AppOperationStatus::running()};
    store().setOperationLocks({publishing});
    store().resetWorkspace(std::nullopt);
    EXPECT_EQ(message(), "Wait for \"Publishing draft\" to finish before resetting the workspace.");
    EXPECT_EQ(store().operationLocks().size(), 1u);
    EXPECT_EQ(library().rows().size(), 1u);
    EXPECT_TRUE(fs::exists(photo));

    publishing.status = AppOperationStatus::succeeded();
    store().setOperationLocks({publishing});
    store().runs()->setIsRunningRows(true);
    store().resetWorkspace(std::nullopt);
    EXPECT_EQ(library().rows().size(), 1u);
    store().runs()->setIsRunningRows(false);

    store().resetWorkspace(RunPresetID::fastItemIdentification);
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(library().rows().empty());
    EXPECT_TRUE(library().availableImages().empty());
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_EQ(store().runs()->activeRunConfiguration().presetID, RunPresetID::fastItemIdentification);
}

} // namespace
} // namespace quendral

/*
 * Drives the workspace of imported photos, rows, notes and selection through the run store and
 * checks it against the files in the photo folder. A fixed-count build moves from intake to review
 * and then to the run, and each operation returns false outside the state it needs. Switching
 * presets parks one workspace and brings back the other, while beginning a build discards the
 * target preset's workspace together with its files. The remaining tests cover asking a run to
 * stop and deleting photos whose stored names lead out of the folder.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "support/AppStoreFixture.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

// Source photos are created in the scratch folder, apart from the store's photo folder, so
// counting files in the latter sees only what the library keeps there. The two configuration
// helpers differ in preset and in default count: four photos per row for the builder, custom for
// Fast ID.
struct WorkflowWorkspaceTest : ::testing::Test, test_support::AppStoreFixture {
    test_support::ScratchFolder picked;

    PhotoLibraryStore& library() { return *store().photoLibrary(); }
    static RunSessionConfiguration builder(RunPhotosPerRowOption option = RunPhotosPerRowOption::four)
    {
        RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
        configuration.photosPerRowOption = option;
        return configuration;
    }
    static RunSessionConfiguration fastID(RunPhotosPerRowOption option = RunPhotosPerRowOption::custom)
    {
        RunSessionConfiguration configuration = RunSessionConfiguration::fastItemIdentification();
        configuration.photosPerRowOption = option;
        return configuration;
    }
    /// Imports photos with those names into the library (real copies in the photo folder).
    void importNamed(const std::vector<std::string>& names)
    {
        std::vector<fs::path> paths;
        for (const std::string& name : names) {
            paths.push_back(picked.path() / name);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the import reads it. Its content is its own name, which gives differently
            // named photos different bytes.
            std::ofstream(paths.back()) << name;
        }
        store().photoLibrary()->importImages(paths);
    }
    // Pads to two digits so that name order and number order agree up to 99: "p09.jpg" sorts
    // before "p10.jpg".
    std::vector<std::string> numbered(int count)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i)
            names.push_back("p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg");
        return names;
    }
    // Returns stored names, not the original ones, so compare the result with storedNamesOf() or
    // storedFilename.
    std::set<std::string> filesOnDisk()
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(store().backings().imageFolder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    static std::set<std::string> storedNamesOf(const std::vector<ImportedImage>& images)
    {
        std::set<std::string> names;
        for (const ImportedImage& image : images) names.insert(image.storedFilename);
        return names;
    }
    std::optional<FixedCountRowBuildPhase> phase() { return library().fixedCountRowBuildPhase(); }
    std::string message() { return store().lastErrorMessage().value_or(""); }
};

TEST_F(WorkflowWorkspaceTest, FixedCountBuildFromIntakeThroughReviewToTheRun)
{
    store().runs()->applyRunConfiguration(builder());
    importNamed({"kept.jpg"});
    // Gives the workspace a row as well as a photo, so the discard below has both to remove.
    library().setSelectedImageIDs({library().availableImages()[0].id});
    ASSERT_TRUE(store().photoLibrary()->addSelectionAsRow());
    const std::set<std::string> earlierFiles = filesOnDisk();

    // Beginning for the active preset discards the whole workspace with its files.
    ASSERT_TRUE(store().runs()->beginFixedCountRowBuildWorkflow(builder()));
    EXPECT_EQ(phase(), FixedCountRowBuildPhase::intake);
    EXPECT_TRUE(library().rows().empty());
    EXPECT_TRUE(filesOnDisk().empty()) << earlierFiles.size();

    // Operations of the other phase do not apply.
    EXPECT_FALSE(store().runs()->removeFixedCountBuiltRow(Uuid::random()));
    EXPECT_FALSE(store().runs()->returnFixedCountBuiltRowsToIntake());
    EXPECT_FALSE(store().runs()->commitFixedCountBuiltRowsToRun());
    EXPECT_FALSE(store().runs()->buildFixedCountReviewRows()); // an empty library: no rows, no message
    EXPECT_EQ(message(), "");
    // Emptying an intake that holds nothing reports false, like the other operations with nothing
    // to do.
    EXPECT_FALSE(store().runs()->emptyFixedCountIntake());

    // Fourteen photos less the two deleted leave twelve, which makes three rows of four.
    importNamed(numbered(14));
    library().setSelectedImageIDs({library().availableImages()[0].id, library().availableImages()[1].id});
    const std::string firstStored = library().availableImages()[0].storedFilename;
    ASSERT_TRUE(store().runs()->deleteSelectedFixedCountIntakeImages());
    EXPECT_EQ(library().availableImages().size(), 12u);
    EXPECT_EQ(filesOnDisk().size(), 12u);
    EXPECT_FALSE(filesOnDisk().contains(firstStored));
    EXPECT_FALSE(store().runs()->deleteSelectedFixedCountIntakeImages()); // nothing selected

    // A thirteenth photo breaks the division by four. The refused build must leave phase and
    // photos as they were, so that deleting the odd one is enough to go on.
    importNamed({"odd.jpg"});
    EXPECT_FALSE(store().runs()->buildFixedCountReviewRows());
    EXPECT_EQ(message(), "Build Groups requires the photo library count to be divisible by 4. Delete photos or "
                         "empty the library first.");
    EXPECT_EQ(library().availableImages().size(), 13u);
    EXPECT_EQ(phase(), FixedCountRowBuildPhase::intake);
    // Finds the photo by its original name, so the test does not depend on where the import placed
    // it.
    for (const ImportedImage& image : library().availableImages()) {
        if (image.originalFilename == "odd.jpg") library().setSelectedImageIDs({image.id});
    }
    ASSERT_TRUE(store().runs()->deleteSelectedFixedCountIntakeImages());

    ASSERT_TRUE(store().runs()->buildFixedCountReviewRows());
    EXPECT_EQ(phase(), FixedCountRowBuildPhase::builtReview);
    EXPECT_TRUE(library().availableImages().empty());
    const std::vector<ImageRow> built = library().fixedCountBuiltRows();
    ASSERT_EQ(built.size(), 3u);
    // Rows are filled in library order. With p01 and p02 deleted, row 0 holds p03 to p06, row 1
    // p07 to p10 and row 2 p11 to p14.
    EXPECT_EQ(built[0].images[0].originalFilename, "p03.jpg");
    EXPECT_EQ(built[2].images[3].originalFilename, "p14.jpg");
    EXPECT_EQ(built[1].createdAt, now);
    // Building only regroups the photos; the twelve files stay on disk.
    EXPECT_EQ(filesOnDisk().size(), 12u);
    // The phase is now review, so the intake operations are refused in turn.
    EXPECT_FALSE(store().runs()->deleteSelectedFixedCountIntakeImages());
    EXPECT_FALSE(store().runs()->buildFixedCountReviewRows());

    // Removing a built row deletes exactly its files.
    ASSERT_TRUE(store().runs()->removeFixedCountBuiltRow(built[1].id));
    EXPECT_FALSE(store().runs()->removeFixedCountBuiltRow(built[1].id));
    // The stored names of rows 0 and 2, eight in all. The same set is compared again after the
    // commit, to show that returning, rebuilding and committing neither delete nor rename a file.
    std::set<std::string> expected = storedNamesOf(built[0].images);
    expected.merge(storedNamesOf(built[2].images));
    EXPECT_EQ(filesOnDisk(), expected);

    ASSERT_TRUE(store().runs()->returnFixedCountBuiltRowsToIntake());
    EXPECT_EQ(phase(), FixedCountRowBuildPhase::intake);
    EXPECT_EQ(library().availableImages().size(), 8u);
    // Photos come back in row order. Row 0 takes indexes 0 to 3, and since row 1 is gone, index 4
    // is p11, the first photo of the former row 2.
    EXPECT_EQ(library().availableImages()[4].originalFilename, "p11.jpg");
    EXPECT_TRUE(library().selectedImageIDs().empty());

    // Eight photos give two rows this time, the number found in the run after the commit.
    ASSERT_TRUE(store().runs()->buildFixedCountReviewRows());
    ASSERT_TRUE(store().runs()->commitFixedCountBuiltRowsToRun());
    EXPECT_FALSE(phase().has_value());
    EXPECT_EQ(library().rows().size(), 2u);
    EXPECT_TRUE(library().fixedCountBuiltRows().empty());
    EXPECT_EQ(filesOnDisk(), expected);
    // The commit ended the phase, so there is nothing left to commit.
    EXPECT_FALSE(store().runs()->commitFixedCountBuiltRowsToRun());
}

// Covers the case where the preset being begun is not the active one: the active workspace is
// parked and the target's own parked workspace is thrown away.
TEST_F(WorkflowWorkspaceTest, BeginningForTheOtherPresetParksTheWorkspaceAndDiscardsTheTargets)
{
    store().runs()->applyRunConfiguration(fastID());
    importNamed({"fast.jpg"});
    const std::set<std::string> fastFiles = filesOnDisk();
    // Applying the other preset parks the Fast ID workspace, so "fast.jpg" is out of the library
    // but still on disk.
    store().runs()->applyRunConfiguration(builder(RunPhotosPerRowOption::custom));
    importNamed({"builder.jpg"});
    library().setSelectedImageIDs({library().availableImages()[0].id});
    ASSERT_TRUE(store().photoLibrary()->addSelectionAsRow());
    auto notes = library().rowNotesByRowID();
    notes[library().rows()[0].id] = "note";
    library().setRowNotesByRowID(notes);

    // While rows are running the call must be refused before anything changes, so the active
    // preset is checked too. The flag has to be cleared again for the next call to succeed.
    store().runs()->setIsRunningRows(true);
    EXPECT_FALSE(store().runs()->beginFixedCountRowBuildWorkflow(fastID(RunPhotosPerRowOption::two)));
    EXPECT_EQ(store().runs()->activeRunConfiguration().presetID, RunPresetID::generalItemIdentification);
    store().runs()->setIsRunningRows(false);

    ASSERT_TRUE(store().runs()->beginFixedCountRowBuildWorkflow(fastID(RunPhotosPerRowOption::two)));
    EXPECT_EQ(store().runs()->activeRunConfiguration().presetID, RunPresetID::fastItemIdentification);
    EXPECT_EQ(phase(), FixedCountRowBuildPhase::intake);
    EXPECT_TRUE(library().availableImages().empty());
    EXPECT_EQ(filesOnDisk().size(), 1u); // the builder's photo stays; Fast ID's parked photo is gone
    EXPECT_FALSE(filesOnDisk().contains(*fastFiles.begin()));

    // Switching back restores the parked workspace; a fixed count without a phase stays ended.
    store().runs()->applyRunConfiguration(builder(RunPhotosPerRowOption::custom));
    ASSERT_EQ(library().rows().size(), 1u);
    EXPECT_EQ(library().rowNotesByRowID().at(library().rows()[0].id), "note");
    EXPECT_FALSE(phase().has_value());
}

TEST_F(WorkflowWorkspaceTest, SwitchingPresetsKeepsEachPresetsWorkspace)
{
    store().runs()->applyRunConfiguration(builder(RunPhotosPerRowOption::custom));
    importNamed({"a.jpg", "b.jpg"});
    const Uuid selected = library().availableImages()[0].id;
    // The random id matches no photo in the library. It is there to show that a restored selection
    // keeps only ids of photos the workspace has.
    library().setSelectedImageIDs({selected, Uuid::random()});

    RunSessionConfiguration fast = fastID();
    fast.additionalInstructions = "Fast notes";
    store().runs()->applyRunConfiguration(fast);
    EXPECT_TRUE(library().availableImages().empty());
    EXPECT_EQ(store().runs()->runAdditionalInstructions(), "Fast notes");
    importNamed({"c.jpg"});

    store().runs()->applyRunConfiguration(builder(RunPhotosPerRowOption::custom));
    EXPECT_EQ(library().availableImages().size(), 2u);
    EXPECT_EQ(library().selectedImageIDs(), std::set<Uuid>{selected}); // the foreign id is dropped
    store().runs()->applyRunConfiguration(fastID());
    ASSERT_EQ(library().availableImages().size(), 1u);
    EXPECT_EQ(library().availableImages()[0].originalFilename, "c.jpg");
    // Parking deletes no files: a.jpg and b.jpg of the builder and c.jpg of Fast ID all remain.
    EXPECT_EQ(filesOnDisk().size(), 3u);

    // The same preset with a fixed-count build under way: the build ends and its photos go back.
    ASSERT_TRUE(store().runs()->beginFixedCountRowBuildWorkflow(fastID(RunPhotosPerRowOption::one)));
    importNamed({"d.jpg"});
    ASSERT_TRUE(store().runs()->buildFixedCountReviewRows());
    store().runs()->applyRunConfiguration(fastID(RunPhotosPerRowOption::one));
    EXPECT_FALSE(phase().has_value());
    EXPECT_TRUE(library().fixedCountBuiltRows().empty());
    EXPECT_EQ(library().availableImages().size(), 1u);
}

TEST_F(WorkflowWorkspaceTest, StoppingARunMarksItsLockOnce)
{
    // Without a run under way the request leaves no mark, so it cannot stop a run that starts
    // later.
    store().runs()->requestStopRun();
    EXPECT_FALSE(store().runs()->isStopRunRequested());

    const Uuid operationID = Uuid::random();
    AppOperationLock run{.id = operationID,
                         .title = "Draft Builder run",
                         .detail = "Group 2 of 5",
                         .status = AppOperationStatus::running()};
    store().setOperationLocks({run});
    // The active operation id equals the id of the lock set above, which ties the run to the lock
    // that is to be marked.
    store().runs()->setActiveRunOperationID(operationID);
    store().runs()->setIsRunningRows(true);
    // Moves the fixture's clock so that the lock's update time can be told apart by request.
    now = date::fromUnixSeconds(1'800'000'100);
    store().runs()->requestStopRun();
    EXPECT_TRUE(store().runs()->isStopRunRequested());
    EXPECT_EQ(store().runs()->runProgressMessage(), "Stopping safely after the current group...");
    ASSERT_EQ(store().operationLocks().size(), 1u);
    const AppOperationLock& marked = store().operationLocks()[0];
    EXPECT_EQ(marked.status, AppOperationStatus::cancelRequested());
    EXPECT_EQ(marked.detail, "Stopping safely after the current group finishes.");
    EXPECT_EQ(marked.progressLabel, "Stopping safely after the current group...");
    EXPECT_EQ(marked.title, "Draft Builder run");
    EXPECT_EQ(marked.updatedAt, now);

    // The clock is 100 seconds further on. A repeated request must not touch the lock again, so
    // its update time stays that of the first one.
    now = date::fromUnixSeconds(1'800'000'200);
    store().runs()->requestStopRun();
    EXPECT_EQ(store().operationLocks()[0].updatedAt, date::fromUnixSeconds(1'800'000'100));
}

TEST_F(WorkflowWorkspaceTest, DeletingIntakePhotosNeverReachesOutsideThePhotoFolder)
{
    // Opens an intake phase for the emptying below to work on.
    ASSERT_TRUE(store().runs()->beginFixedCountRowBuildWorkflow(builder()));
    const fs::path folder = store().backings().imageFolder;
    const fs::path outside = folder.parent_path() / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, folder / "link.jpg");
    // Sets the images directly, since an import would choose the stored names itself. Joined to
    // the photo folder, the first name leads to the file beside it, the second is a link inside it
    // to that file, and the third is the folder's parent.
    library().setAvailableImages({ImportedImage(Uuid::random(), "a.jpg", "../outside.txt", now),
                                  ImportedImage(Uuid::random(), "b.jpg", "link.jpg", now),
                                  ImportedImage(Uuid::random(), "c.jpg", "..", now)});

    ASSERT_TRUE(store().runs()->emptyFixedCountIntake());
    // All three entries leave the library, even those whose stored name leads to no file that may
    // be deleted.
    EXPECT_TRUE(library().availableImages().empty());
    EXPECT_TRUE(fs::exists(outside));
    // symlink_status looks at the link itself. A plain exists() follows it and would also report
    // false for a link left behind with its target deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "link.jpg"))); // the link goes, never its target
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
} // namespace quendral

/*
 * Writes run results as CSV into the results folder and checks the text line by line. The tests
 * fill the fixture's maps, turn them into one request and read the resulting file back. A row's
 * status can come from two places, the map inside the request and the photo library store, and the
 * tests pin down that the Draft Builder file follows the store. They also cover writing from a
 * state captured earlier, the optional category column of the Fast ID file and a results folder
 * that is gone.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct RunResultsTest : ::testing::Test, test_support::AppStoreFixture {
    // The value is 09:15:02 UTC, while the file names expected below end in 051502, so the stamp
    // in the name is local time four hours behind UTC.
    const Date runStart = date::fromUnixSeconds(1'773'479'702);
    std::vector<ImageRow> rows{ImageRow{.id = Uuid::random(), .images = {}},
                               ImageRow{.id = Uuid::random(), .images = {}},
                               ImageRow{.id = Uuid::random(), .images = {}}};
    std::map<Uuid, RowRunResult> results;
    std::map<Uuid, RowQueueStatus> loopStatuses;
    std::map<Uuid, Date> noDates;

    // Designated initialisers must stay in the order in which the request type declares its
    // fields. Both date maps are the same empty one, so no row has a start or end time.
    RunStore::RunResultsCSVRequest request() const
    {
        return {.runStartedAt = runStart,
                .rowSnapshot = rows,
                .rowRunResultsByRowID = results,
                .queueStatusByRowID = loopStatuses,
                .rowRunStartedAtByRowID = noDates,
                .rowRunEndedAtByRowID = noDates};
    }
    static std::vector<std::string> lines(const std::filesystem::path& file)
    {
        return text::split(files::readTextFile(file), "\n");
    }
};

// A run of three rows stopped after the first: the Draft Builder file holds
// all three, with the statuses and notes the store holds.
TEST_F(RunResultsTest, TheDraftBuilderFileTakesTheStoresStatusesAndNotes)
{
    results[rows[0].id] = RowRunResult::make({.rowID = rows[0].id, .identifiedItem = "=Brass Lamp"});
    // Row 1 is running only in this map and has no status in the store. The "queued" expected for
    // it below shows that the store decides and that a row without a status there counts as
    // queued.
    loopStatuses = {{rows[0].id, RowQueueStatus::completed}, {rows[1].id, RowQueueStatus::running}};
    store().photoLibrary()->setRowQueueStatusByRowID({{rows[0].id, RowQueueStatus::completed}});
    store().photoLibrary()->setRowNote(rows[2].id, "Signed, on the base");

    const std::filesystem::path file = store().runs()->writeRunResultsCSV(
        request(), RunContextDefinition{.id = "general", .displayName = "General"}, "claude-sonnet-5");

    EXPECT_EQ(file, store().locations().resultsDirectoryPath / "run-20260314-051502.csv");
    const auto written = lines(file);
    // One header line and three rows, so written[n] belongs to rows[n - 1].
    ASSERT_EQ(written.size(), 4u);
    // The leading apostrophe keeps a spreadsheet from taking "=Brass Lamp" as a formula.
    EXPECT_NE(written[1].find(",completed,,0,,success,'=Brass Lamp,"), std::string::npos) << written[1];
    EXPECT_NE(written[2].find(",queued,,0,,,,"), std::string::npos) << written[2];
    // The note contains a comma, so it has to be quoted to stay one field.
    EXPECT_NE(written[3].find(",queued,\"Signed, on the base\",0,"), std::string::npos) << written[3];
}

// A run reads the store's statuses and notes on the UI thread at its end and
// writes the file on its worker: the file holds what was read, wherever the
// store has moved since.
TEST_F(RunResultsTest, TheDraftBuilderFileIsWrittenOnAnotherThreadFromTheStateReadAtTheEnd)
{
    results[rows[0].id] = RowRunResult::make({.rowID = rows[0].id, .identifiedItem = "Brass Lamp"});
    store().photoLibrary()->setRowQueueStatusByRowID({{rows[0].id, RowQueueStatus::completed}});
    store().photoLibrary()->setRowNote(rows[1].id, "Chipped lid");
    // Must be taken before the two edits that follow. Reading the store later would give "Edited
    // later" and a queued first row.
    const RunStore::RunResultsFileStoreState atTheEnd = store().runs()->runResultsFileStoreState();
    store().photoLibrary()->setRowNote(rows[1].id, "Edited later");
    store().photoLibrary()->setRowQueueStatusByRowID({});

    std::filesystem::path file;
    // This static overload gets the captured state as an argument. The lambda assigns to a local
    // by reference, so the join has to come before the file path is read.
    std::thread worker(
        [&] { file = RunStore::writeRunResultsCSV(request(), atTheEnd, RunContextDefinition{.id = "general"}, "m"); });
    worker.join();

    EXPECT_EQ(file, store().locations().resultsDirectoryPath / "run-20260314-051502.csv");
    const auto written = lines(file);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_NE(written[1].find(",completed,,0,,success,Brass Lamp,"), std::string::npos) << written[1];
    EXPECT_NE(written[2].find(",queued,Chipped lid,0,"), std::string::npos) << written[2];
}

TEST_F(RunResultsTest, TheFastIDFileFollowsTheSetupsCategorySuggestions)
{
    results[rows[1].id] = RowRunResult::make(
        {.rowID = rows[1].id, .identifiedItem = "Vase", .ebayCategoryPath = "Pottery"});
    loopStatuses = {{rows[1].id, RowQueueStatus::completed}};
    RunSessionConfiguration setup = RunSessionConfiguration::generalItemIdentification();
    setup.categorySuggestionsEnabled = true;

    auto written = lines(store().runs()->writeFastIdentificationResultsCSV(request(), setup));
    // Only row 1 has a result and a status, so the file has a header and one line. Its entry
    // number is 2, the row's place in the snapshot, not its place in the file.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], "entry_number,item,suggested_category,low,high,sold_listings_url,confidence,notes");
    EXPECT_TRUE(written[1].starts_with("2,Vase,Pottery,")) << written[1];

    setup.categorySuggestionsEnabled = false;
    written = lines(store().runs()->writeFastIdentificationResultsCSV(request(), setup));
    EXPECT_TRUE(written[1].starts_with("2,Vase,,")) << written[1];
    // Both writes share one run start and so one file name: the second replaced the first.
    EXPECT_EQ(files::listFolder(store().locations().resultsDirectoryPath).size(), 1u);
}

// The writer reports the missing folder with an exception and does not create it again.
TEST_F(RunResultsTest, AMissingResultsFolderFailsTheWrite)
{
    std::filesystem::remove_all(store().locations().resultsDirectoryPath);
    EXPECT_THROW(store().runs()->writeRunResultsCSV(request(), {}, "m"), FileError);
    EXPECT_FALSE(std::filesystem::exists(store().locations().resultsDirectoryPath));
}

} // namespace
} // namespace quendral

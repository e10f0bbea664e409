// The Draft Builder results file of a long run: 2,000 rows of 62 columns,
// each row with a full result (a long description, the decision trace, the
// model's raw answer) and three dates, built and written atomically.
// Target: at most 200 ms in the optimised build.

#include "QuendralWorkflowCore/RunLifecycle/RunResultsCSVWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace quendral;
namespace fs = std::filesystem;

// Times turning one large finished run into CSV text and putting that text on disk. A fixture
// holds the run's rows and several maps keyed by row id, filled once in its constructor and only
// read afterwards. Each timed pass hands the fixture to the text builder and the resulting string
// to the file writer, so the figure covers both steps. The scratch folder is made before the loop
// and removed after it, outside the measured time.
struct ResultsCSVRun {
    RunContextDefinition context{.id = "general", .displayName = "General Items"};
    std::string model = "claude-sonnet-5";
    std::vector<ImageRow> rows;
    std::map<Uuid, RowRunResult> results;
    std::map<Uuid, RowQueueStatus> statuses;
    std::map<Uuid, Date> startedAt;
    std::map<Uuid, Date> endedAt;
    std::map<Uuid, std::string> notes;

    explicit ResultsCSVRun(int rowCount)
    {
        const Date start = date::fromUnixSeconds(1'773'479'702);
        std::string description;
        for (int sentence = 0; sentence < 20; ++sentence) {
            // The comma and the double quotes are characters a CSV field must be quoted for. At 78
            // characters a sentence, 20 of them give each row 1,560 characters here, and the same
            // text again inside the raw answer.
            description += "Solid brass desk lamp with a weighted base, \"Deco\" shade and original switch. ";
        }
        const std::string raw = "{\"item_name\": \"Brass Desk Lamp\", \"notes\": \"" + description + "\"}";
        for (int index = 0; index < rowCount; ++index) {
            ImageRow row{.id = Uuid::random(), .images = {}};
            for (int photo = 0; photo < 4; ++photo) {
                ImportedImage image;
                image.id = Uuid::random();
                // Names run on without repeating: row 0 has IMG_4000 to IMG_4003, row 1 starts at
                // IMG_4004.
                image.originalFilename = "IMG_" + std::to_string(4000 + index * 4 + photo) + ".HEIC";
                row.images.push_back(std::move(image));
            }
            // The item name starts with "=" and the low price with "-", characters a spreadsheet
            // can take as the start of a formula, so every row carries such text through the
            // writer.
            RowRunResult result = RowRunResult::make(
                {.rowID = row.id,
                 .runTypeID = context.id,
                 .runTypeName = context.displayName,
                 .identifiedItem = "=Vintage Brass Desk Lamp " + std::to_string(index),
                 .estimatedPriceLow = "-12.50",
                 .estimatedPriceHigh = "80.00",
                 .modelConfidence = "High",
                 .identificationNotes = "One lamp, working, small dent.",
                 .ebaySearchTermSuggestion = "brass desk lamp",
                 .ebayTitleSuggestion = "Vintage Brass Desk Lamp, Deco",
                 .ebayListingDescription = description,
                 .ebayCategoryPath = "Home & Garden > Lamps > Desk Lamps",
                 .ebayCategoryID = "112581",
                 .ebayCategoryRequiredFields = "Brand, Type, Style",
                 .ebayCategoryFieldValuesJSON = R"({"Brand":"Unbranded","Style":"Art Deco","Type":"Desk"})",
                 .ebayDecisionTrace = "category=ai_choice,catalog_fields=skipped_missing_epid,"
                                      "pricing=browse_keyword,required_fields_missing:",
                 .rawResponse = raw,
                 .runAt = start});
            result.ebayListingCount = 37;
            result.ebayAnalyzedListingCount = 31;
            results.emplace(row.id, std::move(result));
            statuses.emplace(row.id, RowQueueStatus::completed);
            startedAt.emplace(row.id, start);
            endedAt.emplace(row.id, start + std::chrono::seconds(40));
            // Rows 0, 3, 6 and so on get a note, 667 of 2,000; the others have no entry in the map
            // at all, unlike the other maps, which hold one for every row.
            if (index % 3 == 0) notes.emplace(row.id, "Dent on the base, see photo 3");
            // The row is moved last because the entries above still read its id.
            rows.push_back(std::move(row));
        }
    }
};

void BM_DraftBuilderResultsCSVOfTwoThousandRows(benchmark::State& state)
{
    const ResultsCSVRun run(2000);
    const fs::path folder = fs::temp_directory_path() / ("quendral-bench-" + std::to_string(::getpid()) + "-csv");
    // A process id can come round again, so a folder left under the same name is emptied first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = RunResultsCSVWriter::draftBuilderResultsText({.runContext = run.context,
                                                                               .model = run.model,
                                                                               .rowSnapshot = run.rows,
                                                                               .rowRunResultsByRowID = run.results,
                                                                               .queueStatusByRowID = run.statuses,
                                                                               .rowRunStartedAtByRowID = run.startedAt,
                                                                               .rowRunEndedAtByRowID = run.endedAt,
                                                                               .rowNotesByRowID = run.notes});
        benchmark::DoNotOptimize(
            RunResultsCSVWriter::writeResultsFile(folder, date::fromUnixSeconds(1'773'479'702), text));
        // Each pass builds from the same fixture, so the size kept from the last one serves for
        // the counter.
        bytes = text.size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    // Counts rows, not files, so the rate reads as rows per second; the 2000 must stay equal to
    // the fixture's row count.
    state.SetItemsProcessed(state.iterations() * 2000);
    fs::remove_all(folder);
}
// Wall time takes in waiting for the disk, which processor time would leave out.
BENCHMARK(BM_DraftBuilderResultsCSVOfTwoThousandRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

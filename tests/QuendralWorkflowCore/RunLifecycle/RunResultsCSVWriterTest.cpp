#include "QuendralWorkflowCore/RunLifecycle/RunResultsCSVWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace Writer = RunResultsCSVWriter;

const Date runStart = date::fromUnixSeconds(1'773'479'702); // 2026-03-14 05:15:02 in New York

Uuid rowID(int n) { return *Uuid::parse("00000000-0000-4000-8000-00000000000" + std::to_string(n)); }

ImageRow photoRow(int n, std::vector<std::string> filenames)
{
    ImageRow row{.id = rowID(n), .images = {}};
    for (std::string& name : filenames) {
        ImportedImage image;
        image.id = Uuid::random();
        image.originalFilename = std::move(name);
        row.images.push_back(std::move(image));
    }
    return row;
}

RowRunResult lampResult(int n)
{
    RowRunResult result = RowRunResult::make({.rowID = rowID(n),
                                              .identifiedItem = "Brass Desk Lamp",
                                              .estimatedPriceLow = "30",
                                              .estimatedPriceHigh = "50",
                                              .modelConfidence = "High",
                                              .ebaySearchTermSuggestion = "brass desk lamp",
                                              .runAt = runStart});
    result.ebayListingCount = 14;
    return result;
}

/// The test's own reading of one CSV line: fields split at commas outside quotes.
std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back().push_back('"');
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

struct RunResultsCSVWriterTest : ::testing::Test {
    RunContextDefinition context{.id = "general", .displayName = "General Items"};
    std::string model = "gpt-5.2";
    std::vector<ImageRow> rows;
    std::map<Uuid, RowRunResult> results;
    std::map<Uuid, RowQueueStatus> statuses;
    std::map<Uuid, Date> startedAt;
    std::map<Uuid, Date> endedAt;
    std::map<Uuid, std::string> notes;

    std::string draftBuilderText() const
    {
        return Writer::draftBuilderResultsText({.runContext = context,
                                                .model = model,
                                                .rowSnapshot = rows,
                                                .rowRunResultsByRowID = results,
                                                .queueStatusByRowID = statuses,
                                                .rowRunStartedAtByRowID = startedAt,
                                                .rowRunEndedAtByRowID = endedAt,
                                                .rowNotesByRowID = notes});
    }
    std::string fastText(bool suggestions) const
    {
        return Writer::fastIdentificationResultsText({.categorySuggestionsEnabled = suggestions,
                                                      .rowSnapshot = rows,
                                                      .rowRunResultsByRowID = results,
                                                      .queueStatusByRowID = statuses,
                                                      .ebaySiteURL = "https://www.ebay.com"});
    }
};

TEST_F(RunResultsCSVWriterTest, BothHeadersAreWrittenByteForByte)
{
    EXPECT_EQ(draftBuilderText(),
              "run_started_at,run_ended_at,run_type_id,run_type_name,model,row_index,row_id,queue_status,row_note,"
              "image_count,image_filenames,result_status,identified_item,estimated_price_low,estimated_price_high,"
              "model_confidence,identification_notes,detected_upc,detected_identifier_type,detected_identifier_value,"
              "ebay_search_term_suggestion,ebay_catalog_search_suggestion,ebay_title_suggestion,"
              "ebay_listing_description,ebay_category_path,ebay_category_id,ebay_category_confidence,"
              "ebay_category_selection_note,ebay_category_selection_error,ebay_category_required_fields,"
              "ebay_category_recommended_fields,ebay_category_optional_fields,ebay_catalog_locked_fields,"
              "ebay_catalog_field_values_json,ebay_category_field_values_json,ebay_condition_guess,"
              "condition_confidence,condition_evidence,ebay_browse_query,ebay_listing_count,"
              "ebay_analyzed_listing_count,ebay_median_price,ebay_suggested_list_price,ebay_quick_sale_price,"
              "ebay_premium_price,ebay_suggested_price_low,ebay_suggested_price_high,ebay_free_shipping_rate,"
              "ebay_dominant_condition,ebay_matched_item_id,ebay_item_id_match_confidence,ebay_item_id_match_note,"
              "ebay_resolved_epid,ebay_epid_lookup_source,ebay_epid_listing_count,ebay_keyword_listing_count,"
              "ebay_merged_unique_listing_count,ebay_category_evidence_summary,ebay_decision_trace,"
              "ebay_market_lookup_error,result_run_at,raw_response");
    EXPECT_EQ(Writer::draftBuilderHeader().size(), 62u);
    EXPECT_EQ(fastText(false), "entry_number,item,low,high,sold_listings_url,confidence,notes");
    EXPECT_EQ(fastText(true), "entry_number,item,suggested_category,low,high,sold_listings_url,confidence,notes");
}

// A run of three rows stopped after the first: every row has its line, the
// queued ones with their row columns and no result, even where a stale result
// is still held for the row.
TEST_F(RunResultsCSVWriterTest, AStoppedDraftBuilderRunWritesItsQueuedRowsWithoutResults)
{
    rows = {photoRow(1, {"lamp-front.jpg", "lamp | base.jpg"}), photoRow(2, {"vase.jpg"}), photoRow(3, {})};
    results = {{rowID(1), lampResult(1)}, {rowID(2), lampResult(2)}};
    statuses = {{rowID(1), RowQueueStatus::completed}};
    startedAt = {{rowID(1), runStart}};
    endedAt = {{rowID(1), runStart + std::chrono::seconds(42)}};
    notes = {{rowID(2), "Chipped rim"}};

    const std::vector<std::string> lines = text::split(draftBuilderText(), "\n");
    ASSERT_EQ(lines.size(), 4u);
    const auto first = csvFields(lines[1]);
    ASSERT_EQ(first.size(), 62u);
    EXPECT_EQ(first[0], "2026-03-14 05:15:02 GMT-04:00");
    EXPECT_EQ(first[1], "2026-03-14 05:15:44 GMT-04:00");
    EXPECT_EQ((std::vector<std::string>(first.begin() + 2, first.begin() + 13)),
              (std::vector<std::string>{"general", "General Items", "gpt-5.2", "1",
                                        "00000000-0000-4000-8000-000000000001", "completed", "", "2",
                                        "lamp-front.jpg | lamp | base.jpg", "success", "Brass Desk Lamp"}));
    EXPECT_EQ(first[39], "14");     // ebay_listing_count
    EXPECT_EQ(first[40], "");       // an absent count
    EXPECT_EQ(first[41], "0.00");   // the median as the run stored it
    EXPECT_EQ(first[60], first[0]); // result_run_at

    for (int n : {2, 3}) {
        const auto queued = csvFields(lines[n]);
        ASSERT_EQ(queued.size(), 62u);
        EXPECT_EQ(queued[5], std::to_string(n));
        EXPECT_EQ(queued[7], "queued");
        for (std::size_t column = 11; column < 62; ++column) EXPECT_EQ(queued[column], "") << n << ":" << column;
    }
    EXPECT_EQ(csvFields(lines[2])[8], "Chipped rim");
    EXPECT_EQ(csvFields(lines[2])[10], "vase.jpg");
    EXPECT_EQ(csvFields(lines[3])[9], "0");
}

// Model, eBay, seller and file-name text can hold anything: cells are quoted
// where CSV needs it, and a cell a spreadsheet would run as a formula starts
// with an apostrophe, unless it is a plain number.
TEST_F(RunResultsCSVWriterTest, CellsAreQuotedAndFormulaTextIsDisarmed)
{
    struct Case {
        std::string item;
        std::string written;
    };
    const Case cases[] = {
        {"Lamp, brass", "\"Lamp, brass\""},
        {"The \"Deco\" lamp", "\"The \"\"Deco\"\" lamp\""},
        {"Line one\nline two", "\"Line one\nline two\""},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+1 lamp", "'+1 lamp"},
        {"-lamp", "'-lamp"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tlamp", "'\tlamp"},
        {"\rlamp", "\"'\rlamp\""},
        {"-12.50", "-12.50"},
        {" spaced ", " spaced "},
    };
    rows = {photoRow(1, {"a.jpg"})};
    statuses = {{rowID(1), RowQueueStatus::completed}};
    for (const Case& c : cases) {
        RowRunResult result = lampResult(1);
        result.identifiedItem = c.item;
        result.ebaySearchTermSuggestion.clear(); // no sold-listings address to read past
        results = {{rowID(1), result}};
        const std::string text = fastText(false);
        const std::string line = text.substr(text.find('\n') + 1);
        EXPECT_EQ(line.substr(0, 2), "1,");
        EXPECT_EQ(line.substr(2, c.written.size()), c.written) << c.item;
    }
    // Photo names join as they are; the run's own numbers and ids are never disarmed.
    rows = {photoRow(1, {"=cmd.jpg", "b.jpg"})};
    results = {{rowID(1), lampResult(1)}};
    const auto fields = csvFields(text::split(draftBuilderText(), "\n").at(1));
    EXPECT_EQ(fields[10], "'=cmd.jpg | b.jpg");
    EXPECT_EQ(fields[5], "1");
}

TEST_F(RunResultsCSVWriterTest, FastIDFileListsFinishedRowsWithTheirEntryNumbers)
{
    rows = {photoRow(1, {"a.jpg"}), photoRow(2, {"b.jpg"}), photoRow(3, {"c.jpg"}), photoRow(4, {"d.jpg"}),
            photoRow(5, {"e.jpg"})};
    RowRunResult failed = RowRunResult::make({.rowID = rowID(3),
                                              .status = RowRunStatus::failed,
                                              .identifiedItem = "Failed",
                                              .identificationNotes = "  ",
                                              .rawResponse = "  The provider timed out.\n"});
    RowRunResult quiet = lampResult(4);
    quiet.identificationNotes = " ";
    quiet.rawResponse = "never shown";
    quiet.ebayCategoryPath = "Home > Lamps";
    results = {{rowID(1), lampResult(1)}, {rowID(2), lampResult(2)}, {rowID(3), failed}, {rowID(4), quiet}};
    statuses = {{rowID(1), RowQueueStatus::completed},
                {rowID(2), RowQueueStatus::queued},
                {rowID(3), RowQueueStatus::failed},
                {rowID(4), RowQueueStatus::completed},
                {rowID(5), RowQueueStatus::completed}};

    const std::vector<std::string> lines = text::split(fastText(true), "\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(csvFields(lines[1]),
              (std::vector<std::string>{"1", "Brass Desk Lamp", "", "30.00", "50.00",
                                        "https://www.ebay.com/sch/i.html?_nkw=brass%20desk%20lamp&LH_Sold=1&_sop=12",
                                        "High", ""}));
    EXPECT_EQ(csvFields(lines[2]),
              (std::vector<std::string>{"3", "Failed", "", "", "",
                                        "https://www.ebay.com/sch/i.html?_nkw=Failed&LH_Sold=1&_sop=12", "",
                                        "The provider timed out."}));
    const auto fourth = csvFields(lines[3]);
    EXPECT_EQ(fourth[0], "4");
    EXPECT_EQ(fourth[2], "Home > Lamps");
    EXPECT_EQ(fourth[7], "");
    EXPECT_EQ(csvFields(text::split(fastText(false), "\n")[3]).size(), 7u);
}

TEST_F(RunResultsCSVWriterTest, TheFileIsNamedForTheRunAndReplacedWhole)
{
    test_support::ScratchFolder folder;
    const std::filesystem::path results = folder.path() / "results";
    EXPECT_THROW(Writer::writeResultsFile(results, runStart, "x"), FileError);
    EXPECT_FALSE(std::filesystem::exists(results));

    std::filesystem::create_directories(results);
    EXPECT_EQ(Writer::writeResultsFile(results, runStart, "first run, longer text"),
              results / "run-20260314-051502.csv");
    const std::filesystem::path file = Writer::writeResultsFile(results, runStart, draftBuilderText());
    EXPECT_EQ(files::readTextFile(file), draftBuilderText()); // header only, no final line feed
    EXPECT_EQ(files::listFolder(results).size(), 1u);
}

} // namespace
} // namespace quendral

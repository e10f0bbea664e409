#pragma once
// A run's results as a CSV file for a spreadsheet, written at the end of every
// run (a stopped one too) into the "results" folder as "run-<stamp>.csv", the
// stamp of the run's log file. The Draft Builder file has one line of 62
// columns per row of the run, queued rows included; the Fast ID file one line
// of seven or eight columns per finished row. Every line goes through
// text::csvLine, so a cell a spreadsheet would run as a formula is written
// with a leading apostrophe; nothing reads these files back.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "BuildSettings.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::RunResultsCSVWriter {

/// "run-20260314-091502.csv" in the folder, the start time in the current time zone.
std::filesystem::path resultsFilePath(const std::filesystem::path& resultsFolder, Date runStartedAt);

/// The 62 column names of the Draft Builder file, in order.
const std::vector<std::string>& draftBuilderHeader();
/// "entry_number", "item", "low", "high", "sold_listings_url", "confidence",
/// "notes"; "suggested_category" third when category suggestions are on.
std::vector<std::string> fastIdentificationHeader(bool categorySuggestionsEnabled);

struct DraftBuilderRun {
    const RunContextDefinition& runContext;
    const std::string& model;
    const std::vector<ImageRow>& rowSnapshot;
    const std::map<Uuid, RowRunResult>& rowRunResultsByRowID;
    /// The statuses written: a row without one is "queued", and a queued row's
    /// result is not written.
    const std::map<Uuid, RowQueueStatus>& queueStatusByRowID;
    const std::map<Uuid, Date>& rowRunStartedAtByRowID;
    const std::map<Uuid, Date>& rowRunEndedAtByRowID;
    const std::map<Uuid, std::string>& rowNotesByRowID;
    /// How dates are written; empty: the run log's time stamp.
    std::function<std::string(Date)> formatDate{};
};

/// The header and one line per row of the snapshot, joined by line feeds,
/// without a line feed after the last line.
std::string draftBuilderResultsText(const DraftBuilderRun& run);

struct FastIdentificationRun {
    bool categorySuggestionsEnabled = false;
    const std::vector<ImageRow>& rowSnapshot;
    const std::map<Uuid, RowRunResult>& rowRunResultsByRowID;
    const std::map<Uuid, RowQueueStatus>& queueStatusByRowID;
    /// The eBay web site of the sold-listings addresses.
    std::string_view ebaySiteURL = build_settings::ebaySiteUrl;
};

/// The header and one line per row that has a result and a status other than
/// queued; a left-out row still uses up its entry number.
std::string fastIdentificationResultsText(const FastIdentificationRun& run);

/// Writes the text atomically (UTF-8, no byte-order mark) as the run's
/// results file, replacing one of the same name, and returns its location.
/// Throws the file system's error; the folder is not created.
std::filesystem::path writeResultsFile(const std::filesystem::path& resultsFolder, Date runStartedAt,
                                       std::string_view text);

} // namespace quendral::RunResultsCSVWriter

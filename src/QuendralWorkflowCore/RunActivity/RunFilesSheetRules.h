#pragma once
// The rules of the two file sheets, the run logs ("logs") and the run results
// ("results"): their texts, which file is selected and shown after a listing,
// what the preview says when no file is shown, and deleting the files that
// were listed. Both sheets follow one set of rules; only their texts, folder
// and error domain differ.
//
// Deleting never reaches beyond what the seller saw: "Delete All" removes the
// files that were listed when it was asked, not whatever the folder holds at
// confirmation, and a log that a running operation still writes is kept.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"

namespace quendral::RunFilesSheetRules {

enum class Kind { logs, results };

/// Everything that differs between the two sheets.
struct Texts {
    std::string_view title;
    std::string_view subtitle;
    std::string_view folderLabel;
    std::string_view listTitle;
    std::string_view emptyListText;
    /// Before the first listing.
    std::string_view initialPreviewText;
    /// Files are listed, none is selected.
    std::string_view noneSelectedPreviewText;
    /// Nothing is listed.
    std::string_view nothingListedPreviewText;
    std::string_view openFailureTitle;
    /// What the delete message counts: "log file" or "result file", one and more.
    std::string_view fileNoun;
    std::string_view fileNounPlural;
    std::string_view errorDomain;
};
const Texts& texts(Kind kind);

inline constexpr std::string_view previewTitleWithoutFile = "Preview";
inline constexpr std::string_view confirmDeleteTitle = "Confirm Delete";
inline constexpr std::string_view deleteCompleteTitle = "Delete Complete";
inline constexpr std::string_view deleteFailedTitle = "Delete Failed";
inline constexpr std::string_view downloadCompleteTitle = "Download Complete";
inline constexpr std::string_view downloadFailedTitle = "Download Failed";
/// The only content type the save panel offers, on both sheets.
inline constexpr std::string_view downloadContentType = "text/plain";

/// The selection after a listing (`listedIDs` newest first): the selected ids
/// that are still listed, or, when none is, the newest file; nothing when
/// nothing is listed.
std::set<std::string> selectionAfterListing(const std::vector<std::string>& listedIDs,
                                            const std::set<std::string>& selectedIDs);
/// The first listed file that is selected: the newest selected one, the only
/// one shown and downloaded.
std::optional<std::size_t> primarySelectedIndex(const std::vector<std::string>& listedIDs,
                                                const std::set<std::string>& selectedIDs);
/// What the preview says while no file is shown.
std::string_view previewTextWithoutFile(Kind kind, bool hasListedFiles);

/// "Are you sure you want to delete 3 files?"; "1 file?" for one.
std::string confirmationMessage(std::size_t pendingDeleteCount);

/// The logs an operation in progress still writes: the log paths of running
/// or cancel-requested locks and the running run's own log. Paths are
/// standardised (links resolved where they exist) so that they compare with
/// listed files.
std::set<std::filesystem::path> logsInUse(const std::vector<AppOperationLock>& operationLocks,
                                          const std::optional<std::string>& runningRunLogPath);

/// A path in the form `logsInUse` compares.
std::filesystem::path standardisedPath(const std::filesystem::path& path);

struct DeletionOutcome {
    /// Files that were there and are gone.
    std::size_t deletedCount = 0;
    /// Listed files left in place because an operation still writes them.
    std::size_t keptCount = 0;

    friend bool operator==(const DeletionOutcome&, const DeletionOutcome&) = default;
};

/// Deletes exactly `listedFiles`, in order, inside `folder`, except those in
/// `keep`. A file already gone is skipped and not counted. The first refused
/// file (outside the folder) or failed removal is thrown as the confined
/// deletion throws it; files deleted before it stay deleted.
DeletionOutcome deleteListedFiles(const std::vector<std::filesystem::path>& listedFiles,
                                  const std::filesystem::path& folder, std::string_view errorDomain,
                                  const std::set<std::filesystem::path>& keep);

/// "Deleted 2 log files." and, when some were kept, " Kept 1 log file
/// that a running operation is still writing."
std::string deleteCompleteMessage(Kind kind, const DeletionOutcome& outcome);
/// "Saved to <path>".
std::string downloadCompleteMessage(const std::string& destinationPath);

} // namespace quendral::RunFilesSheetRules

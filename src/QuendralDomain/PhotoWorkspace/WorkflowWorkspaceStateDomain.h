#pragma once
// Everything the seller has arranged on the photo workspace for one run
// preset. Lives in memory only: no JSON form, no file.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// The record keeps no cross-field rule: the dictionaries are keyed by row id
/// and the sets hold photo ids; the workspace coordinators keep them in step
/// with the rows and photos.
struct WorkflowWorkspaceState {
    /// The photo library: imported photos not placed in a row.
    std::vector<ImportedImage> availableImages;
    /// The rows in run order.
    std::vector<ImageRow> rows;
    /// Photos selected in the library.
    std::set<Uuid> selectedImageIDs;
    /// Photos selected inside each row, by row id.
    std::map<Uuid, std::set<Uuid>> selectedRowImageIDsByRow;
    std::map<Uuid, std::string> rowNotesByRowID;
    /// The latest run result of each row.
    std::map<Uuid, RowRunResult> rowRunResultsByRowID;
    std::map<Uuid, RowQueueStatus> rowQueueStatusByRowID;
    /// Where the fixed-count row builder stands; absent when it is not in use.
    std::optional<FixedCountRowBuildPhase> fixedCountRowBuildPhase;
    /// Rows the fixed-count builder made, waiting for the seller's review.
    std::vector<ImageRow> fixedCountBuiltRows;

    static const WorkflowWorkspaceState& empty();

    friend bool operator==(const WorkflowWorkspaceState&, const WorkflowWorkspaceState&) = default;
};

} // namespace quendral

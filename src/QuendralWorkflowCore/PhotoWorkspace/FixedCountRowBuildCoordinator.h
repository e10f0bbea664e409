#pragma once
// "Build Groups": with a fixed number of photos per item, the seller imports
// all photos into an empty library, the library sorted by file name is cut
// into rows of exactly that many photos, and the rows are reviewed, pruned
// and committed as the rows of the run.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowWorkspaceCoordinator.h"

namespace quendral {

struct FixedCountRowBuildBeginResult {
    StoredWorkflowWorkspaces storedStates;
    /// The fresh workspace of the build, in phase "intake".
    WorkflowWorkspaceState activeState;
    /// Stored photo files no workspace refers to any more; each listed once,
    /// and only plain file names (see storedImageFilePath).
    std::vector<std::string> storedFilenamesToDelete;

    friend bool operator==(const FixedCountRowBuildBeginResult&, const FixedCountRowBuildBeginResult&) = default;
};

struct FixedCountRowBuildRemovalResult {
    std::vector<ImageRow> remainingRows;
    ImageRow removedRow;

    friend bool operator==(const FixedCountRowBuildRemovalResult&, const FixedCountRowBuildRemovalResult&) = default;
};

/// The library's photo count is not a whole multiple of the photos per row.
class FixedCountRowBuildCoordinatorError : public std::runtime_error {
public:
    static FixedCountRowBuildCoordinatorError photoCountNotDivisible(int photoCount);
    int photoCount() const { return photoCount_; }

private:
    explicit FixedCountRowBuildCoordinatorError(int photoCount);
    int photoCount_;
};

namespace FixedCountRowBuildCoordinator {

/// Starts a build with an empty library. For the active preset the current
/// workspace is discarded (with any workspace parked under that preset); for
/// another preset the current workspace is parked and the target's parked
/// workspace discarded. Only photo files that no remaining workspace refers
/// to are named for deletion.
FixedCountRowBuildBeginResult beginWorkflow(WorkflowWorkspaceCoordinator::SwitchRequest request);

/// The photos sorted by file name, cut into rows of `photoCount`, each with a
/// new id and `now` as its creation time. No photos give no rows; otherwise
/// a count that does not divide the photos (or 0) throws.
std::vector<ImageRow> buildReviewRows(const std::vector<ImportedImage>& photos, int photoCount, Date now);

/// Stable: file names compared ignoring case in the current locale (no
/// numeric ordering), equal names by the upper-case text of the photo id.
std::vector<ImportedImage> sortImagesByFilename(std::vector<ImportedImage> images);

/// The first row with that id taken out, or none.
std::optional<FixedCountRowBuildRemovalResult> removeBuiltRow(const std::vector<ImageRow>& builtRows,
                                                              const Uuid& rowID);

/// The photos of all built rows, sorted by file name.
std::vector<ImportedImage> returnBuiltRowsToIntake(const std::vector<ImageRow>& builtRows);

/// A workspace whose rows are the built rows and which holds nothing else.
WorkflowWorkspaceState committedWorkspaceState(const std::vector<ImageRow>& builtRows);

} // namespace FixedCountRowBuildCoordinator
} // namespace quendral

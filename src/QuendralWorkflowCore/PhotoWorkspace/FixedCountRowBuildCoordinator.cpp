#include "QuendralWorkflowCore/PhotoWorkspace/FixedCountRowBuildCoordinator.h"

#include <algorithm>
#include <set>
#include <utility>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

FixedCountRowBuildCoordinatorError FixedCountRowBuildCoordinatorError::photoCountNotDivisible(int photoCount)
{
    return FixedCountRowBuildCoordinatorError(photoCount);
}

FixedCountRowBuildCoordinatorError::FixedCountRowBuildCoordinatorError(int photoCount)
    : std::runtime_error("Build Groups requires the photo library count to be divisible by " +
                         std::to_string(photoCount) + ". Delete photos or empty the library first."),
      photoCount_(photoCount)
{
}

namespace FixedCountRowBuildCoordinator {

namespace {

/// The candidates minus every name a remaining workspace still uses, each once.
std::vector<std::string> unreferencedStoredFilenames(const std::vector<std::string>& candidates,
                                                     const StoredWorkflowWorkspaces& remaining)
{
    std::set<std::string> stillUsed;
    for (const auto& [preset, state] : remaining) {
        for (std::string& name : WorkflowWorkspaceCoordinator::storedFilenames(state)) {
            stillUsed.insert(std::move(name));
        }
    }
    std::vector<std::string> result;
    std::set<std::string> listed;
    for (const std::string& name : candidates) {
        // A name that is no plain file name would reach outside the photo folder.
        if (!storedImageFilePath({}, name)) continue;
        if (stillUsed.contains(name) || !listed.insert(name).second) continue;
        result.push_back(name);
    }
    return result;
}

} // namespace

FixedCountRowBuildBeginResult beginWorkflow(WorkflowWorkspaceCoordinator::SwitchRequest request)
{
    StoredWorkflowWorkspaces stored = std::move(request.storedStates);
    std::vector<std::string> discarded;
    if (request.currentConfiguration.presetID == request.targetConfiguration.presetID) {
        discarded = WorkflowWorkspaceCoordinator::storedFilenames(request.currentState);
        stored.erase(request.currentConfiguration.presetID);
    } else {
        stored.insert_or_assign(request.currentConfiguration.presetID, std::move(request.currentState));
        if (const auto target = stored.find(request.targetConfiguration.presetID); target != stored.end()) {
            discarded = WorkflowWorkspaceCoordinator::storedFilenames(target->second);
            stored.erase(target);
        }
    }
    // A photo file may be shared with a workspace that stays; only files no
    // remaining workspace refers to may go.
    std::vector<std::string> toDelete = unreferencedStoredFilenames(discarded, stored);

    WorkflowWorkspaceState fresh = WorkflowWorkspaceState::empty();
    fresh.fixedCountRowBuildPhase = FixedCountRowBuildPhase::intake;
    return {std::move(stored), std::move(fresh), std::move(toDelete)};
}

std::vector<ImportedImage> sortImagesByFilename(std::vector<ImportedImage> images)
{
    // Ordering by id first and then, stably, by name leaves photos whose names
    // compare equal in id order; each name is collated once. Byte order of ids
    // is the order of their upper-case text forms.
    std::ranges::stable_sort(images, [](const ImportedImage& a, const ImportedImage& b) { return a.id < b.id; });
    text::sortLocalizedCaseInsensitive(images, [](const ImportedImage& image) { return image.originalFilename; });
    return images;
}

std::vector<ImageRow> buildReviewRows(const std::vector<ImportedImage>& photos, int photoCount, Date now)
{
    std::vector<ImportedImage> sorted = sortImagesByFilename(photos);
    if (sorted.empty()) return {};
    if (photoCount <= 0 || sorted.size() % static_cast<std::size_t>(photoCount) != 0) {
        throw FixedCountRowBuildCoordinatorError::photoCountNotDivisible(photoCount);
    }
    std::vector<ImageRow> rows;
    for (std::size_t start = 0; start < sorted.size(); start += static_cast<std::size_t>(photoCount)) {
        ImageRow row{Uuid::random(), {}, now};
        row.images.assign(std::make_move_iterator(sorted.begin() + static_cast<std::ptrdiff_t>(start)),
                          std::make_move_iterator(sorted.begin() + static_cast<std::ptrdiff_t>(start + photoCount)));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<FixedCountRowBuildRemovalResult> removeBuiltRow(const std::vector<ImageRow>& builtRows, const Uuid& rowID)
{
    const auto found = std::ranges::find_if(builtRows, [&](const ImageRow& row) { return row.id == rowID; });
    if (found == builtRows.end()) return std::nullopt;
    FixedCountRowBuildRemovalResult result{{}, *found};
    for (auto row = builtRows.begin(); row != builtRows.end(); ++row) {
        if (row != found) result.remainingRows.push_back(*row);
    }
    return result;
}

std::vector<ImportedImage> returnBuiltRowsToIntake(const std::vector<ImageRow>& builtRows)
{
    std::vector<ImportedImage> photos;
    for (const ImageRow& row : builtRows) {
        photos.insert(photos.end(), row.images.begin(), row.images.end());
    }
    return sortImagesByFilename(std::move(photos));
}

WorkflowWorkspaceState committedWorkspaceState(const std::vector<ImageRow>& builtRows)
{
    WorkflowWorkspaceState state = WorkflowWorkspaceState::empty();
    state.rows = builtRows;
    return state;
}

} // namespace FixedCountRowBuildCoordinator
} // namespace quendral

// The photo library's state and its setters: each announces its change, the
// rows rebuild their id lookup, and the rows model hears first, since the row
// views read through it.

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

#include <utility>

#include "QuendralMornex/PhotoLibraryStore/PhotoRowsModel.h"

namespace quendral {

PhotoLibraryStore::PhotoLibraryStore(PhotoLibraryStoreRoot& root, QObject* parent) : QObject(parent), root_(root)
{
    rowsModel_ = new PhotoRowsModel(*this, this);
}

void PhotoLibraryStore::setAvailableImages(std::vector<ImportedImage> value)
{
    availableImages_ = std::move(value);
    emit availableImagesChanged();
}

void PhotoLibraryStore::setRows(std::vector<ImageRow> value)
{
    rows_ = std::move(value);
    rowIndexByID_.clear();
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        rowIndexByID_.try_emplace(rows_[index].id, index);
    }
    // The rows model hears of each change first, as the views read through it.
    rowsModel_->rowsChanged();
    emit rowsChanged();
}

void PhotoLibraryStore::setSelectedImageIDs(std::set<Uuid> value)
{
    if (value == selectedImageIDs_) return;
    selectedImageIDs_ = std::move(value);
    emit selectedImageIDsChanged();
}

void PhotoLibraryStore::setSelectedRowImageIDsByRow(std::map<Uuid, std::set<Uuid>> value)
{
    selectedRowImageIDsByRow_ = std::move(value);
    emit selectedRowImageIDsByRowChanged();
}

void PhotoLibraryStore::setRowNotesByRowID(std::map<Uuid, std::string> value)
{
    rowNotesByRowID_ = std::move(value);
    emit rowNotesByRowIDChanged();
}

void PhotoLibraryStore::setRowRunResultsByRowID(std::map<Uuid, RowRunResult> value)
{
    rowRunResultsByRowID_ = std::move(value);
    rowsModel_->allRunStatesChanged();
    emit rowRunResultsByRowIDChanged();
}

void PhotoLibraryStore::setRowQueueStatusByRowID(std::map<Uuid, RowQueueStatus> value)
{
    rowQueueStatusByRowID_ = std::move(value);
    rowsModel_->allRunStatesChanged();
    emit rowQueueStatusByRowIDChanged();
}

void PhotoLibraryStore::setRowQueueStatus(const Uuid& rowID, RowQueueStatus status)
{
    const auto [entry, inserted] = rowQueueStatusByRowID_.try_emplace(rowID, status);
    if (!inserted) {
        if (entry->second == status) return;
        entry->second = status;
    }
    rowsModel_->rowRunStateChanged(rowID);
    emit rowRunStateChanged(rowID);
}

void PhotoLibraryStore::setRowRunResult(const Uuid& rowID, RowRunResult result)
{
    rowRunResultsByRowID_.insert_or_assign(rowID, std::move(result));
    rowsModel_->rowRunStateChanged(rowID);
    emit rowRunStateChanged(rowID);
}

void PhotoLibraryStore::setFixedCountRowBuildPhase(std::optional<FixedCountRowBuildPhase> value)
{
    fixedCountRowBuildPhase_ = std::move(value);
    emit fixedCountRowBuildPhaseChanged();
}

void PhotoLibraryStore::setFixedCountBuiltRows(std::vector<ImageRow> value)
{
    fixedCountBuiltRows_ = std::move(value);
    emit fixedCountBuiltRowsChanged();
}

void PhotoLibraryStore::setWorkflowWorkspaceStateByPresetID(std::map<RunPresetID, WorkflowWorkspaceState> value)
{
    workflowWorkspaceStateByPresetID_ = std::move(value);
    emit workflowWorkspaceStateByPresetIDChanged();
}

void PhotoLibraryStore::setWorkflowWorkspaceStatesByOwnerKey(
    std::map<std::string, std::map<RunPresetID, WorkflowWorkspaceState>> value)
{
    workflowWorkspaceStatesByOwnerKey_ = std::move(value);
    emit workflowWorkspaceStatesByOwnerKeyChanged();
}

void PhotoLibraryStore::setCurrentWorkflowWorkspaceOwnerKey(std::optional<std::string> value)
{
    if (value == currentWorkflowWorkspaceOwnerKey_) return;
    currentWorkflowWorkspaceOwnerKey_ = std::move(value);
    emit currentWorkflowWorkspaceOwnerKeyChanged();
}

const ImageRow* PhotoLibraryStore::rowWithID(const Uuid& id) const
{
    const auto it = rowIndexByID_.find(id);
    return it == rowIndexByID_.end() ? nullptr : &rows_[it->second];
}

} // namespace quendral

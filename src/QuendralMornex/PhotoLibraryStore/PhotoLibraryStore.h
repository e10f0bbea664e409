#pragma once
// The store's photo library and rows: the run workspace the screens show
// for the active run preset and seller workspace, and the workspaces put aside
// for the other preset and for the other seller workspaces. Kept in memory
// only; the photo files lie in the workspace's "workspace-images" folder.
//
// State only: the store's operations (AppStore) read and change it; each
// setter announces its change, and a list with id lookups rebuilds them.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkflowWorkspaceStateDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoRowsModel.h"

namespace quendral {

class PhotoLibraryStore : public QObject, public PhotoRowsSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")
    /// The rows with their run state, for the row views.
    Q_PROPERTY(quendral::PhotoRowsModel* rowsModel READ rowsModel CONSTANT)

public:
    explicit PhotoLibraryStore(QObject* parent = nullptr);

    PhotoRowsModel* rowsModel() const { return rowsModel_; }

    /// The photo library: photos not yet in a row.
    const std::vector<ImportedImage>& availableImages() const { return availableImages_; }
    void setAvailableImages(std::vector<ImportedImage> value);
    /// The rows, one per item, in run order.
    const std::vector<ImageRow>& rows() const override { return rows_; }
    void setRows(std::vector<ImageRow> value);
    /// Photos selected in the library.
    const std::set<Uuid>& selectedImageIDs() const { return selectedImageIDs_; }
    void setSelectedImageIDs(std::set<Uuid> value);
    /// Photos selected inside each row.
    const std::map<Uuid, std::set<Uuid>>& selectedRowImageIDsByRow() const { return selectedRowImageIDsByRow_; }
    void setSelectedRowImageIDsByRow(std::map<Uuid, std::set<Uuid>> value);
    /// The seller's note per row.
    const std::map<Uuid, std::string>& rowNotesByRowID() const { return rowNotesByRowID_; }
    void setRowNotesByRowID(std::map<Uuid, std::string> value);
    /// The last run result of each row.
    const std::map<Uuid, RowRunResult>& rowRunResultsByRowID() const override { return rowRunResultsByRowID_; }
    void setRowRunResultsByRowID(std::map<Uuid, RowRunResult> value);
    /// Each row's place in the run queue.
    const std::map<Uuid, RowQueueStatus>& rowQueueStatusByRowID() const override { return rowQueueStatusByRowID_; }
    void setRowQueueStatusByRowID(std::map<Uuid, RowQueueStatus> value);
    /// One row's queue status or result as a run starts or finishes it: the
    /// entry changes in place and only that row is announced, so a long run
    /// never republishes the whole maps row by row.
    void setRowQueueStatus(const Uuid& rowID, RowQueueStatus status);
    void setRowRunResult(const Uuid& rowID, RowRunResult result);
    /// Where a fixed-count intake stands; none outside one.
    const std::optional<FixedCountRowBuildPhase>& fixedCountRowBuildPhase() const { return fixedCountRowBuildPhase_; }
    void setFixedCountRowBuildPhase(std::optional<FixedCountRowBuildPhase> value);
    /// Rows built for review during a fixed-count intake.
    const std::vector<ImageRow>& fixedCountBuiltRows() const { return fixedCountBuiltRows_; }
    void setFixedCountBuiltRows(std::vector<ImageRow> value);
    /// The workspaces of the presets that are not active (current seller workspace only).
    const std::map<RunPresetID, WorkflowWorkspaceState>& workflowWorkspaceStateByPresetID() const
    {
        return workflowWorkspaceStateByPresetID_;
    }
    void setWorkflowWorkspaceStateByPresetID(std::map<RunPresetID, WorkflowWorkspaceState> value);
    /// The preset workspaces of every other seller workspace, by owner key.
    const std::map<std::string, std::map<RunPresetID, WorkflowWorkspaceState>>& workflowWorkspaceStatesByOwnerKey()
        const
    {
        return workflowWorkspaceStatesByOwnerKey_;
    }
    void setWorkflowWorkspaceStatesByOwnerKey(
        std::map<std::string, std::map<RunPresetID, WorkflowWorkspaceState>> value);
    /// The seller workspace whose run workspaces are shown: its id, or "pending::production".
    const std::optional<std::string>& currentWorkflowWorkspaceOwnerKey() const
    {
        return currentWorkflowWorkspaceOwnerKey_;
    }
    void setCurrentWorkflowWorkspaceOwnerKey(std::optional<std::string> value);
    const std::map<Uuid, std::size_t>& rowIndexByID() const override { return rowIndexByID_; }
    /// The element with that id, through the id lookup; null when there is none.
    const ImageRow* rowWithID(const Uuid& id) const;

signals:
    void availableImagesChanged();
    void rowsChanged();
    void selectedImageIDsChanged();
    void selectedRowImageIDsByRowChanged();
    void rowNotesByRowIDChanged();
    void rowRunResultsByRowIDChanged();
    void rowQueueStatusByRowIDChanged();
    /// One row's queue status or result changed (see setRowQueueStatus).
    void rowRunStateChanged(const quendral::Uuid& rowID);
    void fixedCountRowBuildPhaseChanged();
    void fixedCountBuiltRowsChanged();
    void workflowWorkspaceStateByPresetIDChanged();
    void workflowWorkspaceStatesByOwnerKeyChanged();
    void currentWorkflowWorkspaceOwnerKeyChanged();

private:
    std::vector<ImportedImage> availableImages_;
    std::vector<ImageRow> rows_;
    std::set<Uuid> selectedImageIDs_;
    std::map<Uuid, std::set<Uuid>> selectedRowImageIDsByRow_;
    std::map<Uuid, std::string> rowNotesByRowID_;
    std::map<Uuid, RowRunResult> rowRunResultsByRowID_;
    std::map<Uuid, RowQueueStatus> rowQueueStatusByRowID_;
    std::optional<FixedCountRowBuildPhase> fixedCountRowBuildPhase_;
    std::vector<ImageRow> fixedCountBuiltRows_;
    std::map<RunPresetID, WorkflowWorkspaceState> workflowWorkspaceStateByPresetID_;
    std::map<std::string, std::map<RunPresetID, WorkflowWorkspaceState>> workflowWorkspaceStatesByOwnerKey_;
    std::optional<std::string> currentWorkflowWorkspaceOwnerKey_;
    std::map<Uuid, std::size_t> rowIndexByID_;
    PhotoRowsModel* rowsModel_ = nullptr;
};

} // namespace quendral

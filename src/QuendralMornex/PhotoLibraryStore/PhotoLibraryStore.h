#pragma once
// The store's photo library and rows: the run workspace the screens show
// for the active run preset and seller workspace, and the workspaces put aside
// for the other preset and for the other seller workspaces. Kept in memory
// only; the photo files lie in the workspace's "workspace-images" folder.
//
// Each setter announces its change, and a list with id lookups rebuilds
// them. The area owns the operations that shape the rows too (making rows,
// moving and turning photos, selections, notes, photo imports), reaching what
// it needs of the store through PhotoLibraryStoreRoot; the store's other
// operations read and change the state through the setters.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkflowWorkspaceStateDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoRowsModel.h"

namespace quendral {

class PhotoLibraryStoreRoot;

class PhotoLibraryStore : public QObject, public PhotoRowsSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")
    /// The rows with their run state, for the row views.
    Q_PROPERTY(quendral::PhotoRowsModel* rowsModel READ rowsModel CONSTANT)

public:
    explicit PhotoLibraryStore(PhotoLibraryStoreRoot& root, QObject* parent = nullptr);

    /// The most photos a row (and a draft listing) takes in.
    static constexpr std::size_t maximumPhotosPerRow = 24;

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

    // --- Row selections and notes (PhotoSelectionsAndNotes.cpp) ----------------------------

    /// Selects or deselects a library photo; ends every row selection first.
    void toggleSelection(const ImportedImage& image);
    /// Selects or deselects a photo of one row; a selection elsewhere starts over with it.
    void toggleRowImageSelection(const Uuid& rowID, const Uuid& imageID);
    /// The row's note, or the empty text.
    std::string rowNote(const Uuid& rowID) const;
    /// A blank note removes the row's note. A changed note drops the row's run
    /// result, since the result no longer answers what the seller asked.
    void setRowNote(const Uuid& rowID, const std::string& note);

    // --- Photo import (PhotoImport.cpp) ---------------------------------------------------
    // Photos are copied byte for byte as "<new UUID>.<extension>"; a file that
    // fails is told by name in the store's last error and the others still copy.

    /// Copies the files into the photo library; refused while a run is in progress.
    void importImages(const std::vector<std::filesystem::path>& filePaths);
    /// Copies as many files as the row has room for in front of `before` (or
    /// at the end); true when a photo was added. The row keeps its run result.
    bool importImagesIntoRow(const std::vector<std::filesystem::path>& filePaths, const Uuid& rowID,
                             const std::optional<Uuid>& before);
    /// Copies at most `maxCount` files into the draft photo folder and returns
    /// their records, in order, for the caller to attach to its draft.
    std::vector<SavedDraftImage> importSavedDraftImages(const std::vector<std::filesystem::path>& filePaths,
                                                        int maxCount);

    // --- Rows (PhotoRows.cpp) ---------------------------------------------------------------
    // Each refuses while a run is in progress; ids that name nothing change nothing.

    /// Makes a row of the selected library photos (at most a full row); false when none was made.
    bool addSelectionAsRow();
    void moveRow(const Uuid& draggedRowID, const Uuid& targetRowID);
    /// Turns the photo a quarter; only the record changes, never the file.
    void rotateRowImage(const Uuid& rowID, const Uuid& imageID, bool clockwise);
    void reorderRowImage(const Uuid& rowID, const Uuid& movingImageID, const std::optional<Uuid>& before);
    /// The photo drop: photos from the library (no source row) or from a row
    /// move into the target row, in front of `before` or at the end.
    void moveDroppedImages(const std::vector<Uuid>& draggedIDs, const std::optional<Uuid>& sourceRowID,
                           const Uuid& targetRowID, const std::optional<Uuid>& before);
    /// Returns the row's photos to the library; refused when the row would be left empty.
    bool moveImagesToPool(const std::vector<Uuid>& imageIDs, const std::optional<Uuid>& sourceRowID);
    bool removePhotoFromDraft(const Uuid& imageID, const Uuid& rowID);
    bool removeSelectedImagesFromRow(const Uuid& rowID);
    /// Deletes the row; its photos go back to the library, unselected.
    void removeRow(const Uuid& rowID);

    /// Where photos go in `images`: in front of the photo `before`, else `defaultIndex`.
    static std::size_t insertionIndex(const std::vector<ImportedImage>& images, const std::optional<Uuid>& before,
                                      std::size_t defaultIndex);
    /// Removes the photos from every row's selection; emptied selections go.
    void clearSelectionsAcrossRows(const std::set<Uuid>& imageIDs);
    /// Makes the photos the only selection anywhere (none when empty).
    void setRowSelection(const Uuid& rowID, const std::set<Uuid>& imageIDs);
    /// Puts the library in name order.
    void sortAvailableImages();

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
    // The moves behind the photo drop; the drop guards them.
    void moveImagesFromPool(const std::vector<Uuid>& imageIDs, const Uuid& toRow, const std::optional<Uuid>& before);
    void moveImagesFromRow(const std::vector<Uuid>& imageIDs, const Uuid& sourceRowID, const Uuid& targetRowID,
                           const std::optional<Uuid>& before);
    void moveImagesWithinSameRow(std::size_t rowIndex, const std::set<Uuid>& movingSet,
                                 const std::vector<ImportedImage>& moving, const std::optional<Uuid>& before);
    /// Drops the rows' run results and queue statuses, so the next run identifies them again.
    void invalidateRunResults(const std::vector<Uuid>& rowIDs);

    PhotoLibraryStoreRoot& root_;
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

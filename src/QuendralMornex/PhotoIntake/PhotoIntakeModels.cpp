/*
 * Turns the store's photo and group state into three list models. The library list and the group
 * cards keep no copy and read the store on each `data()` call, so a store signal only has to tell
 * the views what to read again. The strip model instead holds a copy of one group's images and
 * compares it with the store to decide whether to reset. Both photo lists answer their roles
 * through `photoListData`. A value that `data()` takes from further state needs a matching
 * connection here, or the cards go stale.
 */
#include "QuendralMornex/PhotoIntake/PhotoIntakeModels.h"

#include <chrono>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoRowsModel.h"
#include "QuendralMornex/PhotoViewer/PhotoCardTexts.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/PhotoIntake/PhotoIntakeRules.h"
#include "QuendralWorkflowCore/PhotoWorkspace/ImageSelectionCoordinator.h"

namespace quendral {
namespace {

// Cuts off anything finer than a millisecond: 1.9996 s after the epoch becomes 1999 ms. The result
// is right only while `Date` counts from the Unix epoch, as `fromMSecsSinceEpoch` does.
QDateTime photoIntakeDateTime(Date date)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

QString photoIntakeText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

QUrl storedPhotoURL(const std::filesystem::path& folder, const ImportedImage& image)
{
    const auto file = storedImageFilePath(folder, image.storedFilename);
    if (!file) return {};
    // `fromLocalFile` escapes characters such as `#` and `%`, which would change the address if
    // the path were simply pasted into a URL.
    return QUrl::fromLocalFile(QString::fromStdString(file->string()));
}

QHash<int, QByteArray> photoListRoleNames()
{
    return {{PhotoImageIDRole, "imageID"},       {PhotoOriginalFilenameRole, "originalFilename"},
            {PhotoImageURLRole, "imageURL"},     {PhotoRotationDegreesRole, "rotationDegrees"},
            {PhotoImportedAtRole, "importedAt"}, {PhotoIsSelectedRole, "isSelected"}};
}

// `isSelected` matters for `PhotoIsSelectedRole` alone, so callers may pass false for other roles
// without looking the selection up. An unknown role gives an invalid variant.
QVariant photoListData(const ImportedImage& image, const std::filesystem::path& folder, bool isSelected, int role)
{
    switch (role) {
    case PhotoImageIDRole: return photoIntakeText(image.id.uuidString());
    case PhotoOriginalFilenameRole: return photoIntakeText(image.originalFilename);
    case PhotoImageURLRole: return storedPhotoURL(folder, image);
    case PhotoRotationDegreesRole: return image.rotationDegrees;
    case PhotoImportedAtRole: return photoIntakeDateTime(image.importedAt);
    case PhotoIsSelectedRole: return isSelected;
    default: return {};
    }
}

// --- The photo library ---------------------------------------------------------------------

PhotoLibraryModel::PhotoLibraryModel(AppStore& store, QObject* parent) : QAbstractListModel(parent), store_(store)
{
    PhotoLibraryStore* library = store_.photoLibrary();
    // Nothing happens between the begin and end of the reset because the rows come straight from
    // the store. `countChanged` follows each list change, even one that leaves the size as it was.
    connect(library, &PhotoLibraryStore::availableImagesChanged, this, [this] {
        beginResetModel();
        endResetModel();
        emit countChanged();
    });
    connect(library, &PhotoLibraryStore::selectedImageIDsChanged, this, [this] {
        // An empty list has no last row: `index(-1)` would be invalid, so nothing is announced.
        // With three photos the range is rows 0 to 2.
        if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {PhotoIsSelectedRole});
    });
}

int PhotoLibraryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(store_.photoLibrary()->availableImages().size());
}

QVariant PhotoLibraryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ImportedImage& image = store_.photoLibrary()->availableImages()[static_cast<std::size_t>(index.row())];
    // The role is tested first, so the selection is searched only when a view asks for it, not for
    // each name, address or date.
    const bool isSelected = role == PhotoIsSelectedRole && store_.photoLibrary()->selectedImageIDs().contains(image.id);
    return photoListData(image, store_.backings().imageFolder, isSelected, role);
}

// --- The group rows --------------------------------------------------------------------------

GroupRowsModel::GroupRowsModel(AppStore& store, MainViewState& viewState, QObject* parent)
    : QIdentityProxyModel(parent), store_(store), viewState_(viewState)
{
    setSourceModel(store_.photoLibrary()->rowsModel());
    // Connected after `setSourceModel`, so the reset caused by that call does not emit
    // `countChanged` during construction.
    connect(this, &QAbstractItemModel::modelReset, this, &GroupRowsModel::countChanged);
    PhotoLibraryStore* library = store_.photoLibrary();
    // These signals do not narrow the change to one card here, so each refreshes all of them. The
    // list needs signals of one shared signature; one with other arguments has to be connected
    // separately, like `rowRunStateChanged` below.
    for (auto signal :
         {&PhotoLibraryStore::selectedRowImageIDsByRowChanged, &PhotoLibraryStore::rowNotesByRowIDChanged,
          &PhotoLibraryStore::rowQueueStatusByRowIDChanged, &PhotoLibraryStore::rowRunResultsByRowIDChanged}) {
        connect(library, signal, this, &GroupRowsModel::viewRolesChanged);
    }
    // This signal names its row, so only that card is refreshed and only in its run roles.
    // Position 4 in the index updates the fifth card; an ID that is not in the index is ignored.
    connect(library, &PhotoLibraryStore::rowRunStateChanged, this, [this](const Uuid& rowID) {
        const auto position = store_.photoLibrary()->rowIndexByID().find(rowID);
        if (position == store_.photoLibrary()->rowIndexByID().end()) return;
        const QModelIndex changed = index(static_cast<int>(position->second), 0);
        emit dataChanged(changed, changed, {HasRunActivityRole, HasQueueStatusRole, HasRunResultRole});
    });
    connect(store_.runs(), &RunStore::isRunInProgressChanged, this, &GroupRowsModel::viewRolesChanged);
    // The signal passes the state as it was before. Comparing the one field the cards use keeps
    // other shell changes from refreshing every card.
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.expandedRunRowID != viewState_.shellState().expandedRunRowID) viewRolesChanged();
    });
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        if (previous.isPostRunCollapseMode != viewState_.draftsState().isPostRunCollapseMode) viewRolesChanged();
    });
}

void GroupRowsModel::viewRolesChanged()
{
    if (rowCount() == 0) return;
    // Without a role list, `dataChanged` means that any role may have changed, so views read them
    // all again, the source model's included.
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

QHash<int, QByteArray> GroupRowsModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert({{RowNumberRole, "rowNumber"},
                  {GroupTagRole, "groupTag"},
                  {PhotoCountTagRole, "photoCountTag"},
                  {NoteRole, "note"},
                  {CreatedAtTextRole, "createdAtText"},
                  {HasRunActivityRole, "hasRunActivity"},
                  {IsExpandedRole, "isExpanded"},
                  {RemoveSelectedTitleRole, "removeSelectedTitle"},
                  {RemoveSelectedEnabledRole, "removeSelectedEnabled"},
                  {RemoveSelectedTooltipRole, "removeSelectedTooltip"},
                  {HasQueueStatusRole, "hasQueueStatus"},
                  {HasRunResultRole, "hasRunResult"}});
    return names;
}

QVariant GroupRowsModel::data(const QModelIndex& index, int role) const
{
    // Roles below `RowNumberRole` belong to the source model. A source role numbered `Qt::UserRole
    // + 100` or higher would never reach it, so its roles must stay under that value.
    if (role < RowNumberRole) return QIdentityProxyModel::data(index, role);
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PhotoLibraryStore& library = *store_.photoLibrary();
    // The proxy's row number is used directly as a position in `rows()`, so the source model must
    // list the groups in the same order.
    const ImageRow& row = library.rows()[static_cast<std::size_t>(index.row())];
    const bool isRunning = store_.runs()->isRunInProgress();
    const bool hasStatus = library.rowQueueStatusByRowID().contains(row.id);
    const bool hasResult = library.rowRunResultsByRowID().contains(row.id);
    // Kept as a lambda so that the selected photos are counted only for the three remove-button
    // roles.
    const auto removeSelected = [&] {
        return PhotoIntakeRules::removeSelectedButton(
            ImageSelectionCoordinator::selectedRowImageCount(library.selectedRowImageIDsByRow(), row.id),
            row.images.size(), isRunning);
    };
    switch (role) {
    // Rows count from 0 and cards from 1: row 0 shows number 1, and its group tag is made from the
    // same 1.
    case RowNumberRole: return index.row() + 1;
    case GroupTagRole: return photoIntakeText(PhotoIntakeRules::groupNumberTag(index.row() + 1));
    case PhotoCountTagRole: return photoIntakeText(PhotoIntakeRules::photoCountTag(row.images.size()));
    case NoteRole: return photoIntakeText(store_.photoLibrary()->rowNote(row.id));
    case CreatedAtTextRole: return photoIntakeText(PhotoCardTexts::importTimeText(row.createdAt));
    case HasRunActivityRole: return PhotoIntakeRules::hasRunActivity(isRunning, hasStatus, hasResult);
    case IsExpandedRole:
        return PhotoIntakeRules::isRowExpanded(viewState_.draftsState().isPostRunCollapseMode,
                                               viewState_.shellState().expandedRunRowID, row.id);
    case RemoveSelectedTitleRole: return photoIntakeText(removeSelected().title);
    case RemoveSelectedEnabledRole: return removeSelected().isEnabled;
    case RemoveSelectedTooltipRole: return photoIntakeText(removeSelected().tooltip);
    case HasQueueStatusRole: return hasStatus;
    case HasRunResultRole: return hasResult;
    default: return {};
    }
}

// --- One group's photos ----------------------------------------------------------------------

void RowPhotosModel::setIntake(RowPhotosSource* intake)
{
    if (intake_ == intake) return;
    intake_ = intake;
    // The old intake's connections go before the new photos are read. A null intake leaves nothing
    // connected and empties the strip.
    connectSource();
    reload();
    emit sourceChanged();
}

void RowPhotosModel::setRowID(const QString& rowID)
{
    if (rowIDText_ == rowID) return;
    rowIDText_ = rowID;
    // The text is kept as given for the property, while lookups use the parsed ID; without one,
    // `row()` finds nothing and the strip is empty. No reconnecting is needed, since the signals
    // do not depend on the row.
    rowID_ = Uuid::parse(rowID.toStdString());
    reload();
    emit sourceChanged();
}

void RowPhotosModel::setBuiltRow(bool builtRow)
{
    if (builtRow_ == builtRow) return;
    builtRow_ = builtRow;
    // Built rows and run rows are announced by different signals, so switching kind has to
    // reconnect as well as reload.
    connectSource();
    reload();
    emit sourceChanged();
}

void RowPhotosModel::connectSource()
{
    // Dropping the stored handles first prevents a second connection from piling up, which would
    // run `reload` twice for one change.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    if (!intake_) return;
    const PhotoLibraryStore* library = &intake_->photoLibrary();
    const auto listSignal = builtRow_ ? &PhotoLibraryStore::fixedCountBuiltRowsChanged
                                      : &PhotoLibraryStore::rowsChanged;
    connections_.push_back(connect(library, listSignal, this, &RowPhotosModel::reload));
    // Built rows get no selection signal because `data()` reports their photos as unselected.
    if (!builtRow_) {
        connections_.push_back(connect(library, &PhotoLibraryStore::selectedRowImageIDsByRowChanged, this, [this] {
            if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {PhotoIsSelectedRole});
        }));
    }
}

// The pointer leads into the store's own list, so use it at once and do not keep it across a store
// change; `reload` copies the images out.
const ImageRow* RowPhotosModel::row() const
{
    if (!intake_ || !rowID_) return nullptr;
    const PhotoLibraryStore& library = intake_->photoLibrary();
    if (!builtRow_) return library.rowWithID(*rowID_);
    for (const ImageRow& built : library.fixedCountBuiltRows())
        if (built.id == *rowID_) return &built;
    return nullptr;
}

void RowPhotosModel::reload()
{
    const ImageRow* current = row();
    const std::vector<ImportedImage> images = current ? current->images : std::vector<ImportedImage>{};
    // Another group's change leaves this strip (and its thumbnails) alone.
    if (images == images_) return;
    // Taken before `images_` is replaced, since `rowCount()` reads that list. Swapping one photo
    // in a group of five resets the strip, but the count stays 5 and `countChanged` is not
    // emitted.
    const int before = rowCount();
    beginResetModel();
    images_ = images;
    endResetModel();
    if (before != rowCount()) emit countChanged();
}

int RowPhotosModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(images_.size());
}

QVariant RowPhotosModel::data(const QModelIndex& index, int role) const
{
    // `intake_` turns null by itself when the source is destroyed, while `images_` may still hold
    // photos; they then give no data.
    if (!intake_ || !index.isValid() || index.row() >= rowCount()) return {};
    const ImportedImage& image = images_[static_cast<std::size_t>(index.row())];
    const PhotoLibraryStore& library = intake_->photoLibrary();
    // The photo's details come from the copy of the last reload, but its selection is read live
    // from the store, so a selection change needs no reload.
    const bool isSelected = !builtRow_ && rowID_ && role == PhotoIsSelectedRole &&
                            ImageSelectionCoordinator::isRowImageSelected(library.selectedRowImageIDsByRow(), *rowID_,
                                                                          image.id);
    return photoListData(image, intake_->photoFolder(), isSelected, role);
}

} // namespace quendral

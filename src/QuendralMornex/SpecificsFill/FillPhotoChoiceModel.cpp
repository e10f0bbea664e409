/*
 * Serves the offered photos and their ticks to the grid as a flat list. setPhotos() is the one way
 * in: differing photos reset the model, while a change of ticks alone signals just the rows
 * affected, so the other cells are left alone. data() works out each role on request from the two
 * stored members.
 */
#include "QuendralMornex/SpecificsFill/FillPhotoChoiceModel.h"

#include <QString>
#include <QUrl>

#include <utility>

#include "QuendralWorkflowCore/SpecificsFill/FillPhotoChoiceRules.h"

namespace quendral {

void FillPhotoChoiceModel::setPhotos(std::vector<FillPhotoChoicePhoto> photos, std::set<Uuid> selectedImageIDs)
{
    if (photos != photos_) {
        // Compared before the move below empties `photos`.
        const bool countChanges = photos.size() != photos_.size();
        beginResetModel();
        // Photos and ticks change together inside the reset, so a view that reads again afterwards
        // never pairs new photos with old ticks.
        photos_ = std::move(photos);
        selectedImageIDs_ = std::move(selectedImageIDs);
        endResetModel();
        if (countChanges) emit countChanged();
        return;
    }
    if (selectedImageIDs == selectedImageIDs_) return;
    const std::set<Uuid> previous = std::exchange(selectedImageIDs_, std::move(selectedImageIDs));
    for (std::size_t row = 0; row < photos_.size(); ++row) {
        const Uuid& id = photos_[row].image.id;
        // Ticks going from {A, B} to {B, C} over rows A, B, C signal rows 0 and 2 and skip row 1.
        // An id that matches no row signals nothing.
        if (previous.contains(id) == selectedImageIDs_.contains(id)) continue;
        const QModelIndex changed = index(static_cast<int>(row));
        // The two roles that depend on the tick; a new role that does so must be added here, or
        // its cells go stale.
        emit dataChanged(changed, changed, {IsSelectedRole, AccessibilityValueRole});
    }
}

// A valid parent is a row, and rows of a flat list have no children.
int FillPhotoChoiceModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant FillPhotoChoiceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const FillPhotoChoicePhoto& photo = photos_[row];
    const bool isSelected = selectedImageIDs_.contains(photo.image.id);
    switch (role) {
    case ImageIDRole: return QString::fromStdString(photo.image.id.uuidString());
    case ThumbnailURLRole:
        return photo.file.empty() ? QUrl() : QUrl::fromLocalFile(QString::fromStdString(photo.file.string()));
    case RotationDegreesRole: return static_cast<double>(photo.image.rotationDegrees);
    // The main photo is whichever comes first; a reordered list differs from the stored one, so
    // the reset moves the mark.
    case IsPrimaryRole: return row == 0;
    case IsSelectedRole: return isSelected;
    case Qt::DisplayRole:
    case AccessibilityLabelRole: return QString::fromStdString(FillPhotoChoiceRules::photoAccessibilityLabel(row));
    case AccessibilityValueRole: {
        const std::string_view value = FillPhotoChoiceRules::photoAccessibilityValue(isSelected);
        return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    }
    default: return {};
    }
}

QHash<int, QByteArray> FillPhotoChoiceModel::roleNames() const
{
    // These are the names QML delegates bind to, so renaming one here breaks them.
    return {{ImageIDRole, "imageID"},
            {ThumbnailURLRole, "thumbnailURL"},
            {RotationDegreesRole, "rotationDegrees"},
            {IsPrimaryRole, "isPrimary"},
            {IsSelectedRole, "isSelected"},
            {AccessibilityLabelRole, "accessibilityLabel"},
            {AccessibilityValueRole, "accessibilityValue"}};
}

} // namespace quendral

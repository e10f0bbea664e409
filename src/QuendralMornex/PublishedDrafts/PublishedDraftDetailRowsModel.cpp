#include "QuendralMornex/PublishedDrafts/PublishedDraftDetailRowsModel.h"

#include <QString>
#include <QUrl>

#include <utility>

namespace quendral {

void PublishedDraftDetailRowsModel::setRows(std::vector<PublishedDraftDetailPresenters::DetailRow> rows)
{
    if (rows == rows_) return;
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges) emit countChanged();
}

int PublishedDraftDetailRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PublishedDraftDetailRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole: return QString::fromStdString(row.title);
    case Qt::DisplayRole:
    case ValueRole: return QString::fromStdString(row.value);
    default: return {};
    }
}

QHash<int, QByteArray> PublishedDraftDetailRowsModel::roleNames() const
{
    return {{TitleRole, "rowTitle"}, {ValueRole, "rowValue"}};
}

void PublishedDraftThumbnailsModel::setThumbnails(std::vector<PublishedDraftThumbnail> thumbnails,
                                                  std::optional<Uuid> chosenImageID)
{
    if (thumbnails != thumbnails_) {
        const bool countChanges = thumbnails.size() != thumbnails_.size();
        beginResetModel();
        thumbnails_ = std::move(thumbnails);
        chosenImageID_ = std::move(chosenImageID);
        endResetModel();
        if (countChanges) emit countChanged();
        return;
    }
    if (chosenImageID == chosenImageID_) return;
    chosenImageID_ = std::move(chosenImageID);
    if (!thumbnails_.empty()) emit dataChanged(index(0), index(count() - 1), {IsSelectedRole});
}

int PublishedDraftThumbnailsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PublishedDraftThumbnailsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const PublishedDraftThumbnail& thumbnail = thumbnails_[row];
    switch (role) {
    case ImageIDRole: return QString::fromStdString(thumbnail.image.id.uuidString());
    case ImageURLRole:
        return thumbnail.file ? QUrl::fromLocalFile(QString::fromStdString(thumbnail.file->string())) : QUrl();
    case RotationDegreesRole: return static_cast<double>(thumbnail.image.rotationDegrees);
    case IsPrimaryRole: return row == 0;
    case IsSelectedRole: return chosenImageID_ == thumbnail.image.id;
    case Qt::DisplayRole:
    case OriginalFilenameRole: return QString::fromStdString(thumbnail.image.originalFilename);
    default: return {};
    }
}

QHash<int, QByteArray> PublishedDraftThumbnailsModel::roleNames() const
{
    return {{ImageIDRole, "imageID"},     {ImageURLRole, "imageURL"},     {RotationDegreesRole, "rotationDegrees"},
            {IsPrimaryRole, "isPrimary"}, {IsSelectedRole, "isSelected"}, {OriginalFilenameRole, "originalFilename"}};
}

} // namespace quendral

#include "QuendralMornex/PhotoLibraryStore/PhotoRowsModel.h"

#include <QString>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

namespace quendral {
namespace {

const QList<int> photoRowsRunStateRoles = {PhotoRowsModel::QueueStatusRole, PhotoRowsModel::RunStatusRole,
                                           PhotoRowsModel::IdentifiedItemRole};

} // namespace

PhotoRowsModel::PhotoRowsModel(const PhotoLibraryStore& library, QObject* parent)
    : QAbstractListModel(parent), library_(library)
{
    connect(&library, &PhotoLibraryStore::rowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&library, &PhotoLibraryStore::rowRunStateChanged, this, &PhotoRowsModel::rowRunStateChanged);
    connect(&library, &PhotoLibraryStore::rowQueueStatusByRowIDChanged, this, &PhotoRowsModel::allRunStatesChanged);
    connect(&library, &PhotoLibraryStore::rowRunResultsByRowIDChanged, this, &PhotoRowsModel::allRunStatesChanged);
}

int PhotoRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(library_.rows().size());
}

QVariant PhotoRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const ImageRow& row = library_.rows()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case RowIDRole: return QString::fromStdString(row.id.uuidString());
    case PhotoCountRole: return static_cast<int>(row.images.size());
    case QueueStatusRole: {
        const auto status = library_.rowQueueStatusByRowID().find(row.id);
        if (status == library_.rowQueueStatusByRowID().end()) return QString();
        return QString::fromUtf8(rawValue(status->second).data(),
                                 static_cast<qsizetype>(rawValue(status->second).size()));
    }
    case RunStatusRole: {
        const auto result = library_.rowRunResultsByRowID().find(row.id);
        if (result == library_.rowRunResultsByRowID().end()) return QString();
        const std::string_view status = rawValue(result->second.status);
        return QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size()));
    }
    case IdentifiedItemRole: {
        const auto result = library_.rowRunResultsByRowID().find(row.id);
        return result == library_.rowRunResultsByRowID().end() ? QString()
                                                               : QString::fromStdString(result->second.identifiedItem);
    }
    default: return {};
    }
}

QHash<int, QByteArray> PhotoRowsModel::roleNames() const
{
    return {{RowIDRole, "rowID"},
            {PhotoCountRole, "photoCount"},
            {QueueStatusRole, "queueStatus"},
            {RunStatusRole, "runStatus"},
            {IdentifiedItemRole, "identifiedItem"}};
}

void PhotoRowsModel::rowRunStateChanged(const Uuid& rowID)
{
    const auto position = library_.rowIndexByID().find(rowID);
    if (position == library_.rowIndexByID().end()) return;
    const QModelIndex changed = index(static_cast<int>(position->second));
    emit dataChanged(changed, changed, photoRowsRunStateRoles);
}

void PhotoRowsModel::allRunStatesChanged()
{
    if (rowCount() == 0) return;
    emit dataChanged(index(0), index(rowCount() - 1), photoRowsRunStateRoles);
}

} // namespace quendral

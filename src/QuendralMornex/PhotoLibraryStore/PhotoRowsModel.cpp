#include "QuendralMornex/PhotoLibraryStore/PhotoRowsModel.h"

#include <QString>

#include <algorithm>

namespace quendral {
namespace {

const QList<int> photoRowsRunStateRoles = {PhotoRowsModel::QueueStatusRole, PhotoRowsModel::RunStatusRole,
                                           PhotoRowsModel::IdentifiedItemRole};

} // namespace

PhotoRowsModel::PhotoRowsModel(const PhotoRowsSource& source, QObject* parent)
    : QAbstractListModel(parent), source_(source)
{
    for (const ImageRow& row : source.rows()) ids_.push_back(row.id);
}

int PhotoRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(source_.rows().size());
}

QVariant PhotoRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const ImageRow& row = source_.rows()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case RowIDRole: return QString::fromStdString(row.id.uuidString());
    case PhotoCountRole: return static_cast<int>(row.images.size());
    case QueueStatusRole: {
        const auto status = source_.rowQueueStatusByRowID().find(row.id);
        if (status == source_.rowQueueStatusByRowID().end()) return QString();
        return QString::fromUtf8(rawValue(status->second).data(),
                                 static_cast<qsizetype>(rawValue(status->second).size()));
    }
    case RunStatusRole: {
        const auto result = source_.rowRunResultsByRowID().find(row.id);
        if (result == source_.rowRunResultsByRowID().end()) return QString();
        const std::string_view status = rawValue(result->second.status);
        return QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size()));
    }
    case IdentifiedItemRole: {
        const auto result = source_.rowRunResultsByRowID().find(row.id);
        return result == source_.rowRunResultsByRowID().end() ? QString()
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

std::optional<PhotoRowsModel::SingleMove> PhotoRowsModel::singleMove(const std::vector<Uuid>& before,
                                                                     const std::vector<Uuid>& after)
{
    if (before.size() != after.size()) return std::nullopt;
    std::size_t first = 0;
    while (first < before.size() && before[first] == after[first]) ++first;
    if (first == before.size()) return std::nullopt;
    const auto moved = [&](std::size_t from, std::size_t to) {
        std::vector<Uuid> ids = before;
        const Uuid id = ids[from];
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(from));
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(to), id);
        return ids == after;
    };
    // A later row moved up to `first`, or the row at `first` moved down.
    for (std::size_t from = first + 1; from < before.size(); ++from) {
        if (before[from] == after[first] && moved(from, first))
            return SingleMove{static_cast<int>(from), static_cast<int>(first)};
    }
    for (std::size_t to = first + 1; to < after.size(); ++to) {
        if (after[to] == before[first] && moved(first, to))
            return SingleMove{static_cast<int>(first), static_cast<int>(to) + 1};
    }
    return std::nullopt;
}

void PhotoRowsModel::rowsChanged()
{
    std::vector<Uuid> ids;
    ids.reserve(source_.rows().size());
    for (const ImageRow& row : source_.rows()) ids.push_back(row.id);
    if (ids == ids_) {
        // The same rows in the same order: their photos changed.
        if (!ids.empty()) emit dataChanged(index(0), index(static_cast<int>(ids.size()) - 1));
        return;
    }
    if (const auto move = singleMove(ids_, ids)) {
        beginMoveRows(QModelIndex(), move->from, move->from, QModelIndex(), move->destination);
        ids_ = std::move(ids);
        endMoveRows();
        // The rows between the two places have new numbers.
        const int to = move->destination > move->from ? move->destination - 1 : move->destination;
        emit dataChanged(index(std::min(move->from, to)), index(std::max(move->from, to)));
        return;
    }
    beginResetModel();
    ids_ = std::move(ids);
    endResetModel();
}

void PhotoRowsModel::rowRunStateChanged(const Uuid& rowID)
{
    const auto position = source_.rowIndexByID().find(rowID);
    if (position == source_.rowIndexByID().end()) return;
    const QModelIndex changed = index(static_cast<int>(position->second));
    emit dataChanged(changed, changed, photoRowsRunStateRoles);
}

void PhotoRowsModel::allRunStatesChanged()
{
    if (rowCount() == 0) return;
    emit dataChanged(index(0), index(rowCount() - 1), photoRowsRunStateRoles);
}

} // namespace quendral

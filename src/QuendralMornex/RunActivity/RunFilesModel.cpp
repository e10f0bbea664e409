#include "QuendralMornex/RunActivity/RunFilesModel.h"

#include <QLocale>
#include <QUrl>

#include "QuendralFoundation/Locale.h"

namespace quendral {

int RunFilesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QString RunFilesModel::detailLine(const RunUsageReportingCoordinator::RunFileDescriptor& file)
{
    // Decimal units, as a file browser counts a file's size.
    const QString size = QLocale().formattedDataSize(file.fileSizeBytes, 1, QLocale::DataSizeSIFormat);
    return size + QStringLiteral(" \u2022 ") +
           QString::fromStdString(date::formatMediumDateShortTime(file.modifiedAt, locale::currentLocale()));
}

std::vector<RunFilesModel::Row> RunFilesModel::describe(
    std::vector<RunUsageReportingCoordinator::RunFileDescriptor> files)
{
    std::vector<Row> rows;
    rows.reserve(files.size());
    for (auto& file : files) {
        std::string id = file.fileURL.path();
        QString detail = detailLine(file);
        rows.push_back({std::move(file), std::move(id), std::move(detail)});
    }
    return rows;
}

void RunFilesModel::setRows(std::vector<Row> rows)
{
    const int previousCount = count();
    beginResetModel();
    files_.clear();
    ids_.clear();
    details_.clear();
    files_.reserve(rows.size());
    ids_.reserve(rows.size());
    details_.reserve(rows.size());
    for (auto& row : rows) {
        files_.push_back(std::move(row.file));
        ids_.push_back(std::move(row.id));
        details_.push_back(std::move(row.detail));
    }
    endResetModel();
    if (count() != previousCount) emit countChanged();
}

QVariant RunFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case FileIDRole: return QString::fromStdString(ids_[row]);
    case FileNameRole: return QString::fromStdString(files_[row].fileURL.lastPathComponent());
    case DetailRole: return details_[row];
    case FileURLRole: return QUrl::fromLocalFile(QString::fromStdString(ids_[row]));
    default: return {};
    }
}

QHash<int, QByteArray> RunFilesModel::roleNames() const
{
    return {{FileIDRole, "fileID"}, {FileNameRole, "fileName"}, {DetailRole, "detail"}, {FileURLRole, "fileURL"}};
}

} // namespace quendral

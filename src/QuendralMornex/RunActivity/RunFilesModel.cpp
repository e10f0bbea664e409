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

void RunFilesModel::setFiles(std::vector<RunUsageReportingCoordinator::RunFileDescriptor> files)
{
    const int previousCount = count();
    beginResetModel();
    files_ = std::move(files);
    ids_.clear();
    details_.clear();
    for (const auto& file : files_) {
        ids_.push_back(file.fileURL.path());
        details_.push_back(detailLine(file));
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

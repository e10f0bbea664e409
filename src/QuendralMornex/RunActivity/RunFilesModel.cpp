#include "QuendralMornex/RunActivity/RunFilesModel.h"

#include <QLocale>
#include <QUrl>

#include "QuendralFoundation/DateStyles.h"
#include "QuendralFoundation/Locale.h"

namespace quendral {

int RunFilesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

namespace {

// "12.3 kB • Dec 17, 2026, 10:05 AM": decimal units, as a file browser counts a file's size.
QString runFileDetailLine(const RunUsageReportingCoordinator::RunFileDescriptor& file, const QLocale& sizeLocale,
                          const date::PatternFormatter& modifiedAtText)
{
    return sizeLocale.formattedDataSize(file.fileSizeBytes, 1, QLocale::DataSizeSIFormat) + QStringLiteral(" \u2022 ") +
           QString::fromStdString(modifiedAtText(file.modifiedAt));
}

date::PatternFormatter runFileTimeFormatter()
{
    const std::string localeID = locale::currentLocale();
    return date::PatternFormatter(date::mediumDateShortTimePattern(localeID), localeID);
}

} // namespace

QString RunFilesModel::detailLine(const RunUsageReportingCoordinator::RunFileDescriptor& file)
{
    return runFileDetailLine(file, QLocale(), runFileTimeFormatter());
}

std::vector<RunFilesModel::Row> RunFilesModel::describe(
    std::vector<RunUsageReportingCoordinator::RunFileDescriptor> files)
{
    // Made once for the listing: making the locale's date formatter costs far
    // more than formatting a date with it.
    const QLocale sizeLocale;
    const date::PatternFormatter modifiedAtText = runFileTimeFormatter();
    std::vector<Row> rows;
    rows.reserve(files.size());
    for (auto& file : files) {
        std::string id = file.fileURL.path();
        QString detail = runFileDetailLine(file, sizeLocale, modifiedAtText);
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
    case FileNameRole: {
        // The id is the file's path: its name follows the last separator, with no address to parse per call.
        const std::string& id = ids_[row];
        const std::size_t nameStart = id.rfind('/') == std::string::npos ? 0 : id.rfind('/') + 1;
        return QString::fromUtf8(id.data() + nameStart, static_cast<qsizetype>(id.size() - nameStart));
    }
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

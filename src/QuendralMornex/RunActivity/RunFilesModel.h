#pragma once
// The files a run files sheet lists, newest first: each row's name and its
// detail line (size, then the modification time, in the seller's locale).

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

#include "QuendralWorkflowCore/RunLifecycle/RunLogAndResultFiles.h"

namespace quendral {

class RunFilesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A run files sheet owns it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { FileIDRole = Qt::UserRole + 1, FileNameRole, DetailRole, FileURLRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(files_.size()); }

    /// A listed file with its id and detail line, made where it was listed.
    struct Row {
        RunUsageReportingCoordinator::RunFileDescriptor file;
        std::string id;
        QString detail;
    };
    /// The rows of a listing. Safe on any thread: a worker formats the
    /// details, so a folder of thousands costs the UI thread only a swap.
    static std::vector<Row> describe(std::vector<RunUsageReportingCoordinator::RunFileDescriptor> files);

    void setRows(std::vector<Row> rows);
    void setFiles(std::vector<RunUsageReportingCoordinator::RunFileDescriptor> files)
    {
        setRows(describe(std::move(files)));
    }
    const std::vector<RunUsageReportingCoordinator::RunFileDescriptor>& files() const { return files_; }
    /// Each file's id (its whole path), in listing order.
    const std::vector<std::string>& fileIDs() const { return ids_; }

    /// "12.3 kB • Dec 17, 2026, 10:05 AM".
    static QString detailLine(const RunUsageReportingCoordinator::RunFileDescriptor& file);

signals:
    void countChanged();

private:
    std::vector<RunUsageReportingCoordinator::RunFileDescriptor> files_;
    std::vector<std::string> ids_;
    std::vector<QString> details_;
};

} // namespace quendral

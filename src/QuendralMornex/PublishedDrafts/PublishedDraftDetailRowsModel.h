#pragma once
// The label and value lines of one read-only card of the published detail,
// as a small list model: a new record replaces its rows.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "QuendralWorkflowCore/DraftLists/PublishedDraftDetailPresenters.h"

namespace quendral {

class PublishedDraftDetailRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The published detail owns its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, ValueRole };

    using QAbstractListModel::QAbstractListModel;

    /// Replaces the rows when they differ.
    void setRows(std::vector<PublishedDraftDetailPresenters::DetailRow> rows);
    const std::vector<PublishedDraftDetailPresenters::DetailRow>& rows() const { return rows_; }

    int count() const { return static_cast<int>(rows_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<PublishedDraftDetailPresenters::DetailRow> rows_;
};

} // namespace quendral

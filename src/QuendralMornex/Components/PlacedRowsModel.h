#pragma once
// A short list that a bar hands over whole (its buttons, its chips), for a
// Repeater: a new list keeps the items of the places it shares with the old
// one and tells only the places whose values differ. A Repeater given a new
// list or a new count makes every item anew, and a bar's items (gradients,
// pills) are dear to make in the turn a run starts or ends.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quendral {

class PlacedRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A bar owns its rows.")

public:
    /// Each row's value (a map of the bar's own keys) under the role "entry".
    enum Role { EntryRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{EntryRole, "entry"}}; }

    const QVariantList& rows() const { return rows_; }
    /// Places both lists hold keep their items and change only where their
    /// values differ; places past the shorter end are removed or added there.
    void setRows(const QVariantList& rows);

private:
    QVariantList rows_;
};

} // namespace quendral

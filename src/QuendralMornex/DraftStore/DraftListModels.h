#pragma once
// The saved drafts and the published history as list models for the views.
// Each model keeps the ids of its rows and reads the records from the draft
// store by id, so a change to one draft announces that row alone, and a
// removal or insertion moves only the rows it touches. `applyRowChange` is
// the one way the store tells a model what changed. The models read through
// `DraftListSource`, which the draft store implements, so they need nothing
// else of it.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <set>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct PublishedDraftRecord;
struct SavedListingDraft;

/// Where the draft lists read their records by id; the draft store is one.
class DraftListSource {
public:
    virtual ~DraftListSource() = default;
    /// Null when no saved draft has the id.
    virtual const SavedListingDraft* savedDraftWithID(const Uuid& id) const = 0;
    /// Null when no published record has the id.
    virtual const PublishedDraftRecord* publishedDraftWithID(const Uuid& id) const = 0;
};

/// What one list change did: the ids before and after, and the ids whose
/// record changed while staying in the list.
struct DraftListRowChange {
    std::vector<Uuid> previousIDs;
    std::vector<Uuid> currentIDs;
    std::set<Uuid> changedIDs;
    /// The roles whose values moved in the changed rows; empty: every role.
    QList<int> changedRoles;
};

/// The rows of a list model as ids, moved through the model's notifications.
/// Removals and insertions that keep the other rows' order move rows; any
/// other reordering resets the model.
class DraftIDListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    /// The row's id; null past the end.
    const Uuid* rowID(int row) const;
    /// The rows' ids, in order.
    const std::vector<Uuid>& rowIDs() const { return rowIDs_; }

    void applyRowChange(const DraftListRowChange& change);

signals:
    void countChanged();

private:
    std::vector<Uuid> rowIDs_;
};

class SavedDraftListModel : public DraftIDListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The draft store owns it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DraftIDRole = Qt::UserRole + 1,
        TitleRole,
        IdentifiedItemRole,
        ListPriceRole,
        SkuRole,
        CategoryPathRole,
        ConditionRole,
        CreatedAtRole,
        LastSavedAtRole,
        PhotoCountRole,
        VersionCountRole,
    };

    explicit SavedDraftListModel(const DraftListSource& source, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const DraftListSource& source_;
};

class PublishedDraftListModel : public DraftIDListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The draft store owns it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RecordIDRole = Qt::UserRole + 1,
        TitleRole,
        IdentifiedItemRole,
        ListPriceRole,
        SkuRole,
        CategoryPathRole,
        LastPublishedAtRole,
        PublishCountRole,
        PhotoCountRole,
    };

    explicit PublishedDraftListModel(const DraftListSource& source, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const DraftListSource& source_;
};

} // namespace quendral

#pragma once
// The template picker's table: one row per saved template of the seller
// workspace, in the store's order, and the proxy that keeps the rows of the
// workflow on screen holding the search, in the chosen order. What the search
// and the orders compare is worked out once per change of the store's list.

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/RunSetup/RunSetupTemplatePickerRules.h"

namespace quendral {

class RunSetupTemplateListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The template picker owns its list.")

public:
    enum Role {
        TemplateIDRole = Qt::UserRole + 1,
        NameRole,
        PinnedRole,
        PrimarySummaryRole,
        SecondarySummaryRole,
        TimestampRole,
        SelectedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Takes the store's list as it now is; "Last Used" is worded against `now`.
    void setTemplates(const std::vector<RunSetupTemplate>& templates, Date now);
    /// Marks the selected row (none: no row).
    void setSelectedTemplateID(const std::optional<Uuid>& id);

    const RunSetupTemplate& templateAt(int row) const { return rows_[static_cast<std::size_t>(row)].value; }
    const RunSetupTemplatePickerRules::SearchTexts& searchTextsAt(int row) const
    {
        return rows_[static_cast<std::size_t>(row)].searchTexts;
    }
    const RunSetupTemplatePickerRules::SortKey& sortKeyAt(int row) const
    {
        return rows_[static_cast<std::size_t>(row)].sortKey;
    }
    /// The row of the template with that id, or -1.
    int rowOf(const Uuid& id) const;

private:
    struct Row {
        RunSetupTemplate value;
        RunSetupTemplatePickerRules::SearchTexts searchTexts;
        RunSetupTemplatePickerRules::SortKey sortKey;
        QString primarySummary;
        QString secondarySummary;
        QString timestamp;
    };
    std::vector<Row> rows_;
    std::optional<Uuid> selectedID_;
};

class RunSetupTemplateFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The template picker owns its list.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RunSetupTemplateFilterProxy(RunSetupTemplateListModel& source, QObject* parent = nullptr);

    /// Lists only the preset's templates (none: both presets) holding `searchText`.
    void setFilter(const std::optional<RunPresetID>& presetFilter, std::string_view searchText);
    void setSortOption(RunSetupTemplatePickerSortOption option);
    int count() const { return rowCount(); }
    /// The ids of the listed rows, top to bottom.
    std::vector<Uuid> visibleTemplateIDs() const;

signals:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RunSetupTemplateListModel& source_;
    std::optional<RunPresetID> presetFilter_;
    std::string foldedQuery_;
    RunSetupTemplatePickerSortOption sortOption_ = RunSetupTemplatePickerSortOption::recent;
};

} // namespace quendral

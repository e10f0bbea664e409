#pragma once
// The service rows of one list (domestic or international) of a legacy
// shipping editor, for QML: one row per service with everything it draws
// (LegacyShippingServiceRowRules), and the row's edits handed to its source:
// a draft's working copy or a live listing's (the twins share this model).
//
// The picker's label lookup is built once per option list, not per row or
// read; a refresh recomputes the rows from the source and announces only the
// rows that changed, so one edit re-draws one row.

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsSource.h"
#include "QuendralMornex/LegacyShipping/ServiceRowsListModel.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/LegacyShippingEditing/LegacyShippingServiceRowRules.h"

namespace quendral {

class LegacyShippingServiceRowsModel : public ServiceRowsListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Service rows are made by the section that shows them.")

    Q_PROPERTY(bool international READ international CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The picker's choices, one label per offered service.
    Q_PROPERTY(QStringList serviceLabels READ serviceLabels NOTIFY serviceOptionsChanged)
    /// The listing's international coverage (the destinations must fit inside it).
    Q_PROPERTY(QStringList coverage READ coverage NOTIFY coverageChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        ServiceLabelRole,
        ServicePlaceholderRole,
        DeliveryEstimateRole,
        ShowsFreeShippingRole,
        FreeShippingRole,
        ShowsCostRole,
        CostRole,
        CostLockedRole,
        ShowsAdditionalCostRole,
        AdditionalCostRole,
        ShowsDestinationsRole,
        DestinationsTextRole,
        ValidationMessagesRole,
        CanMoveUpRole,
        CanMoveDownRole,
        DropdownScopeRole,
    };

    using Scope = ActiveLegacyShippingServiceScope;

    /// `source` outlives the model. `draftID` is the text form of the draft's
    /// (or edit session's) id: each row's service picker keeps its own
    /// open-dropdown key under it.
    LegacyShippingServiceRowsModel(LegacyShippingServiceRowsSource& source, Scope scope, QString draftID,
                                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool international() const { return scope_ == Scope::international; }
    int count() const { return static_cast<int>(rows_.size()); }
    QStringList serviceLabels() const { return serviceLabels_; }
    QStringList coverage() const { return coverage_; }

    /// The services offered for the list's rate type; the labels are built here, once.
    void setServiceOptions(const std::vector<EbayShippingServiceSummary>& options);
    void setRateType(EbayLegacyShippingRateType rateType);
    EbayLegacyShippingRateType rateType() const { return rateType_; }
    const LegacyShippingServiceRowRules::ServiceRowState& row(int index) const
    {
        return rows_[static_cast<std::size_t>(index)];
    }

    /// Reads the source again (after an edit made elsewhere).
    Q_INVOKABLE void refresh();

    Q_INVOKABLE void addService();
    Q_INVOKABLE void removeService(int index);
    Q_INVOKABLE void moveService(int index, int direction);
    Q_INVOKABLE void setService(int index, const QString& text);
    Q_INVOKABLE void setFreeShipping(int index, bool freeShipping);
    Q_INVOKABLE void setCost(int index, const QString& text);
    Q_INVOKABLE void setAdditionalCost(int index, const QString& text);
    Q_INVOKABLE void setDestinations(int index, const QString& text);

signals:
    void countChanged();
    void serviceOptionsChanged();
    void coverageChanged();

private:
    LegacyShippingServiceRowsSource& source_;
    Scope scope_;
    QString draftID_;
    EbayLegacyShippingRateType rateType_ = EbayLegacyShippingRateType::flat;
    std::vector<EbayShippingServiceSummary> serviceOptions_;
    std::unique_ptr<EbayShippingServiceDisplayLookup> lookup_;
    QStringList serviceLabels_;
    QStringList coverage_;
    std::vector<LegacyShippingServiceRowRules::ServiceRowState> rows_;
};

} // namespace quendral

#pragma once
// The run setup's default legacy shipping details as their controls see them:
// the coverage and exclusion fields, and one list of service cards per side
// (domestic, international) with everything each card reads and the edits it
// makes. Every edit takes the details under edit (the form's, else those its
// draft defaults describe), changes them (RunSetupLegacyShippingRules and the
// draft editors' LegacyShippingFieldEdits), stores them normalised in the
// form's state and mirrors their first domestic service into the flat
// draft-default fields. No control writes the form's state any other way.
//
// What the form derives (the details under edit, the initial details, the
// mirror, the marketplace and the rate type) is handed in as closures, so
// this object follows the form without owning it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralMornex/LegacyShipping/ServiceRowsListModel.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupLegacyShippingRules.h"

namespace quendral {

class EbayShippingServiceDisplayLookup;
class LegacyShippingOptions;
class MainViewState;
class RunSetupForm;
class RunSetupLegacyShipping;

/// The service cards of one side, for QML: each card's values as roles, its
/// edits as calls. The services on offer (for the card's dropdown) belong to
/// the list: they depend on the side, the marketplace and the rate type.
class RunSetupLegacyShippingServiceRows : public ServiceRowsListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The run setup's legacy shipping makes its service rows.")

    Q_PROPERTY(bool international READ international CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// Maps of value (the service code) and label.
    Q_PROPERTY(QVariantList serviceOptions READ serviceOptions NOTIFY serviceOptionsChanged)
    /// No services synced: the service field is read only.
    Q_PROPERTY(bool isServiceFieldLocked READ isServiceFieldLocked NOTIFY serviceOptionsChanged)
    /// The listing's coverage, which an international service's destinations must fit inside.
    Q_PROPERTY(QStringList coverage READ coverage NOTIFY coverageChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DropdownKeyRole,
        ServiceLabelRole,
        ServiceCodeRole,
        ShowsFreeShippingRole,
        FreeShippingTextRole,
        CostTitleRole,
        CostRole,
        AdditionalCostRole,
        CostLockedRole,
        ShowsDestinationsRole,
        DestinationsTextRole,
        MessagesRole,
        CanMoveUpRole,
        CanMoveDownRole,
    };
    using Scope = ActiveLegacyShippingServiceScope;

    /// Where the cards' edits land: the run setup's legacy shipping, or the
    /// profile sheet's draft defaults, whose cards are the same.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void addService(Scope scope) = 0;
        virtual void removeService(Scope scope, int index) = 0;
        virtual void moveService(Scope scope, int index, int direction) = 0;
        virtual void setServiceSelection(Scope scope, int index, std::string_view text) = 0;
        virtual void setServiceFreeShipping(Scope scope, int index, bool freeShipping) = 0;
        virtual void setServiceText(Scope scope, int index, LegacyShippingFieldEdits::ServiceTextField field,
                                    std::string_view text, bool sanitizeAsAmount) = 0;
        virtual void setInternationalServiceLocationsText(int index, std::string_view text) = 0;
    };

    RunSetupLegacyShippingServiceRows(Owner& owner, Scope scope, QObject* parent = nullptr);
    ~RunSetupLegacyShippingServiceRows() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool international() const { return scope_ == Scope::international; }
    int count() const { return static_cast<int>(rows_.size()); }
    QVariantList serviceOptions() const { return serviceOptionMaps_; }
    bool isServiceFieldLocked() const { return services_.empty(); }
    QStringList coverage() const { return coverage_; }
    const RunSetupLegacyShippingRules::ServiceRow& row(int index) const
    {
        return rows_[static_cast<std::size_t>(index)];
    }
    const std::vector<EbayShippingServiceSummary>& services() const { return services_; }

    /// The services on offer; labels and options are built here, once per list.
    void setServices(std::vector<EbayShippingServiceSummary> services);
    /// Recomputes the cards from the details; only cards that changed are announced.
    void refresh(const TradingShippingDetailsSnapshot& details, EbayLegacyShippingRateType rateType);

    Q_INVOKABLE void addService();
    Q_INVOKABLE void removeService(int index);
    Q_INVOKABLE void moveService(int index, int direction);
    /// A dropdown choice (the option's value), or "" from "Clear".
    Q_INVOKABLE void setService(int index, const QString& value);
    /// The yes-or-no field's text.
    Q_INVOKABLE void setFreeShippingText(int index, const QString& text);
    Q_INVOKABLE void setCost(int index, const QString& text);
    Q_INVOKABLE void setAdditionalCost(int index, const QString& text);
    /// An international service's destinations, one per line.
    Q_INVOKABLE void setDestinations(int index, const QString& text);

signals:
    void countChanged();
    void serviceOptionsChanged();
    void coverageChanged();

private:
    Owner& owner_;
    Scope scope_;
    std::vector<EbayShippingServiceSummary> services_;
    std::unique_ptr<EbayShippingServiceDisplayLookup> lookup_;
    QVariantList serviceOptionMaps_;
    QStringList coverage_;
    std::vector<RunSetupLegacyShippingRules::ServiceRow> rows_;
};

class RunSetupLegacyShipping : public QObject, public RunSetupLegacyShippingServiceRows::Owner {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run setup's legacy shipping.")

    Q_PROPERTY(quendral::RunSetupLegacyShippingServiceRows* domesticRows READ domesticRows CONSTANT)
    Q_PROPERTY(quendral::RunSetupLegacyShippingServiceRows* internationalRows READ internationalRows CONSTANT)
    /// The coverage and the excluded locations, one code per line.
    Q_PROPERTY(QString coverageText READ coverageText NOTIFY locationsChanged)
    Q_PROPERTY(QString excludedLocationsText READ excludedLocationsText NOTIFY locationsChanged)

public:
    using Details = TradingShippingDetailsSnapshot;
    using Scope = ActiveLegacyShippingServiceScope;
    using LocationList = RunSetupLegacyShippingRules::LocationList;

    /// What the run setup form derives from its state and the workspace's draft defaults.
    struct Form {
        /// The details under edit: the form's, else those the draft defaults
        /// describe, with one domestic service at least.
        std::function<Details()> editableDetails;
        /// The details built from the workspace's draft defaults, or none.
        std::function<std::optional<Details>()> initialDetails;
        /// Copies the first domestic service of stored details into the flat draft-default fields.
        std::function<void(const std::optional<Details>&)> mirrorPrimaryDomesticFields;
        /// The active seller workspace's marketplace ("" for none).
        std::function<std::string()> marketplaceID;
        /// The draft defaults' legacy shipping rate type.
        std::function<EbayLegacyShippingRateType()> rateType;
    };

    /// `viewState` and `options` outlive the object; `form` may be given later.
    RunSetupLegacyShipping(MainViewState& viewState, LegacyShippingOptions& options, Form form = {},
                           QObject* parent = nullptr);
    /// Over the run setup form's own derivations, following its changes; all three outlive the object.
    RunSetupLegacyShipping(MainViewState& viewState, LegacyShippingOptions& options, RunSetupForm& form,
                           QObject* parent = nullptr);
    ~RunSetupLegacyShipping() override;

    void setForm(Form form);
    /// The run setup form's derivations, read when called.
    static Form formOf(RunSetupForm& form);

    RunSetupLegacyShippingServiceRows* domesticRows() { return domestic_; }
    RunSetupLegacyShippingServiceRows* internationalRows() { return international_; }
    QString coverageText() const;
    QString excludedLocationsText() const;

    /// The details under edit.
    Details editableDetails() const;
    EbayLegacyShippingRateType rateType() const;

    // The bindings and operations each control uses.
    std::string serviceSelectionLabel(Scope scope, int index) const;
    void setServiceSelection(Scope scope, int index, std::string_view text) override;
    std::string serviceText(Scope scope, int index, LegacyShippingFieldEdits::ServiceTextField field) const;
    void setServiceText(Scope scope, int index, LegacyShippingFieldEdits::ServiceTextField field, std::string_view text,
                        bool sanitizeAsAmount) override;
    bool serviceFreeShipping(Scope scope, int index) const;
    void setServiceFreeShipping(Scope scope, int index, bool freeShipping) override;
    std::string internationalServiceLocationsText(int index) const;
    void setInternationalServiceLocationsText(int index, std::string_view text) override;
    std::string locationsText(LocationList list) const;
    void setLocationsText(LocationList list, std::string_view text);
    void addService(Scope scope) override;
    /// An index outside the list changes and stores nothing.
    void removeService(Scope scope, int index) override;
    /// Nothing when either end falls outside the list.
    void moveService(Scope scope, int index, int direction) override;

    Q_INVOKABLE void setCoverageText(const QString& text);
    Q_INVOKABLE void setExcludedLocationsText(const QString& text);
    /// Reads the services on offer and the details again (after the form changed elsewhere).
    Q_INVOKABLE void refresh();

signals:
    void locationsChanged();

private:
    /// Normalises, stores, mirrors, and refreshes the cards.
    void store(const Details& edited);
    void refreshServiceOptions();
    void refreshRows();
    std::optional<Details> storedDetails() const;

    MainViewState& viewState_;
    LegacyShippingOptions& options_;
    Form form_;
    RunSetupLegacyShippingServiceRows* domestic_ = nullptr;
    RunSetupLegacyShippingServiceRows* international_ = nullptr;
};

} // namespace quendral

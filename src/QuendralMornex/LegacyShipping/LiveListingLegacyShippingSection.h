#pragma once
// The backend of one live listing's legacy "Shipping" card: the listing's own
// (Trading) shipping services, coverage and return terms while the seller
// edits them before a revision. It keeps nothing of its own: the two working
// copies (shipping details, return policy) live in the main view's operations
// state under the edit session's draft id, and exist only while they differ
// from the listing as loaded; the working editor snapshot lives with the
// draft working copies and is reached through the two closures ContentView
// hands in. Every read derives from those; every write reads them again,
// changes one thing through the workflow rules, and hands both records back,
// which also copies the primary domestic service and the domestic return
// terms into the snapshot's reserved legacy fields.
//
// While a session is open the card keeps the shipping-service catalog and the
// category's return rules loaded: one store job per identity
// ("legacy-active-<marketplace>-<category>-<domestic>-<international>"),
// started again when the identity changes and cancelled when the session
// closes. Without runnable application keys it stops after the catalog.
//
// It also answers the live listing editor's two questions before a revision:
// is a legacy change pending, and which issues still block it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingFieldEdits.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyReturnPolicyEdits.h"
#include "QuendralWorkflowCore/ListingPublish/SellerActiveListingLegacyTradingCompatibilityCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;

class LiveListingLegacyShippingSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the live listing's shipping section.")

    /// Bumped on every change the card may show; indexed readers take it as an argument so QML re-reads them.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)
    /// The edit session's draft id: the key of every field editor of the card.
    Q_PROPERTY(QString draftID READ draftIDText NOTIFY changed)
    Q_PROPERTY(QString marketplaceID READ marketplaceIDText NOTIFY changed)
    Q_PROPERTY(QString refreshTaskIdentity READ refreshTaskIdentityText NOTIFY changed)

    // Shipping.
    Q_PROPERTY(QStringList rateTypeLabels READ rateTypeLabels CONSTANT)
    Q_PROPERTY(QString domesticRateTypeLabel READ domesticRateTypeLabel NOTIFY changed)
    Q_PROPERTY(QString internationalRateTypeLabel READ internationalRateTypeLabel NOTIFY changed)
    Q_PROPERTY(bool internationalShippingEnabled READ internationalShippingEnabled WRITE setInternationalShippingEnabled
                   NOTIFY changed)
    Q_PROPERTY(QString coverageText READ coverageText WRITE setCoverageText NOTIFY changed)
    Q_PROPERTY(QString exclusionsText READ exclusionsText WRITE setExclusionsText NOTIFY changed)
    Q_PROPERTY(int domesticServiceCount READ domesticServiceCount NOTIFY changed)
    Q_PROPERTY(int internationalServiceCount READ internationalServiceCount NOTIFY changed)
    Q_PROPERTY(QStringList domesticServiceLabels READ domesticServiceLabels NOTIFY changed)
    Q_PROPERTY(QStringList internationalServiceLabels READ internationalServiceLabels NOTIFY changed)
    Q_PROPERTY(bool packageWeightRequired READ packageWeightRequired NOTIFY changed)

    // Returns.
    Q_PROPERTY(bool returnsAccepted READ returnsAccepted WRITE setReturnsAccepted NOTIFY changed)
    Q_PROPERTY(bool separateInternationalReturns READ separateInternationalReturns WRITE setSeparateInternationalReturns
                   NOTIFY changed)
    Q_PROPERTY(bool internationalReturnsAccepted READ internationalReturnsAccepted WRITE setInternationalReturnsAccepted
                   NOTIFY changed)
    /// Each a map: field (ReturnField), title, placeholder, choices (labels), text (the label shown).
    Q_PROPERTY(QVariantList domesticReturnFields READ domesticReturnFields NOTIFY changed)
    Q_PROPERTY(QVariantList internationalReturnFields READ internationalReturnFields NOTIFY changed)
    Q_PROPERTY(bool showsInternationalReturnFields READ showsInternationalReturnFields NOTIFY changed)

    // Before a revision.
    Q_PROPERTY(bool hasPendingLegacyStructureChanges READ hasPendingLegacyStructureChanges NOTIFY changed)

public:
    using Scope = ActiveLegacyShippingServiceScope;
    using ServiceTextField = LegacyShippingFieldEdits::ServiceTextField;
    using ReturnTextField = LiveListingLegacyReturnPolicyEdits::ReturnTextField;

    /// The working editor snapshot of a draft id (the fallback while it has none) and its one writer.
    struct WorkingSnapshots {
        std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)> read;
        std::function<void(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                           const ListingEditorSnapshot& fallback)>
            write;
    };

    /// The return texts as QML names them (`ReturnTextField`, in order).
    enum class ReturnField {
        ReturnWindow,
        ReturnShippingCostPayer,
        RefundOption,
        Description,
        InternationalReturnWindow,
        InternationalReturnShippingCostPayer,
        InternationalRefundOption,
    };
    Q_ENUM(ReturnField)

    /// `state` and `store` outlive the section.
    LiveListingLegacyShippingSection(MainViewState& state, AppStore& store, WorkingSnapshots workingSnapshots,
                                     QObject* parent = nullptr);
    ~LiveListingLegacyShippingSection() override;

    // --- Session ----------------------------------------------------------------------

    /// Shows the card for a session: `snapshot` is the editor snapshot, the
    /// fallback while no working snapshot exists. Starts the refresh task.
    void open(SellerActiveListingEditSession session, ListingEditorSnapshot snapshot, std::string marketplaceID);
    /// The card goes away: the refresh task is cancelled. The working copies stay
    /// (the editor's session clean-up drops them).
    void close();
    const std::optional<SellerActiveListingEditSession>& session() const { return session_; }
    bool hasSession() const { return session_.has_value(); }
    const std::string& marketplaceID() const { return marketplaceID_; }
    /// The draft working copies call this after a working snapshot changed.
    void noteWorkingSnapshotChanged(const Uuid& draftID);

    // --- What the card derives ------------------------------------------------------------

    /// Always production: the profile grants no sandbox access.
    EbayEnvironment environment() const;
    /// The working snapshot (the editor snapshot while there is none).
    ListingEditorSnapshot workingSnapshot() const;
    /// The working (or loaded) details, normalised; none when neither exists.
    std::optional<TradingShippingDetailsSnapshot> workingShippingDetails() const;
    /// What every shipping control reads: at least one domestic service.
    TradingShippingDetailsSnapshot editableShippingDetails() const;
    std::optional<TradingReturnPolicySnapshot> workingReturnPolicy() const;
    /// What every return control reads: the working or loaded policy, else the reserved return fields.
    TradingReturnPolicySnapshot editableReturnPolicy() const;
    EbayLegacyShippingTypeConfiguration shippingConfiguration() const;
    /// The rate the scope's services are priced by (international: the domestic one when it has none).
    EbayLegacyShippingRateType shippingRateType(Scope scope) const;
    /// The services a row of the scope may pick at its rate type; empty without a catalog of the marketplace.
    const std::vector<EbayShippingServiceSummary>& serviceOptions(Scope scope) const;
    /// Code and label translation over `serviceOptions(scope)`, built once per option list.
    const EbayShippingServiceDisplayLookup& serviceLookup(Scope scope) const;
    /// The category's cached return rules for the card's marketplace; none while not loaded.
    std::optional<EbayLegacyReturnPolicyCategoryPolicy> returnPolicyRules() const;
    std::string refreshTaskIdentity() const;

    // --- Shipping bindings ----------------------------------------------------------------

    std::string rateTypeLabel(Scope scope) const;
    /// The rate a label or value names (flat when none); codes the new rate does not offer are cleared.
    void setRateType(Scope scope, std::string_view text);
    bool internationalShippingEnabled() const;
    void setInternationalShippingEnabled(bool enabled);
    /// Coverage (`shipTo`) or exclusions, one location per line.
    std::string locationsText(LegacyShippingFieldEdits::LocationList list) const;
    void setLocationsText(LegacyShippingFieldEdits::LocationList list, std::string_view text);
    void addService(Scope scope);
    void removeService(Scope scope, int index);
    void moveService(Scope scope, int index, int direction);
    std::string serviceText(Scope scope, int index, ServiceTextField field) const;
    void setServiceText(Scope scope, int index, ServiceTextField field, std::string_view text, bool sanitizeAsAmount);
    std::string serviceSelectionLabel(Scope scope, int index) const;
    void setServiceSelection(Scope scope, int index, std::string_view text);
    bool serviceFreeShipping(Scope scope, int index) const;
    void setServiceFreeShipping(Scope scope, int index, bool freeShipping);
    std::string serviceLocationsText(Scope scope, int index) const;
    void setServiceLocationsText(Scope scope, int index, std::string_view text);

    // --- Return bindings ------------------------------------------------------------------

    bool returnsAccepted() const;
    void setReturnsAccepted(bool accepted);
    bool separateInternationalReturns() const;
    void setSeparateInternationalReturns(bool separate);
    bool internationalReturnsAccepted() const;
    void setInternationalReturnsAccepted(bool accepted);
    /// The stored text under its label (window, refund option) or as stored.
    std::string returnText(ReturnTextField field) const;
    /// A label or value of the category's choices stores that value; other text is stored trimmed.
    void setReturnText(ReturnTextField field, std::string_view text);

    // --- Before a revision ------------------------------------------------------------------

    /// A working copy of either record exists.
    bool hasPendingLegacyStructureChanges() const;
    /// The readiness issues of `liveSnapshot` and, in legacy Trading mode, the
    /// compatibility issues of the working records, each once.
    SavedDraftListingReadiness editReadiness(const ListingEditorSnapshot& liveSnapshot) const;
    /// None outside legacy Trading mode.
    std::optional<SellerActiveListingLegacyTradingCompatibilityResolution> compatibilityResolution(
        const ListingEditorSnapshot& liveSnapshot) const;

    // --- QML ----------------------------------------------------------------------------

    int revision() const { return revision_; }
    QString marketplaceIDText() const { return QString::fromStdString(marketplaceID_); }
    QString draftIDText() const
    {
        return session_ ? QString::fromStdString(session_->draftID.uuidString()) : QString();
    }
    QString refreshTaskIdentityText() const { return QString::fromStdString(refreshTaskIdentity()); }
    QStringList rateTypeLabels() const;
    QString domesticRateTypeLabel() const { return QString::fromStdString(rateTypeLabel(Scope::domestic)); }
    QString internationalRateTypeLabel() const { return QString::fromStdString(rateTypeLabel(Scope::international)); }
    QString coverageText() const;
    void setCoverageText(const QString& text);
    QString exclusionsText() const;
    void setExclusionsText(const QString& text);
    int domesticServiceCount() const;
    int internationalServiceCount() const;
    QStringList domesticServiceLabels() const;
    QStringList internationalServiceLabels() const;
    bool packageWeightRequired() const;
    QVariantList domesticReturnFields() const;
    QVariantList internationalReturnFields() const;
    bool showsInternationalReturnFields() const;

    Q_INVOKABLE void setRateTypeText(bool international, const QString& text);
    Q_INVOKABLE void addServiceRow(bool international);
    Q_INVOKABLE void removeServiceRow(bool international, int index);
    Q_INVOKABLE void moveServiceRow(bool international, int index, int direction);
    /// `field`: "cost", "additionalCost", "serviceCode" or "packageType".
    Q_INVOKABLE QString serviceTextValue(bool international, int index, const QString& field) const;
    Q_INVOKABLE void setServiceTextValue(bool international, int index, const QString& field, const QString& text,
                                         bool sanitizeAsAmount);
    Q_INVOKABLE QString serviceSelectionText(bool international, int index) const;
    Q_INVOKABLE void setServiceSelectionText(bool international, int index, const QString& text);
    Q_INVOKABLE bool serviceFreeShippingValue(bool international, int index) const;
    Q_INVOKABLE void setServiceFreeShippingValue(bool international, int index, bool freeShipping);
    Q_INVOKABLE QString serviceLocationsTextValue(bool international, int index) const;
    Q_INVOKABLE void setServiceLocationsTextValue(bool international, int index, const QString& text);
    Q_INVOKABLE QString returnTextValue(quendral::LiveListingLegacyShippingSection::ReturnField field) const;
    Q_INVOKABLE void setReturnTextValue(quendral::LiveListingLegacyShippingSection::ReturnField field,
                                        const QString& text);
    /// The issues blocking a revision of the working snapshot.
    Q_INVOKABLE QStringList editIssues() const;

signals:
    /// Anything the card shows may have changed.
    void changed();

private:
    struct ScopeOptions {
        bool valid = false;
        EbayLegacyShippingRateType rate = EbayLegacyShippingRateType::flat;
        std::vector<EbayShippingServiceSummary> services;
        std::optional<EbayShippingServiceDisplayLookup> lookup;
    };

    /// Reads the editable details, lets `change` make the new ones and stores them.
    void editShipping(const std::function<TradingShippingDetailsSnapshot(TradingShippingDetailsSnapshot)>& change);
    void storeShipping(const std::optional<TradingShippingDetailsSnapshot>& details);
    void editReturnPolicy(const std::function<TradingReturnPolicySnapshot(TradingReturnPolicySnapshot)>& change);
    void noteChange();
    void invalidateServiceOptions();
    const ScopeOptions& scopeOptions(Scope scope) const;
    /// Starts the refresh task again when its identity changed.
    void reconsiderRefreshTask();
    void cancelRefreshTask();
    QVariantList returnFieldMaps(bool international) const;

    MainViewState& state_;
    AppStore& store_;
    WorkingSnapshots workingSnapshots_;
    std::optional<SellerActiveListingEditSession> session_;
    ListingEditorSnapshot snapshot_;
    std::string marketplaceID_;
    int revision_ = 0;
    /// Set while a write stores both records, so the stores' own announcements are not counted twice.
    bool writing_ = false;
    mutable ScopeOptions domesticOptions_;
    mutable ScopeOptions internationalOptions_;
    std::string runningRefreshIdentity_;
    std::optional<CancellationToken> refreshToken_;
};

} // namespace quendral

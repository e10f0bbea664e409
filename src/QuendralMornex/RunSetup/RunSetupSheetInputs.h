#pragma once
// What the run setup sheet needs before it draws anything, computed from the
// open preset, the run setup form and the store: the categories and the label
// of the chosen one, the run context and the category-backed fields, the
// seller's policies, countries, handling times, legacy shipping services and
// return options, store categories, photos-per-group choices and the preset's
// templates.
//
// The values are kept, not computed per draw: any change that can alter them
// (the form's run setup fields, the profile, the seller workspace, the cached
// account data or shipping catalog, the run contexts, the templates) only
// marks them stale and announces `changed()`; the next reading recomputes
// them once. The category list is the form's shared one, never copied; the
// run context's layers are read from their files only when the resolved
// context or the contexts change.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryDefaultsCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;
class RunSetupForm;

/// The typed inputs of one preset.
struct RunSetupSheetInputValues {
    RunPresetDefinition preset{};
    std::shared_ptr<const std::vector<EbayCategoryOption>> availableCategories;
    std::optional<EbayCategoryOption> selectedCategory;
    std::string selectedCategoryLabel;
    std::optional<ResolvedRunContextComposition> runContextComposition;
    std::vector<RunSetupResolvedFieldDefinition> resolvedFieldDefinitions;
    bool categoryDefaultsShown = false;
    bool fixedCategory = false;
    bool draftDefaultsShown = false;
    std::vector<EbayPolicySummary> fulfillmentPolicies;
    std::vector<EbayPolicySummary> paymentPolicies;
    std::vector<EbayPolicySummary> returnPolicies;
    std::vector<SearchableSelectionOption> fulfillmentPolicyOptions;
    std::vector<SearchableSelectionOption> paymentPolicyOptions;
    std::vector<SearchableSelectionOption> returnPolicyOptions;
    std::string defaultCountryCode;
    std::string marketplaceID;
    bool freeShipping = false;
    EbayLegacyShippingRateType shippingRateType = EbayLegacyShippingRateType::flat;
    bool returnsAccepted = false;
    bool internationalShippingEnabled = false;
    std::vector<EbayShippingServiceSummary> domesticServices;
    std::vector<SearchableSelectionOption> domesticServiceOptions;
    std::vector<EbayShippingServiceSummary> internationalServices;
    std::vector<SearchableSelectionOption> internationalServiceOptions;
    std::vector<TradingShippingServiceEntry> editableDomesticServiceEntries;
    std::vector<TradingShippingServiceEntry> editableInternationalServiceEntries;
    std::vector<EbayStoreCategorySummary> storeCategories;
    std::vector<std::string> storeCategoryIDs;
    std::vector<SearchableSelectionOption> storeCategoryOptions;
    EbayDraftPublishStructureMode draftDefaultsMode = EbayDraftPublishStructureMode::businessPolicies;
    std::optional<RunSetupTemplate> activeTemplate;
    std::vector<RunSetupTemplate> pinnedTemplates;
    std::vector<RunSetupTemplate> recentTemplates;
};

class RunSetupSheetInputs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run setup sheet's inputs.")

    Q_PROPERTY(QString presetID READ presetID NOTIFY changed)
    Q_PROPERTY(QString workflowName READ workflowName NOTIFY changed)
    Q_PROPERTY(bool isFastID READ isFastID NOTIFY changed)
    Q_PROPERTY(bool categoryDefaultsShown READ categoryDefaultsShown NOTIFY changed)
    Q_PROPERTY(bool fixedCategory READ fixedCategory NOTIFY changed)
    Q_PROPERTY(bool draftDefaultsShown READ draftDefaultsShown NOTIFY changed)
    Q_PROPERTY(int availableCategoryCount READ availableCategoryCount NOTIFY changed)
    Q_PROPERTY(QString selectedCategoryLabel READ selectedCategoryLabel NOTIFY changed)
    Q_PROPERTY(bool hasRunContextComposition READ hasRunContextComposition NOTIFY changed)
    Q_PROPERTY(QStringList runContextLayerNames READ runContextLayerNames NOTIFY changed)
    Q_PROPERTY(QString runContextSelectedName READ runContextSelectedName NOTIFY changed)
    /// Maps of id, fieldName, placeholder and allowedValues (a list of texts).
    Q_PROPERTY(QVariantList resolvedFieldDefinitions READ resolvedFieldDefinitions NOTIFY changed)
    // Option lists: maps of value and label, in order.
    Q_PROPERTY(QVariantList fulfillmentPolicyOptions READ fulfillmentPolicyOptions NOTIFY changed)
    Q_PROPERTY(QVariantList paymentPolicyOptions READ paymentPolicyOptions NOTIFY changed)
    Q_PROPERTY(QVariantList returnPolicyOptions READ returnPolicyOptions NOTIFY changed)
    Q_PROPERTY(QString defaultCountryCode READ defaultCountryCode NOTIFY changed)
    Q_PROPERTY(QVariantList countryOptions READ countryOptions NOTIFY changed)
    Q_PROPERTY(QVariantList handlingTimeOptions READ handlingTimeOptions NOTIFY changed)
    Q_PROPERTY(QString marketplaceID READ marketplaceID NOTIFY changed)
    Q_PROPERTY(bool freeShipping READ freeShipping NOTIFY changed)
    /// "flat" or "calculated".
    Q_PROPERTY(QString shippingRateType READ shippingRateType NOTIFY changed)
    Q_PROPERTY(bool returnsAccepted READ returnsAccepted NOTIFY changed)
    /// Read here; written through the run setup form's own property.
    Q_PROPERTY(bool internationalShippingEnabled READ internationalShippingEnabled NOTIFY changed)
    Q_PROPERTY(QVariantList domesticServiceOptions READ domesticServiceOptions NOTIFY changed)
    Q_PROPERTY(QVariantList internationalServiceOptions READ internationalServiceOptions NOTIFY changed)
    Q_PROPERTY(QVariantList returnWindowOptions READ returnWindowOptions NOTIFY changed)
    Q_PROPERTY(QVariantList returnsPaidByOptions READ returnsPaidByOptions NOTIFY changed)
    Q_PROPERTY(QStringList storeCategoryIDs READ storeCategoryIDs NOTIFY changed)
    Q_PROPERTY(QVariantList storeCategoryOptions READ storeCategoryOptions NOTIFY changed)
    Q_PROPERTY(QVariantList photosPerRowOptions READ photosPerRowOptions NOTIFY changed)
    /// "legacyTrading" or "businessPolicies".
    Q_PROPERTY(QString draftDefaultsMode READ draftDefaultsMode NOTIFY changed)
    Q_PROPERTY(bool hasActiveTemplate READ hasActiveTemplate NOTIFY changed)
    Q_PROPERTY(QString activeTemplateName READ activeTemplateName NOTIFY changed)

public:
    /// All three outlive the inputs.
    RunSetupSheetInputs(MainViewState& viewState, AppStore& store, RunSetupForm& form, QObject* parent = nullptr);
    ~RunSetupSheetInputs() override;

    /// The preset of the open sheet; none while the sheet is closed.
    std::optional<RunPresetID> openPresetID() const;
    /// The inputs of the open preset (of Draft Builder while the sheet is closed).
    const RunSetupSheetInputValues& values() const;
    std::shared_ptr<const std::vector<EbayCategoryOption>> availableCategories() const
    {
        return values().availableCategories;
    }
    /// The inputs of any preset, computed now (for tests and the benchmark).
    RunSetupSheetInputValues computeValues(const RunPresetDefinition& preset) const;
    /// How many times the inputs were computed (for tests and the benchmark).
    int computeCount() const { return computeCount_; }

    QString presetID() const;
    QString workflowName() const;
    bool isFastID() const;
    bool categoryDefaultsShown() const { return values().categoryDefaultsShown; }
    bool fixedCategory() const { return values().fixedCategory; }
    bool draftDefaultsShown() const { return values().draftDefaultsShown; }
    int availableCategoryCount() const;
    QString selectedCategoryLabel() const;
    bool hasRunContextComposition() const { return values().runContextComposition.has_value(); }
    QStringList runContextLayerNames() const;
    QString runContextSelectedName() const;
    QVariantList resolvedFieldDefinitions() const;
    QVariantList fulfillmentPolicyOptions() const;
    QVariantList paymentPolicyOptions() const;
    QVariantList returnPolicyOptions() const;
    QString defaultCountryCode() const;
    QVariantList countryOptions() const;
    QVariantList handlingTimeOptions() const;
    QString marketplaceID() const;
    bool freeShipping() const { return values().freeShipping; }
    QString shippingRateType() const;
    bool returnsAccepted() const { return values().returnsAccepted; }
    bool internationalShippingEnabled() const { return values().internationalShippingEnabled; }
    QVariantList domesticServiceOptions() const;
    QVariantList internationalServiceOptions() const;
    QVariantList returnWindowOptions() const;
    QVariantList returnsPaidByOptions() const;
    QStringList storeCategoryIDs() const;
    QVariantList storeCategoryOptions() const;
    QVariantList photosPerRowOptions() const;
    QString draftDefaultsMode() const;
    bool hasActiveTemplate() const { return values().activeTemplate.has_value(); }
    QString activeTemplateName() const;

signals:
    /// The inputs may differ: read them again.
    void changed();

private:
    struct Cache;
    void invalidate();
    const Cache& cache() const;
    std::optional<ResolvedRunContextComposition> runContextComposition(const std::string& categoryID,
                                                                       const std::string& categoryPath) const;

    MainViewState& viewState_;
    AppStore& store_;
    RunSetupForm& form_;
    mutable std::unique_ptr<Cache> cache_;
    // The composition of the last resolved context, kept until the context or the contexts change.
    mutable std::optional<std::string> compositionContextID_;
    mutable std::optional<ResolvedRunContextComposition> composition_;
    mutable int computeCount_ = 0;
};

} // namespace quendral

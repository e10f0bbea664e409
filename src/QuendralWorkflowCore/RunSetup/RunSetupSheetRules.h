#pragma once
// The run setup sheet's own rules: what its header shows, which sections its
// form has for a preset (in order, with their titles), how the inputs word a
// chosen category and offer policies, services, store categories and the
// fixed lists, which templates belong to the preset, the draft-defaults mode
// and the key of the shipping-service catalog load. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"
#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"

namespace quendral::RunSetupSheetRules {

// --- Preset flags -------------------------------------------------------------------

bool isFastIDPreset(const RunPresetDefinition& preset);
/// The Category Defaults and Draft Defaults sections: every preset but Fast ID.
bool showsCategoryDefaults(const RunPresetDefinition& preset);
bool showsDraftDefaults(const RunPresetDefinition& preset);
/// The preset names a category of its own (trimmed id not empty).
bool hasFixedCategory(const RunPresetDefinition& preset);

// --- Header -------------------------------------------------------------------------

/// The description line shows for every preset but Fast ID.
bool showsSetupDescription(const RunPresetDefinition& preset);

struct TemplateBanner {
    std::string symbolName;
    std::string text;

    friend bool operator==(const TemplateBanner&, const TemplateBanner&) = default;
};
/// "pin.circle.fill" or "bookmark.circle.fill", and "Template in use: <name> • Save Template updates it in place.".
TemplateBanner templateBanner(const RunSetupTemplate& activeTemplate);

// --- Form sections ------------------------------------------------------------------

enum class FormSectionKind {
    instructions,
    listingDescription,
    fastIDMode,
    aiProvider,
    photosPerGroup,
    categorySuggestions,
    categoryDefaults,
    draftDefaults,
};
std::string_view sectionKindName(FormSectionKind kind);

struct FormSection {
    FormSectionKind kind = FormSectionKind::instructions;
    std::string title;
    /// Read out, not drawn; "" where nothing is said.
    std::string subtitle;

    friend bool operator==(const FormSection&, const FormSection&) = default;
};
/// The sections in display order for the preset and the two flags.
std::vector<FormSection> formSections(const RunPresetDefinition& preset, bool categoryDefaultsShown,
                                      bool draftDefaultsShown, bool fixedCategory);

/// legacyTrading for cached account data that has not opted in to business
/// policies; businessPolicies otherwise (no account data included).
EbayDraftPublishStructureMode draftDefaultsMode(const std::optional<EbayAccountDataSnapshot>& accountData);
/// "<environment>|<marketplace id>|<mode>".
std::string draftDefaultsTaskKey(EbayEnvironment environment, std::string_view marketplaceID,
                                 EbayDraftPublishStructureMode mode);
/// Only legacy Trading sellers need the shipping-service catalog.
bool draftDefaultsTaskLoadsCatalog(EbayDraftPublishStructureMode mode);

// --- Inputs -------------------------------------------------------------------------

/// The path trimmed; " \ " separators become " > " when there are any, else
/// every backslash does; "" for a blank path.
std::string selectedCategoryLabel(std::string_view categoryPath);
/// Free shipping is always flat; otherwise the stored rate type, flat when unrecognised.
EbayLegacyShippingRateType shippingRateType(bool freeShipping, std::string_view storedRateType);

/// One option per policy: its id, and its trimmed name or "Unnamed policy".
std::vector<SearchableSelectionOption> policyOptions(const std::vector<EbayPolicySummary>& policies);
/// One option per service with a code: its code and its unique display label.
std::vector<SearchableSelectionOption> serviceOptions(const std::vector<EbayShippingServiceSummary>& services);
/// The editor options position by position: id and label.
std::vector<SearchableSelectionOption> storeCategoryOptions(const StoreCategoryEditorOptions& options);
/// Every supported country: code and English name.
const std::vector<SearchableSelectionOption>& countryOptions();
/// "0" "Same business day", "1" "1 business day", "2" "2 business days", "3" "3 business days".
const std::vector<SearchableSelectionOption>& handlingTimeOptions();
/// "Buyer", "Seller".
const std::vector<SearchableSelectionOption>& returnsPaidByOptions();
/// The legacy return windows ("Days_30" "30 days", ...).
const std::vector<SearchableSelectionOption>& returnWindowOptions();
/// "Custom", then "1" to "12"; each its own value.
const std::vector<SearchableSelectionOption>& photosPerRowOptions();

/// The templates of the preset, in the given order.
std::vector<RunSetupTemplate> templatesForPreset(const std::vector<RunSetupTemplate>& templates, RunPresetID preset);

} // namespace quendral::RunSetupSheetRules

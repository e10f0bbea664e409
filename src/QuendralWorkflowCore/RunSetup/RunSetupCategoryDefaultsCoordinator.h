#pragma once
// The category-backed fields of the Draft Builder setup: which item specifics
// with allowed values the chosen category offers (condition, condition-driven
// descriptor fields, listed aspects, "Country of Origin"), in which order and
// with which hint; keeping a field state in step with those fields; and the
// status texts of the category area.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralWorkflowCore/DraftConditionFields/ConditionDrivenFieldRules.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupFieldStateCoordinator.h"

namespace quendral {

/// One offered field.
struct RunSetupResolvedFieldDefinition {
    std::string fieldName{};
    std::string placeholder{};
    /// Never empty.
    std::vector<std::string> allowedValues{};

    std::string id() const { return normalizedListingFieldKey(fieldName); }

    friend bool operator==(const RunSetupResolvedFieldDefinition&, const RunSetupResolvedFieldDefinition&) = default;
};

namespace RunSetupCategoryDefaultsCoordinator {

inline constexpr std::string_view countryOfOriginFieldName = "Country of Origin";
inline constexpr std::string_view noDefaultsMessage =
    "No required or recommended taxonomy-list defaults were found for this category.";
/// In place of `noDefaultsMessage` when eBay could not be asked.
inline constexpr std::string_view ebayNotConnectedMessage =
    "eBay is not connected, so this category's taxonomy-list defaults could not be looked up. Connect your eBay "
    "account in Profile to load them.";
inline constexpr int maximumReconciliationPasses = 8;

/// The decision taken before a category's metadata is fetched again.
struct MetadataRefreshPreparation {
    bool shouldRefresh = false;
    std::optional<EbayCategoryOption> selectedCategory{};
    /// Shown when no fetch takes place.
    std::optional<std::string> statusMessage{};
    /// The category area shows a loading state while fetching.
    bool shouldShowLoadingState = false;

    friend bool operator==(const MetadataRefreshPreparation&, const MetadataRefreshPreparation&) = default;
};

/// The editor's field rules, as the main view binds them for draft editing.
struct Dependencies {
    /// `normalizedListingFieldKey`; an empty key means the name is unusable.
    std::function<std::string(std::string_view)> normalizeFieldKey;
    /// Cleans a list of category field names; its order is kept.
    std::function<std::vector<std::string>(const std::vector<std::string>&)> normalizeDraftFieldNames;
    /// Cleans allowed values; an empty result means the field is not offered.
    std::function<std::vector<std::string>(const std::vector<std::string>&)> normalizeAllowedValues;
    /// "Condition" or "Condition Type" for the category.
    std::function<std::string(const ListingEditorSnapshot&, const DraftCategoryEditMetadata&)> rootConditionFieldTitle;
    std::function<std::vector<std::string>(const DraftCategoryEditMetadata&)> editorConditionDisplayValues;
    std::function<ConditionDrivenFieldRules(const ListingEditorSnapshot&, const DraftCategoryEditMetadata&)>
        conditionDrivenFieldRules;
    std::function<bool(std::string_view)> isGenericConditionFieldName;
    std::function<bool(std::string_view)> isConditionSupportFieldName;
    /// `TradingCardConditionDescriptorCatalog.isSupportedCategory`.
    std::function<bool(std::string_view categoryID)> isTradingCardCategory;
};

/// A category with its metadata and the seller's known field values.
struct CategoryFieldsRequest {
    std::string categoryID{};
    std::string categoryPath{};
    DraftCategoryEditMetadata categoryMetadata{};
    /// The snapshot's known field values.
    std::map<std::string, std::string> fieldValuesByName{};
    /// False when eBay is not connected: the metadata is then only what the
    /// stored catalog held, and no lookup took place.
    bool couldAskEbay = true;
};

/// The offered fields in display order: the condition field, the
/// condition-driven fields, the required and recommended aspects, then the
/// country field. A field is offered once, at its first place, and only with
/// a non-empty cleaned list of allowed values.
std::vector<RunSetupResolvedFieldDefinition> resolvedFieldDefinitions(const CategoryFieldsRequest& request,
                                                                      const Dependencies& dependencies);

/// Absent when the category offers a field, else `noDefaultsMessage`, or
/// `ebayNotConnectedMessage` when eBay could not be asked.
std::optional<std::string> metadataStatusMessage(const CategoryFieldsRequest& request,
                                                 const Dependencies& dependencies);

struct ReconcileRequest {
    RunSetupFieldState currentState{};
    std::string categoryID{};
    std::string categoryPath{};
    DraftCategoryEditMetadata categoryMetadata{};
};

/// The values and cleared names of the fields the category offers; a field
/// with one allowed value is filled unless the seller cleared it or gave a
/// value. Repeated until stable, at most `maximumReconciliationPasses` times.
/// Metadata with nothing in it means the category's fields are not known
/// (not that it has none), so the state comes back unchanged: a failed or
/// empty fetch never wipes what the seller typed.
RunSetupFieldState reconciledFieldState(const ReconcileRequest& request, const Dependencies& dependencies);

struct MetadataRefreshPreparationRequest {
    RunPresetDefinition preset{};
    std::optional<EbayCategoryOption> selectedCategory{};
    /// The metadata held before the fetch.
    DraftCategoryEditMetadata categoryMetadata{};
    std::map<std::string, std::string> fieldValuesByName{};
};

/// Fast ID: no fetch and nothing to say. A selected category: fetch, with the
/// loading state only while the held metadata offers no field. No category:
/// no fetch, and the selection prompt unless the preset has a fixed category.
MetadataRefreshPreparation metadataRefreshPreparation(const MetadataRefreshPreparationRequest& request,
                                                      const Dependencies& dependencies);

} // namespace RunSetupCategoryDefaultsCoordinator
} // namespace quendral

#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRuleBundles.h"

#include <optional>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"
#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionSectionRules.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"

namespace quendral::DraftWorkflowRuleBundles {

namespace {

constexpr int massUpdateDefaultFractionDigits = 2;

/// The allowed value the text names, each shown by `label`; "" when none.
std::string mappedOptionOrEmpty(const std::string& text, const std::vector<std::string>& allowedValues,
                                const DraftCategoryFieldValueRules::DraftUploadOptionLabel& label)
{
    return DraftCategoryFieldValueRules::resolvedMappedDraftPublishOption(text, allowedValues, label).value_or("");
}

const DraftConditionFieldCoordinator::Dependencies& editorConditionRules()
{
    return DraftListingFieldRules::draftConditionFieldDependencies();
}

} // namespace

SavedDraftMassUpdateApplicationCoordinator::Dependencies savedDraftMassUpdateApplicationDependencies()
{
    SavedDraftMassUpdateApplicationCoordinator::Dependencies dependencies;
    dependencies.sanitizeMeasurementInput = [](const std::string& text, std::optional<int> maximumFractionDigits) {
        return DraftFieldInputRules::sanitizedMeasurementInput(
            text, maximumFractionDigits.value_or(massUpdateDefaultFractionDigits));
    };
    dependencies.sanitizeWholeNumberInput = [](const std::string& text) {
        return DraftFieldInputRules::sanitizedWholeNumberInput(text);
    };
    dependencies.resolveStoreCategoryID = [](const std::string& text, const std::vector<std::string>& ids,
                                             const std::vector<EbayStoreCategorySummary>& categories) {
        return mappedOptionOrEmpty(text, ids, [&categories](std::string_view id) {
            return StoreCategoryCoordinator::displayLabel(id, categories);
        });
    };
    dependencies.resolvePolicyID = [](const std::string& text, const std::vector<EbayPolicySummary>& policies) {
        const auto policy = DraftOptionLabels::resolvedEbayPolicy(text, policies);
        return policy ? policy->policyID : std::string();
    };
    dependencies.resolveInventoryLocationKey = [](const std::string& text, const std::vector<std::string>& keys,
                                                  const std::vector<EbayInventoryLocationSummary>& locations) {
        return mappedOptionOrEmpty(text, keys, [&locations](std::string_view key) {
            return DraftOptionLabels::inventoryLocationDisplayLabel(key, locations);
        });
    };
    dependencies.updatePackageWeightFields = [](ListingEditorSnapshot& snapshot, const std::string& primary,
                                                const std::string& secondary, const std::string& marketplaceID) {
        DraftPackageFieldRules::updateSavedDraftPackageWeightFields(snapshot, primary, secondary, marketplaceID);
    };
    dependencies.synchronizedConditionFieldValues = [](const std::map<std::string, std::string>& values,
                                                       const std::vector<std::string>& names,
                                                       const std::string& condition) {
        return DraftConditionFieldCoordinator::synchronizedConditionFieldValues(values, names, condition,
                                                                                editorConditionRules());
    };
    dependencies.resolvedConditionFieldDefinitions =
        [](const std::string& condition, const std::map<std::string, std::string>& valuesByNormalizedName,
           const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata) {
            return MassUpdateConditionCoordinator::resolvedFieldDefinitions(
                {.selectedCondition = condition,
                 .currentFieldValuesByNormalizedName = valuesByNormalizedName,
                 .snapshot = snapshot,
                 .categoryEditMetadata = metadata},
                MassUpdateConditionCoordinator::editorDependencies(editorConditionRules()));
        };
    dependencies.resolveAllowedValue = [](const std::string& text, const std::vector<std::string>& allowedValues) {
        return MassUpdateConditionSectionRules::namedAllowedValue(text, allowedValues);
    };
    return dependencies;
}

bool isGenericConditionFieldName(std::string_view name)
{
    return DraftConditionFieldCoordinator::isGenericConditionFieldName(std::string(name), editorConditionRules());
}

bool isConditionSupportFieldName(std::string_view name)
{
    return DraftConditionFieldCoordinator::isConditionSupportFieldName(std::string(name), editorConditionRules());
}

RunSetupCategoryDefaultsCoordinator::Dependencies runSetupCategoryDefaultsDependencies()
{
    return {
        .normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); },
        .normalizeDraftFieldNames = DraftConditionValueLabels::normalizedDraftFieldNames,
        .normalizeAllowedValues = SavedDraftFieldEditorRules::normalizedAllowedValues,
        .rootConditionFieldTitle =
            [](const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata) {
                return DraftConditionFieldCoordinator::rootConditionFieldTitle(snapshot, metadata,
                                                                               editorConditionRules());
            },
        .editorConditionDisplayValues =
            [](const DraftCategoryEditMetadata& metadata) {
                return DraftConditionFieldCoordinator::editorConditionDisplayValues(metadata, editorConditionRules());
            },
        .conditionDrivenFieldRules =
            [](const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata) {
                return DraftConditionFieldCoordinator::conditionDrivenFieldRules(snapshot, metadata,
                                                                                 editorConditionRules());
            },
        .isGenericConditionFieldName = isGenericConditionFieldName,
        .isConditionSupportFieldName = isConditionSupportFieldName,
        .isTradingCardCategory =
            [](std::string_view categoryID) {
                return TradingCardConditionDescriptorCatalog::isSupportedCategory(categoryID);
            },
    };
}

RunSetupConfigurationCoordinator::Dependencies runSetupConfigurationCoordinatorDependencies(
    RunSetupDraftCoordinator::BuildConfigurationDependencies build)
{
    return {
        .selectedCategory = RunSetupCategoryWorkflowCoordinator::selectedCategory,
        .reconcileFieldState =
            [defaults = runSetupCategoryDefaultsDependencies()](
                const RunSetupCategoryDefaultsCoordinator::ReconcileRequest& request) {
                return RunSetupCategoryDefaultsCoordinator::reconciledFieldState(request, defaults);
            },
        .buildConfiguration =
            [build = std::move(build)](const RunSetupDraftCoordinator::BuildConfigurationRequest& request) {
                return RunSetupDraftCoordinator::buildConfiguration(request, build);
            },
    };
}

} // namespace quendral::DraftWorkflowRuleBundles

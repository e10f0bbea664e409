#pragma once
// Small stand-ins for the editor's field rules and the store's category data,
// shared by the run setup tests.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryDefaultsCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupConfigurationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"

namespace quendral::run_setup_test {

inline constexpr std::string_view tradingCardCategoryID = "183454";

inline EbayCategoryAspectMetadata aspect(std::string name, std::vector<std::string> allowedValues)
{
    EbayCategoryAspectMetadata metadata;
    metadata.fieldName = std::move(name);
    metadata.allowedValues = std::move(allowedValues);
    return metadata;
}

/// Required Brand (three values), recommended Color (one value), Condition
/// listed as required with two condition values, and an optional country.
inline DraftCategoryEditMetadata shoeMetadata()
{
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand", "Condition"};
    metadata.recommendedFieldNames = {"Color", "Brand"};
    metadata.optionalFieldNames = {"Country of Origin"};
    metadata.fieldMetadataByNormalizedName = {
        {"brand", aspect("Brand", {"Nike", "Adidas", "Puma"})},
        {"color", aspect("Color", {"Black"})},
        {"countryoforigin", aspect("Country of Origin", {"China", "Vietnam"})},
    };
    metadata.allowedConditionValues = {"New", "Used"};
    return metadata;
}

inline std::vector<std::string> trimmedNonEmpty(const std::vector<std::string>& values)
{
    std::vector<std::string> cleaned;
    for (const auto& value : values) {
        std::string trimmedValue = text::trimmed(value);
        if (!trimmedValue.empty()) cleaned.push_back(std::move(trimmedValue));
    }
    return cleaned;
}

/// Editor rules in their simplest form: a "Graded" condition shows a "Grade"
/// field with the values "10" and "9"; a "Mint" condition shows "Mint Seal"
/// with the single value "Yes".
inline RunSetupCategoryDefaultsCoordinator::Dependencies categoryDefaultsDependencies()
{
    RunSetupCategoryDefaultsCoordinator::Dependencies dependencies;
    dependencies.normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); };
    dependencies.normalizeDraftFieldNames = trimmedNonEmpty;
    dependencies.normalizeAllowedValues = trimmedNonEmpty;
    dependencies.rootConditionFieldTitle = [](const ListingEditorSnapshot&, const DraftCategoryEditMetadata&) {
        return std::string("Condition");
    };
    dependencies.editorConditionDisplayValues = [](const DraftCategoryEditMetadata& metadata) {
        return metadata.allowedConditionValues;
    };
    dependencies.conditionDrivenFieldRules = [](const ListingEditorSnapshot& snapshot,
                                                const DraftCategoryEditMetadata&) {
        ConditionDrivenFieldRules rules;
        if (snapshot.condition == "Graded") {
            rules.orderedVisibleConditionFieldNames = {"grade"};
            rules.fieldDisplayNamesByNormalizedFieldName = {{"grade", "Grade"}};
            rules.fieldMetadataByNormalizedName = {{"grade", aspect("Grade", {"10", "9"})}};
        } else if (snapshot.condition == "Mint") {
            rules.orderedVisibleConditionFieldNames = {"mintseal"};
            rules.fieldMetadataByNormalizedName = {{"mintseal", aspect("Mint Seal", {"Yes"})}};
        }
        return rules;
    };
    dependencies.isGenericConditionFieldName = [](std::string_view name) {
        const std::string key = normalizedListingFieldKey(name);
        return key == "condition" || key == "conditiontype" || key == "itemcondition";
    };
    dependencies.isConditionSupportFieldName = [](std::string_view name) {
        const std::string key = normalizedListingFieldKey(name);
        return key == "graded" || key == "grade" || key == "professionalgrader" ||
               (text::contains(key, "condition") && key != "condition" && key != "itemcondition");
    };
    dependencies.isTradingCardCategory = [](std::string_view id) { return id == tradingCardCategoryID; };
    return dependencies;
}

inline std::function<RunSetupFieldState(const RunSetupCategoryDefaultsCoordinator::ReconcileRequest&)> reconcileWith(
    const RunSetupCategoryDefaultsCoordinator::Dependencies& defaults)
{
    return [defaults](const RunSetupCategoryDefaultsCoordinator::ReconcileRequest& request) {
        return RunSetupCategoryDefaultsCoordinator::reconciledFieldState(request, defaults);
    };
}

/// The configuration preparation wired to the real category, defaults and
/// draft rules over these categories; `observe` sees each build request
/// before the configuration is built from it.
inline RunSetupConfigurationCoordinator::Dependencies configurationDependencies(
    std::function<std::vector<EbayCategoryOption>()> availableCategories,
    std::function<void(const RunSetupDraftCoordinator::BuildConfigurationRequest&)> observe = {})
{
    return {
        .selectedCategory =
            [](const RunPresetDefinition& preset, const RunSetupDraftSnapshot& snapshot,
               const std::vector<EbayCategoryOption>& available) {
                return RunSetupCategoryWorkflowCoordinator::selectedCategory(preset, snapshot, available);
            },
        .reconcileFieldState = reconcileWith(categoryDefaultsDependencies()),
        .buildConfiguration =
            [availableCategories = std::move(availableCategories),
             observe = std::move(observe)](const RunSetupDraftCoordinator::BuildConfigurationRequest& request) {
                if (observe) observe(request);
                return RunSetupDraftCoordinator::buildConfiguration(
                    request,
                    {.availableCategories = availableCategories,
                     .resolveRunContextID = [](const std::string&, const std::string&) { return std::string("ctx"); },
                     .normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); }});
            }};
}

/// The category workflow wired to the real draft and defaults rules, as the main view wires it.
inline RunSetupCategoryWorkflowCoordinator::Dependencies categoryWorkflowDependencies(
    const RunSetupDraftCoordinator::LoadDependencies& load)
{
    const auto defaults = categoryDefaultsDependencies();
    RunSetupCategoryWorkflowCoordinator::Dependencies dependencies;
    dependencies.applySelectedCategory = [load](const std::optional<EbayCategoryOption>& category,
                                                const RunSetupDraftSnapshot& snapshot,
                                                const RunPresetDefinition& preset) {
        return RunSetupDraftCoordinator::applyingSelectedCategory(category, snapshot, preset, load);
    };
    dependencies.metadataRefreshPreparation =
        [defaults](const RunSetupCategoryDefaultsCoordinator::MetadataRefreshPreparationRequest& request) {
            return RunSetupCategoryDefaultsCoordinator::metadataRefreshPreparation(request, defaults);
        };
    dependencies.reconcileFieldState = reconcileWith(defaults);
    dependencies.metadataStatusMessage =
        [defaults](const RunSetupCategoryDefaultsCoordinator::CategoryFieldsRequest& request) {
            return RunSetupCategoryDefaultsCoordinator::metadataStatusMessage(request, defaults);
        };
    return dependencies;
}

inline RunPresetDefinition presetWithFixedCategory(std::string id, std::string path)
{
    RunPresetDefinition preset = RunPresetDefinition::generalItemIdentification();
    preset.fixedCategoryID = std::move(id);
    preset.fixedCategoryPath = std::move(path);
    return preset;
}

} // namespace quendral::run_setup_test

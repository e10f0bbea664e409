#include "QuendralWorkflowCore/RunSetup/RunSetupRunOptionRules.h"

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunSetupRunOptionRules {

namespace {

template <class Value, std::size_t Count>
std::optional<Value> caseWithRawValue(const std::array<Value, Count>& cases, std::string_view value)
{
    for (const Value candidate : cases) {
        if (rawValue(candidate) == value) return candidate;
    }
    return std::nullopt;
}

} // namespace

std::string_view categorySuggestionsStateText(bool enabled) { return enabled ? "On" : "Off"; }

const std::vector<SearchableSelectionOption>& descriptionDetailOptions()
{
    static const std::vector<SearchableSelectionOption> options = [] {
        std::vector<SearchableSelectionOption> built;
        for (const ListingDescriptionDetailLevel level : allListingDescriptionDetailLevels) {
            built.push_back({.value = std::string(id(level)), .label = std::string(displayName(level))});
        }
        return built;
    }();
    return options;
}

std::optional<ListingDescriptionDetailLevel> descriptionDetailLevelForChoice(std::string_view value)
{
    return caseWithRawValue(allListingDescriptionDetailLevels, value);
}

const std::vector<SearchableSelectionOption>& fastIdentificationModeOptions()
{
    static const std::vector<SearchableSelectionOption> options = [] {
        std::vector<SearchableSelectionOption> built;
        for (const FastIdentificationMode mode : allFastIdentificationModes) {
            std::string label(displayName(mode));
            if (mode == FastIdentificationMode::standard) label += " \u2014 Recommended";
            built.push_back({.value = std::string(id(mode)), .label = std::move(label)});
        }
        return built;
    }();
    return options;
}

std::optional<FastIdentificationMode> fastIdentificationModeForChoice(std::string_view value)
{
    return caseWithRawValue(allFastIdentificationModes, value);
}

const std::vector<SearchableSelectionOption>& photosPerGroupOptions()
{
    static const std::vector<SearchableSelectionOption> options = [] {
        std::vector<SearchableSelectionOption> built;
        for (const RunPhotosPerRowOption option : allRunPhotosPerRowOptions) {
            built.push_back({.value = std::string(displayName(option)), .label = std::string(displayName(option))});
        }
        return built;
    }();
    return options;
}

std::optional<RunPhotosPerRowOption> photosPerGroupForChoice(std::string_view value)
{
    for (const RunPhotosPerRowOption option : allRunPhotosPerRowOptions) {
        if (text::equalsCaseInsensitive(displayName(option), value)) return option;
    }
    return std::nullopt;
}

bool showsPhotosPerGroupHelp(RunPresetID preset) { return preset != RunPresetID::fastItemIdentification; }

CategoryField categoryField(bool fixedCategory, std::string_view workflowName, bool hasAvailableCategories)
{
    CategoryField field{.title = "eBay Category", .placeholder = "No fixed category"};
    if (fixedCategory) {
        field.isLocked = true;
        field.lockedMessage = "This " + std::string(workflowName) + " setup uses a fixed eBay category.";
        return field;
    }
    field.isLocked = !hasAvailableCategories;
    field.lockedMessage = "No local eBay categories with IDs are available.";
    field.canClear = true;
    return field;
}

CategoryMetadataRefreshLine categoryMetadataRefreshLine(bool isRefreshing,
                                                        const std::optional<std::string>& statusMessage)
{
    if (isRefreshing) return {.showsLoading = true};
    if (statusMessage && !text::isBlank(*statusMessage)) return {.statusText = *statusMessage};
    return {};
}

std::optional<std::string> setupFileLine(const std::optional<ResolvedRunContextComposition>& composition)
{
    if (!composition) return std::nullopt;
    if (composition->layers.size() >= 2) return "Setup files: " + composition->layerDisplayName();
    return "Setup file: " + composition->selectedContext.displayName;
}

std::string categoryDefaultValueNote(std::string_view fieldName, std::string_view value,
                                     const DraftCategoryEditMetadata& categoryMetadata)
{
    namespace Policy = EbayItemSpecificConstraintPolicy;
    const EbayCategoryAspectMetadata* aspect = categoryMetadata.fieldMetadata(fieldName);
    if (aspect == nullptr) return {};
    std::string name = text::trimmed(aspect->fieldName);
    if (name.empty()) name = text::trimmed(fieldName);
    for (const std::string& part : Policy::separatedRawValues(value, *aspect)) {
        const auto refusal = Policy::valueRefusal(name, part, aspect);
        if (!refusal) continue;
        // The field takes only the listed values and the sheet has no save:
        // what the seller can do here is pick another value or clear it.
        bool aListedValueFits = false;
        for (const std::string& listed : aspect->allowedValues) {
            aListedValueFits = aListedValueFits ||
                               (!text::isBlank(listed) && !Policy::valueRefusal(name, listed, aspect));
        }
        return Policy::refusalFact(*refusal) + (aListedValueFits ? " Pick a shorter value from the list, or clear it."
                                                                 : " No listed value fits; clear it.");
    }
    return {};
}

} // namespace quendral::RunSetupRunOptionRules

#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"

#include <algorithm>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"

namespace quendral::SavedDraftFieldEditorRules {

Setup fieldSetup(const Request& request)
{
    Setup setup;
    const std::optional<EbayCategoryAspectMetadata> metadata =
        request.metadata ? std::optional<EbayCategoryAspectMetadata>(*request.metadata) : std::nullopt;
    setup.maxLength = request.maxLength ? request.maxLength
                                        : EbayItemSpecificConstraintPolicy::editorMaxLength(metadata);
    if (request.metadata) setup.offeredValues = request.metadata->allowedValues;
    setup.offeredValues.insert(setup.offeredValues.end(), request.allowedValuesOverride.begin(),
                               request.allowedValuesOverride.end());
    setup.isChoiceOnly = request.forceChoiceOnly ||
                         savedDraftFieldRequiresListedValue(request.fieldName, request.metadata, setup.offeredValues);
    // Blank entries count: a list of blanks still selects the dropdown.
    const bool hasValues = !setup.offeredValues.empty();
    setup.allowsCustomValue = savedDraftFieldAllowsCustomValue(request.metadata, hasValues, setup.isChoiceOnly);
    if (!request.isLocked && (hasValues || request.showDropdownWhenNoAllowedValues)) {
        setup.control = Control::dropdown;
    }
    return setup;
}

bool savedDraftFieldRequiresListedValue(std::string_view fieldName, const EbayCategoryAspectMetadata* metadata,
                                        const std::vector<std::string>& allowedValues)
{
    if (std::all_of(allowedValues.begin(), allowedValues.end(),
                    [](const std::string& v) { return text::isBlank(v); })) {
        return false;
    }
    const std::string key = normalizedListingFieldKey(metadata ? std::string_view(metadata->fieldName) : fieldName);
    return key == "color" || text::contains(key, "maincolor") || text::contains(key, "primarycolor");
}

bool savedDraftFieldAllowsCustomValue(const EbayCategoryAspectMetadata* metadata, bool hasAllowedValues,
                                      bool forceChoiceOnly)
{
    if (forceChoiceOnly) return false;
    const std::string mode = metadata ? text::uppercased(text::trimmed(metadata->aspectMode)) : std::string();
    if (mode == "SELECTION_ONLY") return false;
    if (mode == "FREE_TEXT") return true;
    return !hasAllowedValues;
}

std::vector<std::string> normalizedAllowedValues(const std::vector<std::string>& values)
{
    return text::deduplicatedTrimmedIgnoringCase(values);
}

bool isCategoryControlledField(std::string_view fieldName)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    return key == "category" || key == "itemcategory" || key == "categoryid" || key == "categorypath";
}

std::string dropdownKey(const Uuid& draftID, std::string_view fieldName)
{
    return draftID.uuidString() + "|" + normalizedListingFieldKey(fieldName) + "|dropdown";
}

void DropdownExpansion::toggle(const Uuid& draftID, std::string_view fieldName)
{
    suppressNextAutoCollapse = true;
    std::string key = dropdownKey(draftID, fieldName);
    if (expandedKey == key) {
        expandedKey.reset();
    } else {
        expandedKey = std::move(key);
    }
}

void DropdownExpansion::collapse(std::string_view key)
{
    if (isExpanded(key)) expandedKey.reset();
}

void DropdownExpansion::collapseIfNeeded()
{
    if (expandedKey && suppressNextAutoCollapse) {
        suppressNextAutoCollapse = false;
        return;
    }
    expandedKey.reset();
    suppressNextAutoCollapse = false;
}

void DropdownExpansion::clearFor(const Uuid& draftID)
{
    if (expandedKey && text::startsWith(*expandedKey, draftID.uuidString() + "|")) expandedKey.reset();
}

} // namespace quendral::SavedDraftFieldEditorRules

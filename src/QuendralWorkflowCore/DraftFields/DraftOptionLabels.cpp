#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral::DraftOptionLabels {

namespace {

std::string joinedNonEmptyLabelParts(const std::vector<std::string>& parts, std::string_view separator)
{
    std::vector<std::string> kept;
    for (const std::string& part : parts) {
        if (!part.empty()) kept.push_back(part);
    }
    return text::join(kept, separator);
}

} // namespace

std::string policyDisplayLabel(const EbayPolicySummary& policy)
{
    std::string name = text::trimmed(policy.name);
    return name.empty() ? std::string("Unnamed policy") : name;
}

std::optional<EbayPolicySummary> resolvedEbayPolicy(std::string_view reference,
                                                    const std::vector<EbayPolicySummary>& policies)
{
    // The one rule that picks a policy from a text, as readiness and the upload read it.
    const auto index = ProfilePersistenceCoordinator::resolvedDraftPolicyIndex(reference, policies);
    if (!index) return std::nullopt;
    return policies[*index];
}

std::string policyFallbackDisplayLabel(std::string_view reference)
{
    std::string id = text::trimmed(reference);
    if (id.empty()) return {};
    if (const auto inner = DraftCategoryFieldValueRules::lastBracketedText(id)) {
        std::string trimmedInner = text::trimmed(*inner);
        if (!trimmedInner.empty()) id = std::move(trimmedInner);
    }
    return "Unavailable policy [" + id + "]";
}

std::string inventoryLocationDisplayLabel(const EbayInventoryLocationSummary& location)
{
    const std::string name = text::trimmed(location.name);
    const std::string area = joinedNonEmptyLabelParts(
        {text::trimmed(location.city), text::trimmed(location.stateOrProvince)}, ", ");
    const std::string code = joinedNonEmptyLabelParts(
        {text::trimmed(location.postalCode), text::trimmed(location.country)}, " ");
    const std::string address = joinedNonEmptyLabelParts({area, code}, " ");
    if (name.empty()) return address.empty() ? std::string("Inventory location") : address;
    if (!address.empty() && !text::equalsCaseInsensitive(address, name)) return name + " (" + address + ")";
    return name;
}

std::string inventoryLocationDisplayLabel(std::string_view locationKey,
                                          const std::vector<EbayInventoryLocationSummary>& locations)
{
    const std::string key = text::trimmed(locationKey);
    if (key.empty()) return {};
    for (const auto& location : locations) {
        if (text::equalsCaseInsensitive(location.merchantLocationKey, key))
            return inventoryLocationDisplayLabel(location);
    }
    return "Unknown inventory location";
}

} // namespace quendral::DraftOptionLabels

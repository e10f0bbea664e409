/*
 * Turns an edited shipping or return record into two results: a working copy to keep, or none, and
 * an editor snapshot whose reserved fields match the edit. Both write functions normalize the edit
 * first, weigh it against the original to settle the working copy, then mirror the normalized
 * terms into the snapshot. editableLegacyReturnPolicy runs the other way and rebuilds a policy
 * from those reserved fields when there is no working one. Nothing is kept between calls: the
 * snapshot comes in by value and goes back inside the result.
 */
#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyEditState.h"

#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral::LiveListingLegacyEditState {

namespace {

namespace Key = EbayDraftPublishFieldKey;

/// The stored value of a reserved field as it stands; none when absent.
std::optional<std::string> liveListingReservedFieldValue(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    // A key stored with an empty string yields that empty string, not none, so the callers'
    // value_or defaults apply only when the key is missing.
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    if (found == snapshot.fieldValuesByName.end()) return std::nullopt;
    return found->second;
}

} // namespace

TradingReturnPolicySnapshot editableLegacyReturnPolicy(const ListingEditorSnapshot& snapshot,
                                                       const std::optional<TradingReturnPolicySnapshot>& workingPolicy)
{
    if (workingPolicy) return *workingPolicy;
    TradingReturnPolicySnapshot policy;
    policy.returnsAccepted = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
        liveListingReservedFieldValue(snapshot, Key::legacyReturnsAccepted)
            .value_or(std::string(Key::defaultLegacyReturnsAccepted)));
    // Refund option, description and international terms keep the values of a new policy, because
    // no reserved field is read for them here.
    policy.returnWindow = liveListingReservedFieldValue(snapshot, Key::legacyReturnWindow).value_or("");
    policy.returnShippingCostPayer =
        liveListingReservedFieldValue(snapshot, Key::legacyReturnShippingCostPayer).value_or("");
    return policy;
}

void mirrorLegacyReturnFields(const std::optional<TradingReturnPolicySnapshot>& policy, ListingEditorSnapshot& snapshot)
{
    // A missing policy and an unset acceptance both count as "not accepted". True implies that the
    // policy holds a value, which the branch below relies on when it dereferences it.
    const bool accepted = policy && policy->returnsAccepted.value_or(false);
    auto& values = snapshot.fieldValuesByName;
    // Written in both cases: a removed key would make editableLegacyReturnPolicy fall back to the
    // default acceptance instead of reading "false".
    values[std::string(Key::legacyReturnsAccepted)] = accepted ? "true" : "false";
    if (accepted) {
        values[std::string(Key::legacyReturnWindow)] = text::trimmed(policy->returnWindow);
        values[std::string(Key::legacyReturnShippingCostPayer)] = text::trimmed(policy->returnShippingCostPayer);
    } else {
        // Left in place, the old window and payer would be read back into a policy that accepts no
        // returns.
        values.erase(std::string(Key::legacyReturnWindow));
        values.erase(std::string(Key::legacyReturnShippingCostPayer));
    }
}

LegacyShippingWrite legacyShippingWrite(const std::optional<TradingShippingDetailsSnapshot>& changed,
                                        const std::optional<TradingShippingDetailsSnapshot>& original,
                                        ListingEditorSnapshot workingSnapshot)
{
    // An absent change and one that normalizes to nothing look the same from here on.
    const auto normalized = changed ? changed->normalizedLegacyShippingDetails() : std::nullopt;
    LegacyShippingWrite write{
        .workingCopy = LegacyShippingWorkingDetails::editEntryForStoredDetails(normalized, original),
        .workingSnapshot = std::move(workingSnapshot)};
    // Also when the copy went away: the snapshot follows what the seller now sees.
    LegacyShippingWorkingDetails::mirrorPrimaryDomesticLegacyShippingFields(normalized, write.workingSnapshot);
    return write;
}

LegacyReturnPolicyWrite legacyReturnPolicyWrite(const std::optional<TradingReturnPolicySnapshot>& changed,
                                                const std::optional<TradingReturnPolicySnapshot>& original,
                                                ListingEditorSnapshot workingSnapshot)
{
    const auto normalized = changed ? changed->normalizedTradingReturnPolicy() : std::nullopt;
    // Both sides are normalized before the comparison, so an edit that differs only in what
    // normalization evens out leaves no working copy. Without an original, any policy that
    // survives normalization counts as a change.
    const auto normalizedOriginal = original ? original->normalizedTradingReturnPolicy() : std::nullopt;
    LegacyReturnPolicyWrite write{.workingCopy = normalized && normalized != normalizedOriginal ? normalized
                                                                                                : std::nullopt,
                                  .workingSnapshot = std::move(workingSnapshot)};
    // A policy without terms accepts no returns, and the reserved fields say so.
    mirrorLegacyReturnFields(normalized, write.workingSnapshot);
    return write;
}

std::vector<std::string> liveListingEditIssues(const std::vector<std::string>& readinessIssues,
                                               const std::vector<std::string>& compatibilityIssues, bool legacyTrading)
{
    if (!legacyTrading) return readinessIssues;
    // Readiness issues go in first so that their spelling wins: "Add a title" followed by the
    // compatibility issues " add a title " and "Set a payer" gives "Add a title", "Set a payer".
    std::vector<std::string> issues = readinessIssues;
    issues.insert(issues.end(), compatibilityIssues.begin(), compatibilityIssues.end());
    return text::deduplicatedTrimmedIgnoringCase(issues);
}

} // namespace quendral::LiveListingLegacyEditState

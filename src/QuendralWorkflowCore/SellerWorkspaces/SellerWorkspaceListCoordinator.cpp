#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceListCoordinator.h"

#include <algorithm>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"

namespace quendral::SellerWorkspaceListCoordinator {

namespace {

/// The identity's text trimmed, else the known entry's, else empty.
std::string signedInSellerText(const std::optional<std::string>& fromIdentity, const std::string* known)
{
    std::string value = fromIdentity ? text::trimmed(*fromIdentity) : std::string();
    if (value.empty() && known) value = *known;
    return value;
}

} // namespace

std::vector<SellerWorkspaceSummary> sortedSellerWorkspaceSummaries(std::vector<SellerWorkspaceSummary> summaries)
{
    text::sortLocalizedCaseInsensitive(summaries,
                                       [](const SellerWorkspaceSummary& summary) { return summary.displayUsername(); });
    std::stable_sort(
        summaries.begin(), summaries.end(),
        [](const SellerWorkspaceSummary& a, const SellerWorkspaceSummary& b) { return a.lastUsedAt > b.lastUsedAt; });
    return summaries;
}

std::map<EbayEnvironment, std::vector<SellerWorkspaceSummary>> sellerWorkspacesByEnvironment(
    const SellerWorkspaceRegistry& registry)
{
    std::map<EbayEnvironment, std::vector<SellerWorkspaceSummary>> lists;
    for (const EbayEnvironment environment : allEbayEnvironments) lists[environment] = {};
    for (const auto& summary : registry.workspaces) lists[summary.workspaceID.environment].push_back(summary);
    for (auto& [environment, list] : lists) list = sortedSellerWorkspaceSummaries(std::move(list));
    return lists;
}

std::optional<SellerWorkspaceID> activeSellerWorkspaceID(EbayEnvironment environment, const UserProfile& profile,
                                                         const SellerWorkspaceRegistry& registry)
{
    const auto& recorded = profile.activeSellerWorkspaceID(environment);
    if (!recorded) return std::nullopt;
    const bool known = std::any_of(registry.workspaces.begin(), registry.workspaces.end(),
                                   [&](const SellerWorkspaceSummary& entry) { return entry.workspaceID == *recorded; });
    return known ? recorded : std::nullopt;
}

SellerWorkspaceSummary signedInSellerWorkspaceSummary(const EbayIdentityUserResponse& identity,
                                                      EbayEnvironment environment,
                                                      const SellerWorkspaceRegistry& registry, Date now)
{
    const std::string userID = identity.userId ? text::trimmed(*identity.userId) : std::string();
    if (userID.empty()) {
        throw OpenAIItemIdentifierError::checkRefused("Failed to resolve the signed-in eBay seller identity.");
    }
    const SellerWorkspaceID workspaceID(environment, userID);
    const auto known = std::find_if(
        registry.workspaces.begin(), registry.workspaces.end(),
        [&](const SellerWorkspaceSummary& entry) { return entry.workspaceID == workspaceID; });
    const SellerWorkspaceSummary* existing = known == registry.workspaces.end() ? nullptr : &*known;

    const std::string marketplaceText = signedInSellerText(identity.registrationMarketplaceId,
                                                           existing ? &existing->registrationMarketplaceID : nullptr);
    const auto marketplace = EbayMarketplace::supported(marketplaceText);
    if (!marketplace) {
        const std::string shown = text::uppercased(text::trimmed(marketplaceText));
        if (shown.empty()) {
            throw OpenAIItemIdentifierError::checkRefused(
                "eBay did not return a registration marketplace for this seller account.");
        }
        throw OpenAIItemIdentifierError::checkRefused("This seller account is registered on " + shown +
                                                      ", which Quendral Mornex does not currently support.");
    }
    return SellerWorkspaceSummary(
        workspaceID, signedInSellerText(identity.username, existing ? &existing->username : nullptr),
        signedInSellerText(identity.accountType, existing ? &existing->accountType : nullptr), marketplace->id,
        existing ? existing->sellerProfileOptedIn : false, existing ? existing->createdAt : now, now,
        existing ? existing->lastSyncedAt : std::nullopt);
}

std::optional<SellerWorkspaceID> activeSellerWorkspaceAfterDeletion(EbayEnvironment environment,
                                                                    const SellerWorkspaceRegistry& registry)
{
    std::vector<SellerWorkspaceSummary> remaining;
    for (const auto& summary : registry.workspaces) {
        if (summary.workspaceID.environment == environment) remaining.push_back(summary);
    }
    remaining = sortedSellerWorkspaceSummaries(std::move(remaining));
    if (remaining.empty()) return std::nullopt;
    return remaining.front().workspaceID;
}

Binding binding(const UserProfile& profile, const SellerWorkspaceRegistry& registry,
                const SellerWorkspaceStorageCoordinator& workspaces)
{
    const auto pathsFor = [&](EbayEnvironment environment) {
        const auto active = activeSellerWorkspaceID(environment, profile, registry);
        return active ? workspaces.workspacePaths(*active) : workspaces.pendingWorkspacePaths(environment);
    };
    const auto production = pathsFor(EbayEnvironment::production);
    const auto sandbox = pathsFor(EbayEnvironment::sandbox);
    const EbayEnvironment working = profile.effectiveEbayEnvironment();
    const auto& active = working == EbayEnvironment::production ? production : sandbox;
    const auto activeID = activeSellerWorkspaceID(working, profile, registry);

    return Binding{.production = production,
                   .sandbox = sandbox,
                   .active = active,
                   .ownerKey = activeID ? activeID->id() : std::string(pendingProductionOwnerKey)};
}

} // namespace quendral::SellerWorkspaceListCoordinator

/*
 * Moves the sheet's refresh through its states and turns account snapshots, workspaces and
 * policies into the texts the sheet shows. A refresh passes through startRefresh, which hands out
 * a task id, beginRefresh, which checks that id and raises isRefreshing, and endRefresh, which
 * sets the messages and clears both. These three change the caller's RefreshState in place without
 * a lock, so calls on one state must not overlap. The other functions only read their arguments
 * and build values, except toggleKey, which edits the caller's set.
 */
#include "QuendralWorkflowCore/SellerSettings/EbayAccountDataSheetRules.h"

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayAccountDataSheetRules {

std::optional<RefreshStart> startRefresh(RefreshState& state)
{
    // isRefreshing is raised by beginRefresh, not here, so a second start that arrives before the
    // first task begins is not ignored. It returns supersededTask 1 and task 2, and a later
    // beginRefresh with task 1 is then refused.
    if (state.isRefreshing) return std::nullopt;
    // Members initialise in order, so the old id is read before refreshTask is overwritten below.
    // Ids count up from 1 within one state, which keeps a late task from matching a newer one.
    RefreshStart start{.supersededTask = state.refreshTask, .task = ++state.lastTaskID};
    state.refreshTask = start.task;
    return start;
}

bool beginRefresh(RefreshState& state, std::uint64_t task, bool taskWasCancelled)
{
    // On a mismatch the state is left untouched because it now belongs to another task. An empty
    // refreshTask equals no id, so a task arriving after the slot was cleared is refused too.
    if (state.refreshTask != task) return false;
    // A cancelled task gives up its slot here, since endRefresh is not due for a task that never
    // began.
    if (taskWasCancelled) {
        state.refreshTask.reset();
        return false;
    }
    state.isRefreshing = true;
    state.inventoryLocationCreationMessage.reset();
    return true;
}

void endRefresh(RefreshState& state, RefreshOutcome outcome, const std::string& errorDescription)
{
    // No id is checked: while isRefreshing is set, startRefresh hands out no new task, so the held
    // one is still the one that began.
    switch (outcome) {
    case RefreshOutcome::succeeded: state.refreshErrorMessage.reset(); break;
    case RefreshOutcome::canceled:
        state.refreshErrorMessage.reset();
        state.inventoryLocationCreationMessage = std::string(refreshCanceledNotice);
        break;
    // An empty description is stored as it is, and statusStripLines then shows no error line for
    // it.
    case RefreshOutcome::failed: state.refreshErrorMessage = errorDescription; break;
    }
    state.isRefreshing = false;
    state.refreshTask.reset();
}

bool shouldCancelRefresh(const RefreshState& state, bool storeIsSyncingEbayAccountData)
{
    return state.isRefreshing || storeIsSyncingEbayAccountData;
}

std::optional<SellerWorkspaceSummary> selectedWorkspaceSummary(
    const std::optional<SellerWorkspaceID>& activeWorkspaceID, const std::vector<SellerWorkspaceSummary>& workspaces)
{
    if (!activeWorkspaceID) return std::nullopt;
    // An active id that no listed workspace carries gives the same empty result as no active id.
    for (const SellerWorkspaceSummary& workspace : workspaces) {
        if (workspace.workspaceID == *activeWorkspaceID) return workspace;
    }
    return std::nullopt;
}

std::string requirementNote(const std::optional<EbayAccountDataSnapshot>& snapshot)
{
    // Without a snapshot the mode is unknown and the legacy text is returned.
    if (snapshot && snapshot->sellerProfileOptedIn) {
        return "This account uses business policies, so Quendral Mornex needs shipping, payment, and return policy "
               "data to publish or update listings.";
    }
    return "This account publishes legacy Trading drafts with direct postal code, country, handling time, shipping, "
           "and return fields. Business policies are optional here.";
}

std::vector<StatusStripLine> statusStripLines(const StatusStripInput& input)
{
    using Kind = StatusStripLine::Kind;
    const std::string environmentName(displayName(input.environment));
    std::vector<StatusStripLine> lines;
    if (input.workspace) {
        lines.push_back({Kind::workspace,
                         "Active seller workspace: " + input.workspace->displayUsername() + " (" +
                             (input.workspace->sellerProfileOptedIn ? "business policies" : "legacy Trading") + ")."});
    } else {
        lines.push_back({Kind::workspace, "No seller workspace is active for " + environmentName + " yet."});
    }
    if (input.syncedAt) {
        lines.push_back({Kind::sync, "Last synced: " + date::formatMediumDateShortTime(*input.syncedAt, input.localeID,
                                                                                       input.timeZoneID)});
    } else {
        lines.push_back({Kind::sync, "No data has been synced yet for " + environmentName + "."});
    }
    if (input.refreshErrorMessage && !input.refreshErrorMessage->empty()) {
        lines.push_back({Kind::error, *input.refreshErrorMessage});
    }
    // The sync message needs isRefreshing as well, so a text that remains while this sheet is idle
    // adds no line.
    if (input.isRefreshing && input.syncStatusMessage && !input.syncStatusMessage->empty()) {
        lines.push_back({Kind::refresh, *input.syncStatusMessage, input.isSyncCoolingDown});
    }
    if (input.noticeMessage && !input.noticeMessage->empty()) lines.push_back({Kind::notice, *input.noticeMessage});
    return lines;
}

std::vector<std::pair<std::string, std::string>> identityRows(const std::optional<EbayAccountDataSnapshot>& snapshot)
{
    // The member pointer lets one lambda serve all three rows. A value of only spaces reads
    // "Unavailable", just like a missing snapshot.
    const auto shown = [&](const std::string EbaySellerIdentitySnapshot::*field) {
        std::string value = snapshot ? text::trimmed(snapshot->identity.*field) : std::string();
        return value.empty() ? std::string("Unavailable") : value;
    };
    return {{"Username", shown(&EbaySellerIdentitySnapshot::username)},
            {"Account Type", shown(&EbaySellerIdentitySnapshot::accountType)},
            {"Registration Marketplace", shown(&EbaySellerIdentitySnapshot::registrationMarketplaceID)}};
}

std::string countedTitle(std::string_view title, std::size_t count)
{
    return std::string(title) + " (" + std::to_string(count) + ")";
}

std::string policyCardKey(std::string_view sectionTitle, std::string_view policyID)
{
    return std::string(sectionTitle) + "::" + std::string(policyID);
}

std::string policyDisplayName(const EbayPolicySummary& policy)
{
    return policy.name.empty() ? std::string("Untitled Policy") : policy.name;
}

std::optional<std::string> policyCategoryScopeLine(const EbayPolicySummary& policy)
{
    // One narrowing type is enough, and the line then lists every type:
    // ALL_EXCLUDING_MOTORS_VEHICLES beside MOTORS_VEHICLES shows both.
    bool narrowed = false;
    for (const std::string& type : policy.categoryTypes) {
        const std::string converted = text::uppercased(text::trimmed(type));
        if (!converted.empty() && converted != "ALL_EXCLUDING_MOTORS_VEHICLES") narrowed = true;
    }
    if (!narrowed) return std::nullopt;
    return "Category scope: " + text::join(policy.categoryTypes, ", ");
}

std::optional<std::string> policyDescription(const EbayPolicySummary& policy)
{
    if (text::trimmed(policy.description).empty()) return std::nullopt;
    return policy.description;
}

void toggleKey(std::set<std::string>& keys, const std::string& key)
{
    // erase returns how many keys it removed, 0 or 1 for a set, so its result tells whether the
    // key was there.
    if (!keys.erase(key)) keys.insert(key);
}

} // namespace quendral::EbayAccountDataSheetRules

#pragma once
// What the eBay account data sheet decides, apart from drawing: the refresh's
// states, the lines of its status strip, the account overview rows, the
// requirement note and the texts and keys of the policy cards. The sheet's
// backend holds the state and calls these on the UI thread.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral::EbayAccountDataSheetRules {

// --- Refresh -----------------------------------------------------------------------------

/// The sheet's refresh state. `refreshTask` is the id of the one task the
/// sheet holds; a task that no longer matches it was superseded.
struct RefreshState {
    bool isRefreshing = false;
    std::optional<std::string> refreshErrorMessage;
    /// The neutral notice ("Refresh canceled.").
    std::optional<std::string> inventoryLocationCreationMessage;
    std::optional<std::uint64_t> refreshTask;
    std::uint64_t lastTaskID = 0;

    friend bool operator==(const RefreshState&, const RefreshState&) = default;
};

inline constexpr std::string_view refreshCanceledNotice = "Refresh canceled.";

/// A start that was not ignored: the task it superseded (to be cancelled) and its own.
struct RefreshStart {
    std::optional<std::uint64_t> supersededTask;
    std::uint64_t task = 0;
};
/// Ignored (none) while a refresh runs; otherwise holds a new task in place of the old one.
std::optional<RefreshStart> startRefresh(RefreshState& state);
/// The held task begins its work: false for a task that was superseded or
/// cancelled before it began (it then does nothing). An error of an earlier
/// refresh stays until this one ends.
bool beginRefresh(RefreshState& state, std::uint64_t task, bool taskWasCancelled);

enum class RefreshOutcome { succeeded, canceled, failed };
/// The refresh ended: the messages from its outcome, then idle with no task.
void endRefresh(RefreshState& state, RefreshOutcome outcome, const std::string& errorDescription = {});
/// Whether a cancel does anything: also when another view started the sync.
bool shouldCancelRefresh(const RefreshState& state, bool storeIsSyncingEbayAccountData);

// --- Workspace, notes and status strip ---------------------------------------------------

/// The first known workspace of the environment whose id is the active one.
std::optional<SellerWorkspaceSummary> selectedWorkspaceSummary(
    const std::optional<SellerWorkspaceID>& activeWorkspaceID, const std::vector<SellerWorkspaceSummary>& workspaces);

/// The detail under "Required for Publishing".
std::string requirementNote(const std::optional<EbayAccountDataSnapshot>& snapshot);

struct StatusStripLine {
    enum class Kind { workspace, sync, error, refresh, notice };
    Kind kind = Kind::workspace;
    std::string text;
    /// Only the refresh line, while the sync waits before its next attempt.
    bool showsCancel = false;

    friend bool operator==(const StatusStripLine&, const StatusStripLine&) = default;
};

struct StatusStripInput {
    EbayEnvironment environment = EbayEnvironment::production;
    std::optional<SellerWorkspaceSummary> workspace;
    /// The cached snapshot's sync time; none without a snapshot.
    std::optional<Date> syncedAt;
    bool isRefreshing = false;
    std::optional<std::string> refreshErrorMessage;
    std::optional<std::string> noticeMessage;
    std::optional<std::string> syncStatusMessage;
    bool isSyncCoolingDown = false;
    /// ICU locale and time zone of the sync date (empty zone: the default).
    std::string localeID = "en_US_POSIX";
    std::string timeZoneID;
};
/// Up to five lines, in strip order; the message lines are never trimmed.
std::vector<StatusStripLine> statusStripLines(const StatusStripInput& input);

/// The account overview's three (label, value) rows.
std::vector<std::pair<std::string, std::string>> identityRows(const std::optional<EbayAccountDataSnapshot>& snapshot);

// --- Policy sections and cards ------------------------------------------------------------

/// "Shipping Policies (3)".
std::string countedTitle(std::string_view title, std::size_t count);
/// The open-state key of a policy card: the section title, "::", the policy id.
std::string policyCardKey(std::string_view sectionTitle, std::string_view policyID);
/// The name as it stands; "Untitled Policy" only when it has no characters.
std::string policyDisplayName(const EbayPolicySummary& policy);
/// "Category scope: …" when some type, trimmed and upper-cased, is neither
/// blank nor ALL_EXCLUDING_MOTORS_VEHICLES; the types are listed as stored.
std::optional<std::string> policyCategoryScopeLine(const EbayPolicySummary& policy);
/// The description as it stands, unless it is blank.
std::optional<std::string> policyDescription(const EbayPolicySummary& policy);
/// Adds the key when absent, removes it when present.
void toggleKey(std::set<std::string>& keys, const std::string& key);

} // namespace quendral::EbayAccountDataSheetRules

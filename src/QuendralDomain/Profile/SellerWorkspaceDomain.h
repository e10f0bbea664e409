#pragma once
// Seller workspaces: one per eBay seller account and environment, so that two
// accounts never share drafts or cached account data. The identity, the
// registry entry, the local settings ("workspace-state.json") and the
// registry itself ("registry.json").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

/// The environment and eBay user id that name one workspace. Equality uses
/// the user id exactly as stored (letter case counts).
struct SellerWorkspaceID {
    EbayEnvironment environment = EbayEnvironment::production;
    std::string userID;

    SellerWorkspaceID() = default;
    /// Trims the user id of whitespace and line breaks; keeps its letter case.
    SellerWorkspaceID(EbayEnvironment environment, std::string_view userID);

    /// The workspace key: environment, "::", the user id in lower case.
    std::string id() const;
    /// The folder-safe form of the user id, which names the workspace folder
    /// and its stored OAuth session. Letters, marks, digits, "-" and "_"
    /// stay; any other character becomes "_", and then "-" and the first 8
    /// hex digits of the SHA-256 of the user id are appended, so that ids
    /// that differ only in replaced characters never share a folder. A form
    /// longer than 200 bytes is cut between characters so that the digest
    /// suffix (added once) ends it within 200 bytes, well inside the file
    /// system's 255-byte name limit. Empty gives "unknown-user".
    std::string storageUserComponent() const;

    friend bool operator==(const SellerWorkspaceID&, const SellerWorkspaceID&) = default;
};

/// Both keys required, taken as they stand (no trimming).
void to_json(nlohmann::json& json, const SellerWorkspaceID& value);
void from_json(const nlohmann::json& json, SellerWorkspaceID& value);

/// One registry entry.
struct SellerWorkspaceSummary {
    SellerWorkspaceID workspaceID;
    std::string username;
    std::string accountType;
    std::string registrationMarketplaceID;
    bool sellerProfileOptedIn = false;
    Date createdAt{};
    Date lastUsedAt{};
    /// Sync time of the account data the entry was last built from.
    std::optional<Date> lastSyncedAt;

    SellerWorkspaceSummary() = default;
    SellerWorkspaceSummary(SellerWorkspaceID workspaceID, std::string username, std::string accountType,
                           std::string registrationMarketplaceID, bool sellerProfileOptedIn, Date createdAt,
                           Date lastUsedAt, std::optional<Date> lastSyncedAt);
    /// The entry for an account snapshot: the user id trimmed, the identity's
    /// other texts as they stand, the snapshot's sync time as `lastSyncedAt`.
    SellerWorkspaceSummary(const EbayAccountDataSnapshot& snapshot, Date createdAt, Date lastUsedAt);

    std::string id() const { return workspaceID.id(); }
    /// The username trimmed, or the user id when that leaves nothing.
    std::string displayUsername() const;

    friend bool operator==(const SellerWorkspaceSummary&, const SellerWorkspaceSummary&) = default;
};

/// Every key required except "lastSyncedAt" (left out when absent).
void to_json(nlohmann::json& json, const SellerWorkspaceSummary& value);
void from_json(const nlohmann::json& json, SellerWorkspaceSummary& value);

/// The contents of "workspace-state.json".
struct SellerWorkspaceLocalState {
    EbayDraftDefaults draftDefaults;
    /// In the seller's order.
    std::vector<EbayCategoryOption> favoriteDraftCategories;
    /// The draft defaults were seeded from the per-environment defaults that
    /// profiles kept before workspaces existed.
    bool hasSeededLegacyDraftDefaults = false;

    static const SellerWorkspaceLocalState& empty();

    friend bool operator==(const SellerWorkspaceLocalState&, const SellerWorkspaceLocalState&) = default;
};

/// Every key optional on reading ("{}" gives `empty`); all three written.
void to_json(nlohmann::json& json, const SellerWorkspaceLocalState& value);
void from_json(const nlohmann::json& json, SellerWorkspaceLocalState& value);

/// The contents of "registry.json".
struct SellerWorkspaceRegistry {
    /// Both environments, in the order workspaces were first added; at most
    /// one entry per workspace ID.
    std::vector<SellerWorkspaceSummary> workspaces;
    /// Environments whose pre-workspace data waits in the pending workspace.
    std::vector<EbayEnvironment> pendingMigrationEnvironments;

    static const SellerWorkspaceRegistry& empty();

    /// Appends the summary, or merges it into the entry with the same
    /// workspace ID (environment and exact user id): the new texts and
    /// opt-in, the entry's creation time, the later of the two last-used
    /// times, and the new last sync time unless it has none. The order of
    /// the list never changes and no entry is removed.
    void upsertSellerWorkspaceSummary(const SellerWorkspaceSummary& summary);

    friend bool operator==(const SellerWorkspaceRegistry&, const SellerWorkspaceRegistry&) = default;
};

/// Both keys required: a registry missing either does not read at all.
void to_json(nlohmann::json& json, const SellerWorkspaceRegistry& value);
void from_json(const nlohmann::json& json, SellerWorkspaceRegistry& value);

} // namespace quendral

#pragma once
// The seller's eBay OAuth sessions in the secure store, apart from the profile
// file: one per seller workspace, and one pending per environment for a
// sign-in whose eBay user is not known yet. The one place that defines their
// keys and stored form. Errors of the secure store and of JSON are thrown
// unchanged.

#include <memory>
#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"

namespace quendral {

class SecureValueStore;

class EbayOAuthSessionStore {
public:
    explicit EbayOAuthSessionStore(std::shared_ptr<SecureValueStore> secureStore);

    /// "ebay-oauth-session.<environment>.pending"
    static std::string pendingSessionKey(EbayEnvironment environment);
    /// "ebay-oauth-session.<environment>.<storage form of the user id>", the
    /// form that also names the workspace's folder.
    static std::string workspaceSessionKey(const SellerWorkspaceID& workspaceID);

    /// As stored, not normalised; nothing when none is stored.
    std::optional<EbayOAuthSessionState> pendingSession(EbayEnvironment environment) const;
    /// Stores the normalised session; an empty one (or none) removes the entry.
    void savePendingSession(const std::optional<EbayOAuthSessionState>& session, EbayEnvironment environment);
    std::optional<EbayOAuthSessionState> workspaceSession(const SellerWorkspaceID& workspaceID) const;
    void saveWorkspaceSession(const std::optional<EbayOAuthSessionState>& session,
                              const SellerWorkspaceID& workspaceID);
    /// Moves a non-empty pending session to the workspace and returns it as it
    /// was read. The workspace entry is written before the pending one is
    /// removed, so a failure in between leaves two copies, never none. An
    /// empty or missing pending session only clears the pending entry.
    std::optional<EbayOAuthSessionState> movePendingSession(EbayEnvironment environment,
                                                            const SellerWorkspaceID& workspaceID);
    void clearWorkspaceSession(const SellerWorkspaceID& workspaceID);
    /// Removes every stored session, pending or of any workspace, whether or
    /// not a registry still names it. False when the secure store cannot list
    /// its keys (nothing is removed then; the caller removes the ones it knows).
    bool clearAllSessions();

private:
    std::optional<EbayOAuthSessionState> read(const std::string& key) const;
    void save(const std::optional<EbayOAuthSessionState>& session, const std::string& key);

    std::shared_ptr<SecureValueStore> secureStore_;
};

} // namespace quendral

#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"

#include <utility>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Json.h"

namespace quendral {

namespace {
constexpr std::string_view sessionKeyPrefix = "ebay-oauth-session.";
} // namespace

EbayOAuthSessionStore::EbayOAuthSessionStore(std::shared_ptr<SecureValueStore> secureStore)
    : secureStore_(std::move(secureStore))
{
}

std::string EbayOAuthSessionStore::pendingSessionKey(EbayEnvironment environment)
{
    return std::string(sessionKeyPrefix) + std::string(rawValue(environment)) + ".pending";
}

std::string EbayOAuthSessionStore::workspaceSessionKey(const SellerWorkspaceID& workspaceID)
{
    return std::string(sessionKeyPrefix) + std::string(rawValue(workspaceID.environment)) + "." +
           workspaceID.storageUserComponent();
}

std::optional<EbayOAuthSessionState> EbayOAuthSessionStore::pendingSession(EbayEnvironment environment) const
{
    return read(pendingSessionKey(environment));
}

void EbayOAuthSessionStore::savePendingSession(const std::optional<EbayOAuthSessionState>& session,
                                               EbayEnvironment environment)
{
    save(session, pendingSessionKey(environment));
}

std::optional<EbayOAuthSessionState> EbayOAuthSessionStore::workspaceSession(const SellerWorkspaceID& workspaceID) const
{
    return read(workspaceSessionKey(workspaceID));
}

void EbayOAuthSessionStore::saveWorkspaceSession(const std::optional<EbayOAuthSessionState>& session,
                                                 const SellerWorkspaceID& workspaceID)
{
    save(session, workspaceSessionKey(workspaceID));
}

std::optional<EbayOAuthSessionState> EbayOAuthSessionStore::movePendingSession(EbayEnvironment environment,
                                                                               const SellerWorkspaceID& workspaceID)
{
    const auto pending = pendingSession(environment);
    // Workspace first: if removing the pending entry then fails, the session
    // exists twice, and the next move or save settles it.
    if (pending && !pending->normalized().isEmpty()) saveWorkspaceSession(pending, workspaceID);
    secureStore_->removeValue(pendingSessionKey(environment));
    return pending;
}

void EbayOAuthSessionStore::clearWorkspaceSession(const SellerWorkspaceID& workspaceID)
{
    secureStore_->removeValue(workspaceSessionKey(workspaceID));
}

bool EbayOAuthSessionStore::clearAllSessions()
{
    const auto keys = secureStore_->keys();
    if (!keys) return false;
    for (const auto& key : *keys) {
        if (key.starts_with(sessionKeyPrefix)) secureStore_->removeValue(key);
    }
    return true;
}

std::optional<EbayOAuthSessionState> EbayOAuthSessionStore::read(const std::string& key) const
{
    return secureStore_->codableValue<EbayOAuthSessionState>(key);
}

void EbayOAuthSessionStore::save(const std::optional<EbayOAuthSessionState>& session, const std::string& key)
{
    const auto normalized = session.value_or(EbayOAuthSessionState::empty()).normalized();
    if (normalized.isEmpty()) {
        secureStore_->removeValue(key);
    } else {
        secureStore_->setCodableValue(normalized, key);
    }
}

} // namespace quendral

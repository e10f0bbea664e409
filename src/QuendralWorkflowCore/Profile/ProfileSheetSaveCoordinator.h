#pragma once
// The profile sheet's Save: the edited copy becomes the stored profile, the
// secrets record, both workspaces' draft defaults and the eBay sessions, in a
// fixed order. The profile in memory changes only once "profile.json" holds
// it, so a failed Save leaves the store as it was before (apart from what
// the earlier steps wrote) and the sheet can keep the seller's edits.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetRules.h"

namespace quendral::ProfileSheetSaveCoordinator {

/// The store's reads and writes, each as the store does it. The writes may throw.
struct Dependencies {
    std::function<UserProfile()> currentProfile;
    std::function<std::vector<UserAPIKey>(const std::vector<UserAPIKey>&)> normalizedAdditionalKeys;
    std::function<std::optional<EbayMarketplace>(EbayEnvironment)> activeSellerMarketplace;
    /// The leaf categories stored for a marketplace; empty when there is no file.
    std::function<std::vector<EbayCategoryOption>(const EbayMarketplace&)> storedCategories;
    /// The raw per-environment cache, not filtered by marketplace.
    std::function<std::optional<EbayAccountDataSnapshot>(EbayEnvironment)> cachedAccountData;
    /// The active workspace's local state, else the pending one's; empty when missing.
    std::function<SellerWorkspaceLocalState(EbayEnvironment)> loadLocalState;
    std::function<void(EbayEnvironment, const SellerWorkspaceLocalState&)> saveLocalState;
    std::function<void(const EbayOAuthEnvironmentCredentials&, EbayEnvironment)> persistWorkspaceSession;
    std::function<void(const UserProfile&)> persistSecrets;
    /// Writes this profile as "profile.json"; the store's profile is not changed.
    std::function<void(const UserProfile&)> writeProfileFile;
    /// Makes this the store's profile.
    std::function<void(UserProfile)> publishProfile;
    std::function<void()> rebuildSellerWorkspaceBackings;
    /// Whether the stored secrets reached the profile when it was loaded;
    /// when not (the keyring could not be read), the sheet never showed
    /// them. Unset: they did.
    std::function<bool()> secretsWereRead;
};

struct Outcome {
    /// "Failed to save profile: …" when a step failed, or why the keys typed
    /// were not saved while everything else was; none when all went through.
    std::optional<std::string> failureMessage;

    bool isSaved() const { return !failureMessage; }
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

/// The most favourite categories a profile keeps.
inline constexpr int maxFavoriteDraftCategories = 25;

/// Builds the updated profile (keeping the store's active workspaces), saves
/// production's then sandbox's local draft defaults, both sessions, the
/// secrets, "profile.json", then publishes the profile and rebinds the
/// workspaces. The first failing step stops the rest; a cancellation is
/// rethrown. While the stored secrets have not been read, neither the
/// sessions nor the secrets are written and the profile keeps the secret
/// fields it has: the sheet's blanks say nothing of what the keyring holds,
/// and a key typed there is not saved over one the seller never saw (the
/// outcome says so; the other fields are saved).
Outcome save(const ProfileSheetRules::ProfileSheetEdits& edits, const Dependencies& dependencies);

} // namespace quendral::ProfileSheetSaveCoordinator

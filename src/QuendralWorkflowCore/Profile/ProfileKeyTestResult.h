#pragma once
// The outcome of every test and check started from the profile sheet (AI key
// tests, the eBay credential test, the seller taxonomy refresh, the OAuth
// steps, the token refresh and the permission notice) and how its result
// window lays it out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/Profile/ProfileAIProvidersRules.h"
#include "QuendralWorkflowCore/Profile/ProfileCredentialTestingCoordinator.h"

namespace quendral {

struct KeyTestResult {
    /// Fresh per result: a new result is a new presentation even when equal.
    Uuid id = Uuid::random();
    bool isSuccess = false;
    /// Shown on success only when not blank.
    std::string message;
    std::string failureTitle = "Test Failed";
    /// Set by the permission notice: offers to reauthorize that environment's
    /// account and tints the failure as a warning.
    std::optional<EbayEnvironment> updatePermissionsEnvironment;
    /// What the seller's own Cancel ended, told under `failureTitle` in the
    /// muted look: a Cancel is no failure.
    bool isCanceledBySeller = false;
    /// News that is neither a success nor a failure (drafts saved, then gone
    /// with the workspace the seller deleted), told under `failureTitle` in
    /// the muted look with the information mark.
    bool isNotice = false;

    /// A failure titled "Test Failed".
    static KeyTestResult failure(std::string message)
    {
        KeyTestResult result;
        result.message = std::move(message);
        return result;
    }

    friend bool operator==(const KeyTestResult&, const KeyTestResult&) = default;
};

namespace KeyTestResults {

inline constexpr std::string_view testFailedTitle = "Test Failed";
inline constexpr std::string_view permissionUpgradeTitle = "eBay Permissions Need Updating";

/// A test's outcome, titled "Test Failed" when it failed.
KeyTestResult fromOutcome(const ProfileKeyTestOutcome& outcome);
/// "Seller marketplace taxonomy refresh complete." and the store's summary on the next line.
KeyTestResult taxonomyRefreshSucceeded(std::string_view summary);
KeyTestResult failure(std::string message);
/// What a Cancel the seller pressed ended, under its own title.
KeyTestResult canceled(std::string title, std::string message);
/// News neither a success nor a failure, under its own title.
KeyTestResult notice(std::string title, std::string message);

/// The notice that the seller's grant lacks a permission the program needs,
/// naming the environment's active workspace (its trimmed user name, else
/// its user id) when one of `workspaces` is it.
KeyTestResult permissionUpgradeRequired(EbayEnvironment environment,
                                        const std::optional<SellerWorkspaceID>& activeWorkspaceID,
                                        const std::vector<SellerWorkspaceSummary>& workspaces);

enum class ResultButton { ok, notNow, reauthorizeAccount };

/// What the result window shows.
struct Presentation {
    std::string symbol;
    ProfileStatusTint tint = ProfileStatusTint::danger;
    std::string heading;
    /// Empty when no message is shown.
    std::string message;
    std::vector<ResultButton> buttons;
    int minimumWidth = 400;
    int minimumHeight = 280;

    friend bool operator==(const Presentation&, const Presentation&) = default;
};

Presentation presentation(const KeyTestResult& result);

} // namespace KeyTestResults
} // namespace quendral

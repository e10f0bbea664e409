#include "QuendralWorkflowCore/Profile/ProfileKeyTestResult.h"

#include "QuendralFoundation/Text.h"

namespace quendral::KeyTestResults {

KeyTestResult fromOutcome(const ProfileKeyTestOutcome& outcome)
{
    KeyTestResult result;
    result.isSuccess = outcome.isSuccess;
    result.message = outcome.message;
    return result;
}

KeyTestResult taxonomyRefreshSucceeded(std::string_view summary)
{
    KeyTestResult result;
    result.isSuccess = true;
    result.message = "Seller marketplace taxonomy refresh complete.\n" + std::string(summary);
    return result;
}

KeyTestResult failure(std::string message) { return KeyTestResult::failure(std::move(message)); }

KeyTestResult canceled(std::string title, std::string message)
{
    KeyTestResult result;
    result.message = std::move(message);
    result.failureTitle = std::move(title);
    result.isCanceledBySeller = true;
    return result;
}

KeyTestResult notice(std::string title, std::string message)
{
    KeyTestResult result;
    result.message = std::move(message);
    result.failureTitle = std::move(title);
    result.isNotice = true;
    return result;
}

KeyTestResult permissionUpgradeRequired(EbayEnvironment environment,
                                        const std::optional<SellerWorkspaceID>& activeWorkspaceID,
                                        const std::vector<SellerWorkspaceSummary>& workspaces)
{
    std::string suffix;
    if (activeWorkspaceID) {
        for (const auto& workspace : workspaces) {
            if (workspace.workspaceID != *activeWorkspaceID) continue;
            const std::string name = text::trimmed(workspace.username);
            suffix = " for " + (name.empty() ? workspace.workspaceID.userID : name);
            break;
        }
    }
    KeyTestResult result;
    result.message = "Quendral Mornex now needs an additional eBay permission" + suffix +
                     ". Reauthorize the current account to continue using the latest eBay features. Your drafts, "
                     "settings, and saved account data will not be removed.";
    result.failureTitle = std::string(permissionUpgradeTitle);
    result.updatePermissionsEnvironment = environment;
    return result;
}

Presentation presentation(const KeyTestResult& result)
{
    Presentation shown;
    if (result.isSuccess) {
        shown.symbol = "checkmark.circle.fill";
        shown.tint = ProfileStatusTint::success;
        shown.heading = "Success";
        if (!text::isBlank(result.message)) shown.message = result.message;
        shown.minimumHeight = 230;
    } else if (result.isNotice) {
        shown.symbol = "info.circle";
        shown.tint = ProfileStatusTint::mutedInk;
        shown.heading = result.failureTitle;
        shown.message = result.message;
        shown.minimumHeight = 230;
    } else if (result.isCanceledBySeller) {
        shown.symbol = "xmark.circle";
        shown.tint = ProfileStatusTint::mutedInk;
        shown.heading = result.failureTitle;
        shown.message = result.message;
        shown.minimumHeight = 230;
    } else {
        shown.symbol = "exclamationmark.triangle.fill";
        shown.tint = result.updatePermissionsEnvironment ? ProfileStatusTint::warning : ProfileStatusTint::danger;
        shown.heading = result.failureTitle;
        shown.message = result.message;
        shown.minimumHeight = 280;
    }
    shown.buttons = result.updatePermissionsEnvironment
                        ? std::vector<ResultButton>{ResultButton::notNow, ResultButton::reauthorizeAccount}
                        : std::vector<ResultButton>{ResultButton::ok};
    return shown;
}

} // namespace quendral::KeyTestResults

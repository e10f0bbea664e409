#pragma once
// What the main window's confirmation dialogs and alerts say: each one's
// title, message and buttons (in the order shown, with their roles), worked
// out from the values that present it. The window shows them as they come;
// what a button does is the application's business.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct DraftExactDuplicateAlertContext;
struct DraftBulkPublishFailureAlertContext;
struct DraftPublishConfirmationContext;
struct PendingDraftSaveRequest;
struct StoreMessage;

/// How a dialog's button is drawn and what Escape picks: a destructive button
/// is drawn as a danger, the cancel button answers Escape.
enum class WorkspaceDialogButtonRole { none, destructive, cancel };

struct WorkspaceDialogButton {
    std::string title;
    WorkspaceDialogButtonRole role = WorkspaceDialogButtonRole::none;

    friend bool operator==(const WorkspaceDialogButton&, const WorkspaceDialogButton&) = default;
};

struct WorkspaceDialogContent {
    std::string title;
    std::string message;
    /// The confirming button first; a "Cancel" last.
    std::vector<WorkspaceDialogButton> buttons;

    friend bool operator==(const WorkspaceDialogContent&, const WorkspaceDialogContent&) = default;
};

namespace WorkspaceDialogTexts {

// --- Alerts ---------------------------------------------------------------------------

/// A message of the store, else its pre-run warning and the seller
/// workspace's news (a sign-in's, or what start-up finished of one): the
/// message under its title (`storeMessageTitle`), the news alone under
/// "About Your Seller Workspace", else "Notice"; nothing while all are absent.
std::optional<WorkspaceDialogContent> errorAlert(const StoreMessage* message,
                                                 const std::optional<std::string>& preRunWarningMessage,
                                                 const std::optional<std::string>& sellerWorkspaceNotice = {});
/// The message's own title, else "AI Provider Balance Is Empty" when it says
/// the balance is empty, else "Something Went Wrong".
std::string storeMessageTitle(const StoreMessage& message);
inline constexpr std::string_view sellerWorkspaceNoticeTitle = "About Your Seller Workspace";
/// "Already Saved", with "Open Existing Draft" and "OK".
WorkspaceDialogContent exactDuplicateAlert(const DraftExactDuplicateAlertContext& context);
WorkspaceDialogContent bulkPublishFailureAlert(const DraftBulkPublishFailureAlertContext& context);

// --- Workspace reset and run start ------------------------------------------------------

WorkspaceDialogContent resetConfirmation();
/// The fixed count of the store's run setup, else of the form's; "0" when neither fixes one.
std::string fixedPhotoCountText(RunPhotosPerRowOption activeOption, RunPhotosPerRowOption formOption);
WorkspaceDialogContent fixedCountBuildConfirmation(RunPhotosPerRowOption activeOption,
                                                   RunPhotosPerRowOption formOption);
/// `workflowPreset` is the preset of the workflow on screen: Fast ID wording for
/// Fast ID, Draft Builder wording for anything else.
WorkspaceDialogContent fixedCountRunConfirmation(RunPresetID workflowPreset);
WorkspaceDialogContent generalRunConfirmation(RunPresetID workflowPreset);
/// The workflow on screen's preset: the screen's own on a run workflow, else the store's active one.
RunPresetID selectedWorkflowPresetID(MainScreenMode mode, RunPresetID activePreset);
/// Where a workspace reset returns to: the run workflow on screen, else the
/// one of the store's active preset.
MainScreenMode resetTargetScreen(MainScreenMode mode, RunPresetID activePreset);

// --- Draft management -------------------------------------------------------------------

WorkspaceDialogContent draftDeleteConfirmation();
/// The environment whose cached listings the seller listings workspace shows
/// and clears; only production is offered, so any other resolves to it.
EbayEnvironment resolvedSellerListingsEnvironment(EbayEnvironment picked);
WorkspaceDialogContent sellerListingsClearCacheConfirmation(EbayEnvironment picked);
WorkspaceDialogContent publishedDraftDeleteConfirmation();
/// Counts each id once.
WorkspaceDialogContent publishedDraftDuplicateConfirmation(const std::vector<Uuid>& pendingIDs);
WorkspaceDialogContent draftPoolDeleteConfirmation();

// --- Draft save conflict, photo deletion and publish -------------------------------------

WorkspaceDialogContent draftSaveConflictConfirmation(const std::optional<PendingDraftSaveRequest>& pendingRequest);
/// Names the photo by its file name as imported.
WorkspaceDialogContent draftPhotoDeletionConfirmation(const std::string& originalFilename);
/// Only "OK" while no draft is ready.
WorkspaceDialogContent draftPublishConfirmation(const DraftPublishConfirmationContext& context);

} // namespace WorkspaceDialogTexts
} // namespace quendral

#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"

#include <set>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/DraftSaveWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishConfirmationCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/StoreMessages.h"
#include "QuendralWorkflowCore/RunLifecycle/RunWiringUtilities.h"

namespace quendral::WorkspaceDialogTexts {

namespace {

WorkspaceDialogButton plainDialogButton(std::string title)
{
    return {std::move(title), WorkspaceDialogButtonRole::none};
}
WorkspaceDialogButton destructiveDialogButton(std::string title)
{
    return {std::move(title), WorkspaceDialogButtonRole::destructive};
}
WorkspaceDialogButton cancelDialogButton(std::string title = "Cancel")
{
    return {std::move(title), WorkspaceDialogButtonRole::cancel};
}

bool isFastIdentificationWorkflow(RunPresetID workflowPreset)
{
    return runPresetDefinition(workflowPreset).id == RunPresetID::fastItemIdentification;
}

/// The run dialogs' shared title and confirming button around their own message.
WorkspaceDialogContent runConfirmation(RunPresetID workflowPreset, const std::string& fastIDLead,
                                       const std::string& draftBuilderLead)
{
    if (isFastIdentificationWorkflow(workflowPreset))
        return {"Run Fast ID now?",
                fastIDLead + "Fast ID Results.",
                {plainDialogButton("Run Fast ID"), cancelDialogButton()}};
    return {"Build drafts now?",
            draftBuilderLead + "Draft Queue.",
            {plainDialogButton("Build Drafts"), cancelDialogButton()}};
}

} // namespace

std::string storeMessageTitle(const StoreMessage& message)
{
    if (message.telling.title) return *message.telling.title;
    return text::localizedCaseInsensitiveContains(message.text, "API balance is empty") ? "AI Provider Balance Is Empty"
                                                                                        : "Something Went Wrong";
}

std::optional<WorkspaceDialogContent> errorAlert(const StoreMessage* message,
                                                 const std::optional<std::string>& preRunWarningMessage,
                                                 const std::optional<std::string>& sellerWorkspaceNotice)
{
    if (message) return WorkspaceDialogContent{storeMessageTitle(*message), message->text, {plainDialogButton("OK")}};
    if (!preRunWarningMessage && !sellerWorkspaceNotice) return std::nullopt;
    if (!preRunWarningMessage)
        return WorkspaceDialogContent{
            std::string(sellerWorkspaceNoticeTitle), *sellerWorkspaceNotice, {plainDialogButton("OK")}};
    std::optional<std::string> notice = preRunWarningMessage;
    if (sellerWorkspaceNotice) notice = RunWiringUtilities::mergedWarning(notice, *sellerWorkspaceNotice);
    return WorkspaceDialogContent{"Notice", std::move(*notice), {plainDialogButton("OK")}};
}

WorkspaceDialogContent exactDuplicateAlert(const DraftExactDuplicateAlertContext& context)
{
    return {std::string(DraftSaveWorkflowCoordinator::exactDuplicateAlertTitle),
            context.message(),
            {plainDialogButton("Open Existing Draft"), cancelDialogButton("OK")}};
}

WorkspaceDialogContent bulkPublishFailureAlert(const DraftBulkPublishFailureAlertContext& context)
{
    return {context.title(), context.message(), {plainDialogButton("OK")}};
}

WorkspaceDialogContent resetConfirmation()
{
    return {"Reset workspace and start over?",
            "This clears all groups and empties the photo library.",
            {destructiveDialogButton("Reset Workspace"), cancelDialogButton()}};
}

std::string fixedPhotoCountText(RunPhotosPerRowOption activeOption, RunPhotosPerRowOption formOption)
{
    std::optional<int> count = fixedPhotoCount(activeOption);
    if (!count) count = fixedPhotoCount(formOption);
    return std::to_string(count.value_or(0));
}

WorkspaceDialogContent fixedCountBuildConfirmation(RunPhotosPerRowOption activeOption, RunPhotosPerRowOption formOption)
{
    return {"Build groups from the current photo library?",
            "Photos will be sorted by filename and grouped consecutively into locked " +
                fixedPhotoCountText(activeOption, formOption) + "-photo groups.",
            {plainDialogButton("Build Groups"), cancelDialogButton()}};
}

WorkspaceDialogContent fixedCountRunConfirmation(RunPresetID workflowPreset)
{
    return runConfirmation(workflowPreset,
                           "This commits the reviewed groups into Fast ID and starts the run immediately. Results "
                           "will appear in ",
                           "This commits the reviewed groups into Draft Builder and starts building drafts "
                           "immediately. Results will appear in the ");
}

WorkspaceDialogContent generalRunConfirmation(RunPresetID workflowPreset)
{
    return runConfirmation(workflowPreset,
                           "This starts Fast ID for every group currently in the workflow. Results will appear in ",
                           "This starts building drafts for every group currently in Draft Builder. Results will "
                           "appear in the ");
}

RunPresetID selectedWorkflowPresetID(MainScreenMode mode, RunPresetID activePreset)
{
    return workflowPresetID(mode).value_or(activePreset);
}

MainScreenMode resetTargetScreen(MainScreenMode mode, RunPresetID activePreset)
{
    if (isWorkflow(mode)) return mode;
    return activePreset == RunPresetID::fastItemIdentification ? MainScreenMode::fastID : MainScreenMode::draftBuilder;
}

WorkspaceDialogContent draftDeleteConfirmation()
{
    return {"Delete selected drafts?",
            "This permanently removes selected drafts and their saved photos.",
            {destructiveDialogButton("Delete Drafts"), cancelDialogButton()}};
}

EbayEnvironment resolvedSellerListingsEnvironment(EbayEnvironment picked)
{
    // The workspace offers production alone.
    return picked == EbayEnvironment::production ? picked : EbayEnvironment::production;
}

WorkspaceDialogContent sellerListingsClearCacheConfirmation(EbayEnvironment picked)
{
    return {"Clear cached active listings?",
            "This removes cached active listings, downloaded listing photos, and loaded detail for " +
                std::string(displayName(resolvedSellerListingsEnvironment(picked))) +
                " only. No changes will be made on eBay.",
            {destructiveDialogButton("Clear Cache"), cancelDialogButton()}};
}

WorkspaceDialogContent publishedDraftDeleteConfirmation()
{
    return {"Delete selected published listings?",
            "This permanently removes selected published listings and their archived photos.",
            {destructiveDialogButton("Delete Listings"), cancelDialogButton()}};
}

WorkspaceDialogContent publishedDraftDuplicateConfirmation(const std::vector<Uuid>& pendingIDs)
{
    const std::size_t count = std::set<Uuid>(pendingIDs.begin(), pendingIDs.end()).size();
    return {"Create " + text::counted(count, "draft", "drafts") + "?",
            "You are going to create " + text::counted(count, "new saved draft", "new saved drafts") +
                " from published listings. Continue?",
            {plainDialogButton("Create " + text::counted(count, "Draft", "Drafts")), cancelDialogButton()}};
}

WorkspaceDialogContent draftPoolDeleteConfirmation()
{
    return {"Delete selected draft queue items?",
            "This removes selected listings from the Draft Queue before they are saved.",
            {destructiveDialogButton("Delete Selected"), cancelDialogButton()}};
}

WorkspaceDialogContent draftSaveConflictConfirmation(const std::optional<PendingDraftSaveRequest>& pendingRequest)
{
    return {std::string(DraftSaveWorkflowCoordinator::conflictDialogTitle),
            DraftSaveWorkflowCoordinator::conflictDialogMessage(pendingRequest),
            {plainDialogButton("Save as Copy"), destructiveDialogButton("Replace Existing"), cancelDialogButton()}};
}

WorkspaceDialogContent draftPhotoDeletionConfirmation(const std::string& originalFilename)
{
    return {"Delete photo from draft?",
            "This removes \"" + originalFilename + "\" from this draft.",
            {destructiveDialogButton("Delete Photo"), cancelDialogButton()}};
}

WorkspaceDialogContent draftPublishConfirmation(const DraftPublishConfirmationContext& context)
{
    WorkspaceDialogContent content{
        context.dialogTitle(), DraftPublishConfirmationCoordinator::confirmationMessage(context), {}};
    if (context.counts.readyCount <= 0)
        content.buttons = {cancelDialogButton("OK")};
    else
        content.buttons = {plainDialogButton(context.confirmButtonTitle()), cancelDialogButton()};
    return content;
}

} // namespace quendral::WorkspaceDialogTexts

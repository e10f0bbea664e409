#include "QuendralWorkflowCore/RunActivity/OverlayCardRules.h"

#include "QuendralFoundation/Text.h"

namespace quendral::OverlayCardRules {

OverlayCard draftCategoryChangeCard(const std::string& title, const std::string& detail)
{
    return {.title = title,
            .rows = {{detail, RowStyle::detail},
                     {"Editing and publish actions are temporarily paused until the update finishes.", RowStyle::note}},
            .stopButton = std::nullopt,
            .maximumWidth = 460,
            .dimOpacity = 0.18,
            .shadowOpacity = 0.9};
}

OverlayCard postRunDraftPoolHydrationCard()
{
    return {.title = "Drafts Are Building",
            .rows = {{"Opening Draft Queue while the built drafts finish loading.", RowStyle::detail},
                     {"The screen will unlock automatically when the draft pool is ready.", RowStyle::note}},
            .stopButton = std::nullopt,
            .maximumWidth = 460};
}

OverlayCard draftPublishCard(const DraftPublishOverlayContext& context, bool isCancellationRequested)
{
    const bool bulk = isBulkOperation(context.scope);
    OverlayCard card{.title = context.title, .rows = {{context.detail, RowStyle::detail}}, .maximumWidth = 500};
    if (isCancellationRequested) {
        card.rows.push_back({bulk ? "Stopping after the current draft finishes. No additional drafts will be published."
                                  : "Canceling the active publish request. The draft will remain available if the "
                                    "upload is interrupted.",
                             RowStyle::accent});
    }
    card.rows.push_back({"Draft editing is temporarily paused until publishing finishes.", RowStyle::note});
    const std::string title = isCancellationRequested ? (bulk ? "Stopping..." : "Canceling...")
                                                      : (bulk ? "Stop Safely" : "Cancel Publish");
    card.stopButton = StopButton{.title = title,
                                 .isEnabled = !isCancellationRequested,
                                 .tint = isCancellationRequested ? ButtonTint::mutedInk : ButtonTint::accent};
    return card;
}

std::string blockingStopNote(AppOperationKind kind)
{
    switch (kind) {
    case AppOperationKind::identificationRun: return "Finishing the current group before draft building stops.";
    case AppOperationKind::syncEbayAccountData: return "Finishing the current eBay refresh step before stopping.";
    case AppOperationKind::syncEbaySellerListings: return "Finishing the current eBay listings step before stopping.";
    default: return "Stopping the active operation safely.";
    }
}

std::string blockingStopButtonTitle(const AppOperationLock& operation)
{
    if (operation.status.kind == AppOperationStatus::Kind::cancelRequested) return "Stopping...";
    switch (operation.kind) {
    case AppOperationKind::identificationRun: return "Stop Safely";
    case AppOperationKind::syncEbayAccountData: return "Cancel Refresh";
    case AppOperationKind::syncEbaySellerListings: return "Cancel Sync";
    default: return "Cancel";
    }
}

OverlayCard blockingOperationCard(const AppOperationLock& operation)
{
    const bool stopping = operation.status.kind == AppOperationStatus::Kind::cancelRequested;
    OverlayCard card{.title = operation.title,
                     .maximumWidth = 500,
                     .passesClicksThrough = operation.kind == AppOperationKind::identificationRun,
                     .leavesAtOnce = operation.kind == AppOperationKind::saveRowsAsDrafts};
    // The label is shown as stored, spaces and all, unless there is nothing in it.
    if (operation.progressLabel && !text::isBlank(*operation.progressLabel)) {
        card.rows.push_back({*operation.progressLabel, RowStyle::accent});
    }
    card.rows.push_back({operation.detail, RowStyle::detail});
    if (stopping) card.rows.push_back({blockingStopNote(operation.kind), RowStyle::warning});
    card.rows.push_back({"Changes are paused until this operation finishes.", RowStyle::note});
    if (operation.isCancelable) {
        card.stopButton = StopButton{.title = blockingStopButtonTitle(operation), .isEnabled = !stopping};
    }
    return card;
}

} // namespace quendral::OverlayCardRules

#include "QuendralWorkflowCore/ActivityCenter/ActivityOperationRow.h"

#include "QuendralFoundation/Text.h"

namespace quendral::ActivityOperationRow {

StatusTint statusTint(const AppOperationStatus& status)
{
    switch (status.kind) {
    case AppOperationStatus::Kind::running: return StatusTint::accent;
    case AppOperationStatus::Kind::cancelRequested: return StatusTint::warning;
    case AppOperationStatus::Kind::succeeded: return StatusTint::success;
    case AppOperationStatus::Kind::canceled: return StatusTint::mutedInk;
    case AppOperationStatus::Kind::failed: return StatusTint::danger;
    case AppOperationStatus::Kind::partlySucceeded: return StatusTint::warning;
    }
    return StatusTint::mutedInk;
}

std::string statusText(const AppOperationStatus& status)
{
    switch (status.kind) {
    case AppOperationStatus::Kind::running: return "Active";
    case AppOperationStatus::Kind::cancelRequested: return "Stopping";
    case AppOperationStatus::Kind::succeeded: return "Done";
    case AppOperationStatus::Kind::canceled: return "Canceled";
    case AppOperationStatus::Kind::failed: return "Failed";
    case AppOperationStatus::Kind::partlySucceeded: return "Done in part";
    }
    return {};
}

std::optional<std::string> revealTitle(const AppOperationLock& lock)
{
    switch (lock.scope.kind) {
    case AppOperationScope::Kind::savedDraft: return "Open Draft";
    case AppOperationScope::Kind::postRunDraft:
    case AppOperationScope::Kind::workspace: return "Open Draft Builder";
    case AppOperationScope::Kind::sellerActiveListings: return "Open eBay Listings";
    case AppOperationScope::Kind::accountSheet: return "Open eBay Account";
    case AppOperationScope::Kind::app: break;
    }
    switch (lock.kind) {
    case AppOperationKind::identificationRun:
    case AppOperationKind::bulkPublishPostRunDrafts: return "Open Draft Builder";
    case AppOperationKind::bulkPublishSavedDrafts: return "Open Drafts";
    case AppOperationKind::updateSellerActiveListing:
    case AppOperationKind::fillSellerActiveListingSpecifics:
    case AppOperationKind::syncEbaySellerListings: return "Open eBay Listings";
    case AppOperationKind::syncEbayAccountData: return "Open eBay Account";
    case AppOperationKind::publishSavedDraft:
    case AppOperationKind::publishPostRunDraft:
    case AppOperationKind::changeSavedDraftCategory:
    case AppOperationKind::changePostRunDraftCategory:
    case AppOperationKind::saveRowsAsDrafts:
    case AppOperationKind::toldFailure: return std::nullopt;
    }
    return std::nullopt;
}

std::string symbolName(AppOperationKind kind)
{
    switch (kind) {
    case AppOperationKind::identificationRun: return "play.circle.fill";
    case AppOperationKind::publishSavedDraft:
    case AppOperationKind::publishPostRunDraft:
    case AppOperationKind::bulkPublishSavedDrafts:
    case AppOperationKind::bulkPublishPostRunDrafts: return "arrow.up.circle.fill";
    case AppOperationKind::updateSellerActiveListing: return "square.and.pencil.circle.fill";
    case AppOperationKind::fillSellerActiveListingSpecifics: return "sparkles";
    case AppOperationKind::changeSavedDraftCategory:
    case AppOperationKind::changePostRunDraftCategory: return "tag.fill";
    case AppOperationKind::syncEbayAccountData: return "arrow.triangle.2.circlepath.circle.fill";
    case AppOperationKind::syncEbaySellerListings: return "shippingbox.circle.fill";
    case AppOperationKind::saveRowsAsDrafts: return "square.and.arrow.down.on.square.fill";
    case AppOperationKind::toldFailure: return "exclamationmark.triangle.fill";
    }
    return "play.circle.fill";
}

namespace {

/// Whether the operation's last label is the word its own ending chose,
/// whatever that ending was: a wait for draft saves ends "Saved in part",
/// "Save failed" and so on, for the seller to read beside its detail.
bool endsOnItsOwnLabel(AppOperationKind kind) { return kind == AppOperationKind::saveRowsAsDrafts; }

} // namespace

std::optional<std::string> progressLine(const AppOperationLock& lock)
{
    // Any other failure keeps the label of the last phase it reached
    // ("Starting..."): in the failure's colour it would read as what went wrong.
    const bool leftWork = lock.status.kind == AppOperationStatus::Kind::failed ||
                          lock.status.kind == AppOperationStatus::Kind::partlySucceeded;
    if (leftWork && !endsOnItsOwnLabel(lock.kind)) {
        if (text::isBlank(lock.status.message)) return std::nullopt;
        return lock.status.message;
    }
    if (!lock.progressLabel || text::isBlank(*lock.progressLabel)) return std::nullopt;
    return lock.progressLabel;
}

bool showsOpenLog(const AppOperationLock& lock) { return lock.logPath && !text::isBlank(*lock.logPath); }

EndButton endButton(const AppOperationLock& lock)
{
    switch (lock.status.kind) {
    case AppOperationStatus::Kind::running: return lock.isCancelable ? EndButton::stop : EndButton::none;
    case AppOperationStatus::Kind::cancelRequested: return lock.isCancelable ? EndButton::stopping : EndButton::none;
    case AppOperationStatus::Kind::succeeded:
    case AppOperationStatus::Kind::canceled:
    case AppOperationStatus::Kind::failed:
    case AppOperationStatus::Kind::partlySucceeded: return EndButton::dismiss;
    }
    return EndButton::none;
}

std::string endButtonTitle(const AppOperationLock& lock)
{
    switch (endButton(lock)) {
    case EndButton::none: return {};
    case EndButton::stop:
        return lock.kind == AppOperationKind::syncEbayAccountData ||
                       lock.kind == AppOperationKind::syncEbaySellerListings
                   ? "Cancel"
                   : "Stop";
    case EndButton::stopping: return "Stopping...";
    case EndButton::dismiss: return "Dismiss";
    }
    return {};
}

} // namespace quendral::ActivityOperationRow

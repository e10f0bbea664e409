#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"

#include <algorithm>

namespace quendral::DraftSaveWaitRules {

AppOperationLockCoordinator::BeginRequest waitLock(const Copying& copying)
{
    const std::string drafts = std::to_string(copying.drafts) + (copying.drafts == 1 ? " draft" : " drafts");
    return {.kind = AppOperationKind::saveRowsAsDrafts,
            .scope = AppOperationScope::workspace(),
            .title = "Finishing Draft Save",
            .detail = "Copying the photos of " + drafts +
                      " into this seller workspace. The seller workspace changes once they are saved; Cancel "
                      "removes the copies and leaves the rows unsaved.",
            .isBlocking = true,
            .isCancelable = true,
            .progressLabel = progressLabel(copying)};
}

std::string progressLabel(const Copying& copying)
{
    const int photo = std::min(copying.copiedPhotos + 1, copying.photos);
    return "Copying photo " + std::to_string(photo) + " of " + std::to_string(copying.photos) + "...";
}

} // namespace quendral::DraftSaveWaitRules

namespace quendral::DraftSaveWaitRules {

namespace {

std::string savedDraftsCount(int count) { return std::to_string(count) + (count == 1 ? " draft" : " drafts"); }

/// Of the saves that finished before the Cancel reached them.
std::string savedSentence(int drafts, const Whereabouts& where)
{
    const bool one = drafts == 1;
    if (where.deleted) {
        return "The save had already finished when Cancel was pressed: " + savedDraftsCount(drafts) +
               (one ? " was" : " were") + " saved in the seller workspace " + where.workspace +
               ", and went with it when it was deleted.";
    }
    return "The save had already finished when Cancel was pressed: " + savedDraftsCount(drafts) +
           (one ? " is" : " are") + " in the Saved Drafts of " + where.workspace +
           (one ? ", and its row has" : ", and their rows have") + " left the Draft Queue.";
}

/// Of the saves the Cancel stopped, told alone or after the others.
std::string stoppedSentence(const Ended& ended, const Whereabouts& where, bool others)
{
    const bool oneRow = ended.stoppedRows == 1;
    const std::string rows = oneRow ? "row" : "rows";
    std::string sentence;
    if (!others) {
        sentence = "The save was canceled, so no draft was saved. The " + rows;
    } else if (ended.stopped == 1) {
        sentence = "The other save was canceled before it finished, so its " + rows;
    } else {
        sentence = "The other " + std::to_string(ended.stopped) +
                   " saves were canceled before they finished, so their " + rows;
    }
    if (where.deleted) return sentence + " went with the seller workspace " + where.workspace + " when it was deleted.";
    return sentence + (oneRow ? " stays" : " stay") + " in the Draft Queue of " + where.workspace + ".";
}

} // namespace

Ending ending(const Ended& ended)
{
    if (ended.savedDrafts > 0) {
        return {AppOperationStatus::succeeded(), ended.cancelAsked ? finishedBeforeCancelLabel : copiedLabel};
    }
    // The save's own message says why.
    if (ended.failed > 0) return {AppOperationStatus::failed("The drafts could not be saved."), failedLabel};
    return {AppOperationStatus::canceled(), canceledLabel};
}

std::optional<Told> told(const Ended& ended, const Whereabouts& where)
{
    if (!ended.cancelAsked) return std::nullopt;
    std::string sentence;
    if (ended.savedDrafts > 0) sentence = savedSentence(ended.savedDrafts, where);
    if (ended.stopped > 0) {
        if (!sentence.empty()) sentence += " ";
        sentence += stoppedSentence(ended, where, ended.savedDrafts > 0 || ended.failed > 0);
    }
    if (sentence.empty()) return std::nullopt;
    return Told{std::move(sentence), ended.stopped > 0};
}

} // namespace quendral::DraftSaveWaitRules

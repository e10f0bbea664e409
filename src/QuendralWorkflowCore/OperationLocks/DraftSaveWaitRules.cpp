#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"

#include <algorithm>
#include <utility>

#include "QuendralFoundation/CountedWords.h"

namespace quendral::DraftSaveWaitRules {

namespace {

std::string draftsCounted(int count) { return text::counted(static_cast<std::size_t>(count), "draft", "drafts"); }

} // namespace

AppOperationLockCoordinator::BeginRequest waitLock(const Copying& copying, const Held& held)
{
    const int drafts = copying.drafts;
    const std::string copyingPhotos = "Copying the photos of " + draftsCounted(copying.drafts) +
                                      " into this seller workspace. ";
    std::string detail;
    if (held.kind == Held::Kind::workspaceChange) {
        detail = copyingPhotos + "The seller workspace changes once " +
                 std::string(text::inNumber(drafts, "it is", "they are")) +
                 " saved; Cancel removes the copies and leaves the " +
                 std::string(text::inNumber(drafts, "row", "rows")) + " unsaved.";
    } else if (held.savesGoWithIt) {
        // The deletion waits for the save to end, and takes what it saved.
        detail = copyingPhotos + "It is deleted once the save has ended, and " +
                 std::string(text::inNumber(drafts, "the draft", "the drafts")) +
                 " with it; Cancel removes the copies, and the " +
                 std::string(text::inNumber(drafts, "row goes", "rows go")) + " with the workspace unsaved.";
    } else {
        detail = copyingPhotos + "The seller workspace " + held.workspace +
                 " is deleted once the save has ended; Cancel removes the copies and leaves the " +
                 std::string(text::inNumber(drafts, "row", "rows")) + " unsaved.";
    }
    return {.kind = AppOperationKind::saveRowsAsDrafts,
            .scope = AppOperationScope::workspace(),
            .title = "Finishing Draft Save",
            .detail = std::move(detail),
            .isBlocking = true,
            .isCancelable = true,
            .progressLabel = progressLabel(copying)};
}

std::string deletionConfirmationNote(const Copying& copying, bool savesGoWithIt)
{
    const int drafts = copying.drafts;
    const std::string running = "A save is still copying the photos of " + draftsCounted(drafts);
    if (!savesGoWithIt) return running + " into the seller workspace in use: the deletion waits for it to end.";
    return running + " into this seller workspace: the deletion waits for it to end, and " +
           std::string(text::inNumber(drafts, "the draft goes", "the drafts go")) + " with the workspace.";
}

std::string wentWithWorkspaceTitle(int drafts)
{
    return std::string(text::inNumber(drafts, "Saved Draft", "Saved Drafts")) + " Deleted With the Workspace";
}

std::string progressLabel(const Copying& copying)
{
    const int photo = std::min(copying.copiedPhotos + 1, copying.photos);
    return "Copying photo " + std::to_string(photo) + " of " + std::to_string(copying.photos) + "...";
}

} // namespace quendral::DraftSaveWaitRules

namespace quendral::DraftSaveWaitRules {

namespace {

/// Of the saves that finished before the Cancel reached them, or, without a
/// Cancel, before the change deleted the workspace they were saved in.
std::string savedSentence(int drafts, const Whereabouts& where, bool cancelAsked)
{
    const std::string finished = cancelAsked ? "The save had already finished when Cancel was pressed: "
                                             : "The save finished first: ";
    if (where.deleted) {
        return finished + draftsCounted(drafts) + std::string(text::inNumber(drafts, " was", " were")) +
               " saved in the seller workspace " + where.workspace + ", and went with it when it was deleted.";
    }
    return finished + draftsCounted(drafts) + std::string(text::inNumber(drafts, " is", " are")) +
           " in the Saved Drafts of " + where.workspace +
           std::string(text::inNumber(drafts, ", and its row has", ", and their rows have")) + " left the Draft Queue.";
}

/// Where the rows of saves that saved nothing are: "row stays in the Draft
/// Queue of ...", or went with the workspace deleted.
std::string rowsLeftSentence(int rowCount, const Whereabouts& where)
{
    const std::string rows(text::inNumber(rowCount, "row", "rows"));
    if (where.deleted) return rows + " went with the seller workspace " + where.workspace + " when it was deleted.";
    return rows + std::string(text::inNumber(rowCount, " stays", " stay")) + " in the Draft Queue of " +
           where.workspace + ".";
}

/// Of the saves the Cancel stopped, told alone or after the others.
std::string stoppedSentence(const Ended& ended, const Whereabouts& where, bool others)
{
    std::string sentence;
    if (!others) {
        sentence = "The save was canceled, so no draft was saved. The ";
    } else if (ended.stopped == 1) {
        sentence = "The other save was canceled before it finished, so its ";
    } else {
        sentence = "The other " + text::counted(ended.stopped, "save", "saves") +
                   " were canceled before they finished, so their ";
    }
    return sentence + rowsLeftSentence(ended.stoppedRows, where);
}

/// Of the saves that failed, told alone or after the drafts saved.
std::string failedSentence(const Ended& ended, const Whereabouts& where, bool others)
{
    std::string sentence;
    if (!others) {
        sentence = (ended.failed == 1 ? std::string("The save")
                                      : "The " + text::counted(ended.failed, "save", "saves")) +
                   " failed, so no draft was saved. The ";
    } else if (ended.failed == 1) {
        sentence = "The other save failed, so its ";
    } else {
        sentence = "The other " + text::counted(ended.failed, "save", "saves") + " failed, so their ";
    }
    return sentence + rowsLeftSentence(ended.failedRows, where);
}

/// Of the rows that failed in saves that saved the others, told after the drafts saved.
std::string partlyFailedSentence(const Ended& ended, const Whereabouts& where)
{
    const int rows = ended.partlyFailedRows;
    return (rows == 1 ? std::string("One group failed, so its ")
                      : text::counted(static_cast<std::size_t>(rows), "group", "groups") + " failed, so their ") +
           rowsLeftSentence(rows, where);
}

} // namespace

Ending ending(const Ended& ended)
{
    // Drafts saved beside rows that failed: the entry says both, neither a
    // success nor a failure, and asks the seller to see to the rows left.
    if (ended.savedDrafts > 0 && (ended.failed > 0 || ended.partlyFailedRows > 0)) {
        const int unsaved = ended.unsavedRows();
        return {AppOperationStatus::partlySucceeded("Saved " + draftsCounted(ended.savedDrafts) + "; " +
                                                    text::counted(static_cast<std::size_t>(unsaved), "row", "rows") +
                                                    std::string(text::inNumber(unsaved, " was", " were")) +
                                                    " not saved."),
                partlySavedLabel};
    }
    if (ended.savedDrafts > 0) {
        return {AppOperationStatus::succeeded(), ended.cancelAsked ? finishedBeforeCancelLabel : copiedLabel};
    }
    // The save's own message says why.
    if (ended.failed > 0) {
        return {AppOperationStatus::failed(std::string(text::inNumber(ended.failedRows, "The draft could not be saved.",
                                                                      "The drafts could not be saved."))),
                failedLabel};
    }
    return {AppOperationStatus::canceled(), canceledLabel};
}

std::optional<Told> told(const Ended& ended, const Whereabouts& where)
{
    // Without a Cancel, a save that saved every row tells its own outcome
    // where the seller is; but not when the change deleted the workspace it
    // saved in, the drafts with it: drafts saved and gone at once are news,
    // neither a success nor a failure; nor when rows failed beside them: one
    // outcome tells both, where the change took the seller.
    const bool failed = ended.failed > 0 || ended.partlyFailedRows > 0;
    const bool savedTold = ended.savedDrafts > 0 && (ended.cancelAsked || where.deleted || failed);
    const bool stoppedTold = ended.cancelAsked && ended.stopped > 0;
    std::string sentence;
    const auto add = [&sentence](const std::string& more) {
        if (!sentence.empty()) sentence += " ";
        sentence += more;
    };
    if (savedTold) add(savedSentence(ended.savedDrafts, where, ended.cancelAsked));
    if (ended.partlyFailedRows > 0) add(partlyFailedSentence(ended, where));
    if (ended.failed > 0) add(failedSentence(ended, where, savedTold));
    if (stoppedTold) add(stoppedSentence(ended, where, savedTold || failed));
    if (sentence.empty()) return std::nullopt;
    // The reasons last, a line a row, as a failed save gives them.
    if (failed && !ended.failure.empty()) sentence += "\n" + ended.failure;
    return Told{std::move(sentence), stoppedTold, failed, failed && ended.savedDrafts > 0,
                savedTold && where.deleted ? ended.savedDrafts : 0};
}

} // namespace quendral::DraftSaveWaitRules

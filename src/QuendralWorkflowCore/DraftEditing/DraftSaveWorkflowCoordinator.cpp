/*
 * Takes a list of row ids to stored drafts through a chain of requests. startSave ends in no rows,
 * a duplicate alert, a pending title conflict or a ready request; resolveAsCopy or
 * resolveByReplacing turns a pending request into a ready one, and execute carries a ready one
 * out. No state is kept between the steps, as each request carries the ids and snapshots the next
 * step needs. Only execute calls the closures that save or delete, so a pending request can be
 * dropped with no draft written or removed by this code.
 */
#include "QuendralWorkflowCore/DraftEditing/DraftSaveWorkflowCoordinator.h"

#include <set>

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

/// Each id once, at its first place.
std::vector<Uuid> firstOccurrencesOfDraftSaveIDs(const std::vector<Uuid>& ids)
{
    std::vector<Uuid> result;
    std::set<Uuid> seen;
    for (const auto& id : ids) {
        // The set only answers whether an id is new, while the vector keeps the caller's order: B,
        // A, B gives B, A, not the set's sorted order.
        if (seen.insert(id).second) result.push_back(id);
    }
    return result;
}

/// The replaced drafts of the given rows, each once, in row order.
std::vector<Uuid> replacedDraftIDsOfRows(const std::vector<Uuid>& rowIDs,
                                         const std::map<Uuid, std::vector<Uuid>>& replacingDraftIDsByRowID)
{
    std::vector<Uuid> all;
    for (const auto& rowID : rowIDs) {
        const auto found = replacingDraftIDsByRowID.find(rowID);
        // A row without an entry replaces nothing. That holds for each row of a request from
        // startSave or resolveAsCopy, which leave the map empty.
        if (found != replacingDraftIDsByRowID.end()) all.insert(all.end(), found->second.begin(), found->second.end());
    }
    // Two rows may clash with the same draft: lists X, Y and Y, Z give X, Y, Z, so a deletion
    // names Y once.
    return firstOccurrencesOfDraftSaveIDs(all);
}

} // namespace

std::vector<Uuid> DraftSaveExecutionRequest::replacingDraftIDs() const
{
    return replacedDraftIDsOfRows(rowIDs, replacingDraftIDsByRowID);
}

std::string DraftExactDuplicateAlertContext::message() const
{
    return "A matching draft already exists for \"" + attemptedTitle + "\". Open the existing draft or cancel.";
}

namespace DraftSaveWorkflowCoordinator {

DraftSaveStartOutcome startSave(const std::vector<Uuid>& rowIDs,
                                const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
                                const Dependencies& dependencies)
{
    auto ids = firstOccurrencesOfDraftSaveIDs(rowIDs);
    // The empty braces yield the outcome's default value, NoRows.
    if (ids.empty()) return {};

    auto report = dependencies.analyzeGuardrails(ids, snapshotsByRowID);
    if (report.hasExactDuplicates()) {
        // The alert holds a single draft, so only the first match is reported even when several
        // rows are duplicates.
        const auto& first = report.exactDuplicateMatches.front();
        return {DraftExactDuplicateAlertContext{.existingDraftID = first.existingDraftID,
                                                .attemptedTitle = first.attemptedTitle}};
    }
    if (report.hasTitleConflicts()) {
        return {PendingDraftSaveRequest{.rowIDs = std::move(ids),
                                        .snapshotsByRowID = snapshotsByRowID,
                                        .titleConflicts = std::move(report.titleConflicts)}};
    }
    // The replacement map stays empty, so execute deletes nothing for this request.
    return {DraftSaveExecutionRequest{.rowIDs = std::move(ids), .snapshotsByRowID = snapshotsByRowID}};
}

DraftSaveExecutionRequest resolveAsCopy(const PendingDraftSaveRequest& pendingRequest, const Dependencies& dependencies)
{
    // The analysis gives a row one conflict at most; should it give more, the first counts.
    std::map<Uuid, const DraftTitleConflict*> conflictsByRowID;
    // emplace leaves an existing key alone, which is what makes the first conflict count. The
    // pointers refer into pendingRequest, which does not change during this call.
    for (const auto& conflict : pendingRequest.titleConflicts) conflictsByRowID.emplace(conflict.rowID, &conflict);

    auto snapshots = pendingRequest.snapshotsByRowID;
    std::vector<std::string> reservedTitles;
    for (const auto& rowID : pendingRequest.rowIDs) {
        const auto conflict = conflictsByRowID.find(rowID);
        const auto snapshot = snapshots.find(rowID);
        // A row without a conflict keeps its title, and a row without a snapshot has no title to
        // change. Both stay in the returned row ids.
        if (conflict == conflictsByRowID.end() || snapshot == snapshots.end()) continue;

        // This may refer to the snapshot's own title, which is overwritten below, so it must not
        // be read as the old title after that.
        const auto& baseTitle = text::isBlank(snapshot->second.title) ? conflict->second->attemptedTitle
                                                                      : snapshot->second.title;
        auto copyTitle = dependencies.uniqueDraftCopyTitle(baseTitle, reservedTitles);
        snapshot->second.title = copyTitle;
        // The move gives up the string, so it has to follow the assignment to the snapshot.
        reservedTitles.push_back(std::move(copyTitle));
    }
    return {.rowIDs = pendingRequest.rowIDs, .snapshotsByRowID = std::move(snapshots)};
}

DraftSaveExecutionRequest resolveByReplacing(const PendingDraftSaveRequest& pendingRequest)
{
    std::map<Uuid, std::vector<Uuid>> replacing;
    for (const auto& conflict : pendingRequest.titleConflicts) {
        // Several conflicts for one row add up here, whereas resolveAsCopy uses only the first.
        auto& draftIDs = replacing[conflict.rowID];
        draftIDs.insert(draftIDs.end(), conflict.conflictingDraftIDs.begin(), conflict.conflictingDraftIDs.end());
    }
    // Repeats go within one row only. A draft shared by two rows stays in both lists, so it is
    // still replaced when just one of them is saved.
    for (auto& [rowID, draftIDs] : replacing) draftIDs = firstOccurrencesOfDraftSaveIDs(draftIDs);
    return {.rowIDs = pendingRequest.rowIDs,
            .snapshotsByRowID = pendingRequest.snapshotsByRowID,
            .replacingDraftIDsByRowID = std::move(replacing)};
}

DraftSaveExecutionResult execute(const DraftSaveExecutionRequest& request, const Dependencies& dependencies)
{
    // Saving comes first: deleting first would lose the replaced drafts along
    // with the rows whenever the save failed.
    auto savedRowIDs = dependencies.saveRowsAsDrafts(request.rowIDs, request.snapshotsByRowID);

    const std::set<Uuid> saved(savedRowIDs.begin(), savedRowIDs.end());
    std::vector<Uuid> savedInOrder;
    // Walking the request rather than the closure's answer keeps the deletions in row order, and
    // an answered id that was not requested causes none.
    for (const auto& rowID : request.rowIDs) {
        if (saved.contains(rowID)) savedInOrder.push_back(rowID);
    }
    // If A replaces X, B replaces Y and only A was saved, X is deleted and Y stays.
    const auto replacedDraftIDs = replacedDraftIDsOfRows(savedInOrder, request.replacingDraftIDsByRowID);
    if (!replacedDraftIDs.empty()) dependencies.deleteSavedDrafts(replacedDraftIDs);

    return {.savedRowIDs = std::move(savedRowIDs)};
}

std::string conflictDialogMessage(const std::optional<PendingDraftSaveRequest>& pendingRequest)
{
    if (!pendingRequest) return "One or more selected listings already use the same title as an existing saved draft.";
    const auto& conflicts = pendingRequest->titleConflicts;
    // Conflicts are counted, not row ids; the count can stand for listings because a row has at
    // most one conflict.
    if (conflicts.size() == 1) {
        return "A saved draft already uses \"" + conflicts.front().attemptedTitle +
               "\". Choose Save as Copy, Replace Existing, or Cancel.";
    }
    return std::to_string(conflicts.size()) +
           " selected listings have titles that already exist in saved drafts. Choose Save as Copy, Replace "
           "Existing, or Cancel.";
}

} // namespace DraftSaveWorkflowCoordinator
} // namespace quendral

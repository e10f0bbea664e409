#pragma once
// Saving run rows as saved drafts, guarded against saving an item twice and
// against reusing a saved draft's title. On a title clash the seller chooses
// between saving copies under free titles and replacing the drafts that hold
// the title. Everything that touches the saved drafts goes through the
// store's closures.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// A save that waits for the seller's choice in the title-conflict dialog.
struct PendingDraftSaveRequest {
    std::vector<Uuid> rowIDs{};
    std::map<Uuid, ListingEditorSnapshot> snapshotsByRowID{};
    /// At most one per row.
    std::vector<DraftTitleConflict> titleConflicts{};

    friend bool operator==(const PendingDraftSaveRequest&, const PendingDraftSaveRequest&) = default;
};

/// A save that may go ahead.
struct DraftSaveExecutionRequest {
    std::vector<Uuid> rowIDs{};
    std::map<Uuid, ListingEditorSnapshot> snapshotsByRowID{};
    /// The saved drafts each row replaces; empty when nothing is replaced. A
    /// draft goes only once a row that replaces it has been saved, so a failed
    /// save never loses the draft it was meant to replace.
    std::map<Uuid, std::vector<Uuid>> replacingDraftIDsByRowID{};

    /// Every replaced draft once, in row order.
    std::vector<Uuid> replacingDraftIDs() const;

    friend bool operator==(const DraftSaveExecutionRequest&, const DraftSaveExecutionRequest&) = default;
};

struct DraftSaveExecutionResult {
    /// The rows that became saved drafts; the caller takes them off the draft queue.
    std::vector<Uuid> savedRowIDs{};

    friend bool operator==(const DraftSaveExecutionResult&, const DraftSaveExecutionResult&) = default;
};

/// The "Already Saved" alert: a row is the same item as this saved draft.
struct DraftExactDuplicateAlertContext {
    Uuid existingDraftID{};
    std::string attemptedTitle{};

    const Uuid& id() const { return existingDraftID; }
    /// "A matching draft already exists for "Brass Lamp". Open the existing draft or cancel."
    std::string message() const;

    friend bool operator==(const DraftExactDuplicateAlertContext&, const DraftExactDuplicateAlertContext&) = default;
};

/// What starting a save leads to.
struct DraftSaveStartOutcome {
    struct NoRows {
        friend bool operator==(const NoRows&, const NoRows&) = default;
    };
    std::variant<DraftExactDuplicateAlertContext, PendingDraftSaveRequest, DraftSaveExecutionRequest, NoRows> value{
        NoRows{}};

    const DraftExactDuplicateAlertContext* exactDuplicateAlert() const
    {
        return std::get_if<DraftExactDuplicateAlertContext>(&value);
    }
    const PendingDraftSaveRequest* titleConflicts() const { return std::get_if<PendingDraftSaveRequest>(&value); }
    const DraftSaveExecutionRequest* ready() const { return std::get_if<DraftSaveExecutionRequest>(&value); }
    bool isNoRows() const { return std::holds_alternative<NoRows>(value); }

    friend bool operator==(const DraftSaveStartOutcome&, const DraftSaveStartOutcome&) = default;
};

namespace DraftSaveWorkflowCoordinator {

inline constexpr std::string_view conflictDialogTitle = "Draft title already exists";
inline constexpr std::string_view exactDuplicateAlertTitle = "Already Saved";

struct Dependencies {
    std::function<DraftSaveGuardrailReport(const std::vector<Uuid>& rowIDs,
                                           const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID)>
        analyzeGuardrails;
    /// A title free among the saved drafts and the titles already reserved.
    std::function<std::string(const std::string& baseTitle, const std::vector<std::string>& reservedTitles)>
        uniqueDraftCopyTitle;
    /// Called once with every draft to delete.
    std::function<void(const std::vector<Uuid>& draftIDs)> deleteSavedDrafts;
    /// Answers the rows it saved.
    std::function<std::vector<Uuid>(const std::vector<Uuid>& rowIDs,
                                    const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID)>
        saveRowsAsDrafts;
};

/// Repeated row ids count once, at their first place. One exact duplicate
/// stops the whole save; otherwise title conflicts wait for the seller;
/// otherwise the save is ready. No rows: nothing is analysed.
DraftSaveStartOutcome startSave(const std::vector<Uuid>& rowIDs,
                                const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
                                const Dependencies& dependencies);

/// "Save as Copy": each conflicting row gets a free copy title, reserved
/// before the next row's is made, so two rows of one save never share one.
DraftSaveExecutionRequest resolveAsCopy(const PendingDraftSaveRequest& pendingRequest,
                                        const Dependencies& dependencies);

/// "Replace Existing": titles stay; each row replaces the drafts it clashes with.
DraftSaveExecutionRequest resolveByReplacing(const PendingDraftSaveRequest& pendingRequest);

/// Saves the rows, then deletes, in one call, the replaced drafts of the rows
/// that were saved.
DraftSaveExecutionResult execute(const DraftSaveExecutionRequest& request, const Dependencies& dependencies);

/// The title-conflict dialog's message; a general one without a request.
std::string conflictDialogMessage(const std::optional<PendingDraftSaveRequest>& pendingRequest);

} // namespace DraftSaveWorkflowCoordinator
} // namespace quendral

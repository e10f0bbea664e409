// Photo selections of the library and the rows, the seller's row notes, and
// where the profile save files the eBay session of the saved credentials.
// Photos are selected in the library or in one row, never in both.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"

namespace quendral {

void AppStore::toggleSelection(const ImportedImage& image)
{
    if (!photoLibrary_->selectedRowImageIDsByRow().empty()) photoLibrary_->setSelectedRowImageIDsByRow({});
    std::set<Uuid> selected = photoLibrary_->selectedImageIDs();
    if (!selected.erase(image.id)) selected.insert(image.id);
    photoLibrary_->setSelectedImageIDs(std::move(selected));
}

void AppStore::toggleRowImageSelection(const Uuid& rowID, const Uuid& imageID)
{
    const auto& byRow = photoLibrary_->selectedRowImageIDsByRow();
    const bool otherRowSelected = std::any_of(byRow.begin(), byRow.end(),
                                              [&rowID](const auto& entry) { return entry.first != rowID; });
    if (!photoLibrary_->selectedImageIDs().empty() || otherRowSelected) {
        photoLibrary_->setSelectedImageIDs({});
        photoLibrary_->setSelectedRowImageIDsByRow({{rowID, {imageID}}});
        return;
    }
    std::map<Uuid, std::set<Uuid>> updated = byRow;
    std::set<Uuid>& selected = updated[rowID];
    if (!selected.erase(imageID)) selected.insert(imageID);
    if (selected.empty()) updated.erase(rowID);
    photoLibrary_->setSelectedRowImageIDsByRow(std::move(updated));
}

std::string AppStore::rowNote(const Uuid& rowID) const
{
    const auto& notes = photoLibrary_->rowNotesByRowID();
    const auto note = notes.find(rowID);
    return note == notes.end() ? std::string() : note->second;
}

void AppStore::setRowNote(const Uuid& rowID, const std::string& note)
{
    std::map<Uuid, std::string> notes = photoLibrary_->rowNotesByRowID();
    const auto previous = notes.find(rowID);
    const std::optional<std::string> before = previous == notes.end() ? std::nullopt
                                                                      : std::optional<std::string>(previous->second);
    std::optional<std::string> after;
    if (text::isBlank(note)) {
        notes.erase(rowID);
    } else {
        notes[rowID] = note;
        after = note;
    }
    if (before == after) return;
    photoLibrary_->setRowNotesByRowID(std::move(notes));
    // The run result answered the old note; it goes only when the note
    // really changed, so retyping the same text keeps the draft to be saved.
    std::map<Uuid, RowRunResult> results = photoLibrary_->rowRunResultsByRowID();
    if (results.erase(rowID) == 0) return;
    photoLibrary_->setRowRunResultsByRowID(std::move(results));
    setLastErrorMessage(std::nullopt);
}

void AppStore::persistWorkspaceSessionFromProfileSave(const EbayOAuthEnvironmentCredentials& credentials,
                                                      EbayEnvironment environment)
{
    const EbayOAuthSessionState session = credentials.sessionState();
    if (const auto pending = ebayOAuthSessionStore_->pendingSession(environment); pending && !pending->isEmpty()) {
        // A sign-in is under way; its seller is not known yet.
        ebayOAuthSessionStore_->savePendingSession(session, environment);
        return;
    }
    if (const std::optional<SellerWorkspaceID> workspaceID = activeSellerWorkspaceID(environment)) {
        ebayOAuthSessionStore_->saveWorkspaceSession(session, *workspaceID);
        return;
    }
    ebayOAuthSessionStore_->savePendingSession(session, environment);
}

} // namespace quendral

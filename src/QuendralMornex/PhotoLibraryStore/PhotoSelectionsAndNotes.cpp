// Photo selections of the library and the rows, and the seller's row notes.
// Photos are selected in the library or in one row, never in both.

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

#include <algorithm>

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStoreRoot.h"

namespace quendral {

void PhotoLibraryStore::toggleSelection(const ImportedImage& image)
{
    if (!selectedRowImageIDsByRow().empty()) setSelectedRowImageIDsByRow({});
    std::set<Uuid> selected = selectedImageIDs();
    if (!selected.erase(image.id)) selected.insert(image.id);
    setSelectedImageIDs(std::move(selected));
}

void PhotoLibraryStore::toggleRowImageSelection(const Uuid& rowID, const Uuid& imageID)
{
    const auto& byRow = selectedRowImageIDsByRow();
    const bool otherRowSelected = std::any_of(byRow.begin(), byRow.end(),
                                              [&rowID](const auto& entry) { return entry.first != rowID; });
    if (!selectedImageIDs().empty() || otherRowSelected) {
        setSelectedImageIDs({});
        setSelectedRowImageIDsByRow({{rowID, {imageID}}});
        return;
    }
    std::map<Uuid, std::set<Uuid>> updated = byRow;
    std::set<Uuid>& selected = updated[rowID];
    if (!selected.erase(imageID)) selected.insert(imageID);
    if (selected.empty()) updated.erase(rowID);
    setSelectedRowImageIDsByRow(std::move(updated));
}

std::string PhotoLibraryStore::rowNote(const Uuid& rowID) const
{
    const auto& notes = rowNotesByRowID();
    const auto note = notes.find(rowID);
    return note == notes.end() ? std::string() : note->second;
}

void PhotoLibraryStore::setRowNote(const Uuid& rowID, const std::string& note)
{
    std::map<Uuid, std::string> notes = rowNotesByRowID();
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
    setRowNotesByRowID(std::move(notes));
    // The run result answered the old note; it goes only when the note
    // really changed, so retyping the same text keeps the draft to be saved.
    std::map<Uuid, RowRunResult> results = rowRunResultsByRowID();
    if (results.erase(rowID) == 0) return;
    setRowRunResultsByRowID(std::move(results));
    root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
}

} // namespace quendral

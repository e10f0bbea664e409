#pragma once
// "saved-drafts.journal", beside "saved-drafts.json": the changes of the
// saved drafts since the file was last written whole, so that one edit
// writes one draft's worth instead of the whole list. Every reader of the
// saved drafts reads the file and then these changes over it, in order
// (DraftStorageCoordinator does both); a whole write of the file leaves no
// journal behind.
//
// The journal is a run of records in the framing of
// QuendralFoundation/JournalRecords.h, appended and flushed to disk one at a
// time. A record is one header line and a body:
//
//   saved-drafts-journal 1 <body length in bytes> <SHA-256 of the body, hex>\n
//   {"removedDraftIDs":["<UUID>",...],"savedDrafts":[<draft>,...]}\n
//
// where each draft is the object "saved-drafts.json" holds for it. A record
// saves each draft it names whole (a draft it names replaces the draft of
// that id, or joins the list) and takes the removed ids out.
//
// A crash inside an append leaves the journal ending in the start of one
// record: a part of its header line, or a whole header whose body runs past
// the end of the file. That record was never reported saved, so such a tail
// is no damage: it is left out without a word, and the store cuts it off.
// Anything else that does not read (a record that does not match its
// checksum, a header that is none, a body that runs into the next record's
// header) is left out and the reader says so; records before it always
// count, and records after a whole but mismatched one still count.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::SavedDraftsJournal {

/// "saved-drafts.journal" in the folder of `draftsFile`.
std::filesystem::path pathBeside(const std::filesystem::path& draftsFile);

/// One record's changes.
struct Change {
    std::vector<Uuid> removedDraftIDs;
    std::vector<SavedListingDraft> savedDrafts;
};

/// What a reader found in a journal.
struct Reading {
    /// The records that read, in order.
    std::vector<Change> changes;
    /// Those records' bytes, one after the other: a journal that holds
    /// exactly what counted.
    std::string readableRecords;
    /// The whole journal's length; 0 when there is none.
    std::uintmax_t length = 0;
    /// Why part of it was left out ("change 2 did not match its checksum ..."); none when all of it read.
    std::optional<std::string> damage;
    /// Where a tail that is only the start of one more record begins (the
    /// journal's length without it); none when it ends on a whole record.
    std::optional<std::uintmax_t> tornTailAt;

    bool exists() const { return length > 0; }
};

/// Reads the journal; an empty reading when there is none. Throws only when
/// the file is there and cannot be read at all.
Reading read(const std::filesystem::path& journal);

/// The bytes of one record; `savedDraftElements` are the drafts as
/// DraftStorageCoordinator::encodedSavedDraftFileElement gives them.
std::string encodedRecord(const std::vector<Uuid>& removedDraftIDs,
                          const std::vector<std::string_view>& savedDraftElements);

/// Appends one record (the bytes `encodedRecord` gives, written piece by
/// piece) and flushes it to disk; returns the journal's length after.
std::uintmax_t append(const std::filesystem::path& journal, const std::vector<Uuid>& removedDraftIDs,
                      const std::vector<std::string_view>& savedDraftElements);

} // namespace quendral::SavedDraftsJournal

#pragma once
// The record framing of the journals kept beside large files of the seller's
// data ("saved-drafts.journal", "run-usage-reports.journal"), so that a change
// writes its own worth instead of the whole file. A journal is a run of
// records, appended and flushed to disk one at a time. A record is one header
// line, a body and a line break:
//
//   <kind> 1 <body length in bytes> <SHA-256 of the body, hex>\n
//   <body>\n
//
// where `kind` names the journal ("saved-drafts-journal") and the body is what
// its owner writes. A journal that ends in only the start of one record after
// its last whole one, or in zeros there (a crash during an append leaves the
// one, a power cut the other, and the record was never reported saved), is
// torn, not damaged: the reader gives where the tear begins and says nothing.
// Any other record that does not read whole or does not match its checksum
// is left out, and the reader says so; records before it always count, and
// records after a whole but mismatched one still count.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quendral::journal_records {

/// How a journal is named in its records and in what a reader tells.
struct JournalKind {
    /// The header's first word.
    std::string_view magic;
    /// What one record is called in a reader's damage ("change").
    std::string_view recordName;
    /// How every body of this journal begins, so that a torn last record is
    /// told from a damaged one.
    std::string_view bodyOpening;
};

/// What a reader found in a journal.
struct Reading {
    /// The records that read, one after the other: a journal that holds
    /// exactly what counted.
    std::string readableRecords;
    /// The whole journal's length; 0 when there is none.
    std::uintmax_t length = 0;
    /// Why part of it was left out ("change 3 did not match its checksum ..."); none when all of it read.
    std::optional<std::string> damage;
    /// Where the journal's torn end begins: what follows is only the start of
    /// one record, which its owner cuts away without a word.
    std::optional<std::uintmax_t> tornTailAt;

    bool exists() const { return length > 0; }
};

/// Reads the journal, handing each body whose header and checksum match to
/// `take`, in order; a body `take` throws on is left out as unreadable. An
/// empty reading when there is none. Throws only when the file is there and
/// cannot be read at all.
Reading read(const std::filesystem::path& journal, const JournalKind& kind,
             const std::function<void(std::string_view body)>& take);

/// The bytes of one record whose body is the pieces one after the other.
std::string encodedRecord(const JournalKind& kind, std::span<const std::string_view> bodyPieces);

/// Appends one record (the bytes `encodedRecord` gives, written piece by
/// piece) and flushes it to disk; returns the journal's length after.
std::uintmax_t append(const std::filesystem::path& journal, const JournalKind& kind,
                      std::span<const std::string_view> bodyPieces);

} // namespace quendral::journal_records

#include "QuendralWorkflowCore/DraftStorage/SavedDraftsJournal.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Locale.h"

namespace quendral::SavedDraftsJournal {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view journalRecordMagic = "saved-drafts-journal";
constexpr std::string_view journalRecordVersion = "1";
/// A header line is short; a longer one is not a header.
constexpr std::size_t journalHeaderMaximumLength = 160;
/// Deeper nesting than any draft holds is a damaged record, not a reason to recurse.
constexpr std::size_t journalBodyMaximumNesting = 256;

struct JournalRecordHeader {
    std::uintmax_t bodyLength = 0;
    std::string digest;
};

/// The header line's fields, or nothing when it is not a header of this version.
std::optional<JournalRecordHeader> journalRecordHeader(std::string_view line)
{
    const auto field = [&line]() -> std::string_view {
        const std::size_t end = line.find(' ');
        const std::string_view word = line.substr(0, end);
        line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
        return word;
    };
    if (field() != journalRecordMagic || field() != journalRecordVersion) return std::nullopt;
    const std::string_view length = field();
    const std::string_view digest = field();
    if (!line.empty() || length.empty() || length.size() > 15 || digest.size() != 64) return std::nullopt;
    // Digits only: the shared reader would also take a sign.
    const std::optional<long long> bodyLength = length.front() >= '0' && length.front() <= '9'
                                                    ? locale::parseStrictDecimalInteger(length)
                                                    : std::nullopt;
    if (!bodyLength) return std::nullopt;
    JournalRecordHeader header;
    header.bodyLength = static_cast<std::uintmax_t>(*bodyLength);
    for (const char c : digest) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    header.digest = std::string(digest);
    return header;
}

/// Whether `rest`, the journal's end with no line break in it, is only the
/// start of a header line: the magic, the version, the length's digits, the
/// checksum's hex digits, each cut anywhere.
bool isStartOfJournalRecordHeader(std::string_view rest)
{
    const std::string lead = std::string(journalRecordMagic) + " " + std::string(journalRecordVersion) + " ";
    if (rest.size() <= lead.size()) return std::string_view(lead).starts_with(rest);
    if (!rest.starts_with(lead)) return false;
    rest.remove_prefix(lead.size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || digits > 15) return false;
    rest.remove_prefix(digits);
    if (rest.empty()) return true;
    if (rest.front() != ' ') return false;
    rest.remove_prefix(1);
    return rest.size() <= 64 &&
           std::ranges::all_of(rest, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// Whether `partial`, a body that runs past the end of the journal, is only
/// the start of one record's body: it opens as every body does and holds no
/// header of a record after it (a body's own line breaks are followed by
/// JSON only, never by a header's magic).
bool isStartOfJournalRecordBody(std::string_view partial)
{
    constexpr std::string_view opening = "{\"removedDraftIDs\":[";
    if (partial.size() <= opening.size()) return opening.starts_with(partial);
    return partial.starts_with(opening) &&
           partial.find("\n" + std::string(journalRecordMagic) + " ") == std::string_view::npos;
}

Change journalRecordChange(std::string_view body)
{
    const std::optional<Json> parsed = tryParseJson(body, journalBodyMaximumNesting);
    if (!parsed) throw JsonReadError("not a change of the saved drafts");
    const JsonReader reader(*parsed);
    return Change{.removedDraftIDs = reader.required<std::vector<Uuid>>("removedDraftIDs"),
                  .savedDrafts = reader.required<std::vector<SavedListingDraft>>("savedDrafts")};
}

/// The body of one record after its opening, and the record's closing line
/// break: pieces pointing into the arguments.
std::vector<std::string_view> journalRecordBodyPieces(const std::string& opening,
                                                      const std::vector<std::string_view>& savedDraftElements)
{
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * savedDraftElements.size() + 3);
    pieces.emplace_back(opening);
    for (std::size_t index = 0; index < savedDraftElements.size(); ++index) {
        pieces.emplace_back(index == 0 ? "\n" : ",\n");
        pieces.push_back(savedDraftElements[index]);
    }
    pieces.emplace_back(savedDraftElements.empty() ? "]}\n" : "\n]}\n");
    return pieces;
}

/// `{"removedDraftIDs":[...],"savedDrafts":[`: the body up to its drafts.
std::string journalRecordOpening(const std::vector<Uuid>& removedDraftIDs)
{
    std::string opening = "{\"removedDraftIDs\":[";
    for (std::size_t index = 0; index < removedDraftIDs.size(); ++index) {
        if (index > 0) opening += ",";
        opening += "\"" + removedDraftIDs[index].uuidString() + "\"";
    }
    opening += "],\"savedDrafts\":[";
    return opening;
}

/// The header line for a record of these body pieces (the record's closing
/// line break, the last piece's last byte, is not part of the body).
std::string journalRecordHeaderLine(std::vector<std::string_view> bodyPieces)
{
    std::uintmax_t length = 0;
    for (const std::string_view piece : bodyPieces) length += piece.size();
    // The last piece ends with the record's line break, which the body leaves out.
    bodyPieces.back().remove_suffix(1);
    --length;
    return std::string(journalRecordMagic) + " " + std::string(journalRecordVersion) + " " + std::to_string(length) +
           " " + crypto::sha256HexOfPieces(bodyPieces) + "\n";
}

} // namespace

fs::path pathBeside(const fs::path& draftsFile)
{
    return draftsFile.parent_path() / (draftsFile.stem().string() + ".journal");
}

Reading read(const fs::path& journal)
{
    Reading reading;
    const std::optional<Bytes> bytes = files::readFileIfExists(journal);
    if (!bytes || bytes->empty()) return reading;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    reading.length = text.size();
    const auto noteDamage = [&reading](std::string reason) {
        if (!reading.damage) reading.damage = std::move(reason);
    };

    std::size_t position = 0;
    for (int number = 1; position < text.size(); ++number) {
        const std::string changeName = "change " + std::to_string(number);
        const std::size_t lineEnd = text.find('\n', position);
        const std::string_view rest = text.substr(position);
        const auto noteUnreadable = [&] {
            noteDamage(changeName +
                       " could not be read, so it and what follows were left out; every change before it was kept");
        };
        if (lineEnd == std::string_view::npos && isStartOfJournalRecordHeader(rest)) {
            reading.tornTailAt = position;
            break;
        }
        if (lineEnd == std::string_view::npos || lineEnd - position > journalHeaderMaximumLength) {
            noteUnreadable();
            break;
        }
        const std::optional<JournalRecordHeader> header = journalRecordHeader(
            text.substr(position, lineEnd - position));
        if (!header) {
            noteUnreadable();
            break;
        }
        const std::size_t bodyStart = lineEnd + 1;
        if (text.size() - bodyStart < header->bodyLength + 1) {
            if (isStartOfJournalRecordBody(text.substr(bodyStart))) {
                reading.tornTailAt = position;
            } else {
                noteUnreadable();
            }
            break;
        }
        const auto bodyLength = static_cast<std::size_t>(header->bodyLength);
        if (text[bodyStart + bodyLength] != '\n') {
            noteUnreadable();
            break;
        }
        const std::string_view body = text.substr(bodyStart, bodyLength);
        const std::size_t recordEnd = bodyStart + bodyLength + 1;
        const std::size_t recordStart = position;
        position = recordEnd;
        if (crypto::sha256Hex(body) != header->digest) {
            noteDamage(changeName + " did not match its checksum and was left out; the other changes were kept");
            continue;
        }
        try {
            reading.changes.push_back(journalRecordChange(body));
        } catch (const std::exception&) {
            noteDamage(changeName + " could not be read and was left out; the other changes were kept");
            continue;
        }
        reading.readableRecords.append(text.substr(recordStart, recordEnd - recordStart));
    }
    return reading;
}

std::string encodedRecord(const std::vector<Uuid>& removedDraftIDs,
                          const std::vector<std::string_view>& savedDraftElements)
{
    const std::string opening = journalRecordOpening(removedDraftIDs);
    const std::vector<std::string_view> body = journalRecordBodyPieces(opening, savedDraftElements);
    std::string record = journalRecordHeaderLine(body);
    for (const std::string_view piece : body) record.append(piece);
    return record;
}

std::uintmax_t append(const fs::path& journal, const std::vector<Uuid>& removedDraftIDs,
                      const std::vector<std::string_view>& savedDraftElements)
{
    const std::string opening = journalRecordOpening(removedDraftIDs);
    std::vector<std::string_view> pieces = journalRecordBodyPieces(opening, savedDraftElements);
    const std::string header = journalRecordHeaderLine(pieces);
    pieces.insert(pieces.begin(), header);
    return files::appendDurably(journal, pieces);
}

} // namespace quendral::SavedDraftsJournal

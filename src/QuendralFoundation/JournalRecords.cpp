#include "QuendralFoundation/JournalRecords.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "QuendralFoundation/Bytes.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Locale.h"

namespace quendral::journal_records {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view journalRecordVersion = "1";
/// A header line is short; a longer one is not a header.
constexpr std::size_t journalHeaderMaximumLength = 160;

struct JournalRecordHeader {
    std::uintmax_t bodyLength = 0;
    std::string digest;
};

/// The header line's fields, or nothing when it is not a header of this kind and version.
std::optional<JournalRecordHeader> journalRecordHeader(std::string_view line, std::string_view magic)
{
    const auto field = [&line]() -> std::string_view {
        const std::size_t end = line.find(' ');
        const std::string_view word = line.substr(0, end);
        line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
        return word;
    };
    if (field() != magic || field() != journalRecordVersion) return std::nullopt;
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
bool isStartOfRecordHeader(std::string_view rest, std::string_view magic)
{
    const std::string lead = std::string(magic) + " " + std::string(journalRecordVersion) + " ";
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
/// the start of one record's body: it opens as every body of the journal does
/// and holds no header of a record after it (a body's own line breaks are
/// followed by JSON only, never by a header's magic).
bool isStartOfRecordBody(std::string_view partial, const JournalKind& kind)
{
    if (partial.size() <= kind.bodyOpening.size()) return kind.bodyOpening.starts_with(partial);
    return partial.starts_with(kind.bodyOpening) &&
           partial.find("\n" + std::string(kind.magic) + " ") == std::string_view::npos;
}

std::string journalRecordHeaderLine(const JournalKind& kind, std::span<const std::string_view> bodyPieces)
{
    std::uintmax_t length = 0;
    for (const std::string_view piece : bodyPieces) length += piece.size();
    return std::string(kind.magic) + " " + std::string(journalRecordVersion) + " " + std::to_string(length) + " " +
           crypto::sha256HexOfPieces(bodyPieces) + "\n";
}

} // namespace

Reading read(const fs::path& journal, const JournalKind& kind, const std::function<void(std::string_view body)>& take)
{
    Reading reading;
    const std::optional<Bytes> bytes = files::readFileIfExists(journal);
    if (!bytes || bytes->empty()) return reading;
    const std::string_view whole(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    reading.length = whole.size();
    // A power cut after the journal grew and before the appended bytes
    // reached the disk leaves zeros in their place. Every record ends in a
    // line break, so zeros at the very end belong to no whole record: they
    // are the torn end, whatever comes before them.
    const std::size_t lastByte = whole.find_last_not_of('\0');
    const std::string_view text = whole.substr(0, lastByte == std::string_view::npos ? 0 : lastByte + 1);
    const std::string name(kind.recordName);
    const auto noteDamage = [&reading](std::string reason) {
        if (!reading.damage) reading.damage = std::move(reason);
    };

    std::size_t position = 0;
    for (int number = 1; position < text.size(); ++number) {
        const std::string recordName = name + " " + std::to_string(number);
        const std::string unreadable = recordName + " could not be read, so it and what follows were left out; every " +
                                       name + " before it was kept";
        const std::size_t lineEnd = text.find('\n', position);
        const std::string_view rest = text.substr(position);
        if (lineEnd == std::string_view::npos && isStartOfRecordHeader(rest, kind.magic)) {
            reading.tornTailAt = position;
            break;
        }
        if (lineEnd == std::string_view::npos || lineEnd - position > journalHeaderMaximumLength) {
            noteDamage(unreadable);
            break;
        }
        const std::optional<JournalRecordHeader> header = journalRecordHeader(text.substr(position, lineEnd - position),
                                                                              kind.magic);
        if (!header) {
            noteDamage(unreadable);
            break;
        }
        const std::size_t bodyStart = lineEnd + 1;
        if (text.size() - bodyStart < header->bodyLength + 1) {
            if (isStartOfRecordBody(text.substr(bodyStart), kind)) {
                reading.tornTailAt = position;
            } else {
                noteDamage(unreadable);
            }
            break;
        }
        const auto bodyLength = static_cast<std::size_t>(header->bodyLength);
        if (text[bodyStart + bodyLength] != '\n') {
            noteDamage(unreadable);
            break;
        }
        const std::string_view body = text.substr(bodyStart, bodyLength);
        const std::size_t recordEnd = bodyStart + bodyLength + 1;
        const std::size_t recordStart = position;
        position = recordEnd;
        if (crypto::sha256Hex(body) != header->digest) {
            noteDamage(recordName + " did not match its checksum and was left out; the other " + name + "s were kept");
            continue;
        }
        try {
            take(body);
        } catch (const std::exception&) {
            noteDamage(recordName + " could not be read and was left out; the other " + name + "s were kept");
            continue;
        }
        reading.readableRecords.append(text.substr(recordStart, recordEnd - recordStart));
    }
    if (position == text.size() && text.size() < whole.size()) reading.tornTailAt = position;
    return reading;
}

std::string encodedRecord(const JournalKind& kind, std::span<const std::string_view> bodyPieces)
{
    std::string record = journalRecordHeaderLine(kind, bodyPieces);
    for (const std::string_view piece : bodyPieces) record.append(piece);
    record.append("\n");
    return record;
}

std::uintmax_t append(const fs::path& journal, const JournalKind& kind, std::span<const std::string_view> bodyPieces)
{
    const std::string header = journalRecordHeaderLine(kind, bodyPieces);
    std::vector<std::string_view> pieces;
    pieces.reserve(bodyPieces.size() + 2);
    pieces.emplace_back(header);
    pieces.insert(pieces.end(), bodyPieces.begin(), bodyPieces.end());
    pieces.emplace_back("\n");
    return files::appendDurably(journal, pieces);
}

} // namespace quendral::journal_records

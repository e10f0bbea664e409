#include "QuendralWorkflowCore/DraftStorage/SavedDraftsJournal.h"

#include <cstddef>
#include <exception>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/JournalRecords.h"
#include "QuendralFoundation/Json.h"

namespace quendral::SavedDraftsJournal {

namespace fs = std::filesystem;

namespace {

/// Every change's body opens with the drafts it removes.
constexpr journal_records::JournalKind savedDraftsJournalKind = {"saved-drafts-journal", "change",
                                                                 "{\"removedDraftIDs\":["};
/// Deeper nesting than any draft holds is a damaged record, not a reason to recurse.
constexpr std::size_t journalBodyMaximumNesting = 256;

Change journalRecordChange(std::string_view body)
{
    const std::optional<Json> parsed = tryParseJson(body, journalBodyMaximumNesting);
    if (!parsed) throw JsonReadError("not a change of the saved drafts");
    const JsonReader reader(*parsed);
    return Change{.removedDraftIDs = reader.required<std::vector<Uuid>>("removedDraftIDs"),
                  .savedDrafts = reader.required<std::vector<SavedListingDraft>>("savedDrafts")};
}

/// The body of one record after its opening: pieces pointing into the arguments.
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
    pieces.emplace_back(savedDraftElements.empty() ? "]}" : "\n]}");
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

} // namespace

fs::path pathBeside(const fs::path& draftsFile)
{
    return draftsFile.parent_path() / (draftsFile.stem().string() + ".journal");
}

Reading read(const fs::path& journal)
{
    Reading reading;
    journal_records::Reading records = journal_records::read(
        journal, savedDraftsJournalKind,
        [&reading](std::string_view body) { reading.changes.push_back(journalRecordChange(body)); });
    reading.readableRecords = std::move(records.readableRecords);
    reading.length = records.length;
    reading.damage = std::move(records.damage);
    reading.tornTailAt = records.tornTailAt;
    return reading;
}

std::string encodedRecord(const std::vector<Uuid>& removedDraftIDs,
                          const std::vector<std::string_view>& savedDraftElements)
{
    const std::string opening = journalRecordOpening(removedDraftIDs);
    return journal_records::encodedRecord(savedDraftsJournalKind, journalRecordBodyPieces(opening, savedDraftElements));
}

std::uintmax_t append(const fs::path& journal, const std::vector<Uuid>& removedDraftIDs,
                      const std::vector<std::string_view>& savedDraftElements)
{
    const std::string opening = journalRecordOpening(removedDraftIDs);
    return journal_records::append(journal, savedDraftsJournalKind,
                                   journalRecordBodyPieces(opening, savedDraftElements));
}

} // namespace quendral::SavedDraftsJournal

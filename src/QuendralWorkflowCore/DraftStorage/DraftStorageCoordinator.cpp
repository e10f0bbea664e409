#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <limits>
#include <span>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralFoundation/Allocator.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/UsableCores.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftStorage/SavedDraftsJournal.h"

namespace quendral {

namespace fs = std::filesystem;

DraftStorageError::DraftStorageError(Code code, const std::string& description, std::string reason)
    : std::runtime_error(description), code_(code), reason_(std::move(reason))
{
}

namespace {

std::string draftArchiveRollbackDescription(const std::string& finalizationError,
                                            const std::vector<std::string>& rollbackErrors)
{
    return "Failed to finalize the local draft archive: " + finalizationError +
           ". Rollback also failed: " + text::join(rollbackErrors, " | ");
}

[[noreturn]] void refuseLinkedPhotoFolder(const fs::path& folder)
{
    throw DraftStorageError(DraftStorageError::Code::linkedPhotoFolder,
                            "The photo folder " + folder.filename().string() +
                                " is a symbolic link, so no photo is read from it or written into it.");
}

[[noreturn]] void refuseUnreadablePhoto(const std::string& photoName)
{
    throw DraftStorageError(DraftStorageError::Code::photoOutsideFolder,
                            "The photo " + photoName +
                                " is not a regular file inside its photo folder, so it was not copied.");
}

} // namespace

DraftArchiveRollbackError::DraftArchiveRollbackError(std::string finalizationError,
                                                     std::vector<std::string> rollbackErrors)
    : std::runtime_error(draftArchiveRollbackDescription(finalizationError, rollbackErrors)),
      finalizationError_(std::move(finalizationError)),
      rollbackErrors_(std::move(rollbackErrors))
{
}

std::string DraftDamagedFile::message() const
{
    return "Could not read " + file.filename().string() + " (" + reason + "). It was kept as " +
           preservedAs.filename().string() + ".";
}

namespace {

/// Deeper nesting than any draft holds is a damaged file, not a reason to recurse.
constexpr int draftFileMaximumNesting = 200;

/// Whom the threads of forEachDraftRecordIndex leave room for: a load and
/// a write the seller waits for take every core; work beside a seller who
/// goes on working (a whole write checking the bytes it copies, for seconds)
/// leaves one, so the UI thread still finds a core at once.
enum class DraftRecordWork { waitedFor, besideTheSeller };

/// Runs `work(index)` for every record index, spread over the cores this
/// process may run on: records are independent, and a workspace's file can hold hundreds of
/// megabytes. Each thread takes one run of indices in order, so the error
/// rethrown is always that of the first failing record.
template <class Work>
void forEachDraftRecordIndex(std::size_t count, const Work& work, DraftRecordWork kind = DraftRecordWork::waitedFor)
{
    // A saved draft takes about a millisecond to decode: a thread for fewer costs more than it saves.
    constexpr std::size_t recordsPerThreadAtLeast = 16;
    const std::size_t usable = parallel::usableCores();
    const std::size_t cores = kind == DraftRecordWork::besideTheSeller ? std::max<std::size_t>(1, usable - 1) : usable;
    const std::size_t threads = std::min(cores, (count + recordsPerThreadAtLeast - 1) / recordsPerThreadAtLeast);
    if (threads <= 1) {
        for (std::size_t index = 0; index < count; ++index) work(index);
        return;
    }
    std::vector<std::exception_ptr> errors(threads);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (std::size_t thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&, thread] {
            const std::size_t end = (thread + 1) * count / threads;
            try {
                for (std::size_t index = thread * count / threads; index < end; ++index) work(index);
            } catch (...) {
                errors[thread] = std::current_exception();
            }
        });
    }
    for (auto& worker : workers) worker.join();
    for (const auto& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

/// One record as it stands inside the file: pretty-printed with sorted keys,
/// every line indented one level.
template <class Record>
std::string encodedDraftFileElement(const Record& record);

/// The record encoded as encodedDraftFileElement does; a saved draft then
/// keeps its versions encoded, from the values that text was printed from.
template <class Record>
std::string encodedDraftFileElementKeepingVersions(Record& record)
{
    if constexpr (!std::is_same_v<Record, SavedListingDraft>) {
        return encodedDraftFileElement(record);
    } else {
        Json json(record);
        std::string text = prettySortedArrayElement(json);
        keepSavedDraftVersionsEncoded(record, &json.at("versionHistory"));
        return text;
    }
}

/// How much of a draft file is read at once: the file is read and decoded a
/// part at a time, so it is never whole in memory beside its records, and a
/// part holds enough drafts (hundreds) to keep every core busy.
/// While a part is decoded the reader holds a copy of it as well, so a part
/// costs about three times its size at the peak of the load.
constexpr std::size_t draftFileReadPartBytes = 16u << 20;

/// Where a record lies in the file: its element as the array reader gives
/// it (the separators' blanks around it), without the line break the writer
/// puts before it and the blanks after it, so that an element the writer
/// laid out is the very text it wrote, its indent included.
SavedDraftFilePlace placeOfElement(std::string_view element, std::uint64_t elementOffset)
{
    const std::size_t first = element.starts_with('\n') ? 1 : 0;
    const std::size_t end = element.find_last_not_of(" \t\n\r") + 1;
    const std::string_view bytes = element.substr(first, end - first);
    return SavedDraftFilePlace{
        .offset = elementOffset + first, .length = bytes.size(), .digest = crypto::sha256(bytes), .asWritten = false};
}

/// Where each record lies in the file read, and the identity of that file.
struct DraftFilePlaces {
    std::vector<std::optional<SavedDraftFilePlace>>* places = nullptr;
    std::optional<FileIdentity>* file = nullptr;
};

/// The file's records; with `placed`, also where each lies.
template <class Record>
std::vector<Record> readDraftFileRecords(const fs::path& filePath, DraftFilePlaces placed = {})
{
    if (!fs::exists(fs::symlink_status(filePath))) return {};
    std::vector<Record> records;
    if (placed.places) placed.places->clear();
    JsonArrayReader reader(draftFileMaximumNesting);
    std::vector<std::uint64_t> offsets;
    const auto decode = [&](const std::vector<std::string_view>& elements) {
        const std::size_t first = records.size();
        records.resize(first + elements.size());
        if (placed.places) {
            placed.places->resize(first + elements.size());
            offsets.clear();
            for (const std::string_view element : elements) offsets.push_back(reader.offsetOf(element));
        }
        forEachDraftRecordIndex(elements.size(), [&](std::size_t index) {
            Record& record = records[first + index];
            try {
                record = parseJson(elements[index]).get<Record>();
            } catch (const JsonReadError& error) {
                throw JsonReadError("record " + std::to_string(first + index + 1) + ": " + error.what());
            }
            if constexpr (std::is_same_v<Record, SavedListingDraft>) keepSavedDraftVersionsEncoded(record);
            if (placed.places) (*placed.places)[first + index] = placeOfElement(elements[index], offsets[index]);
        });
    };
    FileIdentity identity;
    const bool found = files::readInParts(
        filePath, draftFileReadPartBytes, [&](std::string_view part) { decode(reader.read(part)); }, identity);
    if (!found) throw FileError(filePath, "cannot open: " + std::system_category().message(ENOENT));
    reader.finish();
    if (placed.file) *placed.file = identity;
    // The decoding threads' parse trees were freed in arenas of their own,
    // which would stay resident beside the records for the life of the process.
    allocator::releaseFreedMemory();
    return records;
}

template <class Record>
std::string encodedDraftFileElement(const Record& record)
{
    return prettySortedArrayElement(Json(record));
}

/// Writes a draft file atomically from its elements, in order, one at a
/// time as `elementText` gives each (a view that lasts until the next call):
/// the array pretty-printed with sorted keys, exactly as one document would
/// print (the pieces of prettyArrayPieces), without the elements ever being
/// joined in memory. Returns the file written and where each element lies in it.
DraftStorageCoordinator::SavedDraftsFileWritten writeDraftFileElements(
    const fs::path& filePath, std::size_t count, const std::function<std::string_view(std::size_t)>& elementText)
{
    if (filePath.has_parent_path()) files::createDirectories(filePath.parent_path());
    DraftStorageCoordinator::SavedDraftsFileWritten written;
    written.places.reserve(count);
    written.file = files::writeAtomicallyInParts(
        filePath,
        [&](const files::PiecesWriter& write) {
            std::uint64_t offset = 0;
            const auto put = [&](std::initializer_list<std::string_view> pieces) {
                write(std::span<const std::string_view>(pieces.begin(), pieces.size()));
                for (const std::string_view piece : pieces) offset += piece.size();
            };
            if (count == 0) return put({"[]"});
            put({"[\n"});
            for (std::size_t index = 0; index < count; ++index) {
                const std::string_view text = elementText(index);
                written.places.push_back({.offset = offset, .length = text.size()});
                put({text, index + 1 < count ? std::string_view(",\n") : std::string_view("\n")});
            }
            put({"]"});
        },
        files::ReplacedFile::letGoInSteps);
    return written;
}

/// Writes a draft file from its encoded elements, in order, atomically.
DraftStorageCoordinator::SavedDraftsFileWritten writeEncodedDraftFile(const fs::path& filePath,
                                                                      const std::vector<std::string_view>& elements)
{
    return writeDraftFileElements(filePath, elements.size(), [&](std::size_t index) { return elements[index]; });
}

/// Each record as it stands inside the file, encoded on all cores.
template <class Record>
std::vector<std::string> encodedDraftFileElements(const std::vector<const Record*>& records)
{
    std::vector<std::string> elements(records.size());
    forEachDraftRecordIndex(records.size(),
                            [&](std::size_t index) { elements[index] = encodedDraftFileElement(*records[index]); });
    return elements;
}

/// Whether a whole write takes the digest of each record's bytes for its
/// places: only a writer that keeps them (to copy from later) needs them.
enum class DraftFilePlaceDigests { skipped, taken };

template <class Record>
DraftStorageCoordinator::SavedDraftsFileWritten writeDraftFile(
    const fs::path& filePath, const std::vector<Record>& records,
    const DraftStorageCoordinator::BeforeWrite& beforeWrite,
    DraftFilePlaceDigests digests = DraftFilePlaceDigests::skipped)
{
    if (beforeWrite) beforeWrite();
    std::vector<const Record*> pointers;
    pointers.reserve(records.size());
    for (const auto& record : records) pointers.push_back(&record);
    const std::vector<std::string> elements = encodedDraftFileElements(pointers);
    DraftStorageCoordinator::SavedDraftsFileWritten written = writeEncodedDraftFile(
        filePath, std::vector<std::string_view>(elements.begin(), elements.end()));
    // A later write checks the bytes it copies from these places against them.
    if (digests == DraftFilePlaceDigests::taken) {
        forEachDraftRecordIndex(elements.size(), [&](std::size_t index) {
            written.places[index].digest = crypto::sha256(elements[index]);
        });
    }
    return written;
}

std::optional<DraftDamagedFile> setAsideUnreadableDraftFile(const fs::path& filePath, Date now, std::string reason)
{
    if (!fs::exists(fs::symlink_status(filePath))) return std::nullopt;
    return DraftDamagedFile{filePath, files::setAsideDamagedFile(filePath, now), std::move(reason)};
}

/// A draft file as it was before an archive: its bytes, or none when there was no file.
struct PersistedFileState {
    fs::path filePath;
    std::optional<Bytes> data;
};

PersistedFileState captureDraftFileState(const fs::path& filePath)
{
    const auto status = fs::status(filePath);
    if (fs::is_directory(status)) {
        throw DraftStorageError(DraftStorageError::Code::storageFileIsDirectory, "Expected draft storage file at " +
                                                                                     filePath.filename().string() +
                                                                                     ", but found a directory.");
    }
    if (fs::exists(status)) return {filePath, files::readFile(filePath)};
    return {filePath, std::nullopt};
}

/// Puts a file back as captured. The captured bytes are written atomically
/// over whatever is there, so a failed restore never leaves the file missing;
/// only a file that did not exist before is removed.
void restoreDraftFileState(const PersistedFileState& state)
{
    if (!state.data) {
        std::error_code error;
        fs::remove(state.filePath, error);
        if (error) throw FileError(state.filePath, error.message());
        return;
    }
    if (state.filePath.has_parent_path()) files::createDirectories(state.filePath.parent_path());
    files::writeAtomically(state.filePath, *state.data);
}

/// Puts both records back as they were before an archive that failed, and
/// throws what stopped it; DraftArchiveRollbackError when a record could not
/// be put back. Each record by the seller's name for it, with the system's
/// reason, not the path of a file the seller never opens.
[[noreturn]] void undoFailedDraftArchive(const std::exception_ptr& finalizationError,
                                         const PersistedFileState& publishedState, const PersistedFileState& savedState)
{
    std::vector<std::string> rollbackErrors;
    const std::pair<const PersistedFileState*, const char*> records[] = {{&publishedState, "published listings"},
                                                                         {&savedState, "saved drafts"}};
    for (const auto& [state, record] : records) {
        try {
            restoreDraftFileState(*state);
        } catch (...) {
            rollbackErrors.push_back(std::string(record) + " (" + errorReason(std::current_exception()) + ")");
        }
    }
    if (rollbackErrors.empty()) std::rethrow_exception(finalizationError);
    throw DraftArchiveRollbackError(errorReason(finalizationError), std::move(rollbackErrors));
}

/// The saved drafts' order on load: newest first, equal dates in file order under a stable sort.
bool savedDraftCreatedLater(const SavedListingDraft& a, const SavedListingDraft& b)
{
    return a.createdAt > b.createdAt;
}

/// The file's drafts (with their encoded texts when asked for) with the
/// journal's changes laid over them: each draft a change names takes that
/// change's content (the last change naming it wins; a removal takes it
/// out), and drafts the file lacks go before the file's, in the order the
/// journal first names them.
DraftStorageCoordinator::SavedDraftsJournalState replaySavedDraftsJournal(
    const fs::path& journalPath, std::vector<SavedListingDraft>& drafts, std::vector<std::string>* encoded,
    std::vector<std::optional<SavedDraftFilePlace>>* places = nullptr)
{
    SavedDraftsJournal::Reading reading = SavedDraftsJournal::read(journalPath);
    DraftStorageCoordinator::SavedDraftsJournalState state{.length = reading.length,
                                                           .touchedDraftIDs = {},
                                                           .damage = std::move(reading.damage),
                                                           .readableRecords = std::move(reading.readableRecords),
                                                           .tornTailAt = reading.tornTailAt};
    if (reading.changes.empty()) return state;

    // The last word on each draft a change names: its content, or null when removed.
    std::unordered_map<Uuid, const SavedListingDraft*> latest;
    std::vector<Uuid> firstNamed;
    for (const SavedDraftsJournal::Change& change : reading.changes) {
        for (const Uuid& id : change.removedDraftIDs) {
            if (latest.insert_or_assign(id, nullptr).second) firstNamed.push_back(id);
        }
        for (const SavedListingDraft& draft : change.savedDrafts) {
            if (latest.insert_or_assign(draft.id, &draft).second) firstNamed.push_back(draft.id);
        }
    }
    for (const auto& [id, content] : latest) state.touchedDraftIDs.insert(id);

    std::unordered_set<Uuid> inFile;
    for (const SavedListingDraft& draft : drafts) inFile.insert(draft.id);
    std::vector<SavedListingDraft> replayed;
    std::vector<std::string> replayedEncoded;
    // A draft the journal names lies in the file no more as it is now.
    std::vector<std::optional<SavedDraftFilePlace>> replayedPlaces;
    std::vector<std::size_t> toEncode;
    replayed.reserve(drafts.size() + firstNamed.size());
    for (const Uuid& id : firstNamed) {
        const SavedListingDraft* content = latest[id];
        if (!content || inFile.contains(id)) continue;
        toEncode.push_back(replayed.size());
        replayed.push_back(*content);
        if (encoded) replayedEncoded.emplace_back();
        if (places) replayedPlaces.emplace_back();
    }
    for (std::size_t index = 0; index < drafts.size(); ++index) {
        const auto named = latest.find(drafts[index].id);
        if (named == latest.end()) {
            replayed.push_back(std::move(drafts[index]));
            if (encoded) replayedEncoded.push_back(std::move((*encoded)[index]));
            if (places) replayedPlaces.push_back((*places)[index]);
            continue;
        }
        if (!named->second) continue;
        toEncode.push_back(replayed.size());
        replayed.push_back(*named->second);
        if (encoded) replayedEncoded.emplace_back();
        if (places) replayedPlaces.emplace_back();
    }
    if (encoded) {
        forEachDraftRecordIndex(toEncode.size(), [&](std::size_t index) {
            replayedEncoded[toEncode[index]] = encodedDraftFileElementKeepingVersions(replayed[toEncode[index]]);
        });
        *encoded = std::move(replayedEncoded);
    }
    if (places) *places = std::move(replayedPlaces);
    drafts = std::move(replayed);
    return state;
}

/// The file's drafts in file order: each whose id an earlier one has takes
/// an id of its own, copies of the photo files it shares, and a text of its
/// own in place of the bytes at its place, which name the other's id.
void giveRepeatedSavedDraftIDsTheirOwn(std::vector<SavedListingDraft>& drafts, std::vector<std::string>& encoded,
                                       std::vector<std::optional<SavedDraftFilePlace>>& places,
                                       const fs::path& photoFolder, DraftStorageCoordinator::EncodedSavedDrafts& loaded)
{
    std::vector<std::size_t> repeated;
    std::unordered_set<Uuid> named;
    for (std::size_t index = 0; index < drafts.size(); ++index) {
        if (!named.insert(drafts[index].id).second) repeated.push_back(index);
    }
    if (repeated.empty()) return;
    std::unordered_map<std::string, int> draftsNaming;
    for (const SavedListingDraft& draft : drafts) {
        for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft)) ++draftsNaming[name];
    }
    for (const std::size_t index : repeated) {
        SavedListingDraft& draft = drafts[index];
        do {
            draft.id = Uuid::random();
        } while (!named.insert(draft.id).second);
        std::set<std::string> shared;
        for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft)) {
            if (draftsNaming[name] >= 2) shared.insert(name);
        }
        DraftStorageCoordinator::SharedPhotoCopies copies = DraftStorageCoordinator::giveSharedPhotosCopiesOfTheirOwn(
            draft, shared, photoFolder);
        for (const auto& [name, copy] : copies.copies) --draftsNaming[name];
        encoded[index] = encodedDraftFileElementKeepingVersions(draft);
        places[index].reset();
        loaded.givenTheirOwnIDs.push_back(draft.id);
        loaded.sharedPhotoCopies.emplace(draft.id, std::move(copies));
    }
}

/// After a whole write of the saved drafts: the journal's changes are in the
/// file now. True when no journal is left; one that cannot be removed still
/// reads over the file as the same drafts.
bool removeSupersededSavedDraftsJournal(const fs::path& journalPath)
{
    try {
        files::removeDurably(journalPath);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

} // namespace

fs::path DraftStorageCoordinator::savedDraftsJournalPath() const
{
    return SavedDraftsJournal::pathBeside(draftsFilePath);
}

std::vector<SavedListingDraft> DraftStorageCoordinator::loadSavedDrafts() const
{
    auto drafts = readDraftFileRecords<SavedListingDraft>(draftsFilePath);
    replaySavedDraftsJournal(savedDraftsJournalPath(), drafts, nullptr);
    std::stable_sort(drafts.begin(), drafts.end(), savedDraftCreatedLater);
    return drafts;
}

DraftStorageCoordinator::EncodedSavedDrafts DraftStorageCoordinator::loadEncodedSavedDrafts() const
{
    std::vector<std::optional<SavedDraftFilePlace>> places;
    EncodedSavedDrafts loaded;
    std::vector<SavedListingDraft> drafts = readDraftFileRecords<SavedListingDraft>(
        draftsFilePath, {.places = &places, .file = &loaded.file});
    std::vector<std::string> encoded(drafts.size());
    // Before the journal, whose changes name a draft by its id.
    giveRepeatedSavedDraftIDsTheirOwn(drafts, encoded, places, draftImagesDirectoryPath, loaded);
    SavedDraftsJournalState journal = replaySavedDraftsJournal(savedDraftsJournalPath(), drafts, &encoded, &places);
    std::vector<std::size_t> order(drafts.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return savedDraftCreatedLater(drafts[a], drafts[b]); });
    loaded.journal = std::move(journal);
    loaded.drafts.reserve(drafts.size());
    loaded.elements.reserve(drafts.size());
    loaded.places.reserve(drafts.size());
    for (const std::size_t index : order) {
        loaded.drafts.push_back(std::move(drafts[index]));
        loaded.elements.push_back(std::move(encoded[index]));
        loaded.places.push_back(places[index]);
    }
    return loaded;
}

std::vector<PublishedDraftRecord> DraftStorageCoordinator::loadPublishedDrafts() const
{
    auto records = readDraftFileRecords<PublishedDraftRecord>(publishedDraftsFilePath);
    std::stable_sort(records.begin(), records.end(), [](const PublishedDraftRecord& a, const PublishedDraftRecord& b) {
        return a.lastPublishedAt > b.lastPublishedAt;
    });
    // Grown part by part, the list has room for up to twice its records, and
    // the store keeps it for as long as it runs.
    records.shrink_to_fit();
    return records;
}

bool DraftStorageCoordinator::saveSavedDrafts(const std::vector<SavedListingDraft>& drafts,
                                              const BeforeWrite& beforeWrite) const
{
    writeDraftFile(draftsFilePath, drafts, beforeWrite);
    return removeSupersededSavedDraftsJournal(savedDraftsJournalPath());
}

std::string DraftStorageCoordinator::encodedSavedDraftFileElement(const SavedListingDraft& draft)
{
    return encodedDraftFileElement(draft);
}

std::vector<std::string> DraftStorageCoordinator::encodedSavedDraftFileElements(
    const std::vector<const SavedListingDraft*>& drafts)
{
    return encodedDraftFileElements(drafts);
}

bool DraftStorageCoordinator::saveEncodedSavedDrafts(const std::vector<std::string_view>& elements,
                                                     const BeforeWrite& beforeWrite) const
{
    if (beforeWrite) beforeWrite();
    writeEncodedDraftFile(draftsFilePath, elements);
    return removeSupersededSavedDraftsJournal(savedDraftsJournalPath());
}

namespace {

/// The bytes at `place`, which must be those its digest was taken of. Same
/// device, inode, size and time do not make the same bytes (a copy put in
/// place with its time kept): the write stops, and the old file stays as it is.
void readSavedDraftAt(const files::FileAtPlaces& source, const SavedDraftFilePlace& place, std::string& into,
                      const fs::path& file)
{
    source.readAt(place.offset, static_cast<std::size_t>(place.length), into);
    if (crypto::sha256(into) != place.digest)
        throw SavedDraftsFileChangedError(file.filename().string() + " no longer holds the drafts it was read with");
}

/// For each element placed where a load found it, the writer's own text of
/// its draft when the bytes there are laid out otherwise (another writer's,
/// edited by hand); empty for the others, and mostly for all. Checked on the
/// cores the UI thread leaves.
std::vector<std::string> textsOfDraftsLaidOutOtherwise(
    const std::optional<files::FileAtPlaces>& source,
    const std::vector<DraftStorageCoordinator::SavedDraftsFileElement>& elements,
    const std::function<void()>& stopIfAsked, const fs::path& file)
{
    std::vector<std::string> afresh(elements.size());
    forEachDraftRecordIndex(
        elements.size(),
        [&](std::size_t index) {
            const auto& place = elements[index].place;
            if (!place || place->asWritten) return;
            stopIfAsked();
            std::string bytes;
            readSavedDraftAt(*source, *place, bytes, file);
            std::string text = encodedDraftFileElement(parseJson(bytes).get<SavedListingDraft>());
            if (text != bytes) afresh[index] = std::move(text);
        },
        DraftRecordWork::besideTheSeller);
    return afresh;
}

} // namespace

DraftStorageCoordinator::SavedDraftsFileWritten DraftStorageCoordinator::saveSavedDraftsFile(
    const std::vector<SavedDraftsFileElement>& elements, const std::optional<FileIdentity>& placesIn,
    const BeforeWrite& beforeWrite, const std::function<bool()>& stopAsked,
    const std::function<void(const std::function<void()>& step)>& journalRemoval) const
{
    const auto stopIfAsked = [&] {
        if (stopAsked && stopAsked())
            throw SavedDraftsWriteStoppedError(draftsFilePath.filename().string() + " was not written: asked to stop");
    };
    // Opened before anything is done, the file read from is the one replaced,
    // whatever takes its name meanwhile.
    std::optional<files::FileAtPlaces> source;
    if (std::ranges::any_of(elements,
                            [](const SavedDraftsFileElement& element) { return element.place.has_value(); })) {
        source = files::FileAtPlaces::open(draftsFilePath);
        if (!source || !placesIn || source->identity() != *placesIn) {
            throw SavedDraftsFileChangedError(draftsFilePath.filename().string() +
                                              " is no longer the file its drafts were read from");
        }
    }
    const std::vector<std::string> afresh = textsOfDraftsLaidOutOtherwise(source, elements, stopIfAsked,
                                                                          draftsFilePath);
    // The digests of the texts written from memory, taken on all cores; a
    // copied draft's is the one its bytes are checked against.
    std::vector<std::array<std::uint8_t, 32>> digests(elements.size());
    forEachDraftRecordIndex(elements.size(), [&](std::size_t index) {
        const SavedDraftsFileElement& element = elements[index];
        if (!afresh[index].empty()) {
            digests[index] = crypto::sha256(afresh[index]);
        } else {
            digests[index] = element.place ? element.place->digest : crypto::sha256(element.text);
        }
    });
    if (beforeWrite) beforeWrite();
    std::string copied;
    SavedDraftsFileWritten written = writeDraftFileElements(
        draftsFilePath, elements.size(), [&](std::size_t index) -> std::string_view {
            stopIfAsked();
            const auto& place = elements[index].place;
            if (!afresh[index].empty()) return afresh[index];
            if (!place) return elements[index].text;
            readSavedDraftAt(*source, *place, copied, draftsFilePath);
            // The file replaced is let go by this thread, and nothing may hold it open past its rename.
            if (index + 1 == elements.size()) source.reset();
            return copied;
        });
    for (std::size_t index = 0; index < elements.size(); ++index) written.places[index].digest = digests[index];
    const auto removeJournal = [&] {
        written.journalGone = removeSupersededSavedDraftsJournal(savedDraftsJournalPath());
    };
    if (journalRemoval) {
        journalRemoval(removeJournal);
    } else {
        removeJournal();
    }
    return written;
}

std::uintmax_t DraftStorageCoordinator::appendSavedDraftsJournal(
    const std::vector<Uuid>& removedDraftIDs, const std::vector<std::string_view>& savedDraftElements) const
{
    if (draftsFilePath.has_parent_path()) files::createDirectories(draftsFilePath.parent_path());
    return SavedDraftsJournal::append(savedDraftsJournalPath(), removedDraftIDs, savedDraftElements);
}

void DraftStorageCoordinator::savePublishedDrafts(const std::vector<PublishedDraftRecord>& records,
                                                  const BeforeWrite& beforeWrite) const
{
    writeDraftFile(publishedDraftsFilePath, records, beforeWrite);
}

std::optional<DraftDamagedFile> DraftStorageCoordinator::setAsideUnreadableSavedDrafts(Date now,
                                                                                       std::string reason) const
{
    return setAsideUnreadableDraftFile(draftsFilePath, now, std::move(reason));
}

std::optional<DraftDamagedFile> DraftStorageCoordinator::setAsideUnreadablePublishedDrafts(Date now,
                                                                                           std::string reason) const
{
    return setAsideUnreadableDraftFile(publishedDraftsFilePath, now, std::move(reason));
}

std::set<std::string> DraftStorageCoordinator::referencedImageFilenames(const SavedListingDraft& draft)
{
    std::set<std::string> names;
    for (const auto& image : draft.images) names.insert(image.storedFilename);
    for (const auto& version : draft.versionHistory) {
        for (const auto& image : version.images) names.insert(image.storedFilename);
    }
    return names;
}

namespace {

/// Whether a stored name may read otherwise once trimmed, as a removal trims
/// it: one of the usual shape (a UUID, a dot and an extension of letters and
/// digits) starts and ends with a letter or digit, and is looked up as it is.
bool storedPhotoNameMayBeTrimmed(std::string_view name)
{
    const auto plain = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    return !name.empty() && (!plain(name.front()) || !plain(name.back()));
}

} // namespace

void DraftStorageCoordinator::forgetNamedStoredPhotos(std::unordered_set<std::string>& names,
                                                      std::span<const SavedListingDraft> savedDrafts,
                                                      std::span<const PublishedDraftRecord> publishedDrafts)
{
    // A change lets a few photos go, and a workspace's drafts name hundreds
    // of thousands: those few are compared as they are, without hashing
    // every name the drafts hold.
    constexpr std::size_t fewNamesAtMost = 32;
    const bool hashed = names.size() > fewNamesAtMost;
    std::vector<std::string> few;
    if (!hashed) few.assign(names.begin(), names.end());
    const auto forgetName = [&](std::string_view stored) {
        if (hashed) {
            names.erase(std::string(stored));
            return;
        }
        const auto found = std::find(few.begin(), few.end(), stored);
        if (found == few.end()) return;
        names.erase(*found);
        few.erase(found);
    };
    const auto forget = [&](const std::vector<SavedDraftImage>& images) {
        for (const SavedDraftImage& image : images) {
            forgetName(image.storedFilename);
            if (storedPhotoNameMayBeTrimmed(image.storedFilename)) forgetName(text::trimmed(image.storedFilename));
        }
    };
    for (const SavedListingDraft& draft : savedDrafts) {
        if (names.empty()) return;
        forget(draft.images);
        for (const SavedDraftVersion& version : draft.versionHistory) forget(version.images);
    }
    for (const PublishedDraftRecord& record : publishedDrafts) {
        if (names.empty()) return;
        forget(record.images);
    }
}

namespace {

std::uint64_t storedPhotoNameKey(std::string_view name)
{
    const std::uint64_t key = std::hash<std::string_view>{}(name);
    // Nought marks a slot that holds no key.
    return key == 0 ? 1 : key;
}

/// The trimmed candidates, blank and repeated ones left out, in the order first given.
std::vector<std::string> trimmedStoredPhotoCandidates(const std::vector<std::string>& candidates)
{
    std::vector<std::string> ordered;
    std::unordered_set<std::string> names;
    for (const std::string& candidate : candidates) {
        std::string name = text::trimmed(candidate);
        if (!name.empty() && names.insert(name).second) ordered.push_back(std::move(name));
    }
    return ordered;
}

} // namespace

void DraftStorageCoordinator::StoredPhotoNameCounts::clear()
{
    slots_.clear();
    used_ = 0;
}

void DraftStorageCoordinator::StoredPhotoNameCounts::change(const SavedListingDraft& draft, int by)
{
    change(draft.images, by);
    for (const SavedDraftVersion& version : draft.versionHistory) change(version.images, by);
}

void DraftStorageCoordinator::StoredPhotoNameCounts::change(const std::vector<SavedDraftImage>& images, int by)
{
    // As forgetNamedStoredPhotos reads a stored name: as it is, and trimmed when that may read otherwise.
    for (const SavedDraftImage& image : images) {
        changeName(image.storedFilename, by);
        if (storedPhotoNameMayBeTrimmed(image.storedFilename)) {
            const std::string trimmed = text::trimmed(image.storedFilename);
            if (trimmed != image.storedFilename) changeName(trimmed, by);
        }
    }
}

std::size_t DraftStorageCoordinator::StoredPhotoNameCounts::slotOf(std::uint64_t key) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(key ^ (key >> 29)) & mask;
    while (slots_[at].key != 0 && slots_[at].key != key) at = (at + 1) & mask;
    return at;
}

void DraftStorageCoordinator::StoredPhotoNameCounts::grow()
{
    std::vector<Slot> old = std::move(slots_);
    std::size_t live = 0;
    for (const Slot& slot : old) live += slot.count > 0 ? 1 : 0;
    std::size_t size = 1024;
    while (size < live * 4) size *= 2;
    slots_.assign(size, Slot{});
    used_ = 0;
    for (const Slot& slot : old) {
        if (slot.count == 0) continue;
        slots_[slotOf(slot.key)] = slot;
        ++used_;
    }
}

void DraftStorageCoordinator::StoredPhotoNameCounts::changeName(std::string_view name, int by)
{
    if (name.empty()) return;
    if (by > 0 && (slots_.empty() || (used_ + 1) * 10 > slots_.size() * 7)) grow();
    if (slots_.empty()) return;
    const std::uint64_t key = storedPhotoNameKey(name);
    Slot& slot = slots_[slotOf(key)];
    if (slot.key == 0) {
        // A name never counted has nothing to take away.
        if (by < 0) return;
        slot.key = key;
        ++used_;
    }
    // A count that reached its top stays there: the names it stands for are kept for good.
    if (slot.count == std::numeric_limits<std::uint32_t>::max()) return;
    if (by > 0) {
        ++slot.count;
    } else if (slot.count > 0) {
        --slot.count;
    }
}

std::uint32_t DraftStorageCoordinator::StoredPhotoNameCounts::count(std::string_view trimmedName) const
{
    if (slots_.empty()) return 0;
    const Slot& slot = slots_[slotOf(storedPhotoNameKey(trimmedName))];
    return slot.key != 0 ? slot.count : 0;
}

std::vector<std::string> DraftStorageCoordinator::unnamedStoredPhotoNames(const std::vector<std::string>& candidates,
                                                                          const StoredPhotoNameCounts& counts,
                                                                          const StoredPhotoNameCounts* leaving)
{
    std::vector<std::string> ordered = trimmedStoredPhotoCandidates(candidates);
    std::erase_if(ordered, [&](const std::string& name) {
        const std::uint32_t all = counts.count(name);
        if (all == std::numeric_limits<std::uint32_t>::max()) return true;
        return all > (leaving ? leaving->count(name) : 0);
    });
    return ordered;
}

std::vector<std::string> DraftStorageCoordinator::unnamedStoredPhotoNames(
    const std::vector<std::string>& candidates, std::span<const SavedListingDraft> savedDrafts,
    std::span<const PublishedDraftRecord> publishedDrafts)
{
    std::vector<std::string> ordered = trimmedStoredPhotoCandidates(candidates);
    std::unordered_set<std::string> names(ordered.begin(), ordered.end());
    if (names.empty()) return {};
    forgetNamedStoredPhotos(names, savedDrafts, publishedDrafts);
    std::erase_if(ordered, [&names](const std::string& name) { return !names.contains(name); });
    return ordered;
}

DraftStorageCoordinator::SharedPhotoCopies DraftStorageCoordinator::giveSharedPhotosCopiesOfTheirOwn(
    SavedListingDraft& draft, const std::set<std::string>& shared, const fs::path& photoFolder)
{
    SharedPhotoCopies answer;
    // In the order the seller sees them: the draft's photos, then its versions'.
    std::set<std::string> tried;
    const auto copy = [&](const SavedDraftImage& image) {
        const std::string& name = image.storedFilename;
        if (!shared.contains(name) || !tried.insert(name).second) return;
        const std::optional<fs::path> source = readableStoredImageFile(photoFolder, name);
        if (!source) return;
        try {
            answer.copies[name] = copyStoredImageFile(*source, photoFolder, image.originalFilename);
        } catch (const std::exception& error) {
            answer.leftShared.insert(name);
            answer.leftSharedOriginalFilenames.push_back(image.originalFilename);
            if (answer.failure.empty()) {
                const auto* storageError = dynamic_cast<const DraftStorageError*>(&error);
                answer.failure = storageError && !storageError->reason().empty() ? storageError->reason()
                                                                                 : std::string(error.what());
            }
        }
    };
    for (const SavedDraftImage& image : draft.images) copy(image);
    for (const SavedDraftVersion& version : draft.versionHistory) {
        for (const SavedDraftImage& image : version.images) copy(image);
    }
    const auto renamed = [&answer](std::vector<SavedDraftImage>& images) {
        for (SavedDraftImage& image : images) {
            if (const auto copy = answer.copies.find(image.storedFilename); copy != answer.copies.end())
                image.storedFilename = copy->second;
        }
    };
    renamed(draft.images);
    for (SavedDraftVersion& version : draft.versionHistory) renamed(version.images);
    return answer;
}

std::string DraftStorageCoordinator::copyStoredImageFile(const fs::path& sourceFilePath,
                                                         const fs::path& destinationDirectoryPath,
                                                         std::string_view photoName)
{
    // The source may be any file the seller picked; only the folder written into is ours.
    if (isLinkedPhotoFolder(destinationDirectoryPath)) refuseLinkedPhotoFolder(destinationDirectoryPath);
    std::string extension = sourceFilePath.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    if (extension.empty()) extension = "img";
    const std::string name = Uuid::random().uuidString() + "." + extension;
    const auto destination = storedImageFilePath(destinationDirectoryPath, name);
    if (!destination) {
        throw DraftStorageError(DraftStorageError::Code::unsafeStoredImageName,
                                "The photo " + sourceFilePath.filename().string() +
                                    " has an extension that cannot be part of a stored photo name.");
    }
    try {
        files::copyFileAtomically(sourceFilePath, *destination);
    } catch (const FileError& error) {
        // The photo by the seller's own name, and the side that failed: the
        // file read, or the copy written (a full or read-only disk). Not the
        // folder's path: a pending sign-in's folder moves with the sign-in,
        // and the seller never opens it.
        const std::string photo = photoName.empty() ? sourceFilePath.filename().string() : std::string(photoName);
        const std::string& why = error.plainReason();
        throw DraftStorageError(DraftStorageError::Code::photoNotCopied,
                                error.path() == sourceFilePath
                                    ? "The photo " + photo + " could not be read: " + why + "."
                                    : "The photo " + photo + " could not be copied: " + why + ".",
                                why);
    }
    return name;
}

std::vector<SavedDraftImage> DraftStorageCoordinator::copySavedDraftImages(const std::vector<SavedDraftImage>& images,
                                                                           const fs::path& sourceDirectoryPath,
                                                                           const fs::path& destinationDirectoryPath)
{
    std::vector<SavedDraftImage> copies;
    copies.reserve(images.size());
    if (images.empty()) return copies;
    if (isLinkedPhotoFolder(sourceDirectoryPath)) refuseLinkedPhotoFolder(sourceDirectoryPath);
    if (isLinkedPhotoFolder(destinationDirectoryPath)) refuseLinkedPhotoFolder(destinationDirectoryPath);
    for (const auto& image : images) {
        const auto source = storedImageFilePath(sourceDirectoryPath, image.storedFilename);
        if (!source) {
            throw DraftStorageError(DraftStorageError::Code::unsafeStoredImageName,
                                    "The stored file name of image " + image.originalFilename +
                                        " is not a plain file name, so it was not copied.");
        }
        if (!fs::exists(fs::symlink_status(*source))) {
            throw DraftStorageError(DraftStorageError::Code::missingSourceImage,
                                    "Missing source image " + image.originalFilename + ".");
        }
        // A link that leads out of the folder (or to no file) is no photo of the draft's.
        const auto readable = readableStoredImageFile(sourceDirectoryPath, image.storedFilename);
        if (!readable) refuseUnreadablePhoto(image.originalFilename);
        const std::string storedName = copyStoredImageFile(*readable, destinationDirectoryPath, image.originalFilename);
        copies.emplace_back(Uuid::random(), image.originalFilename, storedName, image.rotationDegrees);
    }
    return copies;
}

std::set<Uuid> DraftStorageCoordinator::savedDraftsPublishedSinceSaved(
    const std::vector<SavedListingDraft>& savedDrafts, const std::vector<PublishedDraftRecord>& publishedDrafts)
{
    // The latest publish of each source draft.
    std::unordered_map<Uuid, Date> latestPublish;
    for (const PublishedDraftRecord& record : publishedDrafts) {
        for (const PublishedDraftPublishEvent& event : record.publishEvents) {
            const auto [at, inserted] = latestPublish.try_emplace(record.sourceDraftID, event.publishedAt);
            if (!inserted && event.publishedAt > at->second) at->second = event.publishedAt;
        }
    }
    std::set<Uuid> published;
    if (latestPublish.empty()) return published;
    for (const SavedListingDraft& draft : savedDrafts) {
        const auto found = latestPublish.find(draft.id);
        if (found != latestPublish.end() && found->second >= draft.lastSavedAt.value_or(draft.createdAt))
            published.insert(draft.id);
    }
    return published;
}

std::vector<fs::path> DraftStorageCoordinator::keptAsideCopies() const
{
    std::vector<std::string> prefixes;
    for (const fs::path& file : {draftsFilePath, publishedDraftsFilePath, savedDraftsJournalPath()}) {
        if (!file.empty()) prefixes.push_back(file.filename().string() + ".");
    }
    std::set<fs::path> folders;
    for (const fs::path& file : {draftsFilePath, publishedDraftsFilePath}) {
        if (!file.empty()) folders.insert(file.parent_path());
    }
    std::vector<fs::path> copies;
    for (const fs::path& folder : folders) {
        std::error_code error;
        fs::directory_iterator entry(folder, error);
        for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            for (const std::string& prefix : prefixes) {
                if (!name.starts_with(prefix)) continue;
                const std::string_view rest = std::string_view(name).substr(prefix.size());
                if (rest.starts_with("damaged-") || rest.starts_with("replaced-") || rest.starts_with("incoming-")) {
                    copies.push_back(entry->path());
                    break;
                }
            }
        }
    }
    return copies;
}

namespace {

/// A name the store gives a stored photo: a UUID, a dot and an extension of letters and digits.
bool isStoredPhotoFileName(std::string_view name)
{
    constexpr std::size_t uuidTextLength = 36;
    constexpr std::size_t extensionMaximumLength = 16;
    if (name.size() < uuidTextLength + 2 || name[uuidTextLength] != '.') return false;
    const std::string_view extension = name.substr(uuidTextLength + 1);
    if (extension.size() > extensionMaximumLength) return false;
    for (const char c : extension) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return false;
    }
    return Uuid::parse(name.substr(0, uuidTextLength)).has_value();
}

constexpr std::size_t storedPhotoUuidLength = 36;
constexpr std::size_t storedPhotoExtensionMaximumLength = 16;

/// Adds each stored photo name in `text` whose extension ends before
/// `scanEnd` (a name running past it is found with the next part's bytes).
void addStoredPhotoNames(std::string_view text, std::size_t scanEnd, std::set<std::string>& names)
{
    const auto isNameCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    for (std::size_t dot = text.find('.', storedPhotoUuidLength); dot != std::string_view::npos && dot < scanEnd;
         dot = text.find('.', dot + 1)) {
        const std::size_t start = dot - storedPhotoUuidLength;
        // The UUID's hyphens first: most dots in a draft file are no photo's.
        if (text[start + 8] != '-' || text[start + 13] != '-' || text[start + 18] != '-' || text[start + 23] != '-')
            continue;
        std::size_t end = dot + 1;
        while (end < text.size() && end - dot <= storedPhotoExtensionMaximumLength && isNameCharacter(text[end])) ++end;
        const std::string_view name = text.substr(start, end - start);
        if (isStoredPhotoFileName(name)) names.insert(std::string(name));
    }
}

} // namespace

std::optional<std::set<std::string>> DraftStorageCoordinator::storedPhotoNamesIn(const std::vector<fs::path>& files)
{
    // A name is at most this long, so this much of one part is looked at again with the next.
    constexpr std::size_t overlap = storedPhotoUuidLength + 1 + storedPhotoExtensionMaximumLength + 1;
    std::set<std::string> names;
    for (const fs::path& file : files) {
        std::string carried;
        try {
            const bool found = files::readInParts(file, draftFileReadPartBytes, [&](std::string_view part) {
                std::string text = carried;
                text.append(part);
                addStoredPhotoNames(text, text.size() > overlap ? text.size() - overlap : 0, names);
                carried = text.substr(text.size() > 2 * overlap ? text.size() - 2 * overlap : 0);
            });
            if (!found) return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        addStoredPhotoNames(carried, carried.size(), names);
    }
    return names;
}

namespace {

/// A regular file with a stored photo's name, in a folder that is no link, last changed before `before`.
bool isOldStoredPhotoFile(const fs::path& file, Date before)
{
    if (!isStoredPhotoFileName(file.filename().string()) || isLinkedPhotoFolder(file.parent_path())) return false;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file, error))) return false;
    const fs::file_time_type modified = fs::last_write_time(file, error);
    if (error) return false;
    return std::chrono::time_point_cast<Date::duration>(std::chrono::file_clock::to_sys(modified)) < before;
}

} // namespace

std::vector<fs::path> DraftStorageCoordinator::oldStoredPhotoFiles(const std::vector<fs::path>& folders, Date before)
{
    std::vector<fs::path> found;
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (isLinkedPhotoFolder(folder) || !fs::is_directory(fs::symlink_status(folder, error))) continue;
        fs::directory_iterator entry(folder, error);
        for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
            if (isOldStoredPhotoFile(entry->path(), before)) found.push_back(entry->path());
        }
    }
    return found;
}

std::vector<fs::path> DraftStorageCoordinator::removeOldStoredPhotoFiles(const std::vector<fs::path>& files,
                                                                         Date before)
{
    std::vector<fs::path> removed;
    for (const fs::path& file : files) {
        std::error_code error;
        if (isOldStoredPhotoFile(file, before) && fs::remove(file, error) && !error) removed.push_back(file);
    }
    return removed;
}

void DraftStorageCoordinator::deleteStoredImages(const std::vector<std::string>& storedFilenames,
                                                 const fs::path& directoryPath)
{
    // Through a folder that is a link, a removal would reach whatever it leads to.
    if (isLinkedPhotoFolder(directoryPath)) return;
    std::set<std::string> seen;
    for (const auto& raw : storedFilenames) {
        const std::string name = text::trimmed(raw);
        if (name.empty() || !seen.insert(name).second) continue;
        const auto file = storedImageFilePath(directoryPath, name);
        if (!file) continue;
        // The folder's own entry goes: a link is removed, never what it leads to.
        std::error_code error;
        if (fs::is_regular_file(fs::symlink_status(*file)) || fs::is_symlink(fs::symlink_status(*file)))
            fs::remove(*file, error);
    }
}

namespace {

/// The archived draft's photo names that neither list of the archive names:
/// a copy of the draft whose own copies could not be made keeps the files it
/// shares with it.
std::vector<std::string> photosOnlyTheArchivedDraftNamed(const SavedListingDraft& draft,
                                                         const DraftStorageCoordinator::ArchiveResult& result)
{
    const std::set<std::string> referenced = DraftStorageCoordinator::referencedImageFilenames(draft);
    return DraftStorageCoordinator::unnamedStoredPhotoNames(
        std::vector<std::string>(referenced.begin(), referenced.end()), result.savedDrafts, result.publishedDrafts);
}

} // namespace

DraftStorageCoordinator::ArchiveResult DraftStorageCoordinator::archivePublishedDraft(
    const ArchiveRequest& request) const
{
    const auto found = std::find_if(request.savedDrafts.begin(), request.savedDrafts.end(),
                                    [&](const SavedListingDraft& draft) { return draft.id == request.draftID; });
    if (found == request.savedDrafts.end()) return {request.savedDrafts, request.publishedDrafts, {}};
    const SavedListingDraft& draft = *found;

    PublishedDraftPublishEvent event;
    event.id = Uuid::random();
    event.publishedAt = request.now;
    event.environment = request.environment;
    event.sku = request.result.sku;
    event.offerID = request.result.offerID;
    event.listingID = request.result.listingID;
    event.listingURL = request.result.listingURL;
    event.uploadLogPath = request.uploadLogPath;

    const PersistedFileState savedState = captureDraftFileState(draftsFilePath);
    const PersistedFileState publishedState = captureDraftFileState(publishedDraftsFilePath);

    const std::vector<SavedDraftImage> copiedImages = copySavedDraftImages(request.images, draftImagesDirectoryPath,
                                                                           publishedDraftImagesFolder);

    PublishedDraftRecord record;
    record.id = Uuid::random();
    record.sourceDraftID = request.draftID;
    record.sourceRowID = draft.sourceRowID;
    record.sourceRunTypeName = draft.sourceRunTypeName;
    record.originalDraftCreatedAt = draft.createdAt;
    record.lastPublishedAt = request.now;
    record.identifiedItem = draft.identifiedItem;
    record.suggestedPrice = text::trimmed(request.snapshot.listPrice);
    record.editorSnapshot = request.snapshot;
    record.images = copiedImages;
    record.legacyShippingDetails = request.legacyShippingDetails;
    record.publishEvents = {event};
    record.runResult = draft.runResult;

    ArchiveResult result;
    result.publishedDrafts.reserve(request.publishedDrafts.size() + 1);
    result.publishedDrafts.push_back(std::move(record));
    result.publishedDrafts.insert(result.publishedDrafts.end(), request.publishedDrafts.begin(),
                                  request.publishedDrafts.end());
    std::stable_sort(result.publishedDrafts.begin(), result.publishedDrafts.end(),
                     [](const PublishedDraftRecord& a, const PublishedDraftRecord& b) {
                         return a.lastPublishedAt > b.lastPublishedAt;
                     });
    result.savedDrafts.reserve(request.savedDrafts.size() - 1);
    for (auto it = request.savedDrafts.begin(); it != request.savedDrafts.end(); ++it) {
        if (it != found) result.savedDrafts.push_back(*it);
    }
    result.removedSavedDraftImageFilenames = photosOnlyTheArchivedDraftNamed(draft, result);

    try {
        writeDraftFile(publishedDraftsFilePath, result.publishedDrafts, request.beforeSavePublishedDrafts);
        SavedDraftsFileWritten saved = writeDraftFile(draftsFilePath, result.savedDrafts, request.beforeSaveSavedDrafts,
                                                      DraftFilePlaceDigests::taken);
        result.savedDraftsFile = saved.file;
        result.savedDraftPlaces = std::move(saved.places);
    } catch (...) {
        const std::exception_ptr finalizationError = std::current_exception();
        std::vector<std::string> copiedNames;
        for (const auto& image : copiedImages) copiedNames.push_back(image.storedFilename);
        deleteStoredImages(copiedNames, publishedDraftImagesFolder);

        undoFailedDraftArchive(finalizationError, publishedState, savedState);
    }
    return result;
}

} // namespace quendral

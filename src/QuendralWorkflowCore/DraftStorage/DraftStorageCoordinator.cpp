#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

namespace fs = std::filesystem;

DraftStorageError::DraftStorageError(Code code, const std::string& description)
    : std::runtime_error(description), code_(code)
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

/// The byte ranges of the top-level array's elements. Each draft is then read
/// on its own, so a file of hundreds of megabytes never becomes one document
/// in memory. Only the structure is checked here; each element is parsed in full.
std::vector<std::string_view> draftFileArrayElements(std::string_view text)
{
    const auto isBlankByte = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t position = 0;
    while (position < text.size() && isBlankByte(text[position])) ++position;
    if (position == text.size() || text[position] != '[') throw JsonReadError("expected an array of records");
    ++position;

    std::vector<std::string_view> elements;
    std::size_t elementStart = position;
    int depth = 0;
    bool inString = false;
    bool sawContent = false;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (inString) {
            if (c == '\\') {
                ++position;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            sawContent = true;
        } else if (c == '[' || c == '{') {
            if (++depth > draftFileMaximumNesting) throw JsonReadError("records nested too deeply");
            sawContent = true;
        } else if (depth > 0 && (c == ']' || c == '}')) {
            --depth;
        } else if (depth == 0 && c == ',') {
            elements.push_back(text.substr(elementStart, position - elementStart));
            elementStart = position + 1;
            sawContent = false;
        } else if (depth == 0 && c == ']') {
            if (sawContent || !elements.empty()) elements.push_back(text.substr(elementStart, position - elementStart));
            ++position;
            while (position < text.size() && isBlankByte(text[position])) ++position;
            if (position != text.size()) throw JsonReadError("unexpected text after the array of records");
            return elements;
        } else if (!isBlankByte(c)) {
            sawContent = true;
        }
    }
    throw JsonReadError("the array of records is not closed");
}

/// Runs `work(index)` for every record index, spread over the machine's
/// cores: records are independent, and a workspace's file can hold hundreds of
/// megabytes. Each thread takes one run of indices in order, so the error
/// rethrown is always that of the first failing record.
template <class Work>
void forEachDraftRecordIndex(std::size_t count, const Work& work)
{
    constexpr std::size_t recordsPerThreadAtLeast = 64;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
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

/// The file's records; with `encoded`, also each record encoded again as a
/// write would put it in the file, on the same cores.
template <class Record>
std::vector<Record> readDraftFileRecords(const fs::path& fileURL, std::vector<std::string>* encoded = nullptr)
{
    if (!fs::exists(fs::symlink_status(fileURL))) return {};
    const Bytes bytes = files::readFile(fileURL);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::vector<std::string_view> elements = draftFileArrayElements(text);
    std::vector<Record> records(elements.size());
    if (encoded) encoded->assign(elements.size(), std::string());
    forEachDraftRecordIndex(elements.size(), [&](std::size_t index) {
        try {
            records[index] = parseJson(elements[index]).get<Record>();
        } catch (const JsonReadError& error) {
            throw JsonReadError("record " + std::to_string(index + 1) + ": " + error.what());
        }
        if (encoded) (*encoded)[index] = encodedDraftFileElement(records[index]);
    });
    return records;
}

template <class Record>
std::string encodedDraftFileElement(const Record& record)
{
    const std::string element = prettySorted(Json(record));
    std::string indented;
    indented.reserve(element.size() + element.size() / 8 + 2);
    indented += "  ";
    std::size_t start = 0;
    for (std::size_t end = element.find('\n'); end != std::string::npos; end = element.find('\n', start)) {
        indented.append(element, start, end + 1 - start);
        indented += "  ";
        start = end + 1;
    }
    indented.append(element, start);
    return indented;
}

/// The file's text as pieces written one after the other: the encoded
/// elements, in order, between the array's brackets and separators. The
/// elements are never joined, so a large file costs no second copy in memory.
std::vector<std::string_view> draftFileTextPieces(const std::vector<std::string_view>& elements)
{
    if (elements.empty()) return {"[]"};
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * elements.size() + 1);
    pieces.emplace_back("[\n");
    for (std::size_t index = 0; index < elements.size(); ++index) {
        pieces.push_back(elements[index]);
        pieces.emplace_back(index + 1 < elements.size() ? ",\n" : "\n");
    }
    pieces.emplace_back("]");
    return pieces;
}

/// Writes a draft file from its encoded elements, in order, atomically: the
/// array pretty-printed with sorted keys, exactly as one document would print.
void writeEncodedDraftFile(const fs::path& fileURL, const std::vector<std::string_view>& elements)
{
    if (fileURL.has_parent_path()) files::createDirectories(fileURL.parent_path());
    const std::vector<std::string_view> pieces = draftFileTextPieces(elements);
    files::writePiecesAtomically(fileURL, pieces);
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

template <class Record>
void writeDraftFile(const fs::path& fileURL, const std::vector<Record>& records,
                    const DraftStorageCoordinator::BeforeWrite& beforeWrite)
{
    if (beforeWrite) beforeWrite();
    std::vector<const Record*> pointers;
    pointers.reserve(records.size());
    for (const auto& record : records) pointers.push_back(&record);
    const std::vector<std::string> elements = encodedDraftFileElements(pointers);
    writeEncodedDraftFile(fileURL, std::vector<std::string_view>(elements.begin(), elements.end()));
}

std::optional<DraftDamagedFile> setAsideUnreadableDraftFile(const fs::path& fileURL, Date now, std::string reason)
{
    if (!fs::exists(fs::symlink_status(fileURL))) return std::nullopt;
    return DraftDamagedFile{fileURL, files::setAsideDamagedFile(fileURL, now), std::move(reason)};
}

/// A draft file as it was before an archive: its bytes, or none when there was no file.
struct PersistedFileState {
    fs::path fileURL;
    std::optional<Bytes> data;
};

PersistedFileState captureDraftFileState(const fs::path& fileURL)
{
    const auto status = fs::status(fileURL);
    if (fs::is_directory(status)) {
        throw DraftStorageError(DraftStorageError::Code::storageFileIsDirectory, "Expected draft storage file at " +
                                                                                     fileURL.filename().string() +
                                                                                     ", but found a directory.");
    }
    if (fs::exists(status)) return {fileURL, files::readFile(fileURL)};
    return {fileURL, std::nullopt};
}

/// Puts a file back as captured. The captured bytes are written atomically
/// over whatever is there, so a failed restore never leaves the file missing;
/// only a file that did not exist before is removed.
void restoreDraftFileState(const PersistedFileState& state)
{
    if (!state.data) {
        std::error_code error;
        fs::remove(state.fileURL, error);
        if (error) throw FileError(state.fileURL, error.message());
        return;
    }
    if (state.fileURL.has_parent_path()) files::createDirectories(state.fileURL.parent_path());
    files::writeAtomically(state.fileURL, *state.data);
}

std::string draftStorageErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

/// The saved drafts' order on load: newest first, equal dates in file order under a stable sort.
bool savedDraftCreatedLater(const SavedListingDraft& a, const SavedListingDraft& b)
{
    return a.createdAt > b.createdAt;
}

} // namespace

std::vector<SavedListingDraft> DraftStorageCoordinator::loadSavedDrafts() const
{
    auto drafts = readDraftFileRecords<SavedListingDraft>(draftsFileURL);
    std::stable_sort(drafts.begin(), drafts.end(), savedDraftCreatedLater);
    return drafts;
}

DraftStorageCoordinator::EncodedSavedDrafts DraftStorageCoordinator::loadEncodedSavedDrafts() const
{
    std::vector<std::string> encoded;
    std::vector<SavedListingDraft> drafts = readDraftFileRecords<SavedListingDraft>(draftsFileURL, &encoded);
    std::vector<std::size_t> order(drafts.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return savedDraftCreatedLater(drafts[a], drafts[b]); });
    EncodedSavedDrafts loaded;
    loaded.drafts.reserve(drafts.size());
    loaded.elements.reserve(drafts.size());
    for (const std::size_t index : order) {
        loaded.drafts.push_back(std::move(drafts[index]));
        loaded.elements.push_back(std::move(encoded[index]));
    }
    return loaded;
}

std::vector<PublishedDraftRecord> DraftStorageCoordinator::loadPublishedDrafts() const
{
    auto records = readDraftFileRecords<PublishedDraftRecord>(publishedDraftsFileURL);
    std::stable_sort(records.begin(), records.end(), [](const PublishedDraftRecord& a, const PublishedDraftRecord& b) {
        return a.lastPublishedAt > b.lastPublishedAt;
    });
    return records;
}

void DraftStorageCoordinator::saveSavedDrafts(const std::vector<SavedListingDraft>& drafts,
                                              const BeforeWrite& beforeWrite) const
{
    writeDraftFile(draftsFileURL, drafts, beforeWrite);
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

void DraftStorageCoordinator::saveEncodedSavedDrafts(const std::vector<std::string_view>& elements,
                                                     const BeforeWrite& beforeWrite) const
{
    if (beforeWrite) beforeWrite();
    writeEncodedDraftFile(draftsFileURL, elements);
}

void DraftStorageCoordinator::savePublishedDrafts(const std::vector<PublishedDraftRecord>& records,
                                                  const BeforeWrite& beforeWrite) const
{
    writeDraftFile(publishedDraftsFileURL, records, beforeWrite);
}

std::optional<DraftDamagedFile> DraftStorageCoordinator::setAsideUnreadableSavedDrafts(Date now,
                                                                                       std::string reason) const
{
    return setAsideUnreadableDraftFile(draftsFileURL, now, std::move(reason));
}

std::optional<DraftDamagedFile> DraftStorageCoordinator::setAsideUnreadablePublishedDrafts(Date now,
                                                                                           std::string reason) const
{
    return setAsideUnreadableDraftFile(publishedDraftsFileURL, now, std::move(reason));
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

std::string DraftStorageCoordinator::copyStoredImageFile(const fs::path& sourceFileURL,
                                                         const fs::path& destinationDirectoryURL)
{
    // The source may be any file the seller picked; only the folder written into is ours.
    if (isLinkedPhotoFolder(destinationDirectoryURL)) refuseLinkedPhotoFolder(destinationDirectoryURL);
    std::string extension = sourceFileURL.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    if (extension.empty()) extension = "img";
    const std::string name = Uuid::random().uuidString() + "." + extension;
    const auto destination = storedImageFilePath(destinationDirectoryURL, name);
    if (!destination) {
        throw DraftStorageError(DraftStorageError::Code::unsafeStoredImageName,
                                "The photo " + sourceFileURL.filename().string() +
                                    " has an extension that cannot be part of a stored photo name.");
    }
    if (fs::exists(fs::symlink_status(*destination))) {
        std::error_code error;
        fs::remove(*destination, error);
        if (error) throw FileError(*destination, error.message());
    }
    std::error_code error;
    fs::copy_file(sourceFileURL, *destination, error);
    if (error) throw FileError(sourceFileURL, "could not be copied: " + error.message());
    return name;
}

std::vector<SavedDraftImage> DraftStorageCoordinator::copySavedDraftImages(const std::vector<SavedDraftImage>& images,
                                                                           const fs::path& sourceDirectoryURL,
                                                                           const fs::path& destinationDirectoryURL)
{
    std::vector<SavedDraftImage> copies;
    copies.reserve(images.size());
    if (images.empty()) return copies;
    if (isLinkedPhotoFolder(sourceDirectoryURL)) refuseLinkedPhotoFolder(sourceDirectoryURL);
    if (isLinkedPhotoFolder(destinationDirectoryURL)) refuseLinkedPhotoFolder(destinationDirectoryURL);
    for (const auto& image : images) {
        const auto source = storedImageFilePath(sourceDirectoryURL, image.storedFilename);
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
        const auto readable = readableStoredImageFile(sourceDirectoryURL, image.storedFilename);
        if (!readable) refuseUnreadablePhoto(image.originalFilename);
        const std::string storedName = copyStoredImageFile(*readable, destinationDirectoryURL);
        copies.emplace_back(Uuid::random(), image.originalFilename, storedName, image.rotationDegrees);
    }
    return copies;
}

void DraftStorageCoordinator::deleteStoredImages(const std::vector<std::string>& storedFilenames,
                                                 const fs::path& directoryURL)
{
    // Through a folder that is a link, a removal would reach whatever it leads to.
    if (isLinkedPhotoFolder(directoryURL)) return;
    std::set<std::string> seen;
    for (const auto& raw : storedFilenames) {
        const std::string name = text::trimmed(raw);
        if (name.empty() || !seen.insert(name).second) continue;
        const auto file = storedImageFilePath(directoryURL, name);
        if (!file) continue;
        // The folder's own entry goes: a link is removed, never what it leads to.
        std::error_code error;
        if (fs::is_regular_file(fs::symlink_status(*file)) || fs::is_symlink(fs::symlink_status(*file)))
            fs::remove(*file, error);
    }
}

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

    const PersistedFileState savedState = captureDraftFileState(draftsFileURL);
    const PersistedFileState publishedState = captureDraftFileState(publishedDraftsFileURL);

    const std::vector<SavedDraftImage> copiedImages = copySavedDraftImages(request.images, draftImagesDirectoryURL,
                                                                           publishedDraftImagesDirectoryURL);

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
    const std::set<std::string> referenced = referencedImageFilenames(draft);
    result.removedSavedDraftImageFilenames.assign(referenced.begin(), referenced.end());
    result.savedDrafts.reserve(request.savedDrafts.size() - 1);
    for (auto it = request.savedDrafts.begin(); it != request.savedDrafts.end(); ++it) {
        if (it != found) result.savedDrafts.push_back(*it);
    }

    try {
        writeDraftFile(publishedDraftsFileURL, result.publishedDrafts, request.beforeSavePublishedDrafts);
        writeDraftFile(draftsFileURL, result.savedDrafts, request.beforeSaveSavedDrafts);
    } catch (...) {
        const std::exception_ptr finalizationError = std::current_exception();
        std::vector<std::string> copiedNames;
        for (const auto& image : copiedImages) copiedNames.push_back(image.storedFilename);
        deleteStoredImages(copiedNames, publishedDraftImagesDirectoryURL);

        std::vector<std::string> rollbackErrors;
        for (const PersistedFileState* state : {&publishedState, &savedState}) {
            try {
                restoreDraftFileState(*state);
            } catch (...) {
                rollbackErrors.push_back(draftStorageErrorText(std::current_exception()));
            }
        }
        if (rollbackErrors.empty()) std::rethrow_exception(finalizationError);
        throw DraftArchiveRollbackError(draftStorageErrorText(finalizationError), std::move(rollbackErrors));
    }
    return result;
}

} // namespace quendral

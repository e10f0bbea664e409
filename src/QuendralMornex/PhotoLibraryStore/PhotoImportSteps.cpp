#include "QuendralMornex/PhotoLibraryStore/PhotoImportSteps.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStoreRoot.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/FixedCountRowBuildCoordinator.h"

namespace quendral::PhotoImportSteps {

namespace fs = std::filesystem;

namespace {

/// "<file name>: <reason>"; a file error by its reason, without the path its what() starts with.
std::string photoImportFailureLine(const fs::path& sourceFilePath, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DraftStorageError& storageError) {
        // It names the photo itself.
        if (storageError.code() == DraftStorageError::Code::photoNotCopied) return storageError.what();
    } catch (...) {
    }
    return sourceFilePath.filename().string() + ": " + errorReason(error);
}

template <typename Record>
void deleteCopiedRecords(const std::vector<Record>& records, const fs::path& folder)
{
    if (records.empty()) return;
    std::vector<std::string> names;
    names.reserve(records.size());
    for (const Record& record : records) names.push_back(record.storedFilename);
    DraftStorageCoordinator::deleteStoredImages(names, folder);
}

/// Copies each file into the folder and makes its record; a failure is told
/// and the batch goes on. A cancelled token deletes the copies made so far.
template <typename Record, typename MakeRecord>
CopiedPhotos<Record> copyEachPhoto(const std::vector<fs::path>& filePaths, const fs::path& folder,
                                   const CancellationToken& token, MakeRecord makeRecord)
{
    CopiedPhotos<Record> copied;
    for (const fs::path& source : filePaths) {
        if (token.isCancelled()) {
            deleteCopiedRecords(copied.records, folder);
            token.throwIfCancelled();
        }
        try {
            const std::string storedFilename = DraftStorageCoordinator::copyStoredImageFile(source, folder);
            copied.records.push_back(makeRecord(source.filename().string(), storedFilename));
        } catch (...) {
            rethrowIfCancelled();
            copied.failures.push_back(photoImportFailureLine(source, std::current_exception()));
        }
    }
    return copied;
}

/// Keeps the first `count` records and deletes the others' files.
template <typename Record>
void keepFirstCopies(std::vector<Record>& records, std::size_t count, const fs::path& folder)
{
    if (records.size() <= count) return;
    deleteCopiedRecords(std::vector<Record>(records.begin() + static_cast<long>(count), records.end()), folder);
    records.resize(count);
}

std::optional<std::string> joinedPhotoImportMessages(const std::vector<std::string>& messages)
{
    if (messages.empty()) return std::nullopt;
    return text::join(messages, "\n");
}

std::string groupPhotoLimitMessage()
{
    return "A group can include up to " + std::to_string(PhotoLibraryStore::maximumPhotosPerRow) + " photos.";
}

/// "Only 1 photo was added. ", "Only 3 photos were added. ".
std::string onlyAddedMessage(std::size_t addedCount)
{
    return "Only " + text::counted(addedCount, "photo", "photos") + " " +
           std::string(text::inNumber(addedCount, "was", "were")) + " added. ";
}

} // namespace

CopiedPhotos<ImportedImage> copyLibraryImages(const std::vector<fs::path>& filePaths, const fs::path& folder,
                                              Date importedAt, const CancellationToken& token)
{
    return copyEachPhoto<ImportedImage>(
        filePaths, folder, token, [importedAt](const std::string& originalFilename, const std::string& storedFilename) {
            // The photo's id is the UUID its stored name starts with.
            const std::string stem = fs::path(storedFilename).stem().string();
            return ImportedImage(Uuid::parse(stem).value_or(Uuid::random()), originalFilename, storedFilename,
                                 importedAt);
        });
}

CopiedPhotos<SavedDraftImage> copySavedDraftImages(const std::vector<fs::path>& filePaths, const fs::path& folder,
                                                   const CancellationToken& token)
{
    return copyEachPhoto<SavedDraftImage>(filePaths, folder, token,
                                          [](const std::string& originalFilename, const std::string& storedFilename) {
                                              return SavedDraftImage(Uuid::random(), originalFilename, storedFilename);
                                          });
}

void deleteCopies(const std::vector<ImportedImage>& records, const fs::path& folder)
{
    deleteCopiedRecords(records, folder);
}

void deleteCopies(const std::vector<SavedDraftImage>& records, const fs::path& folder)
{
    deleteCopiedRecords(records, folder);
}

void takeIntoLibrary(PhotoLibraryStore& library, PhotoLibraryStoreRoot& root, CopiedPhotos<ImportedImage> copied,
                     const fs::path& folder)
{
    if (root.isRunInProgress() || folder != root.backings().imageFolder) {
        deleteCopiedRecords(copied.records, folder);
        return;
    }
    if (!copied.records.empty()) {
        std::vector<ImportedImage> images = library.availableImages();
        images.insert(images.end(), std::make_move_iterator(copied.records.begin()),
                      std::make_move_iterator(copied.records.end()));
        // One change for the whole import: the library's views reset once.
        library.setAvailableImages(FixedCountRowBuildCoordinator::sortImagesByFilename(std::move(images)));
    }
    root.setLastErrorMessage(MessageSource::photoImport, joinedPhotoImportMessages(copied.failures));
}

std::optional<std::size_t> rowImportRoom(const PhotoLibraryStore& library, PhotoLibraryStoreRoot& root,
                                         const Uuid& rowID, std::size_t pickedCount)
{
    if (root.isRunInProgress() || pickedCount == 0) return std::nullopt;
    const ImageRow* row = library.rowWithID(rowID);
    if (!row) return std::nullopt;
    if (row->images.size() >= PhotoLibraryStore::maximumPhotosPerRow) {
        root.setLastErrorMessage(MessageSource::photoImport, groupPhotoLimitMessage());
        return std::nullopt;
    }
    return std::min(pickedCount, PhotoLibraryStore::maximumPhotosPerRow - row->images.size());
}

bool takeIntoRow(PhotoLibraryStore& library, PhotoLibraryStoreRoot& root, CopiedPhotos<ImportedImage> copied,
                 const fs::path& folder, std::size_t pickedCount, const Uuid& rowID, const std::optional<Uuid>& before)
{
    const auto index = library.rowIndexByID().find(rowID);
    if (root.isRunInProgress() || folder != root.backings().imageFolder || index == library.rowIndexByID().end()) {
        deleteCopiedRecords(copied.records, folder);
        return false;
    }
    const std::size_t photoCount = library.rows()[index->second].images.size();
    const std::size_t freePlaces = photoCount < PhotoLibraryStore::maximumPhotosPerRow
                                       ? PhotoLibraryStore::maximumPhotosPerRow - photoCount
                                       : 0;
    keepFirstCopies(copied.records, freePlaces, folder);
    std::vector<std::string> messages = std::move(copied.failures);
    if (freePlaces == 0) {
        messages = {groupPhotoLimitMessage()};
    } else if (pickedCount > freePlaces) {
        messages.push_back(onlyAddedMessage(freePlaces) + groupPhotoLimitMessage());
    }
    if (copied.records.empty()) {
        root.setLastErrorMessage(MessageSource::photoImport, joinedPhotoImportMessages(messages));
        return false;
    }

    std::vector<ImageRow> rows = library.rows();
    auto& images = rows[index->second].images;
    const auto target = before ? std::find_if(images.begin(), images.end(),
                                              [&](const ImportedImage& image) { return image.id == *before; })
                               : images.end();
    images.insert(target, copied.records.begin(), copied.records.end());
    library.setRows(std::move(rows));
    // The new photos, fresh ids, become the only selection anywhere.
    std::set<Uuid> newIDs;
    for (const ImportedImage& image : copied.records) newIDs.insert(image.id);
    library.setSelectedImageIDs({});
    library.setSelectedRowImageIDsByRow({{rowID, std::move(newIDs)}});
    root.setLastErrorMessage(MessageSource::photoImport, joinedPhotoImportMessages(messages));
    return true;
}

std::vector<SavedDraftImage> takeIntoSavedDraft(PhotoLibraryStoreRoot& root, CopiedPhotos<SavedDraftImage> copied,
                                                std::size_t pickedCount, int maxCount)
{
    const std::string draftLimit = "A draft listing can include up to " +
                                   std::to_string(PhotoLibraryStore::maximumPhotosPerRow) + " photos.";
    const fs::path& folder = root.backings().draftImagesDirectoryPath;
    if (maxCount < 1) {
        deleteCopiedRecords(copied.records, folder);
        root.setLastErrorMessage(MessageSource::photoImport, draftLimit);
        return {};
    }
    if (pickedCount == 0) return {};
    keepFirstCopies(copied.records, static_cast<std::size_t>(maxCount), folder);
    std::vector<std::string> messages = std::move(copied.failures);
    if (pickedCount > static_cast<std::size_t>(maxCount)) {
        messages.push_back(onlyAddedMessage(static_cast<std::size_t>(maxCount)) + draftLimit);
    }
    root.setLastErrorMessage(MessageSource::photoImport, joinedPhotoImportMessages(messages));
    return std::move(copied.records);
}

} // namespace quendral::PhotoImportSteps

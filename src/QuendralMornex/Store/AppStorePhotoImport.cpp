// Importing photo files the seller picked or dropped: into the photo
// library, straight into a row, or into the draft photo folder for a saved
// draft. Files are copied as they are (never decoded); the store decides
// only where they go and how many fit.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

namespace fs = std::filesystem;

namespace {

/// "<file name>: <reason>"; the reason without the full path a file error starts with.
std::string importFailureLine(const fs::path& sourceFileURL, const std::exception_ptr& error)
{
    std::string reason = errorDescription(error);
    try {
        std::rethrow_exception(error);
    } catch (const FileError& fileError) {
        const std::string prefix = fileError.path().string() + ": ";
        if (text::startsWith(reason, prefix)) reason.erase(0, prefix.size());
    } catch (...) {
    }
    return sourceFileURL.filename().string() + ": " + reason;
}

/// Copies each file into the folder and makes its record; a failure is told and the batch goes on.
template <typename Record, typename MakeRecord>
void copyEachImage(const std::vector<fs::path>& fileURLs, const fs::path& directoryURL, MakeRecord makeRecord,
                   std::vector<Record>& records, std::vector<std::string>& failures)
{
    for (const fs::path& source : fileURLs) {
        try {
            const std::string storedFilename = DraftStorageCoordinator::copyStoredImageFile(source, directoryURL);
            records.push_back(makeRecord(source.filename().string(), storedFilename));
        } catch (...) {
            failures.push_back(importFailureLine(source, std::current_exception()));
        }
    }
}

std::optional<std::string> joinedMessages(const std::vector<std::string>& messages)
{
    if (messages.empty()) return std::nullopt;
    return text::join(messages, "\n");
}

} // namespace

AppStore::CopiedImages<ImportedImage> AppStore::copyImagesIntoRowStorage(const std::vector<fs::path>& fileURLs) const
{
    CopiedImages<ImportedImage> copied;
    copyEachImage(
        fileURLs, backings_.imageDirectoryURL,
        [this](const std::string& originalFilename, const std::string& storedFilename) {
            // The photo's id is the UUID its stored name starts with.
            const std::string stem = fs::path(storedFilename).stem().string();
            return ImportedImage(Uuid::parse(stem).value_or(Uuid::random()), originalFilename, storedFilename, now());
        },
        copied.records, copied.failures);
    return copied;
}

AppStore::CopiedImages<SavedDraftImage> AppStore::copyImagesIntoDraftStorage(
    const std::vector<fs::path>& fileURLs) const
{
    CopiedImages<SavedDraftImage> copied;
    copyEachImage(
        fileURLs, backings_.draftImagesDirectoryURL,
        [](const std::string& originalFilename, const std::string& storedFilename) {
            return SavedDraftImage(Uuid::random(), originalFilename, storedFilename);
        },
        copied.records, copied.failures);
    return copied;
}

void AppStore::importImages(const std::vector<fs::path>& fileURLs)
{
    if (runs_->isRunningRows() || fileURLs.empty()) return;
    CopiedImages<ImportedImage> copied = copyImagesIntoRowStorage(fileURLs);
    if (!copied.records.empty()) {
        std::vector<ImportedImage> library = photoLibrary_->availableImages();
        library.insert(library.end(), copied.records.begin(), copied.records.end());
        photoLibrary_->setAvailableImages(std::move(library));
        sortAvailableImages();
    }
    setLastErrorMessage(joinedMessages(copied.failures));
}

bool AppStore::importImagesIntoRow(const std::vector<fs::path>& fileURLs, const Uuid& rowID,
                                   const std::optional<Uuid>& before)
{
    if (runs_->isRunningRows() || fileURLs.empty()) return false;
    const auto index = photoLibrary_->rowIndexByID().find(rowID);
    if (index == photoLibrary_->rowIndexByID().end()) return false;
    const std::size_t photoCount = photoLibrary_->rows()[index->second].images.size();
    if (photoCount >= maximumPhotosPerRow) {
        setLastErrorMessage("A group can include up to " + std::to_string(maximumPhotosPerRow) + " photos.");
        return false;
    }

    const std::size_t freePlaces = maximumPhotosPerRow - photoCount;
    const std::size_t taken = std::min(fileURLs.size(), freePlaces);
    CopiedImages<ImportedImage> copied = copyImagesIntoRowStorage(
        std::vector<fs::path>(fileURLs.begin(), fileURLs.begin() + static_cast<long>(taken)));
    std::vector<std::string> messages = std::move(copied.failures);
    if (taken < fileURLs.size()) {
        messages.push_back("Only " + std::to_string(freePlaces) + " photo(s) were added. A group can include up to " +
                           std::to_string(maximumPhotosPerRow) + " photos.");
    }
    if (copied.records.empty()) {
        setLastErrorMessage(joinedMessages(messages));
        return false;
    }

    std::vector<ImageRow> rows = photoLibrary_->rows();
    auto& images = rows[index->second].images;
    images.insert(images.begin() + static_cast<long>(insertionIndex(images, before, images.size())),
                  copied.records.begin(), copied.records.end());
    photoLibrary_->setRows(std::move(rows));
    std::set<Uuid> newIDs;
    for (const ImportedImage& image : copied.records) newIDs.insert(image.id);
    clearSelectionsAcrossRows(newIDs);
    setRowSelection(rowID, newIDs);
    setLastErrorMessage(joinedMessages(messages));
    return true;
}

std::vector<SavedDraftImage> AppStore::importSavedDraftImages(const std::vector<fs::path>& fileURLs, int maxCount)
{
    const std::string draftLimit = "A draft listing can include up to " + std::to_string(maximumPhotosPerRow) +
                                   " photos.";
    if (maxCount < 1) {
        setLastErrorMessage(draftLimit);
        return {};
    }
    if (fileURLs.empty()) return {};
    const std::size_t taken = std::min(fileURLs.size(), static_cast<std::size_t>(maxCount));
    CopiedImages<SavedDraftImage> copied = copyImagesIntoDraftStorage(
        std::vector<fs::path>(fileURLs.begin(), fileURLs.begin() + static_cast<long>(taken)));
    std::vector<std::string> messages = std::move(copied.failures);
    if (taken < fileURLs.size()) {
        messages.push_back("Only " + std::to_string(maxCount) + " photo(s) were added. " + draftLimit);
    }
    setLastErrorMessage(joinedMessages(messages));
    return std::move(copied.records);
}

} // namespace quendral

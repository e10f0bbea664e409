#include "QuendralMornex/PhotoIntake/PhotoLibraryImport.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoImportSteps.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral::PhotoLibraryImport {

namespace fs = std::filesystem;

namespace {

/// Copies made on a worker until the store takes them; whatever is still
/// here when they go (the take moved the kept ones out, or never came
/// because the store closed) is deleted.
template <typename Record>
struct PendingCopies {
    PhotoImportSteps::CopiedPhotos<Record> copied;
    fs::path folder;

    PendingCopies(PhotoImportSteps::CopiedPhotos<Record> copies, fs::path into)
        : copied(std::move(copies)), folder(std::move(into))
    {
    }
    PendingCopies(const PendingCopies&) = delete;
    PendingCopies& operator=(const PendingCopies&) = delete;
    ~PendingCopies() { PhotoImportSteps::deleteCopies(copied.records, folder); }
};

/// Copies on a worker of the store's jobs, then `take` on the UI thread;
/// `finish` runs after either, and after a failure, which the store's last
/// error tells. Nothing runs once the store is gone.
template <typename Record, typename Copy, typename Take>
void copyThenTake(AppStore& store, Copy copy, Take take, std::function<void()> onFinished)
{
    const auto finish = std::make_shared<std::function<void()>>(std::move(onFinished));
    QPointer<AppStore> guarded(&store);
    store.jobs().start(
        [copy = std::move(copy)](const AsyncJobs::Context& context) {
            return std::shared_ptr<PendingCopies<Record>>(copy(context.token()));
        },
        [guarded, take = std::move(take), finish](std::shared_ptr<PendingCopies<Record>> pending) {
            if (!guarded) return;
            take(*guarded, *pending);
            if (*finish) (*finish)();
        },
        [guarded, finish](std::exception_ptr error) {
            if (!guarded) return;
            try {
                std::rethrow_exception(error);
            } catch (const CancellationError&) {
                // Stopped on purpose: its copies are deleted already, and nothing is wrong.
            } catch (...) {
                guarded->setLastErrorMessage(MessageSource::photoImport, errorDescription(error));
            }
            if (*finish) (*finish)();
        });
}

} // namespace

void importImagesInBackground(AppStore& store, const std::vector<fs::path>& filePaths, std::function<void()> onFinished)
{
    if (store.runs()->isRunInProgress() || filePaths.empty()) {
        if (onFinished) onFinished();
        return;
    }
    const fs::path folder = store.backings().imageFolder;
    const Date importedAt = store.now();
    copyThenTake<ImportedImage>(
        store,
        [filePaths, folder, importedAt](const CancellationToken& token) {
            return new PendingCopies<ImportedImage>(
                PhotoImportSteps::copyLibraryImages(filePaths, folder, importedAt, token), folder);
        },
        [](AppStore& owner, PendingCopies<ImportedImage>& pending) {
            PhotoImportSteps::takeIntoLibrary(*owner.photoLibrary(), owner, std::move(pending.copied), pending.folder);
            pending.copied.records.clear();
        },
        std::move(onFinished));
}

void importImagesIntoRowInBackground(AppStore& store, const std::vector<fs::path>& filePaths, const Uuid& rowID,
                                     const std::optional<Uuid>& before, std::function<void()> onFinished)
{
    const std::optional<std::size_t> room = PhotoImportSteps::rowImportRoom(*store.photoLibrary(), store, rowID,
                                                                            filePaths.size());
    if (!room) {
        if (onFinished) onFinished();
        return;
    }
    const std::vector<fs::path> copied(filePaths.begin(), filePaths.begin() + static_cast<long>(*room));
    const fs::path folder = store.backings().imageFolder;
    const Date importedAt = store.now();
    const std::size_t pickedCount = filePaths.size();
    copyThenTake<ImportedImage>(
        store,
        [copied, folder, importedAt](const CancellationToken& token) {
            return new PendingCopies<ImportedImage>(
                PhotoImportSteps::copyLibraryImages(copied, folder, importedAt, token), folder);
        },
        [pickedCount, rowID, before](AppStore& owner, PendingCopies<ImportedImage>& pending) {
            PhotoImportSteps::takeIntoRow(*owner.photoLibrary(), owner, std::move(pending.copied), pending.folder,
                                          pickedCount, rowID, before);
            pending.copied.records.clear();
        },
        std::move(onFinished));
}

void importSavedDraftImagesInBackground(AppStore& store, const std::vector<fs::path>& filePaths, int maxCount,
                                        std::function<void(const TakeCopiedSavedDraftImages&)> take,
                                        std::function<void()> onFinished)
{
    const std::size_t pickedCount = filePaths.size();
    const auto takeFrom = [pickedCount, take](AppStore& owner, PendingCopies<SavedDraftImage>& pending) {
        take([&owner, &pending, pickedCount](int maxCountNow) {
            std::vector<SavedDraftImage> kept = PhotoImportSteps::takeIntoSavedDraft(owner, std::move(pending.copied),
                                                                                     pickedCount, maxCountNow);
            pending.copied.records.clear();
            return kept;
        });
    };
    const fs::path folder = store.backings().draftImagesDirectoryPath;
    if (maxCount < 1 || filePaths.empty()) {
        // Nothing to copy: the take still answers (with the limit's message when full).
        PendingCopies<SavedDraftImage> none({}, folder);
        takeFrom(store, none);
        if (onFinished) onFinished();
        return;
    }
    const std::vector<fs::path> copied(
        filePaths.begin(),
        filePaths.begin() + static_cast<long>(std::min(pickedCount, static_cast<std::size_t>(maxCount))));
    copyThenTake<SavedDraftImage>(
        store,
        [copied, folder](const CancellationToken& token) {
            return new PendingCopies<SavedDraftImage>(PhotoImportSteps::copySavedDraftImages(copied, folder, token),
                                                      folder);
        },
        takeFrom, std::move(onFinished));
}

} // namespace quendral::PhotoLibraryImport

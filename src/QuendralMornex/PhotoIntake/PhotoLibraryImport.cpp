#include "QuendralMornex/PhotoIntake/PhotoLibraryImport.h"

#include <QPointer>

#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/FixedCountRowBuildCoordinator.h"

namespace quendral::PhotoLibraryImport {

namespace fs = std::filesystem;

namespace {

struct BackgroundCopies {
    std::vector<ImportedImage> records;
    /// "<file name>: <reason>", in file order.
    std::vector<std::string> failures;
};

/// On the worker: one copy per file, the photo's id taken from its stored name.
BackgroundCopies copyIntoLibraryFolder(const std::vector<fs::path>& fileURLs, const fs::path& folder, Date importedAt,
                                       const CancellationToken& token)
{
    BackgroundCopies copies;
    for (const fs::path& source : fileURLs) {
        token.throwIfCancelled();
        try {
            const std::string storedFilename = DraftStorageCoordinator::copyStoredImageFile(source, folder);
            const auto id = Uuid::parse(fs::path(storedFilename).stem().string());
            copies.records.emplace_back(id.value_or(Uuid::random()), source.filename().string(), storedFilename,
                                        importedAt);
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            copies.failures.push_back(source.filename().string() + ": " + errorDescription(std::current_exception()));
        }
    }
    return copies;
}

void deleteLibraryCopies(const fs::path& folder, const std::vector<ImportedImage>& records)
{
    for (const ImportedImage& image : records) {
        if (const auto file = storedImageFilePath(folder, image.storedFilename)) {
            std::error_code ignored;
            fs::remove(*file, ignored);
        }
    }
}

} // namespace

void importImagesInBackground(AppStore& store, const std::vector<fs::path>& fileURLs, std::function<void()> onFinished)
{
    const auto finish = [onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
    };
    if (store.runs()->isRunningRows() || fileURLs.empty()) {
        finish();
        return;
    }
    const fs::path folder = store.backings().imageDirectoryURL;
    const Date importedAt = store.now();
    QPointer<AppStore> guarded(&store);
    store.jobs().start(
        [fileURLs, folder, importedAt](const AsyncJobs::Context& context) {
            return copyIntoLibraryFolder(fileURLs, folder, importedAt, context.token());
        },
        [guarded, folder, finish](BackgroundCopies copies) {
            if (!guarded) return;
            AppStore& owner = *guarded;
            if (owner.runs()->isRunningRows() || folder != owner.backings().imageDirectoryURL) {
                deleteLibraryCopies(folder, copies.records);
                finish();
                return;
            }
            if (!copies.records.empty()) {
                std::vector<ImportedImage> library = owner.photoLibrary()->availableImages();
                library.insert(library.end(), copies.records.begin(), copies.records.end());
                owner.photoLibrary()->setAvailableImages(
                    FixedCountRowBuildCoordinator::sortImagesByFilename(std::move(library)));
            }
            owner.setLastErrorMessage(copies.failures.empty() ? std::nullopt
                                                              : std::optional(text::join(copies.failures, "\n")));
            finish();
        },
        [guarded, finish](std::exception_ptr error) {
            if (guarded) guarded->setLastErrorMessage(errorDescription(error));
            finish();
        });
}

} // namespace quendral::PhotoLibraryImport

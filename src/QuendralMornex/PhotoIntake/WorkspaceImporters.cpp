#include "QuendralMornex/PhotoIntake/WorkspaceImporters.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QPointer>

#include <set>
#include <utility>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoIntake/PhotoLibraryImport.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

namespace {

std::string importFailurePrefix(WorkspaceImporters::Importer importer)
{
    switch (importer) {
    case WorkspaceImporters::LibraryImporter: return "Failed to import images: ";
    case WorkspaceImporters::RowImporter: return "Failed to import group photos: ";
    case WorkspaceImporters::DraftImporter: return "Failed to import draft photos: ";
    }
    return {};
}

/// The saved-draft photo coordinator's closures over the store.
SavedDraftImageWorkspaceCoordinator::Dependencies draftPhotoDependencies(AppStore& store)
{
    SavedDraftImageWorkspaceCoordinator::Dependencies dependencies;
    dependencies.persistedImages = [&store](const Uuid& id) -> std::optional<std::vector<SavedDraftImage>> {
        const SavedListingDraft* draft = store.drafts()->savedDraftWithID(id);
        if (!draft) return std::nullopt;
        return draft->images;
    };
    dependencies.importImages = [&store](const std::vector<std::filesystem::path>& sourceFiles, int maxCount) {
        return store.photoLibrary()->importSavedDraftImages(sourceFiles, maxCount);
    };
    dependencies.deleteDraftImageFiles = [&store](const std::vector<std::string>& names) {
        const DraftStore& drafts = *store.drafts();
        DraftStorageCoordinator::deleteStoredImages(
            DraftStorageCoordinator::unnamedStoredPhotoNames(names, drafts.storedPhotoNameCounts()),
            store.backings().draftImagesDirectoryPath);
    };
    dependencies.setLastErrorMessage = [&store](const std::string& message) {
        store.setLastErrorMessage(MessageSource::photoImport, message);
    };
    return dependencies;
}

SavedDraftImageWorkspaceState draftPhotoState(const MainViewState& viewState)
{
    const DraftsViewState& drafts = viewState.draftsState();
    return {.imageEditsByDraftID = drafts.savedDraftImageEditsByID,
            .stagedImportedFilenamesByDraftID = drafts.stagedSavedDraftImportedFilenamesByDraftID,
            .selectedPreviewImageIDByDraftID = drafts.selectedPreviewImageIDByDraftID};
}

SavedDraftImageWorkspaceCoordinator::DraftPhotos draftPhotos(AppStore& store, const Uuid& draftID)
{
    const SavedListingDraft* stored = store.drafts()->savedDraftWithID(draftID);
    return {.draftID = draftID, .fallbackImages = stored ? stored->images : std::vector<SavedDraftImage>{}};
}

} // namespace

WorkspaceImporters::WorkspaceImporters(MainViewState& viewState, AppStore& store, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store)
{
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        const ShellViewState& now = viewState_.shellState();
        if (previous.showingImporter != now.showingImporter ||
            previous.listingRowPhotoImportTarget.has_value() != now.listingRowPhotoImportTarget.has_value() ||
            previous.savedDraftPhotoImportTarget.has_value() != now.savedDraftPhotoImportTarget.has_value()) {
            emit presentationChanged();
        }
    });
}

bool WorkspaceImporters::libraryImporterOpen() const { return viewState_.shellState().showingImporter; }

bool WorkspaceImporters::rowImporterOpen() const
{
    return viewState_.shellState().listingRowPhotoImportTarget.has_value();
}

bool WorkspaceImporters::draftImporterOpen() const
{
    return viewState_.shellState().savedDraftPhotoImportTarget.has_value();
}

QStringList WorkspaceImporters::imageNameFilters()
{
    // The desktop's own list of image types; camera files often carry
    // upper-case extensions, and the panel matches names case by case.
    std::set<QString> patterns;
    const QList<QMimeType> types = QMimeDatabase().allMimeTypes();
    for (const QMimeType& type : types) {
        if (!type.name().startsWith(QStringLiteral("image/"))) continue;
        for (const QString& pattern : type.globPatterns()) {
            if (!pattern.startsWith(QStringLiteral("*."))) continue;
            patterns.insert(pattern.toLower());
            patterns.insert(pattern.toUpper().replace(0, 1, QLatin1Char('*')));
        }
    }
    QStringList list(patterns.begin(), patterns.end());
    return {QStringLiteral("Images (") + list.join(QLatin1Char(' ')) + QLatin1Char(')')};
}

void WorkspaceImporters::finish(Importer importer, const QList<QUrl>& files)
{
    std::vector<std::filesystem::path> paths;
    for (const QUrl& file : files) {
        if (!file.isLocalFile()) {
            complete(importer, {}, "Only files on this computer can be imported.");
            return;
        }
        paths.emplace_back(file.toLocalFile().toStdString());
    }
    complete(importer, paths);
}

void WorkspaceImporters::cancel(Importer importer)
{
    viewState_.updateShellState([importer](ShellViewState& s) {
        switch (importer) {
        case LibraryImporter: s.showingImporter = false; break;
        case RowImporter: s.listingRowPhotoImportTarget.reset(); break;
        case DraftImporter: s.savedDraftPhotoImportTarget.reset(); break;
        }
    });
}

void WorkspaceImporters::complete(Importer importer, const std::vector<std::filesystem::path>& files,
                                  const std::optional<std::string>& failure)
{
    AppStore& store = store_;
    // The target is read and cleared first, so the panel never comes back
    // for it, whatever the outcome.
    const ShellViewState& state = viewState_.shellState();
    const std::optional<Uuid> rowID = state.listingRowPhotoImportTarget;
    const std::optional<Uuid> draftID = state.savedDraftPhotoImportTarget;
    cancel(importer);
    if (importer == RowImporter && !rowID) return;
    if (importer == DraftImporter && !draftID) return;
    if (failure) {
        store.setLastErrorMessage(MessageSource::photoImport, importFailurePrefix(importer) + *failure);
        return;
    }
    // The copies run on a worker; the store takes them on this thread in one step.
    switch (importer) {
    case LibraryImporter: PhotoLibraryImport::importImagesInBackground(store, files); break;
    case RowImporter: PhotoLibraryImport::importImagesIntoRowInBackground(store, files, *rowID, std::nullopt); break;
    case DraftImporter:
        if (stageSavedDraftPhotos_) {
            stageSavedDraftPhotos_(*draftID, files);
        } else {
            stageIntoDraftPhotos(*draftID, files);
        }
        break;
    }
}

void WorkspaceImporters::stageIntoDraftPhotos(const Uuid& draftID, const std::vector<std::filesystem::path>& files)
{
    // As many copies as the draft has room for now; the room is asked again
    // when they arrive, since the draft may have changed meanwhile.
    const int room = SavedDraftImageWorkspaceCoordinator::defaultMaxImagesPerListing -
                     static_cast<int>(SavedDraftImageWorkspaceCoordinator::workingImages(draftPhotos(store_, draftID),
                                                                                         draftPhotoState(viewState_),
                                                                                         draftPhotoDependencies(store_))
                                          .size());
    QPointer<WorkspaceImporters> self(this);
    PhotoLibraryImport::importSavedDraftImagesInBackground(
        store_, files, room, [self, draftID, files](const PhotoLibraryImport::TakeCopiedSavedDraftImages& take) {
            if (!self) return;
            SavedDraftImageWorkspaceCoordinator::Dependencies dependencies = draftPhotoDependencies(self->store_);
            dependencies.importImages = [&take](const std::vector<std::filesystem::path>&, int maxCount) {
                return take(maxCount);
            };
            SavedDraftImageWorkspaceUpdateResult result = SavedDraftImageWorkspaceCoordinator::appendImportedImages(
                draftPhotos(self->store_, draftID), {.sourceFiles = files}, draftPhotoState(self->viewState_),
                dependencies);
            self->viewState_.updateDraftsState([&](DraftsViewState& s) {
                s.savedDraftImageEditsByID = std::move(result.state.imageEditsByDraftID);
                s.stagedSavedDraftImportedFilenamesByDraftID = std::move(result.state.stagedImportedFilenamesByDraftID);
                s.selectedPreviewImageIDByDraftID = std::move(result.state.selectedPreviewImageIDByDraftID);
            });
            if (result.shouldQueueAutosave) emit self->savedDraftAutosaveRequested(draftID);
        });
}

} // namespace quendral

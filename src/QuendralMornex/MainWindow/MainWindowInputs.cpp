/*
 * Gathers what the main window's frame depends on into two functions that must stay in step. One
 * builds a plain snapshot by value from the stores and the view state; the other subscribes a
 * single callback to the change signals behind the frame's figures. RootWorkspace and
 * WorkspaceNavigation both use the pair: they read the snapshot on demand and use the callback to
 * learn when to read again. A figure added to the snapshot without its signal would leave the
 * frame stale.
 */
#include "QuendralMornex/MainWindow/MainWindowInputs.h"

#include <QObject>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral::MainWindowInputs {

WorkspaceNavigationState workspaceNavigationState(const AppStore& store, const MainViewState& viewState)
{
    const PhotoLibraryStore& library = *store.photoLibrary();
    const auto& rows = library.rows();
    // Counts rows on screen, not entries in the results map, so results kept for a row that is
    // gone add nothing: rows A, B and C with results for B, C and D give 2.
    std::size_t rowsWithRunResults = 0;
    for (const ImageRow& row : rows) {
        if (library.rowRunResultsByRowID().contains(row.id)) ++rowsWithRunResults;
    }
    // Sums the images in the built rows: two rows holding 3 and 4 images give a row count of 2 and
    // a photo count of 7.
    std::size_t builtPhotos = 0;
    for (const ImageRow& row : library.fixedCountBuiltRows()) builtPhotos += row.images.size();
    // isRunningRows is filled from isRunInProgress(), not from the store's narrower-sounding
    // isRunningRows signal name.
    return {
        .mainScreenMode = viewState.shellState().mainScreenMode,
        .activeConfigurationPresetID = store.runs()->activeRunConfiguration().presetID,
        .hasCompletedWorkflowSetup = viewState.shellState().hasCompletedWorkflowSetup,
        .isPostRunCollapseMode = viewState.draftsState().isPostRunCollapseMode,
        .postRunWorkflowPresetID = viewState.draftsState().postRunWorkflowPresetID,
        .isRunningRows = store.runs()->isRunInProgress(),
        .isFixedCountRowBuildActive = store.isFixedCountRowBuildActive(),
        .isFixedCountIntakeActive = store.isFixedCountIntakeActive(),
        .isFixedCountBuiltReviewActive = store.isFixedCountBuiltReviewActive(),
        .availableImageCount = library.availableImages().size(),
        .selectedImageCount = library.selectedImageIDs().size(),
        .rowCount = rows.size(),
        .completedRunRowCount = WorkspaceNavigationRules::completedRunRowCount(rows, library.rowQueueStatusByRowID()),
        .rowsWithRunResultsCount = rowsWithRunResults,
        .fixedCountBuiltRowCount = library.fixedCountBuiltRows().size(),
        .fixedCountBuiltPhotoCount = builtPhotos,
    };
}

void connectChanges(QObject* receiver, AppStore& store, MainViewState& viewState, const std::function<void()>& changed)
{
    // Each connection keeps its own copy of the callback and ends when the receiver is destroyed.
    // Nothing is merged: an action that raises three of these signals runs the callback three
    // times, so it must tolerate repeats.
    const auto on = [&](auto* sender, auto signal) { QObject::connect(sender, signal, receiver, changed); };
    on(&store, &AppStore::operationLocksChanged);
    on(&store, &AppStore::profileChanged);
    on(&store, &AppStore::sellerWorkspacesByEnvironmentChanged);
    PhotoLibraryStore* library = store.photoLibrary();
    on(library, &PhotoLibraryStore::availableImagesChanged);
    on(library, &PhotoLibraryStore::rowsChanged);
    on(library, &PhotoLibraryStore::selectedImageIDsChanged);
    on(library, &PhotoLibraryStore::rowRunResultsByRowIDChanged);
    on(library, &PhotoLibraryStore::rowQueueStatusByRowIDChanged);
    on(library, &PhotoLibraryStore::rowRunStateChanged);
    on(library, &PhotoLibraryStore::fixedCountRowBuildPhaseChanged);
    on(library, &PhotoLibraryStore::fixedCountBuiltRowsChanged);
    RunStore* runs = store.runs();
    on(runs, &RunStore::activeRunConfigurationChanged);
    on(runs, &RunStore::isRunningRowsChanged);
    on(runs, &RunStore::isRunInProgressChanged);
    on(runs, &RunStore::runUsageReportsChanged);
    on(store.drafts(), &DraftStore::savedDraftsChanged);
    on(store.drafts(), &DraftStore::publishedDraftsChanged);
    on(store.sellerListings(), &SellerListingsStore::ebaySellerListingsByEnvironmentChanged);
    on(&viewState, &MainViewState::shellStateChanged);
    on(&viewState, &MainViewState::draftsStateChanged);
    on(&viewState, &MainViewState::operationsStateChanged);
}

} // namespace quendral::MainWindowInputs

#pragma once
// The real store with one finished Draft Builder row (its photos on disk in
// the photo folder), the main view over it showing the draft queue, and the
// selected draft's action bar and photo gallery named to that row.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/DraftQueue/PostRunDraftEditActionBar.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"
#include "support/ProviderTestHelpers.h"

namespace quendral::test_support {

class PostRunDraftEditingFixture : public AppStoreFixture {
public:
    Uuid rowID = Uuid::random();
    std::unique_ptr<ContentView> view;

    std::filesystem::path photoFolder() { return store().backings().imageFolder; }

    /// A photo whose file, a real JPEG of that size, is in the photo folder.
    ImportedImage photo(const std::string& name, int width = 320, int height = 240, int rotation = 0)
    {
        std::filesystem::create_directories(photoFolder());
        const std::string stored = Uuid::random().uuidString() + ".jpg";
        files::writeAtomically(photoFolder() / stored, test::jpegPhoto(width, height, 0.8, 7));
        ImportedImage image(Uuid::random(), name, stored, now);
        image.rotationDegrees = rotation;
        return image;
    }

    RowRunResult result() const
    {
        RowRunResult result;
        result.rowID = rowID;
        result.status = RowRunStatus::success;
        result.identifiedItem = "Brass Table Lamp";
        result.ebayTitleSuggestion = "Vintage Brass Table Lamp";
        result.runAt = now;
        return result;
    }

    /// The row with these photos, its run finished, the queue shown with it selected.
    void open(std::vector<ImportedImage> photos)
    {
        store().photoLibrary()->setRows({{.id = rowID, .images = std::move(photos), .createdAt = now}});
        store().photoLibrary()->setRowRunResultsByRowID({{rowID, result()}});
        view = std::make_unique<ContentView>(store());
        view->viewState().updateAllStates([&](ShellViewState& shell, DraftsViewState& drafts, auto&) {
            shell.mainScreenMode = MainScreenMode::draftBuilder;
            shell.expandedRunRowID = rowID;
            drafts.isPostRunCollapseMode = true;
            drafts.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
        bar().setRowId(qs(rowID));
        gallery().setDraftId(qs(rowID));
    }

    PostRunDraftEditActionBar& bar() { return *view->postRunDraftEditActionBar(); }
    DraftPhotoGallery& gallery() { return *view->postRunDraftPhotoGallery(); }
    MainViewState& state() { return view->viewState(); }
    const ImageRow& row() { return *store().photoLibrary()->rowWithID(rowID); }

    void typeTitle(const std::string& title)
    {
        view->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
            rowID, view->draftWorkflows()->postRunFallbackSnapshot(result()),
            [&](ListingEditorSnapshot& snapshot) { snapshot.title = title; });
    }

    static QString qs(const Uuid& id) { return QString::fromStdString(id.uuidString()); }
};

} // namespace quendral::test_support

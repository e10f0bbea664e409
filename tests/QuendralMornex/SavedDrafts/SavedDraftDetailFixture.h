#pragma once
// The real store with a signed-in seller on EBAY_US and saved drafts in its
// workspace, the main view over it with autosave timers the test moves, and
// the saved draft detail's backends. Photo files are written into the
// workspace's draft photo folder; `show` makes a draft the one listed and
// selected, as the list would.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftActionBar.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/SavedDrafts/SavedDraftReadinessStatus.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral::test_support {

class SavedDraftDetailFixture : public EbaySyncStoreFixture {
public:
    std::shared_ptr<ManualAutosaveTimers> timers = std::make_shared<ManualAutosaveTimers>();
    std::unique_ptr<ContentView> view;
    /// While set, every saved drafts file write fails with "The disk is full.".
    std::shared_ptr<bool> failWrites = std::make_shared<bool>(false);

    SavedDraftDetailFixture() { signIn(); }

    std::filesystem::path photoFolder() { return store().backings().draftImagesDirectoryPath; }

    /// The saved draft editor pane alone on a page over the main view, shown
    /// at `windowSize` and settled.
    std::unique_ptr<testing_support::QuickScene> detailPaneScene(QSize windowSize)
    {
        static const QByteArray host = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property ContentView contentView
    SavedDraftDetailPane {
        anchors.fill: parent
        anchors.margins: 16
        contentView: host.contentView
    }
}
)qml";
        auto scene = testing_support::QuickScene::fromSource(
            host, {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}},
                   .windowSize = windowSize});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }

    /// A photo whose file exists in the draft photo folder.
    SavedDraftImage photo(const std::string& name, int rotation = 0)
    {
        const std::string stored = Uuid::random().uuidString() + ".jpg";
        std::filesystem::create_directories(photoFolder());
        files::writeAtomically(photoFolder() / stored, "jpeg");
        return SavedDraftImage(Uuid::random(), name, stored, rotation);
    }

    /// A draft with a title, a price and `photoCount` photos, created a day ago.
    SavedListingDraft makeDraft(const std::string& title, int photoCount = 1)
    {
        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.createdAt = now - std::chrono::hours(24);
        draft.lastSavedAt = draft.createdAt;
        draft.identifiedItem = title;
        draft.editorSnapshot.title = title;
        draft.editorSnapshot.listPrice = "24.99";
        for (int index = 0; index < photoCount; ++index)
            draft.images.push_back(photo(std::to_string(index + 1) + ".jpg"));
        return draft;
    }

    /// Stores the drafts (and writes them), then opens the main view over them.
    void open(std::vector<SavedListingDraft> drafts)
    {
        store().drafts()->setSavedDrafts(std::move(drafts));
        store().drafts()->files().saveSavedDraftsToDisk({});
        store().drafts()->files().flushSavedDraftWrites();
        store().drafts()->files().setDraftFileBeforeWrite([fail = failWrites](const std::filesystem::path& file) {
            if (isSavedDraftsWrite(file) && *fail) throw std::runtime_error("The disk is full.");
        });
        view = std::make_unique<ContentView>(store());
        view->savedDraftAutosave()->setTimerSource(timers);
    }

    /// The list shows `ids` (in order) with `selected` chosen.
    void show(std::vector<Uuid> ids, std::optional<Uuid> selected)
    {
        view->viewState().updateDraftsState([&](DraftsViewState& state) {
            state.filteredSavedDraftsCache = SharedCache(std::move(ids));
            state.selectedSavedDraftID = selected;
        });
    }

    void settle() { store().drafts()->files().flushSavedDraftWrites(); }

    SavedDraftDetail& detail() { return *view->savedDraftDetail(); }
    SavedDraftActionBar& bar() { return *view->savedDraftActionBar(); }
    DraftPhotoGallery& gallery() { return *view->savedDraftPhotoGallery(); }
    DraftWorkingCopies& copies() { return *view->draftWorkingCopies(); }
    const SavedListingDraft& stored(const Uuid& id) { return *store().drafts()->savedDraftWithID(id); }
    std::vector<SavedListingDraft> draftsOnDisk()
    {
        return DraftStorageCoordinator{.draftsFilePath = store().backings().draftsFilePath}.loadSavedDrafts();
    }

    void typeTitle(const Uuid& id, const std::string& title)
    {
        copies().editSavedDraftWorkingSnapshot(id, stored(id).editorSnapshot,
                                               [&](ListingEditorSnapshot& snapshot) { snapshot.title = title; });
    }
    /// Waits out the autosave delay and the write.
    void autosave()
    {
        timers->advance(std::chrono::milliseconds(1200));
        settle();
    }

    static QString qs(const Uuid& id) { return QString::fromStdString(id.uuidString()); }
};

} // namespace quendral::test_support

#pragma once
// A finished Draft Builder run over the real store and main view: rows A and
// C built, row B failed, the run workspace collapsed to the draft queue. The
// detail's turns of the event loop are queued here and run by hand.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral::test_support {

class PostRunDraftDetailFixture : public AppStoreFixture {
public:
    const Uuid rowA = *Uuid::parse("00000000-0000-4000-8000-00000000000A");
    const Uuid rowB = *Uuid::parse("00000000-0000-4000-8000-00000000000B");
    const Uuid rowC = *Uuid::parse("00000000-0000-4000-8000-00000000000C");
    std::unique_ptr<ContentView> view;
    std::deque<std::function<void()>> turns;

    static ImportedImage photo(const std::string& storedFilename)
    {
        ImportedImage image;
        image.id = Uuid::random();
        image.originalFilename = "IMG.jpg";
        image.storedFilename = storedFilename;
        return image;
    }

    RowRunResult result(const Uuid& rowID, RowRunStatus status = RowRunStatus::success)
    {
        RowRunResult made;
        made.rowID = rowID;
        made.status = status;
        made.identifiedItem = "Brass table lamp";
        made.ebayTitleSuggestion = "Vintage Brass Table Lamp";
        made.modelConfidence = "high";
        made.conditionConfidence = "medium";
        made.conditionEvidence = "Light patina on the base.";
        made.runAt = *date::parseIso8601("2026-03-05T15:45:00Z");
        return made;
    }

    /// The run's rows and results, then the main view over them showing the queue.
    void open(std::map<Uuid, RowRunResult> results = {})
    {
        if (results.empty()) {
            results = {{rowA, result(rowA)}, {rowB, result(rowB, RowRunStatus::failed)}, {rowC, result(rowC)}};
        }
        library().setRows({{.id = rowA, .images = {photo("a.jpg")}},
                           {.id = rowB, .images = {photo("b.jpg")}},
                           {.id = rowC, .images = {photo("c.jpg")}}});
        library().setRowRunResultsByRowID(std::move(results));
        view = std::make_unique<ContentView>(store());
        view->setMainScreenMode(MainScreenMode::draftBuilder);
        view->viewState().updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
        detail().setTurnScheduler([this](std::function<void()> step) { turns.push_back(std::move(step)); });
    }

    PhotoLibraryStore& library() { return *store().photoLibrary(); }
    PostRunDraftDetail& detail() { return *view->postRunDraftDetail(); }
    DraftWorkingCopies& copies() { return *view->draftWorkingCopies(); }
    static QString qs(const Uuid& id) { return QString::fromStdString(id.uuidString()); }

    /// A card click: the row becomes the expanded one and the editor state shows it.
    void select(const Uuid& rowID)
    {
        view->viewState().updateShellState([&](ShellViewState& state) { state.expandedRunRowID = rowID; });
        detail().setRowId(qs(rowID));
    }

    /// One turn of the event loop: the steps queued before it run.
    void runTurn()
    {
        std::deque<std::function<void()>> due;
        due.swap(turns);
        for (auto& step : due) step();
    }

    int phase(const Uuid& rowID)
    {
        const auto& phases = view->viewState().draftsState().postRunDetailSectionLoadPhaseByRowID;
        const auto found = phases.find(rowID);
        return found == phases.end() ? -1 : found->second;
    }

    void typeTitle(const Uuid& rowID, const std::string& title)
    {
        copies().editSavedDraftWorkingSnapshot(rowID, *copies().originalPostRunDraftSnapshot(rowID),
                                               [&](ListingEditorSnapshot& snapshot) { snapshot.title = title; });
    }
};

} // namespace quendral::test_support

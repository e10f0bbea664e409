#pragma once
// The real store on a scratch folder with saved drafts in it, the main view
// over it, and autosave timers whose time the test moves itself. Writes of
// "saved-drafts.json" are counted (and can be made to fail); `settle` waits
// until every queued write has ended and its callbacks have run.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosaveTimers.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral::test_support {

/// Timers that fire only when the test moves time on.
class ManualAutosaveTimers final : public SavedDraftAutosaveTimerSource {
public:
    void start(const Uuid& draftID, std::chrono::milliseconds delay, Fire fire) override
    {
        timers_.insert_or_assign(draftID, Timer{now_ + delay, std::move(fire)});
    }
    void stop(const Uuid& draftID) override { timers_.erase(draftID); }
    bool isRunning(const Uuid& draftID) const override { return timers_.contains(draftID); }

    /// Moves time on by `step`, firing every timer that falls due, earliest first.
    void advance(std::chrono::milliseconds step)
    {
        const auto end = now_ + step;
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second.at <= end && (due == timers_.end() || it->second.at < due->second.at)) due = it;
            }
            if (due == timers_.end()) break;
            now_ = due->second.at;
            Fire fire = std::move(due->second.fire);
            timers_.erase(due);
            fire();
        }
        now_ = end;
    }

private:
    struct Timer {
        std::chrono::milliseconds at;
        Fire fire;
    };
    std::chrono::milliseconds now_{0};
    std::map<Uuid, Timer> timers_;
};

class DraftEditingTestFixture : public AppStoreFixture {
public:
    std::shared_ptr<ManualAutosaveTimers> timers = std::make_shared<ManualAutosaveTimers>();
    std::unique_ptr<ContentView> view;
    /// Writes of "saved-drafts.json" that reached the disk hook.
    std::shared_ptr<std::atomic<int>> savedDraftWrites = std::make_shared<std::atomic<int>>(0);
    /// While set, every draft file write fails with this text.
    std::shared_ptr<std::atomic<bool>> failWrites = std::make_shared<std::atomic<bool>>(false);

    /// Opens the view over the store with `drafts` saved; writes start counting afterwards.
    void open(std::vector<SavedListingDraft> drafts)
    {
        store().drafts()->setSavedDrafts(std::move(drafts));
        store().drafts()->files().saveSavedDraftsToDisk({});
        store().drafts()->files().flushSavedDraftWrites();
        store().drafts()->files().setDraftFileBeforeWrite(
            [writes = savedDraftWrites, fail = failWrites](const std::filesystem::path& file) {
                if (!isSavedDraftsWrite(file)) return;
                if (*fail) throw std::runtime_error("The disk is full.");
                ++*writes;
            });
        view = std::make_unique<ContentView>(store());
        autosave().setTimerSource(timers);
    }

    DraftWorkingCopies& copies() { return *view->draftWorkingCopies(); }
    SavedDraftAutosave& autosave() { return *view->savedDraftAutosave(); }

    /// Waits for every queued draft file write and its callbacks.
    void settle() { store().drafts()->files().flushSavedDraftWrites(); }

    const SavedListingDraft& stored(const Uuid& id) { return *store().drafts()->savedDraftWithID(id); }

    /// The drafts as "saved-drafts.json" holds them now.
    std::vector<SavedListingDraft> draftsOnDisk()
    {
        return DraftStorageCoordinator{.draftsFilePath = store().backings().draftsFilePath}.loadSavedDrafts();
    }

    /// Sets the working title as a title field would.
    void typeTitle(const Uuid& id, const std::string& title)
    {
        copies().editSavedDraftWorkingSnapshot(id, stored(id).editorSnapshot,
                                               [&](ListingEditorSnapshot& snapshot) { snapshot.title = title; });
    }

    std::string badge(const Uuid& id)
    {
        const SavedListingDraft& draft = stored(id);
        return autosave()
            .savedDraftAutosaveBadgeConfiguration(draft, copies().hasPendingSavedDraftChanges(draft))
            .text.toStdString();
    }

    /// A saved draft with a title and one photo, created and last saved a day ago.
    SavedListingDraft makeSavedDraft(const std::string& title)
    {
        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.createdAt = now - std::chrono::hours(24);
        draft.lastSavedAt = draft.createdAt;
        draft.identifiedItem = title;
        draft.editorSnapshot.title = title;
        draft.editorSnapshot.listPrice = "24.99";
        draft.images.emplace_back(Uuid::random(), "front.jpg", Uuid::random().uuidString() + ".jpg");
        return draft;
    }
};

} // namespace quendral::test_support

// The two draft files of the active seller workspace. "saved-drafts.json" can
// grow past 100 MB, so it is written on a worker, piece by piece, from each
// draft's kept text; the UI thread only lists the kept texts and copies the
// drafts that changed since the last write. What a write lets go (the photo
// files its changes dropped, their undo copies) goes on a worker too.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QTimer>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/Store/SavedDraftPhotoDeletions.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

/// One write of "saved-drafts.json": what the UI thread handed over, and what
/// came back. Whoever claims it first runs it: the worker, or a flush on the
/// UI thread when the worker has not started yet (the pool may be busy with
/// jobs that wait for the UI thread).
struct AppStore::SavedDraftsWrite {
    /// One draft of the list: its kept text, or a copy to encode when it has
    /// changed since it was last encoded (with the revision it was copied at).
    /// Small and shared, so the UI thread copies no text and only changed drafts.
    struct Element {
        std::shared_ptr<const std::string> text;
        std::shared_ptr<const SavedListingDraft> draft;
        Uuid id{};
        std::uint64_t revision = 0;
    };

    /// A changed draft copied ahead, while the write was being prepared.
    struct CopyAhead {
        std::shared_ptr<const SavedListingDraft> draft;
        std::uint64_t revision = 0;
    };

    static constexpr std::size_t copiesAheadPerTurnAtLeast = 8;
    static constexpr std::chrono::microseconds copyingTurnBudget{3000};

    DraftStorageCoordinator storage;
    std::vector<Element> elements;
    /// Until prepared, the write is not started: the changed drafts are copied
    /// ahead over turns of the event loop, and the list is made at the end.
    bool prepared = false;
    std::size_t nextToCopyAhead = 0;
    std::unordered_map<Uuid, CopyAhead> copiesAhead;
    std::optional<std::string> unreadableReason;
    /// Where the store last read the file; a write goes nowhere else.
    std::optional<std::filesystem::path> readAt;
    Date now{};
    std::shared_ptr<const std::function<void(const std::filesystem::path&)>> beforeWrite;
    /// The last change (as SavedDraftPhotoDeletions numbers them) the write carries.
    std::uint64_t lastChange = 0;

    std::mutex mutex;
    std::condition_variable finished;
    bool claimed = false;
    bool done = false;
    bool handled = false;
    std::optional<std::string> error;
    std::optional<DraftDamagedFile> setAside;

    /// Encodes the changed drafts and writes the file from every kept text,
    /// piece by piece.
    void run()
    {
        std::optional<std::string> failure;
        std::optional<DraftDamagedFile> damaged;
        try {
            SellerFileReads::requireRead(readAt, storage.draftsFileURL);
            encodeChangedDrafts();
            std::vector<std::string_view> texts;
            texts.reserve(elements.size());
            for (const auto& element : elements) texts.emplace_back(*element.text);
            storage.saveEncodedSavedDrafts(texts, [&] {
                if (unreadableReason) damaged = storage.setAsideUnreadableSavedDrafts(now, *unreadableReason);
                if (beforeWrite && *beforeWrite) (*beforeWrite)(storage.draftsFileURL);
            });
        } catch (...) {
            failure = errorDescription(std::current_exception());
        }
        const std::lock_guard lock(mutex);
        error = std::move(failure);
        setAside = std::move(damaged);
        done = true;
        finished.notify_all();
    }

    void encodeChangedDrafts()
    {
        std::vector<Element*> changed;
        std::vector<const SavedListingDraft*> drafts;
        for (auto& element : elements) {
            if (element.text) continue;
            changed.push_back(&element);
            drafts.push_back(element.draft.get());
        }
        if (changed.empty()) return;
        std::vector<std::string> texts = DraftStorageCoordinator::encodedSavedDraftFileElements(drafts);
        for (std::size_t index = 0; index < changed.size(); ++index) {
            changed[index]->text = std::make_shared<const std::string>(std::move(texts[index]));
            changed[index]->draft.reset();
        }
    }

    /// Copies ahead the changed drafts, as many as a turn's budget allows
    /// (all when `atOnce`), then lists the drafts and starts the write. A copy
    /// made ahead serves while its draft's revision holds; the drafts that
    /// changed since are copied at the end, so the write holds the drafts as
    /// they stand when it starts. A hold taken meanwhile puts the write off
    /// until the hold ends (unless `atOnce`).
    static void prepare(AppStore& store, const std::shared_ptr<SavedDraftsWrite>& write, bool atOnce)
    {
        if (store.savedDraftsWriteInFlight_ != write || write->prepared) return;
        const DraftStore& drafts = *store.drafts_;
        const std::vector<SavedListingDraft>& list = drafts.savedDrafts();
        const auto started = std::chrono::steady_clock::now();
        std::size_t copied = 0;
        while (write->nextToCopyAhead < list.size()) {
            if (!atOnce && copied >= copiesAheadPerTurnAtLeast &&
                std::chrono::steady_clock::now() - started >= copyingTurnBudget) {
                QTimer::singleShot(0, &store, [&store, write] { prepare(store, write, false); });
                return;
            }
            const SavedListingDraft& draft = list[write->nextToCopyAhead++];
            if (drafts.encodedSavedDraft(draft.id)) continue;
            write->copiesAhead.insert_or_assign(draft.id,
                                                CopyAhead{.draft = std::make_shared<const SavedListingDraft>(draft),
                                                          .revision = drafts.savedDraftRevision(draft.id)});
            ++copied;
        }
        if (!atOnce && store.savedDraftWriteHolds_ > 0) {
            store.savedDraftsWriteInFlight_.reset();
            return;
        }
        write->list(store);
        store.inFlightSavedDraftsChanges_ = std::move(store.unwrittenSavedDraftsChanges_);
        store.unwrittenSavedDraftsChanges_.clear();
        store.jobs_->start(
            [write](const AsyncJobs::Context&) {
                if (write->claim()) write->run();
            },
            [&store, write] { store.finishSavedDraftsWrite(write); },
            [&store, write](const std::exception_ptr&) { store.finishSavedDraftsWrite(write); });
    }

    /// Every draft's kept text, or its copy to encode.
    void list(AppStore& store)
    {
        prepared = true;
        storage = store.draftStorageCoordinator();
        unreadableReason = store.drafts_->unreadableSavedDraftsReason();
        readAt = store.sellerFileReads_.savedDrafts;
        now = store.now();
        beforeWrite = store.draftFileBeforeWrite_;
        lastChange = SavedDraftPhotoDeletions::shared().lastChange();
        const DraftStore& drafts = *store.drafts_;
        elements.reserve(drafts.savedDrafts().size());
        for (const auto& draft : drafts.savedDrafts()) {
            Element& element = elements.emplace_back();
            element.id = draft.id;
            element.text = drafts.encodedSavedDraft(draft.id);
            if (element.text) continue;
            element.revision = drafts.savedDraftRevision(draft.id);
            const auto ahead = copiesAhead.find(draft.id);
            element.draft = ahead != copiesAhead.end() && ahead->second.revision == element.revision
                                ? ahead->second.draft
                                : std::make_shared<const SavedListingDraft>(draft);
        }
        copiesAhead.clear();
    }

    /// True when the caller is the one to run it.
    bool claim()
    {
        const std::lock_guard lock(mutex);
        if (claimed) return false;
        claimed = true;
        return true;
    }

    void waitUntilDone()
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done; });
    }
};

DraftStorageCoordinator AppStore::draftStorageCoordinator() const
{
    return DraftStorageCoordinator{.draftsFileURL = backings_.draftsFileURL,
                                   .publishedDraftsFileURL = backings_.publishedDraftsFileURL,
                                   .draftImagesDirectoryURL = backings_.draftImagesDirectoryURL,
                                   .publishedDraftImagesDirectoryURL = backings_.publishedDraftImagesDirectoryURL};
}

void AppStore::setDraftFileBeforeWrite(std::function<void(const std::filesystem::path& file)> hook)
{
    draftFileBeforeWrite_ = std::make_shared<const std::function<void(const std::filesystem::path&)>>(std::move(hook));
}

void AppStore::saveSavedDraftsToDisk(SavedDraftsChange change)
{
    unwrittenSavedDraftsChanges_.push_back(std::move(change));
    if (!savedDraftsWriteInFlight_ && savedDraftWriteHolds_ == 0) startSavedDraftsWrite();
}

AppStore::SavedDraftWriteHold::SavedDraftWriteHold(AppStore& store) : store_(store)
{
    // Each draft's change would otherwise have every watcher of the list look
    // at all drafts again; once at the end covers them all.
    if (store_.savedDraftWriteHolds_++ == 0) store_.drafts_->blockSignals(true);
}

AppStore::SavedDraftWriteHold::~SavedDraftWriteHold()
{
    if (--store_.savedDraftWriteHolds_ > 0) return;
    DraftStore& drafts = *store_.drafts_;
    drafts.blockSignals(false);
    emit drafts.savedDraftsChanged();
    // A hold may last over several turns of the event loop (a mass update of
    // many drafts), so whatever else the drafts announced meanwhile (a publish
    // that ended, say) is announced again.
    emit drafts.publishedDraftsChanged();
    emit drafts.latestDraftUploadLogPathByDraftIDChanged();
    emit drafts.cachedDraftCategoryFieldCatalogChanged();
    emit drafts.cachedDraftCategoryEditMetadataByCategoryIDChanged();
    // The write starts on the next turn of the event loop: after a run of
    // hundreds of drafts, listing the drafts and copying the changed ones for
    // the worker is a stall of its own, and the announcement just made is
    // another. A save meanwhile starts it itself; a flush writes it.
    if (store_.unwrittenSavedDraftsChanges_.empty()) return;
    QTimer::singleShot(0, &store_, [&store = store_] {
        if (store.savedDraftWriteHolds_ == 0 && !store.savedDraftsWriteInFlight_ &&
            !store.unwrittenSavedDraftsChanges_.empty())
            store.startSavedDraftsWrite();
    });
}

bool AppStore::hasPendingSavedDraftWrites() const
{
    return savedDraftsWriteInFlight_ || !unwrittenSavedDraftsChanges_.empty();
}

void AppStore::startSavedDraftsWrite()
{
    auto write = std::make_shared<SavedDraftsWrite>();
    savedDraftsWriteInFlight_ = write;
    SavedDraftsWrite::prepare(*this, write, false);
}

void AppStore::finishSavedDraftsWrite(const std::shared_ptr<SavedDraftsWrite>& write)
{
    if (write != savedDraftsWriteInFlight_) return;
    {
        const std::lock_guard lock(write->mutex);
        if (!write->done || write->handled) return;
        write->handled = true;
    }
    savedDraftsWriteInFlight_.reset();
    std::vector<SavedDraftsChange> written = std::move(inFlightSavedDraftsChanges_);
    inFlightSavedDraftsChanges_.clear();
    // Once set aside, the unread file is safe whatever the write did.
    if (write->setAside) drafts_->setUnreadableSavedDraftsReason(std::nullopt);

    if (write->error) {
        // Newest first, the changes after this write included: each undo
        // expects the list as its own change left it.
        std::vector<SavedDraftsChange> unwritten = std::move(unwrittenSavedDraftsChanges_);
        unwrittenSavedDraftsChanges_.clear();
        for (auto it = unwritten.rbegin(); it != unwritten.rend(); ++it) {
            if (it->undo) it->undo();
        }
        for (auto it = written.rbegin(); it != written.rend(); ++it) {
            if (it->undo) it->undo();
        }
        for (const auto& change : written) {
            if (change.afterFailure) change.afterFailure(*write->error);
        }
        for (const auto& change : unwritten) {
            if (change.afterFailure) change.afterFailure(*write->error);
        }
        SavedDraftPhotoDeletions::shared().dropUnwritten(write->storage.draftImagesDirectoryURL);
        return;
    }

    for (const auto& element : write->elements) {
        if (element.revision != 0) drafts_->keepEncodedSavedDraft(element.id, element.revision, element.text);
    }
    for (const auto& change : written) {
        if (change.afterWrite) change.afterWrite();
    }
    // The photos the written changes dropped, and their undo copies (each a
    // draft with all its versions, for an update): one job for the whole write.
    std::vector<std::function<void()>> undos;
    undos.reserve(written.size());
    for (auto& change : written) {
        if (change.undo) undos.push_back(std::move(change.undo));
    }
    auto deletions = SavedDraftPhotoDeletions::shared().takeWritten(write->storage.draftImagesDirectoryURL,
                                                                    write->lastChange, std::move(undos));
    if (!deletions->isEmpty()) {
        jobs_->start([deletions](const AsyncJobs::Context&) { deletions->runUnlessClaimed(); }, [] {},
                     [](const std::exception_ptr&) {});
    }
    if (write->setAside) setLastErrorMessage(write->setAside->message());
    if (!unwrittenSavedDraftsChanges_.empty() && savedDraftWriteHolds_ == 0) startSavedDraftsWrite();
}

void AppStore::flushSavedDraftWrites()
{
    while (hasPendingSavedDraftWrites()) {
        // Prepared at once, under a hold too: the writes cannot wait for it.
        if (!savedDraftsWriteInFlight_) savedDraftsWriteInFlight_ = std::make_shared<SavedDraftsWrite>();
        const std::shared_ptr<SavedDraftsWrite> write = savedDraftsWriteInFlight_;
        SavedDraftsWrite::prepare(*this, write, true);
        if (write->claim()) {
            write->run();
        } else {
            write->waitUntilDone();
        }
        finishSavedDraftsWrite(write);
    }
    // Tests and quitting expect the photos the writes dropped to be gone too.
    SavedDraftPhotoDeletions::shared().finishAll();
}

std::optional<std::string> AppStore::savePublishedDraftsToDisk()
{
    const DraftStorageCoordinator storage = draftStorageCoordinator();
    SellerFileReads::requireRead(sellerFileReads_.publishedDrafts, storage.publishedDraftsFileURL);
    std::optional<DraftDamagedFile> setAside;
    storage.savePublishedDrafts(drafts_->publishedDrafts(), [&] {
        if (const auto& reason = drafts_->unreadablePublishedDraftsReason()) {
            setAside = storage.setAsideUnreadablePublishedDrafts(now(), *reason);
            drafts_->setUnreadablePublishedDraftsReason(std::nullopt);
        }
        if (draftFileBeforeWrite_ && *draftFileBeforeWrite_) (*draftFileBeforeWrite_)(storage.publishedDraftsFileURL);
    });
    if (!setAside) return std::nullopt;
    return setAside->message();
}

} // namespace quendral

// The two draft files of the active seller workspace. "saved-drafts.json" can
// grow past 100 MB, so a change is written on the writer thread into the
// journal beside it, one draft's worth for an edit; the file itself is written
// whole, piece by piece, only now and then (see DraftFiles.h): an unchanged
// draft's text is copied from where it lies in the file being replaced, a
// changed one's encoded on that thread.
// The UI thread only copies the drafts that changed since the last write (and
// lists the kept texts for a whole write). What a write lets go (the photo
// files its changes dropped, their undo copies) goes on a worker too. At
// start-up a draft an archive cut short left both saved and published is
// taken out, and photo files nothing names are tidied away.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <QTimer>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftFiles.h"
#include "QuendralMornex/DraftStore/DraftStoreRoot.h"
#include "QuendralMornex/DraftStore/SavedDraftPhotoDeletions.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/StoreShared/SellerFileReads.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

namespace fs = std::filesystem;

namespace {

/// `changes` put back ahead of what waits, to go again in their order.
template <class Changes>
void putBackFirst(Changes& waiting, Changes&& changes)
{
    waiting.insert(waiting.begin(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
}

/// The start-up's look-up of the photo names the drafts hold: how long one
/// hop to the UI thread may take, how many drafts it looks at in any case,
/// and how often a list changing under it may make it start over.
constexpr std::chrono::microseconds unnamedPhotoLookUpTurnBudget{3000};
constexpr std::size_t unnamedPhotoLookUpDraftsPerTurnAtLeast = 16;
constexpr int unnamedPhotoLookUpRestartsAtMost = 8;

} // namespace

/// One write of the saved drafts: a change appended to the journal (the
/// drafts changed since the disk last held them, and the ids it holds no
/// more), or "saved-drafts.json" written whole from every draft's kept text.
/// What the UI thread handed over, and what came back. Whoever claims it
/// first runs it: the jobs' writer thread, or a flush on the UI thread when
/// the writer has not started it yet.
struct DraftFiles::SavedDraftsWrite {
    /// One draft of the write: its kept text, where its text lies in the
    /// file, or a copy to encode when it has changed since it was last
    /// encoded; with the revision it was listed at. Small and shared, so the
    /// UI thread copies no text and only changed drafts.
    struct Element {
        std::shared_ptr<const std::string> text;
        std::optional<SavedDraftFilePlace> place;
        std::shared_ptr<const SavedListingDraft> draft;
        Uuid id{};
        std::uint64_t revision = 0;
        /// Whether the write encoded it.
        bool encoded = false;
    };

    /// A changed draft copied ahead, while the write was being prepared.
    struct CopyAhead {
        std::shared_ptr<const SavedListingDraft> draft;
        std::uint64_t revision = 0;
    };

    enum class Kind { nothing, journal, wholeFile };

    static constexpr std::size_t copiesAheadPerTurnAtLeast = 8;
    /// A change of more drafts than this, and of a quarter of them, writes the
    /// whole file at once when the journal holds nothing: the journal would
    /// soon have to be written into the file anyway.
    static constexpr std::size_t manyChangedDraftsAtLeast = 64;
    static constexpr std::chrono::microseconds copyingTurnBudget{3000};

    DraftStorageCoordinator storage;
    Kind kind = Kind::journal;
    /// The journal's change: the changed drafts only; the whole file: every draft.
    std::vector<Element> elements;
    /// Ids the disk holds and the list no longer does (the journal's change only).
    std::vector<Uuid> removedIDs;
    /// Until prepared, the write is not started: the changed drafts are copied
    /// ahead over turns of the event loop, and the list is made at the end.
    bool prepared = false;
    /// Appends to the journal whenever that is sound, even where a whole
    /// write would be due: a flush that only needs the changes on disk.
    bool appendsWhenSound = false;
    std::optional<std::vector<std::size_t>> toCopyAhead;
    std::size_t nextToCopyAhead = 0;
    std::unordered_map<Uuid, CopyAhead> copiesAhead;
    std::optional<std::string> unreadableReason;
    /// A journal lies beside the file that the store has not read, so no whole write may remove it.
    std::optional<std::string> unreadJournalReason;
    /// Where the store last read the file; a write goes nowhere else.
    std::optional<std::filesystem::path> readAt;
    /// The file the elements' places lie in.
    std::optional<FileIdentity> placesIn;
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
    /// The error's reason without the file it names.
    std::string errorReason;
    std::optional<DraftDamagedFile> setAside;
    /// Where an unread journal was kept before the whole file replaced it.
    std::optional<std::filesystem::path> journalSetAside;
    /// After the write: the journal's length, and whether none is left.
    std::uintmax_t journalLength = 0;
    bool journalGone = false;
    /// After a whole write: the file written, and where each element lies in it.
    std::optional<DraftStorageCoordinator::SavedDraftsFileWritten> wholeFile;
    /// After a whole write: each element's place at its revision, and the ids the file holds.
    std::vector<DraftFilesSource::SavedDraftFilePlaceAt> placesWritten;
    std::unordered_set<Uuid> idsWritten;
    /// The file was no longer the one the places lie in: nothing was written.
    bool placesLost = false;
    /// A whole write that nothing but the journal's length or age asked for
    /// (every change it carries may go into the journal instead): a quit
    /// stops it rather than wait for a file of a gigabyte.
    bool mayStop = false;
    std::atomic<bool> stopAsked{false};
    /// Held while the stop is asked, and while the whole file's write
    /// removes the journal it now holds: a quit that stopped the write and
    /// appends to the journal without waiting for the write to end never has
    /// its append removed.
    std::mutex stopMutex;
    /// It stopped when asked: nothing was written, and the file and the
    /// journal stand as they were.
    bool stopped = false;

    /// Encodes the changed drafts and writes them: one change appended to
    /// the journal, or the whole file piece by piece from every kept text.
    void run()
    {
        std::optional<std::string> failure;
        std::string failureReason;
        std::optional<DraftDamagedFile> damaged;
        try {
            if (mayStop && stopAsked.load()) throw SavedDraftsWriteStoppedError("stopped before it began");
            SellerFileReads::requireRead(readAt, storage.draftsFilePath);
            encodeChangedDrafts();
            const std::filesystem::path journalPath = storage.savedDraftsJournalPath();
            if (kind == Kind::nothing) {
                // The changes carried cancel out: the disk holds the list already.
            } else if (kind == Kind::journal) {
                std::vector<std::string_view> texts;
                texts.reserve(elements.size());
                for (const auto& element : elements) texts.emplace_back(*element.text);
                if (beforeWrite && *beforeWrite) (*beforeWrite)(journalPath);
                journalLength = storage.appendSavedDraftsJournal(removedIDs, texts);
            } else {
                std::vector<DraftStorageCoordinator::SavedDraftsFileElement> pieces;
                pieces.reserve(elements.size());
                for (const auto& element : elements) {
                    pieces.push_back({.text = element.text ? std::string_view(*element.text) : std::string_view(),
                                      .place = element.text ? std::nullopt : element.place});
                }
                wholeFile = storage.saveSavedDraftsFile(
                    pieces, placesIn,
                    [&] {
                        if (unreadableReason) damaged = storage.setAsideUnreadableSavedDrafts(now, *unreadableReason);
                        // The whole file takes the journal's place only when the store read it.
                        if (unreadJournalReason && fs::exists(fs::symlink_status(journalPath)))
                            journalSetAside = files::setAsideDamagedFile(journalPath, now);
                        if (beforeWrite && *beforeWrite) (*beforeWrite)(storage.draftsFilePath);
                    },
                    [this] { return mayStop && stopAsked.load(); },
                    [this](const std::function<void()>& removeJournal) {
                        const std::lock_guard stopping(stopMutex);
                        if (mayStop && stopAsked.load())
                            throw SavedDraftsWriteStoppedError("the journal was kept: asked to stop");
                        removeJournal();
                    });
                journalGone = wholeFile->journalGone;
                noteWholeFileWritten();
                std::error_code ignored;
                if (!journalGone) journalLength = fs::file_size(journalPath, ignored);
            }
        } catch (const SavedDraftsFileChangedError&) {
            // Nothing was written: the drafts are encoded afresh and written again.
            placesLost = true;
        } catch (const SavedDraftsWriteStoppedError&) {
            stopped = true;
        } catch (...) {
            failure = errorDescription(std::current_exception());
            failureReason = quendral::errorReason(std::current_exception());
        }
        const std::lock_guard lock(mutex);
        error = std::move(failure);
        errorReason = std::move(failureReason);
        setAside = std::move(damaged);
        done = true;
        finished.notify_all();
    }

    /// On the writer: what the UI thread keeps of a whole file written, made
    /// here, so that its end there only moves them in.
    void noteWholeFileWritten()
    {
        placesWritten.reserve(elements.size());
        idsWritten.reserve(elements.size());
        for (std::size_t index = 0; index < elements.size(); ++index) {
            placesWritten.push_back(
                {.id = elements[index].id, .revision = elements[index].revision, .place = wholeFile->places[index]});
            idsWritten.insert(elements[index].id);
        }
    }

    void encodeChangedDrafts()
    {
        std::vector<Element*> changed;
        std::vector<const SavedListingDraft*> drafts;
        for (auto& element : elements) {
            if (element.text || element.place) continue;
            changed.push_back(&element);
            drafts.push_back(element.draft.get());
        }
        if (changed.empty()) return;
        std::vector<std::string> texts = DraftStorageCoordinator::encodedSavedDraftFileElements(drafts);
        for (std::size_t index = 0; index < changed.size(); ++index) {
            changed[index]->text = std::make_shared<const std::string>(std::move(texts[index]));
            changed[index]->draft.reset();
            changed[index]->encoded = true;
        }
    }

    /// Copies ahead the changed drafts, as many as a turn's budget allows
    /// (all when `atOnce`), then lists the drafts and starts the write. A copy
    /// made ahead serves while its draft's revision holds; the drafts that
    /// changed since are copied at the end, so the write holds the drafts as
    /// they stand when it starts. A hold taken meanwhile puts the write off
    /// until the hold ends (unless `atOnce`).
    static void prepare(DraftFiles& files, const std::shared_ptr<SavedDraftsWrite>& write, bool atOnce)
    {
        if (files.savedDraftsWriteInFlight_ != write || write->prepared) return;
        const DraftFilesSource& drafts = files.drafts_;
        const std::vector<SavedListingDraft>& list = drafts.savedDrafts();
        if (!write->toCopyAhead) write->toCopyAhead = placesWithoutFileText(drafts);
        const std::vector<std::size_t>& places = *write->toCopyAhead;
        const auto started = std::chrono::steady_clock::now();
        std::size_t copied = 0;
        while (write->nextToCopyAhead < places.size()) {
            if (!atOnce && copied >= copiesAheadPerTurnAtLeast &&
                std::chrono::steady_clock::now() - started >= copyingTurnBudget) {
                QTimer::singleShot(0, files.drafts_.draftsContext(), [&files, write] { prepare(files, write, false); });
                return;
            }
            // The list may have changed since the places were taken: a copy serves only at its draft's revision.
            const std::size_t place = places[write->nextToCopyAhead++];
            if (place >= list.size()) continue;
            const SavedListingDraft& draft = list[place];
            if (drafts.hasSavedDraftFileText(draft.id)) continue;
            write->copiesAhead.insert_or_assign(draft.id,
                                                CopyAhead{.draft = std::make_shared<const SavedListingDraft>(draft),
                                                          .revision = drafts.savedDraftRevision(draft.id)});
            ++copied;
        }
        if (!atOnce && files.savedDraftWriteHolds_ > 0) {
            files.savedDraftsWriteInFlight_.reset();
            return;
        }
        write->list(files);
        files.inFlightSavedDraftsChanges_ = std::move(files.unwrittenSavedDraftsChanges_);
        files.unwrittenSavedDraftsChanges_.clear();
        // Saves of rows wait on workers for their record: the write never waits for one.
        files.root_.jobs().startOnWriter(
            [write](const AsyncJobs::Context&) {
                if (write->claim()) write->run();
            },
            [&files, write] { files.finishSavedDraftsWrite(write); },
            [&files, write](const std::exception_ptr&) { files.finishSavedDraftsWrite(write); });
    }

    /// Where the listed drafts without a kept text stand, in the list's
    /// order; every place while the list holds an id twice.
    static std::vector<std::size_t> placesWithoutFileText(const DraftFilesSource& drafts)
    {
        const std::vector<SavedListingDraft>& list = drafts.savedDrafts();
        std::vector<std::size_t> places;
        if (const std::unordered_set<Uuid>* without = drafts.savedDraftsWithoutFileText()) {
            places.reserve(without->size());
            for (const Uuid& id : *without) {
                if (const SavedListingDraft* draft = drafts.savedDraftWithID(id))
                    places.push_back(static_cast<std::size_t>(draft - list.data()));
            }
            std::ranges::sort(places);
            return places;
        }
        places.resize(list.size());
        for (std::size_t index = 0; index < list.size(); ++index) places[index] = index;
        return places;
    }

    /// The draft's kept text or place, or its copy to encode.
    Element element(const DraftFilesSource::KeptSavedDraft* kept, const SavedListingDraft& draft)
    {
        Element made;
        made.id = draft.id;
        made.revision = kept ? kept->revision : 0;
        if (kept && kept->text) {
            made.text = kept->text;
            return made;
        }
        if (kept && kept->place) {
            made.place = kept->place;
            return made;
        }
        const auto ahead = copiesAhead.find(draft.id);
        made.draft = ahead != copiesAhead.end() && ahead->second.revision == made.revision
                         ? ahead->second.draft
                         : std::make_shared<const SavedListingDraft>(draft);
        return made;
    }

    /// The ids the disk holds that the list holds no more, or that leave it
    /// once written. While the list holds each id once, they are among the
    /// ids taken off the list since (an id the disk holds was listed when
    /// written), so only those are looked at, and only those the disk still
    /// holds are kept for the next write.
    void listRemovedIDs(DraftFiles& files, const std::unordered_set<Uuid>& leaving)
    {
        const DraftFilesSource& drafts = files.drafts_;
        const std::unordered_set<Uuid>& onDisk = files.savedDraftsOnDisk_.ids;
        std::unordered_set<Uuid>& offTheList = files.savedDraftIDsOffTheList_;
        for (const Uuid& id : files.drafts_.takeSavedDraftIDsTakenOut()) offTheList.insert(id);
        if (!drafts.savedDraftsWithoutFileText()) {
            for (const Uuid& id : onDisk) {
                if (!drafts.keptSavedDraft(id) || leaving.contains(id)) removedIDs.push_back(id);
            }
            return;
        }
        std::erase_if(offTheList, [&](const Uuid& id) { return !onDisk.contains(id) || drafts.keptSavedDraft(id); });
        removedIDs.assign(offTheList.begin(), offTheList.end());
        for (const Uuid& id : leaving) {
            if (onDisk.contains(id) && !offTheList.contains(id)) removedIDs.push_back(id);
        }
    }

    /// Chooses between the journal and the whole file, and lists what the write carries.
    void list(DraftFiles& files)
    {
        prepared = true;
        storage = files.draftStorageCoordinator();
        unreadableReason = files.drafts_.unreadableSavedDraftsReason();
        const SavedDraftsOnDisk& onDisk = files.savedDraftsOnDisk_;
        unreadJournalReason = onDisk.unreadJournalReason;
        readAt = files.root_.sellerFileReads().savedDrafts;
        placesIn = files.drafts_.savedDraftsFile();
        now = files.root_.now();
        beforeWrite = files.draftFileBeforeWrite_;
        lastChange = SavedDraftPhotoDeletions::shared().lastChange();
        const DraftFilesSource& drafts = files.drafts_;
        const std::vector<SavedListingDraft>& list = drafts.savedDrafts();

        // The drafts the changes carried take out once written are still listed: the disk holds them no more.
        std::unordered_set<Uuid> leaving;
        for (const SavedDraftsChange& change : files.unwrittenSavedDraftsChanges_)
            leaving.insert(change.removesOnceWritten.begin(), change.removesOnceWritten.end());
        const auto stays = [&leaving](const SavedListingDraft& draft) { return !leaving.contains(draft.id); };
        // Only the drafts changed or taken off since the disk last held them
        // are looked at: a journal write leaves the other drafts alone.
        std::vector<std::size_t> changed;
        for (const std::size_t index : placesWithoutFileText(drafts)) {
            if (!drafts.hasSavedDraftFileText(list[index].id) && stays(list[index])) changed.push_back(index);
        }
        listRemovedIDs(files, leaving);
        // The journal's changes always read over the file as the drafts the
        // disk holds; a whole file that carries changes the journal does not
        // hold yet would let a journal left behind by a crash take them back,
        // so it carries changes only while the journal holds none (or cannot
        // be trusted to hold them in order).
        const bool hasChanges = !changed.empty() || !removedIDs.empty();
        const bool journalEmpty = onDisk.journalTouchedIDs.empty() && onDisk.journalLength == 0;
        const bool manyChanged = changed.size() > manyChangedDraftsAtLeast && changed.size() > list.size() / 4;
        // An unread file, an unread or broken journal: only a whole write is sound.
        const bool wholeFileNeeded = unreadableReason || onDisk.unreadJournalReason || onDisk.journalBroken ||
                                     onDisk.idsGivenAtLoad;
        const bool wholeFileDue = (journalEmpty && (onDisk.wholeFileDue || manyChanged)) ||
                                  (!hasChanges && onDisk.wholeFileDue && !journalEmpty);
        const bool wholeFile = wholeFileNeeded || (wholeFileDue && !appendsWhenSound);
        kind = wholeFile ? Kind::wholeFile : hasChanges ? Kind::journal : Kind::nothing;
        mayStop = kind == Kind::wholeFile && !wholeFileNeeded;
        if (kind == Kind::wholeFile) {
            removedIDs.clear();
            // Each draft's kept text looked up once: a whole write lists every draft on this thread.
            elements.reserve(list.size());
            for (const SavedListingDraft& draft : list) {
                if (stays(draft)) elements.push_back(element(drafts.keptSavedDraft(draft.id), draft));
            }
        } else {
            elements.reserve(changed.size());
            for (const std::size_t index : changed)
                elements.push_back(element(drafts.keptSavedDraft(list[index].id), list[index]));
        }
        copiesAhead.clear();
    }

    /// True for the one caller that takes the outcome in, once the write is done.
    bool takeOutcome()
    {
        const std::lock_guard lock(mutex);
        if (!done || handled) return false;
        handled = true;
        return true;
    }

    /// True when the caller is the one to run it.
    bool claim()
    {
        const std::lock_guard lock(mutex);
        if (claimed) return false;
        claimed = true;
        return true;
    }

    void askToStop()
    {
        const std::lock_guard stopping(stopMutex);
        stopAsked = true;
    }

    bool isDone()
    {
        const std::lock_guard lock(mutex);
        return done;
    }

    void waitUntilDone()
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done; });
    }
};

DraftFiles::DraftFiles(DraftStoreRoot& root, DraftFilesSource& drafts) : root_(root), drafts_(drafts) {}

DraftStorageCoordinator DraftFiles::draftStorageCoordinator() const
{
    const SellerWorkspaceBackings& backings = root_.backings();
    return DraftStorageCoordinator{.draftsFilePath = backings.draftsFilePath,
                                   .publishedDraftsFilePath = backings.publishedDraftsFilePath,
                                   .draftImagesDirectoryPath = backings.draftImagesDirectoryPath,
                                   .publishedDraftImagesFolder = backings.publishedDraftImagesFolder};
}

void DraftFiles::setSavedDraftsJournalLimits(SavedDraftsJournalLimits limits)
{
    savedDraftsJournalLimits_ = limits;
    if (savedDraftsJournalTimer_) savedDraftsJournalTimer_->setInterval(limits.wholeFileDelay);
}

void DraftFiles::setDraftFileBeforeWrite(std::function<void(const std::filesystem::path& file)> hook)
{
    draftFileBeforeWrite_ = std::make_shared<const std::function<void(const std::filesystem::path&)>>(std::move(hook));
}

void DraftFiles::saveSavedDraftsToDisk(SavedDraftsChange change)
{
    unwrittenSavedDraftsChanges_.push_back(std::move(change));
    // After the caller's change, whose undo expects the list as that change left it.
    copySharedPhotosAgain();
    if (!savedDraftsWriteInFlight_ && savedDraftWriteHolds_ == 0) startSavedDraftsWrite();
}

void DraftFiles::copySharedPhotosAgainAtNextWrite(const Uuid& draftID, std::set<std::string> storedFilenames)
{
    if (!storedFilenames.empty()) sharedPhotosToCopyAgain_[draftID].merge(storedFilenames);
}

/// On the UI thread, as a change is queued: each copy a load could not make
/// is tried again, and a draft given its copies is a change of its own,
/// carried by the same write. Only files the draft still names and another
/// draft or record names too are copied; one the other no longer names is
/// the draft's alone already.
void DraftFiles::copySharedPhotosAgain()
{
    if (sharedPhotosToCopyAgain_.empty()) return;
    const fs::path folder = root_.backings().draftImagesDirectoryPath;
    std::map<Uuid, std::set<std::string>> waiting = std::move(sharedPhotosToCopyAgain_);
    sharedPhotosToCopyAgain_.clear();
    for (auto& [id, names] : waiting) {
        const std::vector<SavedListingDraft>& list = drafts_.savedDrafts();
        const SavedListingDraft* draft = drafts_.savedDraftWithID(id);
        if (!draft) continue;
        // A draft on its way out gets no copies; should its deletion fail, a later change tries again.
        if (removesOnceWritten(id)) {
            sharedPhotosToCopyAgain_[id].merge(names);
            continue;
        }
        const auto index = static_cast<std::size_t>(draft - list.data());
        const std::set<std::string> named = DraftStorageCoordinator::referencedImageFilenames(*draft);
        std::unordered_set<std::string> namedByNoOther;
        for (const std::string& name : names) {
            if (named.contains(name)) namedByNoOther.insert(name);
        }
        const std::span<const SavedListingDraft> drafts(list);
        DraftStorageCoordinator::forgetNamedStoredPhotos(namedByNoOther, drafts.first(index));
        DraftStorageCoordinator::forgetNamedStoredPhotos(namedByNoOther, drafts.subspan(index + 1),
                                                         drafts_.publishedDrafts());
        std::set<std::string> shared;
        for (const std::string& name : names) {
            if (named.contains(name) && !namedByNoOther.contains(name)) shared.insert(name);
        }
        if (shared.empty()) continue;
        auto previous = std::make_shared<SavedListingDraft>(*draft);
        SavedListingDraft changed = *draft;
        const DraftStorageCoordinator::SharedPhotoCopies copies =
            DraftStorageCoordinator::giveSharedPhotosCopiesOfTheirOwn(changed, shared, folder);
        if (!copies.leftShared.empty()) sharedPhotosToCopyAgain_.emplace(id, copies.leftShared);
        if (copies.copies.empty()) continue;
        std::vector<std::string> replaced;
        std::vector<std::string> made;
        for (const auto& [name, copy] : copies.copies) {
            replaced.push_back(name);
            made.push_back(copy);
        }
        drafts_.replaceSavedDraft(index, std::move(changed));
        SavedDraftPhotoDeletions::shared().noteChange(
            folder, DraftStorageCoordinator::referencedImageFilenames(drafts_.savedDrafts()[index]),
            DraftStorageCoordinator::unnamedStoredPhotoNames(replaced, drafts_.storedPhotoNameCounts()));
        unwrittenSavedDraftsChanges_.push_back({
            .undo =
                [this, previous] {
                    const std::vector<SavedListingDraft>& current = drafts_.savedDrafts();
                    if (const SavedListingDraft* at = drafts_.savedDraftWithID(previous->id))
                        drafts_.replaceSavedDraft(static_cast<std::size_t>(at - current.data()), *previous);
                },
            .afterWrite = {},
            // The draft names the shared files again: its copies go, and are tried at the next write.
            .afterFailure =
                [this, id, folder, replaced, made](const std::string&) {
                    DraftStorageCoordinator::deleteStoredImages(made, folder);
                    sharedPhotosToCopyAgain_[id].insert(replaced.begin(), replaced.end());
                },
        });
    }
}

void DraftFiles::whenSavedDraftsWritten(std::function<void(const std::optional<std::string>& failure)> ended)
{
    if (!hasPendingSavedDraftWrites()) {
        ended(std::nullopt);
        return;
    }
    auto shared = std::make_shared<std::function<void(const std::optional<std::string>&)>>(std::move(ended));
    // Carried by the write after every change queued before it, it ends with the last of them.
    saveSavedDraftsToDisk(
        {.undo = {},
         .afterWrite = [shared] { (*shared)(std::nullopt); },
         .afterFailure = {},
         .afterFailureWithReason = [shared](const std::string&, const std::string& reason) { (*shared)(reason); }});
}

DraftFiles::SavedDraftWriteHold::SavedDraftWriteHold(DraftFiles& files) : files_(files)
{
    // Each draft's change would otherwise have every watcher of the list look
    // at all drafts again; once at the end covers them all.
    if (files_.savedDraftWriteHolds_++ == 0) files_.drafts_.holdChangeAnnouncements(true);
}

DraftFiles::SavedDraftWriteHold::~SavedDraftWriteHold()
{
    if (--files_.savedDraftWriteHolds_ > 0) return;
    files_.drafts_.holdChangeAnnouncements(false);
    // The write starts on the next turn of the event loop: after a run of
    // hundreds of drafts, listing the drafts and copying the changed ones for
    // the worker is a stall of its own, and the announcement just made is
    // another. A save meanwhile starts it itself; a flush writes it.
    if (files_.unwrittenSavedDraftsChanges_.empty()) return;
    QTimer::singleShot(0, files_.drafts_.draftsContext(), [&files = files_] {
        if (files.savedDraftWriteHolds_ == 0 && !files.savedDraftsWriteInFlight_ &&
            !files.unwrittenSavedDraftsChanges_.empty())
            files.startSavedDraftsWrite();
    });
}

bool DraftFiles::hasPendingSavedDraftWrites() const
{
    return savedDraftsWriteInFlight_ || !unwrittenSavedDraftsChanges_.empty();
}

bool DraftFiles::removesOnceWritten(const Uuid& id) const
{
    const auto removes = [&id](const SavedDraftsChange& change) { return change.removesOnceWritten.contains(id); };
    return std::ranges::any_of(unwrittenSavedDraftsChanges_, removes) ||
           std::ranges::any_of(inFlightSavedDraftsChanges_, removes);
}

bool DraftFiles::savedDraftsJournalHoldsChanges() const
{
    return savedDraftsOnDisk_.journalLength > 0 || !savedDraftsOnDisk_.journalTouchedIDs.empty();
}

void DraftFiles::resetSavedDraftsOnDisk(std::uintmax_t journalLength, const std::set<Uuid>& journalTouchedIDs,
                                        std::optional<std::string> unreadJournalReason)
{
    SavedDraftsOnDisk& onDisk = savedDraftsOnDisk_;
    onDisk.ids.clear();
    for (const SavedListingDraft& draft : drafts_.savedDrafts()) onDisk.ids.insert(draft.id);
    onDisk.journalLength = journalLength;
    onDisk.journalTouchedIDs = std::unordered_set<Uuid>(journalTouchedIDs.begin(), journalTouchedIDs.end());
    onDisk.journalBroken = false;
    onDisk.idsGivenAtLoad = false;
    onDisk.wholeFileDue = false;
    onDisk.unreadJournalReason = std::move(unreadJournalReason);
    // The drafts are those of this load now.
    sharedPhotosToCopyAgain_.clear();
    if (savedDraftsJournalTimer_) savedDraftsJournalTimer_->stop();
    if (savedDraftsJournalHoldsChanges() || onDisk.unreadJournalReason) startSavedDraftsJournalTimer();
}

void DraftFiles::startSavedDraftsJournalTimer()
{
    if (!savedDraftsJournalTimer_) {
        savedDraftsJournalTimer_ = new QTimer(drafts_.draftsContext());
        savedDraftsJournalTimer_->setSingleShot(true);
        savedDraftsJournalTimer_->setInterval(savedDraftsJournalLimits_.wholeFileDelay);
        QObject::connect(savedDraftsJournalTimer_, &QTimer::timeout, drafts_.draftsContext(), [this] {
            if (!savedDraftsJournalHoldsChanges() && !savedDraftsOnDisk_.unreadJournalReason) return;
            savedDraftsOnDisk_.wholeFileDue = true;
            if (!savedDraftsWriteInFlight_ && savedDraftWriteHolds_ == 0) startSavedDraftsWrite();
        });
    }
    if (!savedDraftsJournalTimer_->isActive()) savedDraftsJournalTimer_->start();
}

void DraftFiles::startSavedDraftsWrite()
{
    auto write = std::make_shared<SavedDraftsWrite>();
    savedDraftsWriteInFlight_ = write;
    SavedDraftsWrite::prepare(*this, write, false);
}

/// What the steps of taking a finished write's outcome in share. Every step
/// runs on the UI thread: the write's job delivers its end there (queued),
/// and a flush there runs or waits for the write itself.
struct DraftFiles::SavedDraftsWriteFinishRun {
    DraftFiles& draftFiles;
    SavedDraftsWrite& write;
    SavedDraftsOnDisk& onDisk;
    /// The changes the write carried, in their order.
    std::vector<SavedDraftsChange> written;

    void putStoppedChangesBack();
    void writeAgainFromTheList();
    void takeBackUnwrittenChanges();
    void noteWhatTheDiskHolds();
    void keepWrittenTexts();
    void tellChangesWritten();
    void deleteDroppedPhotos();
    void reportSetAsideFiles();
    void startWaitingWrite();
};

void DraftFiles::finishSavedDraftsWrite(const std::shared_ptr<SavedDraftsWrite>& write)
{
    if (write != savedDraftsWriteInFlight_ || !write->takeOutcome()) return;
    savedDraftsWriteInFlight_.reset();
    SavedDraftsWriteFinishRun run{.draftFiles = *this,
                                  .write = *write,
                                  .onDisk = savedDraftsOnDisk_,
                                  .written = std::move(inFlightSavedDraftsChanges_)};
    inFlightSavedDraftsChanges_.clear();
    // Once set aside, the unread file is safe whatever the write did.
    if (write->setAside) drafts_.setUnreadableSavedDraftsReason(std::nullopt);
    if (write->stopped) {
        run.putStoppedChangesBack();
        return;
    }
    if (write->placesLost) {
        run.writeAgainFromTheList();
        return;
    }
    if (write->error) {
        run.takeBackUnwrittenChanges();
        return;
    }
    run.noteWhatTheDiskHolds();
    run.keepWrittenTexts();
    run.tellChangesWritten();
    run.deleteDroppedPhotos();
    run.reportSetAsideFiles();
    run.startWaitingWrite();
}

/// On the UI thread. Its changes go into the journal, by the flush that
/// stopped it; the journal still waits to go into the file.
void DraftFiles::SavedDraftsWriteFinishRun::putStoppedChangesBack()
{
    putBackFirst(draftFiles.unwrittenSavedDraftsChanges_, std::move(written));
}

/// On the UI thread. Something else replaced the file the drafts' texts lay
/// in: every draft is encoded afresh from the list, and the changes go again.
void DraftFiles::SavedDraftsWriteFinishRun::writeAgainFromTheList()
{
    draftFiles.drafts_.keepSavedDraftFilePlaces(std::nullopt, {});
    putBackFirst(draftFiles.unwrittenSavedDraftsChanges_, std::move(written));
    onDisk.wholeFileDue = true;
    if (draftFiles.savedDraftWriteHolds_ == 0) draftFiles.startSavedDraftsWrite();
}

/// On the UI thread, once the write failed: every change the disk does not
/// hold is taken back and told, so memory and disk agree again.
void DraftFiles::SavedDraftsWriteFinishRun::takeBackUnwrittenChanges()
{
    if (write.kind == SavedDraftsWrite::Kind::journal) {
        onDisk.journalBroken = true;
    } else if (write.kind == SavedDraftsWrite::Kind::wholeFile) {
        // Asked again by the timer or the next flush, not at once on a failing disk.
        onDisk.wholeFileDue = false;
        if (draftFiles.savedDraftsJournalHoldsChanges()) draftFiles.startSavedDraftsJournalTimer();
    }
    // Newest first, the changes after this write included: each undo expects
    // the list as its own change left it.
    std::vector<SavedDraftsChange> unwritten = std::move(draftFiles.unwrittenSavedDraftsChanges_);
    draftFiles.unwrittenSavedDraftsChanges_.clear();
    for (auto it = unwritten.rbegin(); it != unwritten.rend(); ++it) {
        if (it->undo) it->undo();
    }
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        if (it->undo) it->undo();
    }
    const auto tellFailed = [&write = write](const SavedDraftsChange& change) {
        if (change.afterFailure) change.afterFailure(*write.error);
        if (change.afterFailureWithReason) change.afterFailureWithReason(*write.error, write.errorReason);
    };
    for (const auto& change : written) tellFailed(change);
    for (const auto& change : unwritten) tellFailed(change);
    SavedDraftPhotoDeletions::shared().dropUnwritten(write.storage.draftImagesDirectoryPath);
}

/// On the UI thread: what the next write chooses between the journal and the
/// whole file by.
void DraftFiles::SavedDraftsWriteFinishRun::noteWhatTheDiskHolds()
{
    switch (write.kind) {
    case SavedDraftsWrite::Kind::nothing: break;
    case SavedDraftsWrite::Kind::journal:
        for (const auto& element : write.elements) {
            onDisk.ids.insert(element.id);
            onDisk.journalTouchedIDs.insert(element.id);
        }
        for (const Uuid& id : write.removedIDs) {
            onDisk.ids.erase(id);
            onDisk.journalTouchedIDs.insert(id);
        }
        onDisk.journalLength = write.journalLength;
        if (onDisk.journalLength >= draftFiles.savedDraftsJournalLimits_.wholeFileLength) onDisk.wholeFileDue = true;
        draftFiles.startSavedDraftsJournalTimer();
        break;
    case SavedDraftsWrite::Kind::wholeFile:
        onDisk.ids.swap(write.idsWritten);
        onDisk.journalBroken = false;
        onDisk.idsGivenAtLoad = false;
        onDisk.wholeFileDue = false;
        onDisk.unreadJournalReason.reset();
        if (write.journalGone) {
            onDisk.journalTouchedIDs.clear();
            onDisk.journalLength = 0;
            if (draftFiles.savedDraftsJournalTimer_) draftFiles.savedDraftsJournalTimer_->stop();
        } else {
            // A journal that could not be removed still reads over the file
            // as the drafts both hold; the next time is another minute away.
            onDisk.journalLength = write.journalLength;
            draftFiles.startSavedDraftsJournalTimer();
        }
        break;
    }
}

/// On the UI thread: what the next write copies instead of encoding again.
void DraftFiles::SavedDraftsWriteFinishRun::keepWrittenTexts()
{
    DraftFilesSource& drafts = draftFiles.drafts_;
    if (write.wholeFile) {
        // Every draft now lies in the new file, where the next whole write copies it from.
        drafts.keepSavedDraftFilePlaces(write.wholeFile->file, write.placesWritten);
    } else {
        for (const auto& element : write.elements) {
            if (element.encoded) drafts.keepEncodedSavedDraft(element.id, element.revision, element.text);
        }
    }
}

/// On the UI thread.
/// The drafts every written change takes out leave the list in one pass (a
/// burst of deletions is one write of many changes, and each pass moves every
/// draft), before any change is told written.
void DraftFiles::SavedDraftsWriteFinishRun::tellChangesWritten()
{
    std::set<Uuid> leaving;
    for (const auto& change : written)
        leaving.insert(change.removesOnceWritten.begin(), change.removesOnceWritten.end());
    if (!leaving.empty()) draftFiles.drafts_.removeSavedDrafts(leaving);
    for (const auto& change : written) {
        if (change.afterWrite) change.afterWrite();
    }
}

/// On the UI thread, which hands the photos the written changes dropped, and
/// their undo copies (each a draft with all its versions, for an update), to
/// one job for the whole write: they are deleted on a worker.
void DraftFiles::SavedDraftsWriteFinishRun::deleteDroppedPhotos()
{
    std::vector<std::function<void()>> undos;
    undos.reserve(written.size());
    for (auto& change : written) {
        if (change.undo) undos.push_back(std::move(change.undo));
    }
    auto deletions = SavedDraftPhotoDeletions::shared().takeWritten(write.storage.draftImagesDirectoryPath,
                                                                    write.lastChange, std::move(undos));
    if (!deletions->isEmpty()) {
        draftFiles.root_.jobs().start([deletions](const AsyncJobs::Context&) { deletions->runUnlessClaimed(); }, [] {},
                                      [](const std::exception_ptr&) {});
    }
}

/// On the UI thread: the unread file and journal the write kept aside, told.
void DraftFiles::SavedDraftsWriteFinishRun::reportSetAsideFiles()
{
    std::vector<std::string> setAsideNotices;
    if (write.setAside) setAsideNotices.push_back(write.setAside->message());
    if (write.journalSetAside && write.unreadJournalReason) {
        setAsideNotices.push_back(files::unreadableFileNotice(write.storage.savedDraftsJournalPath(),
                                                              write.journalSetAside, *write.unreadJournalReason));
    }
    if (!setAsideNotices.empty())
        draftFiles.root_.setLastErrorMessage(MessageSource::draftFiles, text::join(setAsideNotices, "\n"));
}

/// On the UI thread. Changes queued while this write was under way, or the
/// journal due to go into the file, start the next write.
void DraftFiles::SavedDraftsWriteFinishRun::startWaitingWrite()
{
    const bool wholeFileWaits = onDisk.wholeFileDue && draftFiles.savedDraftsJournalHoldsChanges();
    if ((!draftFiles.unwrittenSavedDraftsChanges_.empty() || wholeFileWaits) && draftFiles.savedDraftWriteHolds_ == 0)
        draftFiles.startSavedDraftsWrite();
}

void DraftFiles::flushSavedDraftWrites(SavedDraftsFlush flush)
{
    bool wholeFileAsked = false;
    for (;;) {
        if (!hasPendingSavedDraftWrites()) {
            // Once every change is on disk, the journal goes into the file (once: a failing disk is not retried here).
            const bool journalWaits = savedDraftsJournalHoldsChanges() || savedDraftsOnDisk_.unreadJournalReason;
            if (flush != SavedDraftsFlush::wholeFile || wholeFileAsked || !journalWaits) break;
            wholeFileAsked = true;
            savedDraftsOnDisk_.wholeFileDue = true;
        }
        // Prepared at once, under a hold too: the writes cannot wait for it.
        if (!savedDraftsWriteInFlight_) savedDraftsWriteInFlight_ = std::make_shared<SavedDraftsWrite>();
        const std::shared_ptr<SavedDraftsWrite> write = savedDraftsWriteInFlight_;
        // A write listed already goes as listed (but at a quit, a whole
        // write the journal can stand in for); one not yet listed appends
        // what it can.
        if (flush == SavedDraftsFlush::quit) stopSavedDraftsFoldForQuit();
        if (!write->prepared) write->appendsWhenSound = flush != SavedDraftsFlush::wholeFile;
        SavedDraftsWrite::prepare(*this, write, true);
        if (write->claim()) {
            write->run();
        } else if (flush == SavedDraftsFlush::quit && write->mayStop && !write->isDone()) {
            // Its thread may be in the last flush of a file of a gigabyte:
            // the quit leaves it to stop by itself, and the journal takes its
            // changes (the write, asked to stop, keeps the journal whatever it
            // has done).
            abandonStoppedFold();
            continue;
        } else {
            write->waitUntilDone();
        }
        finishSavedDraftsWrite(write);
        // Its changes go again, each draft encoded afresh (into the journal
        // while it holds changes), and then the whole file once more.
        if (write->placesLost) wholeFileAsked = false;
    }
    // Tests and quitting expect the photos the writes dropped to be gone too.
    SavedDraftPhotoDeletions::shared().finishAll();
}

void DraftFiles::stopSavedDraftsFoldForQuit()
{
    // Only a listed write runs; one still copying ahead is listed by the quit's flush as an append.
    if (savedDraftsWriteInFlight_ && savedDraftsWriteInFlight_->prepared) savedDraftsWriteInFlight_->askToStop();
}

void DraftFiles::abandonStoppedFold()
{
    abandonedFold_ = std::move(savedDraftsWriteInFlight_);
    savedDraftsWriteInFlight_.reset();
    // Its end, should it still be delivered, is no longer the write in flight and is dropped.
    putBackFirst(unwrittenSavedDraftsChanges_, std::move(inFlightSavedDraftsChanges_));
    inFlightSavedDraftsChanges_.clear();
}

bool DraftFiles::leavesAStoppedFoldRunning() const { return abandonedFold_ && !abandonedFold_->isDone(); }

void DraftFiles::noteSavedDraftsFileWrittenWhole(const FileIdentity& file,
                                                 const std::vector<SavedDraftFilePlace>& places)
{
    SavedDraftsOnDisk& onDisk = savedDraftsOnDisk_;
    onDisk.ids.clear();
    for (const SavedListingDraft& draft : drafts_.savedDrafts()) onDisk.ids.insert(draft.id);
    const std::vector<SavedListingDraft>& drafts = drafts_.savedDrafts();
    std::vector<DraftFilesSource::SavedDraftFilePlaceAt> placesAt;
    if (places.size() == drafts.size()) {
        placesAt.reserve(drafts.size());
        for (std::size_t index = 0; index < drafts.size(); ++index) {
            const Uuid& id = drafts[index].id;
            placesAt.push_back({.id = id, .revision = drafts_.savedDraftRevision(id), .place = places[index]});
        }
    }
    drafts_.keepSavedDraftFilePlaces(file, placesAt);
    onDisk.journalBroken = false;
    onDisk.idsGivenAtLoad = false;
    onDisk.wholeFileDue = false;
    // A journal the store never read stays for the next whole write to set aside.
    if (onDisk.unreadJournalReason) return;
    try {
        files::removeDurably(draftStorageCoordinator().savedDraftsJournalPath());
        onDisk.journalTouchedIDs.clear();
        onDisk.journalLength = 0;
        if (savedDraftsJournalTimer_) savedDraftsJournalTimer_->stop();
    } catch (const FileError&) {
        // Left behind, it reads over the file as the same drafts, but for the
        // one the archive took out, which the next load sees was published.
    }
}

void DraftFiles::writeSavedDraftsWholeForTheirOwnIDs()
{
    savedDraftsOnDisk_.idsGivenAtLoad = true;
    // Nothing to take back when it fails: the load's ids are given again at the next launch.
    saveSavedDraftsToDisk({.undo = {}, .afterWrite = {}, .afterFailure = {}});
}

void DraftFiles::takeOutSavedDraftsPublishedSinceSaved()
{
    if (root_.sellerFileReads().savedDrafts != root_.backings().draftsFilePath ||
        root_.sellerFileReads().publishedDrafts != root_.backings().publishedDraftsFilePath)
        return;
    const std::set<Uuid> published = DraftStorageCoordinator::savedDraftsPublishedSinceSaved(drafts_.savedDrafts(),
                                                                                             drafts_.publishedDrafts());
    if (published.empty()) return;
    auto removed = std::make_shared<std::vector<DraftFilesSource::PlacedSavedDraft>>(
        drafts_.removeSavedDrafts(published));
    // The archive would have deleted their photos once both files held it;
    // the published record has copies of its own.
    std::vector<std::string> candidates;
    for (const auto& [index, draft] : *removed) {
        for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft))
            candidates.push_back(name);
    }
    SavedDraftPhotoDeletions::shared().noteChange(
        root_.backings().draftImagesDirectoryPath, {},
        DraftStorageCoordinator::unnamedStoredPhotoNames(candidates, drafts_.storedPhotoNameCounts()));
    saveSavedDraftsToDisk(
        {.undo = [this, removed] { drafts_.insertSavedDrafts(*removed); }, .afterWrite = {}, .afterFailure = {}});
}

/// What the steps of the start-up's removal of the photo files nothing names
/// share. One job: the folders are listed on the worker, the files found are
/// checked against every name the drafts hold in short blocking hops to the
/// UI thread (a large workspace's drafts are looked at a part at a time,
/// between which the window goes on), and what nothing names is removed on
/// the worker.
struct DraftFiles::UnnamedDraftPhotosRemovalRun {
    enum class LookUp { goOn, done, leave };

    /// Where the look-up through both lists stands.
    struct Walk {
        std::uint64_t savedRevision = 0;
        std::uint64_t publishedRevision = 0;
        std::size_t nextSaved = 0;
        std::size_t nextPublished = 0;
        int restarts = 0;
    };

    DraftFiles& draftFiles;
    const DraftStorageCoordinator storage;
    std::vector<fs::path> folders{};
    /// Only files last changed before this go.
    Date before{};
    std::vector<fs::path> found{};
    /// The names of the files found that no draft looked at so far names.
    std::unordered_set<std::string> unnamed{};
    Walk walk{};

    bool namesAreKnown() const;
    bool chooseFolders();
    void removeUnnamedPhotos(const AsyncJobs::Context& context);
    void startOver();
    LookUp lookUpPart();
    void removeWhatStaysUnnamed();
};

void DraftFiles::removeUnnamedDraftPhotos()
{
    const auto run = std::make_shared<UnnamedDraftPhotosRemovalRun>(
        UnnamedDraftPhotosRemovalRun{.draftFiles = *this, .storage = draftStorageCoordinator()});
    if (!run->namesAreKnown() || !run->chooseFolders()) return;
    // A photo copied in this last minute may belong to a write still under
    // way elsewhere, and one copied since this launch began is this launch's
    // (by either clock: the store's may not be the system's).
    run->before = std::min(root_.now(), date::now()) - std::chrono::minutes(1);
    root_.jobs().start([run](const AsyncJobs::Context& context) { run->removeUnnamedPhotos(context); }, [] {},
                       [](const std::exception_ptr&) {});
}

/// On the UI thread. Only when both files were read whole: a draft that did
/// not read may name any photo. What a copy kept aside names is read from its
/// bytes.
bool DraftFiles::UnnamedDraftPhotosRemovalRun::namesAreKnown() const
{
    const SellerFileReads& reads = draftFiles.root_.sellerFileReads();
    const DraftFilesSource& drafts = draftFiles.drafts_;
    return reads.savedDrafts == storage.draftsFilePath && reads.publishedDrafts == storage.publishedDraftsFilePath &&
           !drafts.unreadableSavedDraftsReason() && !drafts.unreadablePublishedDraftsReason() &&
           !draftFiles.savedDraftsOnDisk_.unreadJournalReason && !draftFiles.savedDraftsOnDisk_.journalBroken;
}

/// On the UI thread. A folder whose file is missing keeps its photos: the file
/// may have been lost or moved, and its drafts could still be brought back.
/// False when no folder holds anything.
bool DraftFiles::UnnamedDraftPhotosRemovalRun::chooseFolders()
{
    const auto holdsEntries = [](const fs::path& folder) {
        std::error_code error;
        return fs::is_directory(fs::symlink_status(folder, error)) && !fs::is_empty(folder, error) && !error;
    };
    if ((files::exists(storage.draftsFilePath) || files::exists(storage.savedDraftsJournalPath())) &&
        holdsEntries(storage.draftImagesDirectoryPath))
        folders.push_back(storage.draftImagesDirectoryPath);
    if (files::exists(storage.publishedDraftsFilePath) && holdsEntries(storage.publishedDraftImagesFolder))
        folders.push_back(storage.publishedDraftImagesFolder);
    return !folders.empty();
}

/// On the worker: the job.
void DraftFiles::UnnamedDraftPhotosRemovalRun::removeUnnamedPhotos(const AsyncJobs::Context& context)
{
    found = DraftStorageCoordinator::oldStoredPhotoFiles(folders, before);
    if (found.empty()) return;
    context.onUiThread([this] { startOver(); });
    for (;;) {
        const LookUp step = context.onUiThread([this] { return lookUpPart(); });
        if (step == LookUp::leave) return;
        if (step == LookUp::done) break;
    }
    removeWhatStaysUnnamed();
}

/// On the UI thread.
void DraftFiles::UnnamedDraftPhotosRemovalRun::startOver()
{
    unnamed.clear();
    for (const fs::path& file : found) unnamed.insert(file.filename().string());
    walk.savedRevision = draftFiles.drafts_.savedDraftsRevision();
    walk.publishedRevision = draftFiles.drafts_.publishedDraftsRevision();
    walk.nextSaved = walk.nextPublished = 0;
}

/// On the UI thread, in one hop: the drafts of a turn's budget looked at.
DraftFiles::UnnamedDraftPhotosRemovalRun::LookUp DraftFiles::UnnamedDraftPhotosRemovalRun::lookUpPart()
{
    const DraftFilesSource& drafts = draftFiles.drafts_;
    // Another workspace's drafts, or files that no longer read whole, say nothing of these photos.
    if (draftFiles.draftStorageCoordinator().draftsFilePath != storage.draftsFilePath || !namesAreKnown())
        return LookUp::leave;
    // A list changed meanwhile may have moved a draft past the walk: it starts
    // over, and a list that never keeps still leaves its photos to the next launch.
    if (walk.savedRevision != drafts.savedDraftsRevision() ||
        walk.publishedRevision != drafts.publishedDraftsRevision()) {
        if (++walk.restarts > unnamedPhotoLookUpRestartsAtMost) return LookUp::leave;
        startOver();
    }
    const auto started = std::chrono::steady_clock::now();
    const auto spent = [&started] {
        return std::chrono::steady_clock::now() - started >= unnamedPhotoLookUpTurnBudget;
    };
    const std::vector<SavedListingDraft>& saved = drafts.savedDrafts();
    for (std::size_t looked = 0; walk.nextSaved < saved.size(); ++looked) {
        if (looked >= unnamedPhotoLookUpDraftsPerTurnAtLeast && spent()) return LookUp::goOn;
        DraftStorageCoordinator::forgetNamedStoredPhotos(unnamed, std::span(saved).subspan(walk.nextSaved++, 1));
    }
    const std::vector<PublishedDraftRecord>& published = drafts.publishedDrafts();
    for (std::size_t looked = 0; walk.nextPublished < published.size(); ++looked) {
        if (looked >= unnamedPhotoLookUpDraftsPerTurnAtLeast && spent()) return LookUp::goOn;
        DraftStorageCoordinator::forgetNamedStoredPhotos(unnamed, {},
                                                         std::span(published).subspan(walk.nextPublished++, 1));
    }
    return LookUp::done;
}

/// On the worker. Looked at last, a copy kept aside since the walk began
/// counts too: its drafts may still be brought back, with the photos they name.
void DraftFiles::UnnamedDraftPhotosRemovalRun::removeWhatStaysUnnamed()
{
    const std::optional<std::set<std::string>> keptNames = DraftStorageCoordinator::storedPhotoNamesIn(
        storage.keptAsideCopies());
    if (!keptNames) return;
    for (const std::string& keptName : *keptNames) unnamed.erase(keptName);
    std::erase_if(found, [&](const fs::path& file) { return !unnamed.contains(file.filename().string()); });
    if (!found.empty()) DraftStorageCoordinator::removeOldStoredPhotoFiles(found, before);
}

std::optional<std::string> DraftFiles::savePublishedDraftsToDisk(const std::vector<PublishedDraftRecord>& records)
{
    const DraftStorageCoordinator storage = draftStorageCoordinator();
    SellerFileReads::requireRead(root_.sellerFileReads().publishedDrafts, storage.publishedDraftsFilePath);
    std::optional<DraftDamagedFile> setAside;
    storage.savePublishedDrafts(records, [&] {
        if (const auto& reason = drafts_.unreadablePublishedDraftsReason()) {
            setAside = storage.setAsideUnreadablePublishedDrafts(root_.now(), *reason);
            drafts_.setUnreadablePublishedDraftsReason(std::nullopt);
        }
        if (draftFileBeforeWrite_ && *draftFileBeforeWrite_) (*draftFileBeforeWrite_)(storage.publishedDraftsFilePath);
    });
    if (!setAside) return std::nullopt;
    return setAside->message();
}

} // namespace quendral

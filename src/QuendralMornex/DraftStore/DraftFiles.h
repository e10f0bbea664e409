#pragma once
// The two draft files of the active seller workspace, as the drafts' area
// writes them: "saved-drafts.json" with its journal, and
// "published-drafts.json"; and, at start-up, the draft an archive cut short
// and the photo files nothing names.
//
// A change of the drafts changes the in-memory list first; the disk follows
// (but for drafts taken out, which leave the list once the disk holds it).
// The saved drafts are written on the jobs' writer thread, never behind the
// pool's jobs, which may all be saves waiting for their record: writes are
// coalesced (at most one in flight, the latest list wins) and only drafts
// changed since the last write are encoded again. A write appends the drafts changed since
// the last one (and the ids gone) to "saved-drafts.journal", flushed to
// disk before any change it carries counts as written; the journal goes
// into "saved-drafts.json", written whole, a minute after its first
// change, past a size, when a change touches most drafts, and when the
// store lets the workspace go for another (a switch); a quit leaves it to
// the next launch. A failed write takes
// back, newest first, every change the disk does not hold, so memory and
// disk agree again. Any other writer of "saved-drafts.json" calls
// `flushSavedDraftWrites()` first, so an older list can never land after it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

class QObject;
class QTimer;

namespace quendral {

class DraftStoreRoot;

/// What the draft files read and change of the drafts area that owns them:
/// its two lists, each saved draft's revision and its kept text or place in
/// the file, the reasons a file was not read, and its announcements, held
/// while a mass update runs. The area implements it, so the files never
/// include the area's header.
class DraftFilesSource {
public:
    /// A draft taken out of the list and the place it had.
    using PlacedSavedDraft = std::pair<std::size_t, SavedListingDraft>;
    /// What a saved draft's revision keeps of its text for the next write:
    /// the text, or where it lies in the file, or neither (encoded afresh).
    struct KeptSavedDraft {
        std::uint64_t revision = 0;
        std::shared_ptr<const std::string> text;
        std::optional<SavedDraftFilePlace> place;
    };
    /// Where a draft's text, encoded at `revision`, lies in a file.
    struct SavedDraftFilePlaceAt {
        Uuid id{};
        std::uint64_t revision = 0;
        SavedDraftFilePlace place;
    };

    virtual const std::vector<SavedListingDraft>& savedDrafts() const = 0;
    virtual const std::vector<PublishedDraftRecord>& publishedDrafts() const = 0;
    /// The stored photo names both lists hold.
    virtual const DraftStorageCoordinator::StoredPhotoNameCounts& storedPhotoNameCounts() const = 0;
    virtual const SavedListingDraft* savedDraftWithID(const Uuid& id) const = 0;
    virtual void replaceSavedDraft(std::size_t index, SavedListingDraft draft) = 0;
    virtual std::vector<PlacedSavedDraft> removeSavedDrafts(const std::set<Uuid>& ids) = 0;
    virtual void insertSavedDrafts(std::vector<PlacedSavedDraft> drafts) = 0;
    virtual std::uint64_t savedDraftsRevision() const = 0;
    virtual std::uint64_t publishedDraftsRevision() const = 0;
    virtual std::uint64_t savedDraftRevision(const Uuid& id) const = 0;
    virtual std::shared_ptr<const std::string> encodedSavedDraft(const Uuid& id) const = 0;
    virtual void keepEncodedSavedDraft(const Uuid& id, std::uint64_t revision,
                                       std::shared_ptr<const std::string> text) = 0;
    virtual std::optional<SavedDraftFilePlace> savedDraftFilePlace(const Uuid& id) const = 0;
    virtual bool hasSavedDraftFileText(const Uuid& id) const = 0;
    /// All of the above in one look-up, and null for a draft not listed: a write asks it of every draft on the UI
    /// thread.
    virtual const KeptSavedDraft* keptSavedDraft(const Uuid& id) const = 0;
    /// The listed drafts a write has to encode (neither text nor place kept),
    /// kept with each change, so a journal write looks at these alone; null
    /// while the list holds an id twice.
    virtual const std::unordered_set<Uuid>* savedDraftsWithoutFileText() const = 0;
    /// The ids taken off the list since last asked.
    virtual std::vector<Uuid> takeSavedDraftIDsTakenOut() = 0;
    virtual const std::optional<FileIdentity>& savedDraftsFile() const = 0;
    /// The places lie in `file` now (or nowhere): each draft given, still at
    /// the revision written there, keeps its place in it in place of its
    /// text; every other place kept is dropped.
    virtual void keepSavedDraftFilePlaces(std::optional<FileIdentity> file,
                                          const std::vector<SavedDraftFilePlaceAt>& places) = 0;
    virtual const std::optional<std::string>& unreadableSavedDraftsReason() const = 0;
    virtual void setUnreadableSavedDraftsReason(std::optional<std::string> reason) = 0;
    virtual const std::optional<std::string>& unreadablePublishedDraftsReason() const = 0;
    virtual void setUnreadablePublishedDraftsReason(std::optional<std::string> reason) = 0;
    /// While held, the area announces no change; letting go announces every
    /// list once.
    virtual void holdChangeAnnouncements(bool hold) = 0;
    /// What a deferred step of the files lives no longer than.
    virtual QObject* draftsContext() = 0;

protected:
    ~DraftFilesSource() = default;
};

class DraftFiles {
public:
    DraftFiles(DraftStoreRoot& root, DraftFilesSource& drafts);
    DraftFiles(const DraftFiles&) = delete;
    DraftFiles& operator=(const DraftFiles&) = delete;

    /// One change of the saved drafts, carried by the next write.
    struct SavedDraftsChange {
        /// Puts the list back as it was just before this change.
        std::function<void()> undo;
        /// Once the disk holds the change (the journal, flushed, or the file).
        std::function<void()> afterWrite;
        /// Once a write failed and every unwritten change was undone; gets the error's description.
        std::function<void(const std::string& error)> afterFailure;
        /// The same moment, for a change that tells the failure in its own
        /// words: the error's description, and its reason without the file it
        /// names ("No space left on device").
        std::function<void(const std::string& error, const std::string& reason)> afterFailureWithReason;
        /// Drafts the change takes out of the list, once the disk holds it and
        /// just before `afterWrite`: until then they stay listed as they are
        /// (the seller's editor on them, no row of the list moving), the write
        /// that carries the change leaves them out, and a failed write leaves
        /// them where they are.
        std::set<Uuid> removesOnceWritten;
    };
    /// Queues a write of the saved drafts that carries `change`; its callbacks
    /// run on the UI thread. An unreadable "saved-drafts.json" left from
    /// loading is set aside before the first write, which writes the file
    /// whole; one the store has not read fails the write (SellerFileNotReadError's text).
    void saveSavedDraftsToDisk(SavedDraftsChange change);
    /// Calls `ended` on the UI thread once every change queued so far is on
    /// disk (with no failure) or was taken back by a failed write (with its
    /// reason, not the file it names: "No space left on device"); at once
    /// when none waits.
    void whenSavedDraftsWritten(std::function<void(const std::optional<std::string>& failure)> ended);
    /// How far a flush goes: the journal is enough for every change to be
    /// on disk (a flush for it appends what waits rather than write the file
    /// whole, unless only a whole write is sound); leaving a workspace writes
    /// the file whole as well. Quitting needs only the journal too, and stops
    /// a whole write under way that nothing but the journal's length or age
    /// asked for (its changes then go into the journal): a seller who quits
    /// never waits for a file of a gigabyte, which the next launch writes.
    enum class SavedDraftsFlush { journal, wholeFile, quit };
    /// Waits until every queued change is written or undone and its callbacks
    /// have run (and, for `wholeFile`, until "saved-drafts.json" holds what
    /// the journal held). Quitting, switching workspace and resetting call it first.
    void flushSavedDraftWrites(SavedDraftsFlush flush = SavedDraftsFlush::journal);
    /// A quit has begun: a whole write under way that the journal can stand
    /// in for stops at its next draft, without waiting for it to stop. The
    /// quit asks before the windows and the main view's state go, whose
    /// teardown it would otherwise hold every core and the allocator from;
    /// the quit's flush then takes its end in.
    void stopSavedDraftsFoldForQuit();
    /// After a quit's flush: a whole write it stopped is still on its
    /// thread (in its last flush to disk, say), and the quit need not wait
    /// for it: it writes nothing more that counts, and keeps the journal,
    /// which holds every change. What it leaves is tidied at the next launch.
    bool leavesAStoppedFoldRunning() const;
    /// After "saved-drafts.json" was written whole from the list by another
    /// writer (the archive of a publish): the journal, which it now holds,
    /// goes, and each draft's text lies at its place (one per draft of the
    /// list, in order) in that file.
    void noteSavedDraftsFileWrittenWhole(const FileIdentity& file, const std::vector<SavedDraftFilePlace>& places);
    bool hasPendingSavedDraftWrites() const;
    /// Whether a change queued or in flight takes the draft out once written:
    /// still listed, it takes no other change, which no write would carry.
    bool removesOnceWritten(const Uuid& id) const;
    /// While a hold lives, changes wait for it: a run of updates (a mass update)
    /// writes the file once and the drafts announce their change once, when the
    /// last hold goes. `flushSavedDraftWrites()` still writes at once.
    class SavedDraftWriteHold {
    public:
        explicit SavedDraftWriteHold(DraftFiles& files);
        ~SavedDraftWriteHold();
        SavedDraftWriteHold(const SavedDraftWriteHold&) = delete;
        SavedDraftWriteHold& operator=(const SavedDraftWriteHold&) = delete;

    private:
        DraftFiles& files_;
    };
    /// Writes `records` as "published-drafts.json" now, an unreadable file left
    /// from loading set aside first; then answers the notice that tells the
    /// seller where it was kept, for the caller to show once its own message is
    /// settled. The caller lists them once written, so a write refused leaves
    /// the list as it was. Throws SellerFileNotReadError while the file has not
    /// been read, and the set-aside, encoding or write error.
    std::optional<std::string> savePublishedDraftsToDisk(const std::vector<PublishedDraftRecord>& records);
    /// When the journal goes into "saved-drafts.json": at most this long after
    /// its first change since the file was last written whole, and as soon as
    /// it is this long. Tests shorten both.
    struct SavedDraftsJournalLimits {
        std::chrono::milliseconds wholeFileDelay{60'000};
        std::uintmax_t wholeFileLength = 32u * 1024u * 1024u;
    };
    void setSavedDraftsJournalLimits(SavedDraftsJournalLimits limits);
    /// Runs just before either draft file or the journal is written (on the
    /// writer thread for saved drafts); a throw fails the write. For tests
    /// that need a failing disk.
    void setDraftFileBeforeWrite(std::function<void(const std::filesystem::path& file)> hook);
    /// The hook as set; the archive of a publish, which writes both files itself, runs it too.
    const std::shared_ptr<const std::function<void(const std::filesystem::path&)>>& draftFileBeforeWrite() const
    {
        return draftFileBeforeWrite_;
    }
    /// The draft storage of the active seller workspace.
    DraftStorageCoordinator draftStorageCoordinator() const;

    // --- What loading found on disk, and the start-up tidying ---

    /// The disk's state as a load found it: the drafts now listed, and the
    /// journal's length and the drafts its changes name.
    void resetSavedDraftsOnDisk(std::uintmax_t journalLength, const std::set<Uuid>& journalTouchedIDs,
                                std::optional<std::string> unreadJournalReason);
    /// A load kept a copy of a damaged journal but could not put the readable
    /// part in its place: nothing may be appended after it, so the next write is whole.
    void setSavedDraftsJournalBroken(bool broken) { savedDraftsOnDisk_.journalBroken = broken; }
    /// A load gave drafts that shared an id with another draft of the file an
    /// id of their own: the file is written whole at once, before the journal
    /// (whose changes name drafts by id) takes any change, so that the ids
    /// given hold after a relaunch.
    void writeSavedDraftsWholeForTheirOwnIDs();
    /// A draft given an id of its own at load whose copies of the photo
    /// files it shares with the other could not all be made (a full disk):
    /// each later change of the saved drafts first tries those copies again,
    /// and a copy made goes to disk with that change. Until then the files
    /// stay shared, and stay on disk while either draft names them.
    void copySharedPhotosAgainAtNextWrite(const Uuid& draftID, std::set<std::string> storedFilenames);
    /// After both draft files were loaded: takes out of the saved drafts each
    /// one the published history shows published since it was last saved (an
    /// archive that a crash cut between its two writes) and writes the list.
    void takeOutSavedDraftsPublishedSinceSaved();
    /// Start-up, after both draft files read whole: on a worker, removes from
    /// "images" and "published-images" the photo files no draft, version or
    /// record names that were last changed over a minute before now
    /// (DraftStorageCoordinator::oldStoredPhotoFiles); this thread only looks
    /// up the names of the files found. A folder whose draft
    /// file is missing, and both while a copy of a draft file lies kept
    /// aside, keep every photo: those drafts may still be brought back.
    void removeUnnamedDraftPhotos();

private:
    // The saved drafts write on the jobs' writer thread.
    struct SavedDraftsWrite;
    struct SavedDraftsWriteFinishRun;
    void startSavedDraftsWrite();
    void finishSavedDraftsWrite(const std::shared_ptr<SavedDraftsWrite>& write);
    void abandonStoppedFold();
    // The start-up's removal of the photo files nothing names.
    struct UnnamedDraftPhotosRemovalRun;
    void startSavedDraftsJournalTimer();
    bool savedDraftsJournalHoldsChanges() const;
    void copySharedPhotosAgain();

    DraftStoreRoot& root_;
    DraftFilesSource& drafts_;
    std::vector<SavedDraftsChange> unwrittenSavedDraftsChanges_;
    std::vector<SavedDraftsChange> inFlightSavedDraftsChanges_;
    std::shared_ptr<SavedDraftsWrite> savedDraftsWriteInFlight_;
    /// The whole write a quit stopped and did not wait for.
    std::shared_ptr<SavedDraftsWrite> abandonedFold_;
    int savedDraftWriteHolds_ = 0;
    /// What "saved-drafts.json" and its journal hold together, as this store's
    /// last load and writes left them.
    struct SavedDraftsOnDisk {
        /// The ids of the drafts they hold.
        std::unordered_set<Uuid> ids;
        /// The journal's length, and the drafts its changes name (saved or removed).
        std::uintmax_t journalLength = 0;
        std::unordered_set<Uuid> journalTouchedIDs;
        /// A journal write failed: the journal may end in a change cut short,
        /// after which nothing appended would count, so the next write is whole.
        bool journalBroken = false;
        /// The file names an id twice, and the load gave the later draft an id
        /// of its own: only a whole write holds both, so the next write is whole.
        bool idsGivenAtLoad = false;
        /// The journal is to go into the file as soon as no change waits.
        bool wholeFileDue = false;
        /// Why the journal beside the file is not the store's to remove (it
        /// belongs to a file that did not read, or it was damaged and no copy
        /// could be kept): the next write is whole and sets it aside first.
        std::optional<std::string> unreadJournalReason;
    };
    SavedDraftsOnDisk savedDraftsOnDisk_;
    /// Ids taken off the list that the disk may still hold: a journal write
    /// finds the drafts to remove among these, not among every id on disk.
    std::unordered_set<Uuid> savedDraftIDsOffTheList_;
    SavedDraftsJournalLimits savedDraftsJournalLimits_;
    /// Drafts of the list still sharing these photo files with another, by id.
    std::map<Uuid, std::set<std::string>> sharedPhotosToCopyAgain_;
    /// Makes the journal's whole write due a minute after its first change.
    QTimer* savedDraftsJournalTimer_ = nullptr;
    std::shared_ptr<const std::function<void(const std::filesystem::path&)>> draftFileBeforeWrite_;
};

} // namespace quendral

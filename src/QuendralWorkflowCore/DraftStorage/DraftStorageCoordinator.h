#pragma once
// The only reader and writer of a seller workspace's two draft files
// ("saved-drafts.json", "published-drafts.json") and of the two photo folders
// beside them ("images", "published-images"). The caller passes the four
// locations; the coordinator keeps no state between calls.
//
// Both files are one JSON array, pretty-printed with sorted keys, replaced
// atomically on every whole write. Between whole writes, the saved drafts'
// changes go to a journal beside their file (SavedDraftsJournal.h), which
// every load of the saved drafts reads over the file and every whole write
// of it leaves behind no more. Archiving a published draft writes both and
// copies photos; when it cannot finish it puts both files back as they were
// and removes the photos it copied.
//
// Photo names come from the files and may be damaged or edited by hand: every
// read, copy and removal of a photo goes through storedImageFilePath, and a
// name it refuses is never deleted.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Where one saved draft's text lies in "saved-drafts.json": `length` bytes
/// from `offset`, and the SHA-256 of those bytes as they were read or written
/// there. A file put in place with the same size and time passes every other
/// check; the digest tells its bytes from the draft's. The bytes written are
/// exactly as `encodedSavedDraftFileElement` gives the draft (`asWritten`);
/// bytes a load found decode to the draft, but another writer may have laid
/// them out otherwise, which a whole write finds out before it copies them.
struct SavedDraftFilePlace {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::array<std::uint8_t, 32> digest{};
    bool asWritten = true;

    friend bool operator==(const SavedDraftFilePlace&, const SavedDraftFilePlace&) = default;
};

/// A whole write of the saved drafts found "saved-drafts.json" was no longer
/// the file its drafts' places lie in; it wrote nothing.
class SavedDraftsFileChangedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A whole write of "saved-drafts.json" its caller asked to stop: nothing was
/// written, and the file stands as it was.
class SavedDraftsWriteStoppedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An error of the draft storage itself, with the domain "QuendralMornex.Drafts".
class DraftStorageError : public std::runtime_error {
public:
    /// 4101: a run row's photo to save as a draft photo has no file (or no plain
    /// stored name). 4102: a photo to copy has no file. 4103: a folder lies where
    /// a draft file belongs. 4104: a photo's stored name is not a plain file name.
    /// 4105: a photo folder is a symbolic link. 4106: a photo's file, links
    /// resolved, is no regular file inside its folder. 4107: a photo could not
    /// be read, or its copy could not be written (a full disk, a read-only folder).
    enum class Code {
        missingRowSourceImage = 4101,
        missingSourceImage = 4102,
        storageFileIsDirectory = 4103,
        unsafeStoredImageName = 4104,
        linkedPhotoFolder = 4105,
        photoOutsideFolder = 4106,
        photoNotCopied = 4107
    };

    /// `reason`: for a photo not copied (4107), the system's own words for why ("No space left on device").
    DraftStorageError(Code code, const std::string& description, std::string reason = {});

    static constexpr const char* domain = "QuendralMornex.Drafts";
    Code code() const { return code_; }
    const std::string& reason() const { return reason_; }

private:
    Code code_;
    std::string reason_;
};

/// An archive that failed and could not be fully undone.
class DraftArchiveRollbackError : public std::runtime_error {
public:
    DraftArchiveRollbackError(std::string finalizationError, std::vector<std::string> rollbackErrors);

    /// What stopped the archive.
    const std::string& finalizationError() const { return finalizationError_; }
    /// What went wrong while undoing it, in order.
    const std::vector<std::string>& rollbackErrors() const { return rollbackErrors_; }

private:
    std::string finalizationError_;
    std::vector<std::string> rollbackErrors_;
};

/// A draft file that could not be read, moved aside before anything was
/// written in its place.
struct DraftDamagedFile {
    std::filesystem::path file;
    /// Where the unreadable file now lies.
    std::filesystem::path preservedAs;
    /// Why it could not be read.
    std::string reason;

    /// "Could not read saved-drafts.json (reason). It was kept as saved-drafts.json.damaged-20260102-030405."
    std::string message() const;

    friend bool operator==(const DraftDamagedFile&, const DraftDamagedFile&) = default;
};

struct DraftStorageCoordinator {
    /// A step run just before a file is written; throwing stops the write.
    using BeforeWrite = std::function<void()>;

    /// "saved-drafts.json".
    std::filesystem::path draftsFilePath;
    /// "published-drafts.json".
    std::filesystem::path publishedDraftsFilePath;
    /// "images".
    std::filesystem::path draftImagesDirectoryPath;
    /// "published-images".
    std::filesystem::path publishedDraftImagesFolder;

    /// What a draft got of its own copies of the photo files it shared with
    /// another draft (giveSharedPhotosCopiesOfTheirOwn).
    struct SharedPhotoCopies {
        /// The copies made, by the stored name each replaces.
        std::map<std::string, std::string> copies;
        /// The stored names whose copy failed, still shared, with the
        /// seller's names for those photos and the system's reason.
        std::set<std::string> leftShared;
        std::vector<std::string> leftSharedOriginalFilenames;
        std::string failure;
    };

    struct ArchiveResult {
        /// The saved list without the archived draft, otherwise in its order.
        std::vector<SavedListingDraft> savedDrafts;
        /// The published list with the new record, newest publish first.
        std::vector<PublishedDraftRecord> publishedDrafts;
        /// The photo names the archived draft referred to that no other saved
        /// draft, version or published record names (unnamedStoredPhotoNames),
        /// for the caller to delete from "images".
        std::vector<std::string> removedSavedDraftImageFilenames;
        /// The saved drafts' file written, and where each of `savedDrafts` lies in it.
        FileIdentity savedDraftsFile;
        std::vector<SavedDraftFilePlace> savedDraftPlaces;
    };

    struct ArchiveRequest {
        std::vector<SavedListingDraft> savedDrafts;
        std::vector<PublishedDraftRecord> publishedDrafts;
        Uuid draftID{};
        /// What was published.
        ListingEditorSnapshot snapshot;
        /// The published photos, whose files lie in "images".
        std::vector<SavedDraftImage> images;
        std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
        EbayEnvironment environment = EbayEnvironment::production;
        EbayDraftUploadResult result;
        std::optional<std::string> uploadLogPath;
        /// The time of the publish, taken once by the caller's clock.
        Date now{};
        BeforeWrite beforeSaveSavedDrafts;
        BeforeWrite beforeSavePublishedDrafts;
    };

    /// "saved-drafts.journal" beside "saved-drafts.json": the changes since
    /// the file was last written whole (SavedDraftsJournal.h).
    std::filesystem::path savedDraftsJournalPath() const;

    /// The file's drafts with the journal's changes over them, newest
    /// `createdAt` first, equal dates in file order (drafts the journal adds
    /// first); empty when there is neither. Throws when the file cannot be
    /// read or one of its records does not read. A journal change that does
    /// not read is left out (`loadEncodedSavedDrafts` tells which).
    std::vector<SavedListingDraft> loadSavedDrafts() const;
    /// What the journal beside the file held when it was read.
    struct SavedDraftsJournalState {
        /// The journal's length as found; 0 when there was none.
        std::uintmax_t length = 0;
        /// The drafts its changes that read name, saved or removed.
        std::set<Uuid> touchedDraftIDs;
        /// Why part of it was left out; none when all of it read.
        std::optional<std::string> damage;
        /// Its changes that read, as a journal holding only them.
        std::string readableRecords;
        /// Where a tail that is only the start of one more record begins (a
        /// crash inside its append, never reported saved); none when the
        /// journal ends on a whole record.
        std::optional<std::uintmax_t> tornTailAt;
    };
    /// The same drafts, each with what a writer that keeps it needs to write
    /// it again without encoding it: a draft the file holds keeps where its
    /// bytes lie (not `asWritten`; its text is empty), so the drafts are not
    /// held in memory twice, nor encoded again while the seller waits for the
    /// list; one the journal holds keeps its `encodedSavedDraftFileElement`.
    struct EncodedSavedDrafts {
        std::vector<SavedListingDraft> drafts;
        std::vector<std::string> elements;
        std::vector<std::optional<SavedDraftFilePlace>> places;
        /// The file the places lie in, as it was read; none without a file.
        std::optional<FileIdentity> file;
        SavedDraftsJournalState journal;
        /// The drafts whose id an earlier draft of the file had (a copy by
        /// another writer, a hand merge), by the id each was given of its own,
        /// in file order: nothing that names a draft by its id (an edit, the
        /// journal, a deletion, a publish) could tell the two apart. Each
        /// has copies of its own, in the draft photo folder, of the photo
        /// files another draft names too (`sharedPhotoCopies`), and its text
        /// is made afresh; every id of `drafts` is then named once.
        std::vector<Uuid> givenTheirOwnIDs;
        /// What each of those got of copies, by the id it was given: a copy
        /// that failed (a full disk) leaves the file shared by both.
        std::map<Uuid, SharedPhotoCopies> sharedPhotoCopies;
    };
    EncodedSavedDrafts loadEncodedSavedDrafts() const;
    /// Newest `lastPublishedAt` first, equal dates in file order.
    std::vector<PublishedDraftRecord> loadPublishedDrafts() const;

    /// Runs `beforeWrite`, then writes the list, in the order given, atomically,
    /// and then removes the journal, which the file now holds. A failing hook
    /// or encoding leaves the file untouched. True when no journal is left.
    bool saveSavedDrafts(const std::vector<SavedListingDraft>& drafts, const BeforeWrite& beforeWrite = {}) const;
    void savePublishedDrafts(const std::vector<PublishedDraftRecord>& records,
                             const BeforeWrite& beforeWrite = {}) const;

    /// One saved draft exactly as `saveSavedDrafts` puts it into the file, so
    /// a writer that keeps each draft's text re-encodes only changed drafts.
    static std::string encodedSavedDraftFileElement(const SavedListingDraft& draft);
    /// `encodedSavedDraftFileElement` of each draft, in order, spread over the
    /// machine's cores (the first write after loading encodes every draft).
    static std::vector<std::string> encodedSavedDraftFileElements(const std::vector<const SavedListingDraft*>& drafts);
    /// `saveSavedDrafts` over drafts already encoded by
    /// `encodedSavedDraftFileElement`, in the order given: the same bytes,
    /// written straight from the elements without joining them first.
    bool saveEncodedSavedDrafts(const std::vector<std::string_view>& elements,
                                const BeforeWrite& beforeWrite = {}) const;
    /// One draft of a whole write: its text, or where its text lies in the file as it stands.
    struct SavedDraftsFileElement {
        std::string_view text;
        std::optional<SavedDraftFilePlace> place;
    };
    /// What a whole write left: whether a journal is left, the file written
    /// and where each draft's text lies in it, in the order given.
    struct SavedDraftsFileWritten {
        bool journalGone = false;
        FileIdentity file;
        std::vector<SavedDraftFilePlace> places;
    };
    /// `saveEncodedSavedDrafts`, each placed draft's bytes copied from the
    /// file being replaced, which must still be `placesIn` and hold at each
    /// place the bytes of its digest (else SavedDraftsFileChangedError, and
    /// the file is left as it was): the same bytes, with only one draft's
    /// text in memory at a time. Bytes not `asWritten` are decoded and
    /// encoded again first, on all cores, and the encoded text is written
    /// where it differs. Once `stopAsked` answers true, before a draft is
    /// encoded or written, the write stops (SavedDraftsWriteStoppedError) and
    /// the file is left as it was. Once the file is in place, the journal
    /// it now holds is removed through `journalRemoval` when given, which
    /// runs the removal or throws to keep the journal (a quit appending to it
    /// meanwhile).
    SavedDraftsFileWritten saveSavedDraftsFile(
        const std::vector<SavedDraftsFileElement>& elements, const std::optional<FileIdentity>& placesIn,
        const BeforeWrite& beforeWrite = {}, const std::function<bool()>& stopAsked = {},
        const std::function<void(const std::function<void()>& step)>& journalRemoval = {}) const;
    /// Appends one change to the journal, flushed to disk before this returns:
    /// the drafts (as `encodedSavedDraftFileElement` gives them) saved whole,
    /// the ids removed. Returns the journal's length after.
    std::uintmax_t appendSavedDraftsJournal(const std::vector<Uuid>& removedDraftIDs,
                                            const std::vector<std::string_view>& savedDraftElements) const;

    /// Before the first write after a failed load: moves the unreadable file
    /// beside itself to "<name>.damaged-<yyyyMMdd-HHmmss>" (local time `now`)
    /// so the write cannot replace it. Nothing when no file is there; throws
    /// when it cannot be moved (the caller must then not write).
    std::optional<DraftDamagedFile> setAsideUnreadableSavedDrafts(Date now, std::string reason) const;
    std::optional<DraftDamagedFile> setAsideUnreadablePublishedDrafts(Date now, std::string reason) const;

    /// The stored names of the draft's photos and of its versions' photos, as stored.
    static std::set<std::string> referencedImageFilenames(const SavedListingDraft& draft);

    /// The one rule of removing a stored photo file: it goes only while no
    /// saved draft (its photos or any version's) and no published record of
    /// its workspace names it. Every remover of photos a change let go (a
    /// deletion, an edit, a publish's archive, the start-up's tidying) asks
    /// it. This takes out of `names` (trimmed names) each one the drafts or
    /// records name; a long list may be looked through a part at a time.
    static void forgetNamedStoredPhotos(std::unordered_set<std::string>& names,
                                        std::span<const SavedListingDraft> savedDrafts,
                                        std::span<const PublishedDraftRecord> publishedDrafts = {});
    /// The same rule kept as a count of the names the lists hold, changed
    /// with each draft or record that comes or goes, so that a change that
    /// lets a few photos go looks up only those. A name is counted under a
    /// 64-bit digest of its own: two names that share one count as named
    /// while either is, which keeps a photo and never removes one.
    class StoredPhotoNameCounts {
    public:
        void add(const SavedListingDraft& draft) { change(draft, +1); }
        void remove(const SavedListingDraft& draft) { change(draft, -1); }
        void add(const PublishedDraftRecord& record) { change(record.images, +1); }
        void remove(const PublishedDraftRecord& record) { change(record.images, -1); }
        void clear();
        /// How many photos of the drafts, versions and records counted go by
        /// `trimmedName` (at its top for good once it reached it).
        std::uint32_t count(std::string_view trimmedName) const;

    private:
        struct Slot {
            std::uint64_t key = 0;
            std::uint32_t count = 0;
        };
        void change(const SavedListingDraft& draft, int by);
        void change(const std::vector<SavedDraftImage>& images, int by);
        void changeName(std::string_view name, int by);
        std::size_t slotOf(std::uint64_t key) const;
        void grow();
        std::vector<Slot> slots_;
        /// Slots holding a key, counted down to nothing or not.
        std::size_t used_ = 0;
    };
    /// Of `candidates`, trimmed, blank and repeated names left out, in the
    /// order first given: those nothing counted in `counts` names but what
    /// `leaving` counts too (drafts or records still counted that are on
    /// their way out).
    static std::vector<std::string> unnamedStoredPhotoNames(const std::vector<std::string>& candidates,
                                                            const StoredPhotoNameCounts& counts,
                                                            const StoredPhotoNameCounts* leaving = nullptr);
    /// Of `candidates`, trimmed, blank and repeated names left out, in the
    /// order first given: those no draft, version or record of the lists names.
    static std::vector<std::string> unnamedStoredPhotoNames(const std::vector<std::string>& candidates,
                                                            std::span<const SavedListingDraft> savedDrafts,
                                                            std::span<const PublishedDraftRecord> publishedDrafts);

    /// Gives the draft copies of its own, in the photo folder, of the files
    /// among `shared` that it names (files another draft names too), its
    /// photos and its versions' renamed to them: a deletion or an edit of the
    /// other never takes its photos then. A file that cannot be copied stays
    /// shared (told in the answer); a missing one is left as it is.
    static SharedPhotoCopies giveSharedPhotosCopiesOfTheirOwn(SavedListingDraft& draft,
                                                              const std::set<std::string>& shared,
                                                              const std::filesystem::path& photoFolder);

    /// Copies each photo from one folder to the other under a new name and
    /// returns the copies (new ids, same original names and rotations), in
    /// order. Stops at a missing file (4102), a name that is not a plain file
    /// name (4104), a folder that is a symbolic link (4105) or a file that,
    /// links resolved, is no regular file inside its folder (4106); photos
    /// copied before stay in the destination.
    static std::vector<SavedDraftImage> copySavedDraftImages(const std::vector<SavedDraftImage>& images,
                                                             const std::filesystem::path& sourceDirectoryPath,
                                                             const std::filesystem::path& destinationDirectoryPath);

    /// Copies one file into a folder as "<new UUID>.<extension>" ("img" when
    /// the source has none) and returns that name. The source may be any file
    /// (a photo the seller imports); a destination folder that is a symbolic
    /// link is refused (4105). Callers copying a stored photo check it first
    /// with readableStoredImageFile. The copy is written under a temporary
    /// name in the folder and renamed once whole, so no part of a photo ever
    /// lies under a stored name, and a failed copy leaves nothing. A failure
    /// (4107) names the photo by `photoName` (the source's file name when
    /// empty), and tells whether it could not be read or the folder could not
    /// take it, in the system's words ("No space left on device").
    static std::string copyStoredImageFile(const std::filesystem::path& sourceFilePath,
                                           const std::filesystem::path& destinationDirectoryPath,
                                           std::string_view photoName = {});

    /// Moves a published draft into the published history: copies its photos
    /// into "published-images", writes both files, and returns the new lists.
    /// An unknown draft id changes nothing. When a write fails, both files are
    /// put back as they were and the copied photos removed, and the error is
    /// thrown (DraftArchiveRollbackError when putting back failed too).
    ArchiveResult archivePublishedDraft(const ArchiveRequest& request) const;

    /// The saved drafts the published history shows published since they were
    /// last saved: a record made from the draft (`sourceDraftID`) has a publish
    /// at or after the draft's `lastSavedAt` (its `createdAt` when never saved).
    /// Only an archive cut short between its two writes leaves such a draft.
    static std::set<Uuid> savedDraftsPublishedSinceSaved(const std::vector<SavedListingDraft>& savedDrafts,
                                                         const std::vector<PublishedDraftRecord>& publishedDrafts);

    /// The copies of a draft file or of the journal kept aside in their
    /// folder ("<name>.damaged-...", ".replaced-...", ".incoming-..."): their
    /// drafts may still be brought back, and with them the photos they name.
    std::vector<std::filesystem::path> keptAsideCopies() const;
    /// Every stored photo name (a UUID, a dot and an extension of letters and
    /// digits) that appears anywhere in the files' bytes, whether or not they
    /// read as drafts: what a damaged copy names is found as well as what a
    /// whole one does. Nothing when one of them cannot be read (a folder
    /// included): what it names is not known.
    static std::optional<std::set<std::string>> storedPhotoNamesIn(const std::vector<std::filesystem::path>& files);

    /// The photo folders' tidying at start-up, in two steps on a worker with
    /// the names the drafts hold checked between them. First the files it may
    /// remove: in each folder, the regular files with a stored photo's name (a
    /// UUID, a dot and an extension of letters and digits) last changed before
    /// `before`. Links, folders, other names and newer files stay out; a
    /// folder that is a link is left alone.
    static std::vector<std::filesystem::path> oldStoredPhotoFiles(const std::vector<std::filesystem::path>& folders,
                                                                  Date before);
    /// Then removes each of those files that still is one (the same test
    /// again: a file changed or made a link since stays). Returns the files removed.
    static std::vector<std::filesystem::path> removeOldStoredPhotoFiles(const std::vector<std::filesystem::path>& files,
                                                                        Date before);

    /// Removes the named files from the folder (names trimmed, blank and
    /// repeated names skipped, names that are not plain file names never
    /// touched; a link is removed itself, never what it leads to); nothing at
    /// all in a folder that is a symbolic link. Failures are ignored.
    static void deleteStoredImages(const std::vector<std::string>& storedFilenames,
                                   const std::filesystem::path& directoryPath);
};

} // namespace quendral

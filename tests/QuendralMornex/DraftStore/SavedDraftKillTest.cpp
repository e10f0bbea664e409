// The saved drafts under kill -9: the real store runs in a child process (this
// test program again, on the child tests below), autosaving edits as fast as
// the disk takes them and printing each edit the store reports saved; the
// parent kills it at a moment of its own choosing, mid-write more often than
// not, and reads the folder as the next launch would. No edit reported saved
// may be missing, and nothing may read half a change. A second child quits
// with edits not yet written and is killed once the store has gone: the quit
// made them durable and left the journal to a later launch.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/ChildTestProcess.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

constexpr const char* killTrialFolderVariable = "QUENDRAL_KILL_TRIAL_DATA_FOLDER";
constexpr const char* killTrialFirstEditVariable = "QUENDRAL_KILL_TRIAL_FIRST_EDIT";
constexpr const char* killTrialSavedLine = "KILL-TRIAL saved ";
constexpr const char* killTrialQuitLine = "KILL-TRIAL quit";
constexpr int killTrialDraftCount = 40;

DraftStorageCoordinator killTrialStorage(const fs::path& appDirectory)
{
    const auto paths = SellerWorkspaceStorageCoordinator(appDirectory / "seller-workspaces")
                           .pendingWorkspacePaths(EbayEnvironment::production);
    return {.draftsFilePath = paths.draftsFilePath,
            .publishedDraftsFilePath = paths.publishedDraftsFilePath,
            .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
            .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
}

/// "edit 1234" gives 1234; -1 for a title no trial wrote.
long long killTrialEditNumber(const std::string& title)
{
    if (!title.starts_with("edit ")) return -1;
    return std::stoll(title.substr(5));
}

/// A child's edits: each a new title "edit <number>" for a draft, printed
/// once the store reports it saved.
class KillTrialEdits {
public:
    KillTrialEdits(AppStore& store, std::vector<SavedListingDraft> drafts, long long firstEdit, Date now)
        : store_(store), drafts_(std::move(drafts)), next_(firstEdit), now_(now)
    {
    }
    /// Retitles the draft at `index` (counted round the list).
    void update(std::size_t index)
    {
        const SavedListingDraft& draft = drafts_[index % drafts_.size()];
        ListingEditorSnapshot snapshot = draft.editorSnapshot;
        const long long number = next_++;
        snapshot.title = "edit " + std::to_string(number);
        const Uuid id = draft.id;
        ++pending_;
        store_.drafts()->updateSavedDraft({.draftID = id, .snapshot = snapshot, .savedAt = now_},
                                          [this, id, number](const SavedDraftUpdateResult& answer) {
                                              --pending_;
                                              if (!answer.isStored()) return;
                                              std::printf("%s%s %lld\n", killTrialSavedLine, id.uuidString().c_str(),
                                                          number);
                                              std::fflush(stdout);
                                          });
    }
    /// Edits not answered yet.
    int pending() const { return pending_; }

private:
    AppStore& store_;
    std::vector<SavedListingDraft> drafts_;
    long long next_;
    Date now_;
    int pending_ = 0;
};

// The child. Skipped unless the trial starts it.
TEST(SavedDraftKillTrial, EditsUntilKilled)
{
    const char* folder = std::getenv(killTrialFolderVariable);
    const char* firstEdit = std::getenv(killTrialFirstEditVariable);
    if (!folder || !firstEdit) GTEST_SKIP() << "runs only as the child of the kill trial";
    test_support::AppStoreFixture fixture;
    fixture.appFolder = folder;
    AppStore& store = fixture.store();
    // Whole writes of the file come often, so that kills land in them too.
    store.drafts()->files().setSavedDraftsJournalLimits(
        {.wholeFileDelay = std::chrono::milliseconds(200), .wholeFileLength = 200'000});
    ASSERT_EQ(store.drafts()->savedDrafts().size(), static_cast<std::size_t>(killTrialDraftCount));
    KillTrialEdits edits(store, store.drafts()->savedDrafts(), std::stoll(firstEdit), fixture.now);
    for (std::size_t turn = 0;; ++turn) {
        if (turn % 5 == 4) {
            // A mass update's run: several drafts, one write.
            const DraftFiles::SavedDraftWriteHold hold(store.drafts()->files());
            for (std::size_t index = 0; index < 12; ++index) edits.update(turn * 7 + index);
        } else {
            edits.update(turn * 13);
        }
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return edits.pending() == 0; }, std::chrono::seconds(30)));
    }
}

// The child of the quit trial. Skipped unless the trial starts it.
TEST(SavedDraftKillTrial, EditsThenQuits)
{
    const char* folder = std::getenv(killTrialFolderVariable);
    const char* firstEdit = std::getenv(killTrialFirstEditVariable);
    if (!folder || !firstEdit) GTEST_SKIP() << "runs only as the child of the kill trial";
    test_support::AppStoreFixture fixture;
    fixture.appFolder = folder;
    auto store = std::make_unique<AppStore>(fixture.environment());
    ASSERT_EQ(store->drafts()->savedDrafts().size(), static_cast<std::size_t>(killTrialDraftCount));
    KillTrialEdits edits(*store, store->drafts()->savedDrafts(), std::stoll(firstEdit), fixture.now);
    // Edits on disk first, then a run of edits whose write has not started when the quit comes.
    for (std::size_t index = 0; index < 6; ++index) {
        edits.update(index * 3);
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return edits.pending() == 0; }, std::chrono::seconds(30)));
    }
    {
        const DraftFiles::SavedDraftWriteHold hold(store->drafts()->files());
        for (std::size_t index = 0; index < 12; ++index) edits.update(16 + index * 2);
    }
    store.reset();
    EXPECT_EQ(edits.pending(), 0) << "the quit reports every edit it makes durable";
    std::printf("%s\n", killTrialQuitLine);
    std::fflush(stdout);
    // The process lingers past its store, as one that is still ending would, until killed.
    for (;;) ::pause();
}

struct KillTrialOutcome {
    /// The latest edit of each draft the child was told is on disk.
    std::map<Uuid, long long> reported;
    /// The child printed that its store had gone.
    bool quit = false;
    bool killed = false;
};

/// Starts the child test on the folder, lets it report `reports` saves (or
/// its quit, whichever comes first), kills it.
KillTrialOutcome runKillTrial(const fs::path& appDirectory, long long firstEdit, int reports,
                              const std::string& childTest = "SavedDraftKillTrial.EditsUntilKilled")
{
    KillTrialOutcome outcome;
    const test_support::ChildTestProcess started = test_support::startChildTest(
        childTest, {std::string(killTrialFolderVariable) + "=" + appDirectory.string(),
                    std::string(killTrialFirstEditVariable) + "=" + std::to_string(firstEdit)});
    if (started.pid == 0) return outcome;
    const pid_t child = started.pid;
    const int output = started.output;

    std::string buffer;
    int seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seen < reports && !outcome.quit && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{.fd = output, .events = POLLIN, .revents = 0};
        if (::poll(&readable, 1, 200) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(output, chunk, sizeof chunk);
        if (got <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (line == killTrialQuitLine) outcome.quit = true;
            if (!line.starts_with(killTrialSavedLine)) continue;
            const std::string rest = line.substr(std::string_view(killTrialSavedLine).size());
            const auto id = Uuid::parse(rest.substr(0, 36));
            if (!id) continue;
            long long& latest = outcome.reported[*id];
            latest = std::max(latest, std::stoll(rest.substr(37)));
            ++seen;
        }
    }
    outcome.killed = ::kill(child, SIGKILL) == 0;
    int status = 0;
    ::waitpid(child, &status, 0);
    test_support::removeScratchFoldersOf(child);
    ::close(output);
    return outcome;
}

/// The trial's drafts written into the data folder's pending workspace, untouched.
std::vector<SavedListingDraft> seedKillTrialFolder(const fs::path& appDirectory)
{
    SellerWorkspaceStorageCoordinator(appDirectory / "seller-workspaces")
        .ensureDirectories(SellerWorkspaceStorageCoordinator(appDirectory / "seller-workspaces")
                               .pendingWorkspacePaths(EbayEnvironment::production));
    std::vector<SavedListingDraft> seeded;
    const Date created = *date::parseIso8601("2026-04-02T10:00:00Z");
    for (int i = 0; i < killTrialDraftCount; ++i) {
        ListingEditorSnapshot snapshot;
        snapshot.title = "untouched";
        snapshot.description = std::string(3000, 'd');
        SavedListingDraft draft(Uuid::random(), Uuid::random(), "Draft Builder", created + std::chrono::minutes(i),
                                std::nullopt, "Lamp", "10.00", snapshot, {}, std::nullopt, {}, RowRunResult{});
        seeded.push_back(std::move(draft));
    }
    killTrialStorage(appDirectory).saveSavedDrafts(seeded);
    return seeded;
}

/// The launch after the last kill, made first: its scratch folder holds the
/// data folder, with the trial's drafts laid out in it.
struct KillTrialLaunch {
    KillTrialLaunch() { launch.appFolder = appDirectory; }

    test_support::AppStoreFixture launch;
    const fs::path appDirectory = launch.dataFolder / "Quendral Mornex";
    const DraftStorageCoordinator storage = killTrialStorage(appDirectory);
    const std::vector<SavedListingDraft> seeded = seedKillTrialFolder(appDirectory);
};

TEST(SavedDraftKillTest, AKillAtAnyMomentLosesNoEditReportedSaved)
{
    KillTrialLaunch folder;
    auto& [launch, appDirectory, storage, seeded] = folder;

    std::map<Uuid, long long> reported;
    std::mt19937 random(20260402);
    constexpr int trials = 6;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int reports = std::uniform_int_distribution<int>(5, 80)(random);
        const KillTrialOutcome outcome = runKillTrial(appDirectory, (trial + 1) * 1'000'000LL, reports);
        ASSERT_TRUE(outcome.killed) << "the child ended before it was killed";
        ASSERT_FALSE(outcome.reported.empty()) << "the child reported no save";
        for (const auto& [id, edit] : outcome.reported) reported[id] = std::max(reported[id], edit);

        // The next launch's reading: every draft, no half change, each at its
        // latest reported edit or one the child wrote after it.
        std::vector<SavedListingDraft> loaded;
        ASSERT_NO_THROW(loaded = storage.loadSavedDrafts());
        ASSERT_EQ(loaded.size(), seeded.size());
        for (const SavedListingDraft& draft : loaded) {
            const long long number = killTrialEditNumber(draft.editorSnapshot.title);
            const auto latest = reported.find(draft.id);
            if (latest == reported.end()) continue;
            EXPECT_GE(number, latest->second) << draft.id.uuidString() << " lost a reported save";
        }
    }

    // The store itself starts on what the last kill left and holds the same drafts.
    ASSERT_EQ(launch.store().drafts()->savedDrafts().size(), seeded.size())
        << launch.store().lastErrorMessage().value_or("");
    for (const SavedListingDraft& draft : launch.store().drafts()->savedDrafts()) {
        const auto latest = reported.find(draft.id);
        if (latest != reported.end()) {
            EXPECT_GE(killTrialEditNumber(draft.editorSnapshot.title), latest->second);
        }
    }
}

TEST(SavedDraftKillTest, AKillAfterTheQuitLosesNoEditAndTheJournalWaitsForTheNextLaunch)
{
    KillTrialLaunch folder;
    auto& [launch, appDirectory, storage, seeded] = folder;
    const std::string fileBefore = files::readTextFile(storage.draftsFilePath);

    const KillTrialOutcome outcome = runKillTrial(appDirectory, 1'000'000LL, 1'000,
                                                  "SavedDraftKillTrial.EditsThenQuits");
    ASSERT_TRUE(outcome.quit) << "the child never quit";
    ASSERT_TRUE(outcome.killed) << "the child ended before it was killed";
    EXPECT_EQ(outcome.reported.size(), 18u) << "every edit, the ones the quit wrote too, was reported saved";

    EXPECT_TRUE(files::readTextFile(storage.draftsFilePath) == fileBefore) << "the quit folded nothing into the file";
    EXPECT_TRUE(fs::exists(storage.savedDraftsJournalPath()));
    // The next launch reads every edit over the file.
    ASSERT_EQ(launch.store().drafts()->savedDrafts().size(), seeded.size())
        << launch.store().lastErrorMessage().value_or("");
    for (const SavedListingDraft& draft : launch.store().drafts()->savedDrafts()) {
        const auto latest = outcome.reported.find(draft.id);
        if (latest == outcome.reported.end()) {
            EXPECT_EQ(draft.editorSnapshot.title, "untouched");
        } else {
            EXPECT_EQ(killTrialEditNumber(draft.editorSnapshot.title), latest->second)
                << draft.id.uuidString() << " lost a saved edit";
        }
    }
}

} // namespace
} // namespace quendral

// Each step of a whole write of the saved drafts, of the start-up tidying and
// of the move that keeps a damaged copy, under kill -9: the real store runs in
// a child (this test program again) that is killed at the step the parent
// names, as a crash or a power cut would stop it there; then the store is
// launched twice on what it left. Every draft is there both times, with the
// edit the child was told is saved, and nothing was set aside as damaged.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralFoundation/FileStepProbe.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/DraftStorage/SavedDraftsJournal.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/ChildTestProcess.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using file_step_probe::Step;

constexpr const char* stepKillFolderVariable = "QUENDRAL_FILE_STEP_KILL_FOLDER";
constexpr const char* stepKillStepVariable = "QUENDRAL_FILE_STEP_KILL_STEP";
constexpr const char* stepKillOccurrenceVariable = "QUENDRAL_FILE_STEP_KILL_OCCURRENCE";
constexpr const char* stepKillNameVariable = "QUENDRAL_FILE_STEP_KILL_NAME";
constexpr const char* stepKillStepBytesVariable = "QUENDRAL_FILE_STEP_KILL_STEP_BYTES";
constexpr const char* stepKillFallbackVariable = "QUENDRAL_FILE_STEP_KILL_FALLBACK";
constexpr const char* stepKillEditVariable = "QUENDRAL_FILE_STEP_KILL_EDIT";
constexpr const char* stepKillSavedLine = "FILE-STEP-KILL saved";
constexpr const char* stepKillReachedLine = "FILE-STEP-KILL reached";
constexpr const char* stepKillNotReachedLine = "FILE-STEP-KILL not reached";
constexpr int stepKillDraftCount = 6;
/// Far below the real 32 MB, so that the file of six drafts takes the road of a large one.
constexpr int stepKillSmallStepBytes = 4096;

SellerWorkspaceStorageCoordinator::WorkspacePaths stepKillPaths(const fs::path& appDirectory)
{
    return SellerWorkspaceStorageCoordinator(appDirectory / "seller-workspaces")
        .pendingWorkspacePaths(EbayEnvironment::production);
}

// The child. Skipped unless a trial starts it: it launches the store (whose
// tidying runs), saves one edit and writes the file whole, and is killed
// at the named occurrence of the named step of a write whose file's name
// holds the named text.
TEST(DraftFileStepKillTrial, KilledAtItsStep)
{
    const char* folder = std::getenv(stepKillFolderVariable);
    if (!folder) GTEST_SKIP() << "runs only as the child of a kill trial";
    const auto step = static_cast<Step>(std::stoi(std::getenv(stepKillStepVariable)));
    const int occurrence = std::stoi(std::getenv(stepKillOccurrenceVariable));
    const std::string name = std::getenv(stepKillNameVariable);
    const long long stepBytes = std::stoll(std::getenv(stepKillStepBytesVariable));
    const std::string edit = std::getenv(stepKillEditVariable);
    std::atomic<int> seen{0};
    const file_step_probe::Watch watch(
        [&](Step reached, const fs::path& path) {
            if (reached != step || path.filename().string().find(name) == std::string::npos) return;
            if (++seen != occurrence) return;
            test_support::printChildLine(stepKillReachedLine);
            ::kill(::getpid(), SIGKILL);
            test_support::waitToBeKilled();
        },
        {.stepBytes = stepBytes > 0 ? std::optional<std::uint64_t>(stepBytes) : std::nullopt,
         .renameCannotRefuseToReplace = std::string(std::getenv(stepKillFallbackVariable)) == "1"});
    test_support::AppStoreFixture fixture;
    fixture.appFolder = folder;
    AppStore& store = fixture.store();
    if (!edit.empty()) {
        const SavedListingDraft draft = store.drafts()->savedDrafts().front();
        ListingEditorSnapshot snapshot = draft.editorSnapshot;
        snapshot.title = edit;
        bool answered = false;
        store.drafts()->updateSavedDraft({.draftID = draft.id, .snapshot = snapshot, .savedAt = fixture.now},
                                         [&](const SavedDraftUpdateResult& result) {
                                             answered = true;
                                             if (result.isStored()) test_support::printChildLine(stepKillSavedLine);
                                         });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return answered; }, std::chrono::seconds(30)));
        store.drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    }
    test_support::printChildLine(stepKillNotReachedLine);
}

/// Where a trial's child is killed, and what it does before.
struct StepKill {
    Step step;
    int occurrence = 1;
    /// Text the name of the file written, or of the name taken away, holds.
    std::string name = "saved-drafts.json";
    /// The length of a step of letting go; 0 for the real one.
    int stepBytes = 0;
    /// Moves that may not replace take the road of a file system that cannot refuse in the rename.
    bool renameCannotRefuseToReplace = false;
    /// The title the child saves on the first draft before it writes the file whole; empty: none.
    std::string edit;
};

struct StepKillOutcome {
    bool reached = false;
    bool saved = false;
    bool killed = false;
};

StepKillOutcome runStepKill(const fs::path& appDirectory, const StepKill& kill)
{
    test_support::ChildTestProcess child = test_support::startChildTest(
        "DraftFileStepKillTrial.KilledAtItsStep",
        {std::string(stepKillFolderVariable) + "=" + appDirectory.string(),
         std::string(stepKillStepVariable) + "=" + std::to_string(static_cast<int>(kill.step)),
         std::string(stepKillOccurrenceVariable) + "=" + std::to_string(kill.occurrence),
         std::string(stepKillNameVariable) + "=" + kill.name,
         std::string(stepKillStepBytesVariable) + "=" + std::to_string(kill.stepBytes),
         std::string(stepKillFallbackVariable) + "=" + (kill.renameCannotRefuseToReplace ? "1" : "0"),
         std::string(stepKillEditVariable) + "=" + kill.edit});
    StepKillOutcome outcome;
    if (child.pid == 0) return outcome;
    outcome.saved = kill.edit.empty() || child.nextLine(stepKillSavedLine).has_value();
    outcome.reached = child.nextLine(stepKillReachedLine).has_value();
    child.wait();
    outcome.killed = child.endingSignal == SIGKILL;
    return outcome;
}

/// The drafts a trial starts from, written into the pending workspace.
std::vector<SavedListingDraft> seedStepKillDrafts(const fs::path& appDirectory)
{
    const auto paths = stepKillPaths(appDirectory);
    SellerWorkspaceStorageCoordinator(appDirectory / "seller-workspaces").ensureDirectories(paths);
    std::vector<SavedListingDraft> drafts;
    const Date created = *date::parseIso8601("2026-04-02T10:00:00Z");
    for (int index = 0; index < stepKillDraftCount; ++index) {
        ListingEditorSnapshot snapshot;
        snapshot.title = "Lamp " + std::to_string(index);
        snapshot.description = std::string(3000, 'd');
        drafts.emplace_back(Uuid::random(), Uuid::random(), "Draft Builder", created + std::chrono::minutes(index),
                            std::nullopt, "Lamp", "10.00", snapshot, std::vector<SavedDraftImage>{}, std::nullopt,
                            std::vector<SavedDraftVersion>{}, RowRunResult{});
    }
    DraftStorageCoordinator{.draftsFilePath = paths.draftsFilePath,
                            .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                            .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                            .publishedDraftImagesFolder = paths.publishedDraftImagesFolder}
        .saveSavedDrafts(drafts);
    return drafts;
}

/// The names in the drafts folder that begin with `prefix`.
std::vector<std::string> namesBeginning(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

/// One launch of the store on what the kill left: every seeded draft, the
/// last seeded (the one the store lists first, which a child edits) titled
/// `editedTitle`, and nothing told but `notice`, when one is expected.
void expectEveryDraft(test_support::AppStoreFixture& launch, AppStore& store,
                      const std::vector<SavedListingDraft>& seeded, const std::string& editedTitle,
                      const std::optional<std::string>& notice = std::nullopt)
{
    if (notice) {
        EXPECT_EQ(launch.timesTold(*notice), 1u);
    } else {
        for (const std::string& told : launch.told) ADD_FAILURE() << "told: " << told;
    }
    std::set<Uuid> listed;
    for (const SavedListingDraft& draft : store.drafts()->savedDrafts()) listed.insert(draft.id);
    EXPECT_EQ(listed.size(), seeded.size());
    for (const SavedListingDraft& draft : seeded) {
        EXPECT_TRUE(listed.contains(draft.id)) << draft.editorSnapshot.title << " is missing";
    }
    const auto edited = store.drafts()->savedDraftWithID(seeded.back().id);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->editorSnapshot.title, editedTitle);
}

/// One trial's data folder, with the seeded drafts, and the launches after the kill.
struct StepKillFolder {
    StepKillFolder() { launch.appFolder = appDirectory; }

    test_support::AppStoreFixture launch;
    const fs::path appDirectory = launch.dataFolder.path() / "Quendral Mornex";
    const std::vector<SavedListingDraft> seeded = seedStepKillDrafts(appDirectory);
    const fs::path draftsFolder = stepKillPaths(appDirectory).draftsFilePath.parent_path();
};

/// Kills a child at `kill`, then launches twice: every draft each time, with
/// the child's edit, no notice, no copy set aside, and, after the second,
/// nothing of the temporary form left.
void expectTwoWholeLaunchesAfter(const std::vector<StepKill>& kills)
{
    StepKillFolder folder;
    std::string title = folder.seeded.back().editorSnapshot.title;
    for (const StepKill& kill : kills) {
        const StepKillOutcome outcome = runStepKill(folder.appDirectory, kill);
        ASSERT_TRUE(outcome.reached) << "the child never reached its step";
        ASSERT_TRUE(outcome.killed);
        ASSERT_TRUE(outcome.saved) << "the child's edit was never saved";
        if (!kill.edit.empty()) title = kill.edit;
    }
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        AppStore& store = launch == 1 ? folder.launch.store() : folder.launch.reopenStore();
        expectEveryDraft(folder.launch, store, folder.seeded, title);
        EXPECT_TRUE(namesBeginning(folder.draftsFolder, "saved-drafts.json.damaged-").empty());
    }
    EXPECT_TRUE(namesBeginning(folder.draftsFolder, ".saved-drafts.json.tmp-").empty()) << "tidied";
}

std::string stepName(Step step)
{
    switch (step) {
    case Step::temporaryWritten: return "the new file written beside the old";
    case Step::supersededNamed: return "the old file given a second name";
    case Step::replaced: return "the new file in its place";
    case Step::supersededCut: return "a step of the old file let go";
    case Step::supersededNameTakenAway: return "the old file's second name taken away";
    case Step::leftoverCut: return "a step of a leftover let go";
    case Step::leftoverNameTakenAway: return "a leftover's name taken away";
    case Step::movedLinkedBeforeUnlink: return "a move linked, its old name not yet taken away";
    }
    return "?";
}

std::string stepTrace(const StepKill& kill)
{
    return stepName(kill.step) + " (" + std::to_string(kill.occurrence) + ")" +
           (kill.stepBytes ? ", a large file's road" : "");
}

TEST(DraftFileStepKillTest, AKillAtEachStepOfAWholeWriteLosesNoDraftOverTwoLaunches)
{
    const std::vector<StepKill> kills = {
        // A file smaller than a step: replaced in the rename.
        {.step = Step::temporaryWritten, .edit = "Retitled"},
        {.step = Step::replaced, .edit = "Retitled"},
        // A large file: given a second name, replaced, then let go in steps.
        {.step = Step::temporaryWritten, .stepBytes = stepKillSmallStepBytes, .edit = "Retitled"},
        {.step = Step::supersededNamed, .stepBytes = stepKillSmallStepBytes, .edit = "Retitled"},
        {.step = Step::replaced, .stepBytes = stepKillSmallStepBytes, .edit = "Retitled"},
        {.step = Step::supersededCut, .stepBytes = stepKillSmallStepBytes, .edit = "Retitled"},
        {.step = Step::supersededCut, .occurrence = 3, .stepBytes = stepKillSmallStepBytes, .edit = "Retitled"},
        {.step = Step::supersededNameTakenAway, .stepBytes = stepKillSmallStepBytes, .edit = "Retitled"},
    };
    for (const StepKill& kill : kills) {
        SCOPED_TRACE(stepTrace(kill));
        expectTwoWholeLaunchesAfter({kill});
    }
}

TEST(DraftFileStepKillTest, AKillAtEachStepOfTheStartUpTidyingLosesNoDraftOverTwoLaunches)
{
    // What a kill between the second name and the rename leaves: the old
    // file under both names, and the new one whole under its temporary name.
    const StepKill leftovers = {.step = Step::supersededNamed, .stepBytes = stepKillSmallStepBytes, .edit = "Retitled"};
    const std::vector<StepKill> kills = {
        {.step = Step::leftoverCut, .occurrence = 1, .stepBytes = stepKillSmallStepBytes},
        {.step = Step::leftoverCut, .occurrence = 3, .stepBytes = stepKillSmallStepBytes},
        {.step = Step::leftoverNameTakenAway, .occurrence = 1, .stepBytes = stepKillSmallStepBytes},
        {.step = Step::leftoverNameTakenAway, .occurrence = 2, .stepBytes = stepKillSmallStepBytes},
    };
    for (const StepKill& kill : kills) {
        SCOPED_TRACE(stepTrace(kill));
        expectTwoWholeLaunchesAfter({leftovers, kill});
    }
}

TEST(DraftFileStepKillTest, AKillInTheMoveOfAKeptDamagedCopyKeepsTheCopyWholeOverTwoLaunches)
{
    StepKillFolder folder;
    // A journal whose first change reads and whose second does not.
    SavedListingDraft changed = folder.seeded[2];
    changed.editorSnapshot.title = "Changed in the journal";
    const std::string readable = SavedDraftsJournal::encodedRecord(
        {}, {DraftStorageCoordinator::encodedSavedDraftFileElement(changed)});
    const std::string damaged = readable + "saved-drafts-journal 1 4 " + std::string(64, 'a') + "\n{}{}\n";
    const fs::path journal = SavedDraftsJournal::pathBeside(stepKillPaths(folder.appDirectory).draftsFilePath);
    files::writeAtomically(journal, damaged);

    // Killed with the copy under both its temporary name and its kept name.
    const StepKillOutcome outcome = runStepKill(folder.appDirectory, {.step = Step::movedLinkedBeforeUnlink,
                                                                      .name = "saved-drafts.journal.damaged-",
                                                                      .renameCannotRefuseToReplace = true});
    ASSERT_TRUE(outcome.reached) << "the child never reached its step";
    ASSERT_TRUE(outcome.killed);
    ASSERT_EQ(namesBeginning(folder.draftsFolder, "saved-drafts.journal.damaged-").size(), 1u);

    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        AppStore& store = launch == 1 ? folder.launch.store() : folder.launch.reopenStore();
        // The first launch keeps a copy of its own of the journal it finds damaged again.
        expectEveryDraft(folder.launch, store, folder.seeded, folder.seeded.back().editorSnapshot.title,
                         launch == 1 ? std::optional<std::string>("Could not read saved-drafts.journal")
                                     : std::nullopt);
        const auto fromJournal = store.drafts()->savedDraftWithID(changed.id);
        ASSERT_TRUE(fromJournal);
        EXPECT_EQ(fromJournal->editorSnapshot.title, "Changed in the journal");
        const std::vector<std::string> kept = namesBeginning(folder.draftsFolder, "saved-drafts.journal.damaged-");
        EXPECT_EQ(kept.size(), 2u);
        for (const std::string& name : kept) {
            const std::string held = files::readTextFile(folder.draftsFolder / name);
            EXPECT_TRUE(held == damaged) << name << " holds " << held.size() << " bytes of " << damaged.size();
        }
        folder.launch.told.clear();
    }
    EXPECT_TRUE(namesBeginning(folder.draftsFolder, ".saved-drafts.journal.tmp-").empty()) << "tidied";
}

} // namespace
} // namespace quendral

#pragma once
// What the run workspace's photo intake shows and allows: which panel fills
// the workspace, the photo library's and the group rows' titles and empty
// states, each group card's tags and buttons, which photos a drag carries,
// and the fixed-count intake's and review's bars, texts and warnings. Every
// answer is decided afresh from the store's and the main view's state; the
// views keep nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunWorkspaceBars/RunWorkspaceBars.h"

namespace quendral::PhotoIntakeRules {

// --- The run workspace's panel -----------------------------------------------------

enum class RunWorkspacePanel {
    /// After a Fast ID run: its results table.
    fastIDResults,
    /// After any other run: the draft queue.
    postRunDraftQueue,
    /// While a run goes on: the group rows alone.
    rowsOnly,
    /// The photo library above the group rows.
    libraryAndRows,
};

/// The post-run results win, even while a run goes on; then a run shows the
/// rows alone; otherwise the library and the rows.
RunWorkspacePanel runWorkspacePanel(bool shouldShowPostRunListingWorkspace, RunPresetID selectedWorkflowPresetID,
                                    bool isRunningRows);

/// Heights of the split, in points, from the main view's density.
struct SplitHeights {
    double libraryMinimum = 0;
    double libraryIdeal = 0;
    double rowsMinimum = 0;
};
SplitHeights splitHeights(double poolSectionHeight, double rowImageStripHeight);
/// The split's heights where the two cards share `sharedHeight` (the split
/// less its divider): while both minimums fit they stand; in a shorter window
/// the library gives way, its ideal first, then its minimum down to
/// `libraryFloor`, so that the group rows keep their minimum and stay inside
/// the window. The library scrolls its own photos.
SplitHeights fittedSplitHeights(const SplitHeights& heights, double sharedHeight, double libraryFloor);

// --- Photo drags ----------------------------------------------------------------------

/// The photos a drag of `draggedID` carries: the whole ordered selection when
/// the dragged photo is part of it and it holds two or more, else the dragged
/// photo alone.
std::vector<Uuid> draggedImageIDs(const std::vector<Uuid>& orderedSelection, const Uuid& draggedID);

// --- The group rows card ----------------------------------------------------------------

struct EmptyState {
    std::string title;
    std::string systemImage;
    std::string description;
    friend bool operator==(const EmptyState&, const EmptyState&) = default;
};

/// A run goes on and its results are not on screen.
bool isLiveRowsCard(bool isRunningRows, bool shouldShowPostRunListingWorkspace);
std::string rowsCardTitle(bool isLive);
EmptyState rowsCardEmptyState(bool isLive, const std::string& workflowName);
EmptyState libraryEmptyState();

/// A group shows its run activity (and hides its editing) during any run and
/// whenever it has a queue status or a result.
bool hasRunActivity(bool isRunningRows, bool hasQueueStatus, bool hasRunResult);

std::string groupNumberTag(int rowNumber);
/// "<n> photos", for one photo too.
std::string photoCountTag(std::size_t photoCount);
std::string noteButtonTitle(bool isNoteEditorPresented);

struct RemoveSelectedButton {
    std::string title;
    bool isEnabled = false;
    std::string tooltip;
    friend bool operator==(const RemoveSelectedButton&, const RemoveSelectedButton&) = default;
};
/// A group keeps at least one photo: the button is off when nothing, or
/// everything, is selected, and during a run.
RemoveSelectedButton removeSelectedButton(int selectedCount, std::size_t photoCount, bool isRunningRows);

/// Whether the card shows its details: every card outside single-expand mode.
bool isRowExpanded(bool isSingleExpandMode, const std::optional<Uuid>& expandedRunRowID, const Uuid& rowID);
/// The expanded row after the row's chevron or free area asks to toggle it.
std::optional<Uuid> toggledExpandedRow(const std::optional<Uuid>& expandedRunRowID, const Uuid& rowID);

// --- Fixed-count intake and review ------------------------------------------------------

enum class FixedCountAction {
    importPhotos,
    deleteSelected,
    emptyLibrary,
    buildGroups,
    reset,
    backToLibrary,
    providerMenu,
    run,
};

struct FixedCountButton {
    FixedCountAction action = FixedCountAction::importPhotos;
    std::string text;
    std::string symbol;
    RunWorkspaceBars::ButtonStyle style = RunWorkspaceBars::ButtonStyle::secondary;
    bool isEnabled = false;
    /// A flexible space comes before this button.
    bool isAfterSpacer = false;
    friend bool operator==(const FixedCountButton&, const FixedCountButton&) = default;
};

struct FixedCountIntakeInputs {
    std::string workflowName;
    std::size_t availableImageCount = 0;
    std::size_t selectedImageCount = 0;
    bool isRunningRows = false;
};
/// Import, Delete Selected, Empty Library, Build Groups, then Reset.
std::vector<FixedCountButton> fixedCountIntakeButtons(const FixedCountIntakeInputs& inputs);

struct FixedCountReviewInputs {
    RunPresetID presetID = RunPresetID::generalItemIdentification;
    std::string workflowName;
    std::size_t builtRowCount = 0;
    bool isRunningRows = false;
    bool canStartRun = false;
};
/// Back to Photo Library, Reset, the provider menu, then the run button.
std::vector<FixedCountButton> fixedCountReviewButtons(const FixedCountReviewInputs& inputs);

/// "Run Fast ID" or "Build Drafts".
std::string fixedCountRunButtonTitle(RunPresetID presetID);
std::string fixedCountIntakeSubtitle(int fixedPhotoCount);
EmptyState fixedCountIntakeEmptyState(const std::string& workflowName);
std::string fixedCountReviewSubtitle(const std::string& workflowName);
EmptyState fixedCountReviewEmptyState();
/// Shown while a run cannot start; it names only the missing key.
std::optional<std::string> fixedCountCredentialsWarning(RunPresetID presetID, bool canStartRun);

/// What pressing "Build Groups" does: report the warning, or ask to confirm.
struct BuildRequestDecision {
    /// Set: put it in the store's last error and open nothing.
    std::optional<std::string> errorMessage;
    bool showsConfirmation = false;
    friend bool operator==(const BuildRequestDecision&, const BuildRequestDecision&) = default;
};
BuildRequestDecision buildGroupsRequest(const std::optional<std::string>& buildWarningMessage);

} // namespace quendral::PhotoIntakeRules

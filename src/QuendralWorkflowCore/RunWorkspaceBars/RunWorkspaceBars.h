#pragma once
// The two bars at the top of a workflow's run workspace: the action bar (its
// buttons' presence, order, texts, symbols, styles and enabled state) and the
// status bar (at most an activity capsule and a warning capsule). Both are
// decided afresh from the store's and the main view's state on every change;
// they keep nothing themselves.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::RunWorkspaceBars {

/// Whether the run workspace holds anything a workspace reset would clear:
/// the post-run mode, a library photo or a row.
bool shouldShowResetWorkspaceButton(bool isPostRunCollapseMode, std::size_t availableImageCount, std::size_t rowCount);

/// The run setup opens only when no run is in progress, nothing waits to be
/// reset and no fixed-count row build is under way.
bool canOpenRunSetup(bool isRunningRows, bool shouldShowResetWorkspaceButton, bool isFixedCountRowBuildActive);

/// The pill styles the bars use.
enum class ButtonStyle { primary, secondary, ghost, danger };

enum class ActionButton { setup, importPhotos, createGroup, clearSelection, reset, run, stop };

struct ActionBarButton {
    ActionButton button = ActionButton::setup;
    std::string text;
    /// A symbol name ("play.fill").
    std::string symbol;
    ButtonStyle style = ButtonStyle::secondary;
    bool isEnabled = false;

    friend bool operator==(const ActionBarButton&, const ActionBarButton&) = default;
};

struct ActionBarInputs {
    /// The workflow on screen, whose preset names the setup, run and stop buttons.
    RunPresetID presetID = RunPresetID::generalItemIdentification;
    bool shouldShowPostRunListingWorkspace = false;
    bool shouldShowResetWorkspaceButton = false;
    bool canOpenRunSetup = false;
    bool isRunningRows = false;
    bool isStopRunRequested = false;
    std::size_t rowCount = 0;
    std::size_t selectedImageCount = 0;
    bool canStartRun = false;
};

/// Left to right: the leading buttons, a flexible space, the provider menu
/// when shown, the trailing buttons. An absent button is left out.
struct ActionBarContent {
    /// Setup, import, create group and clear selection (not during a run or
    /// the post-run results), then reset when there is something to reset.
    std::vector<ActionBarButton> leadingButtons;
    bool showsProviderMenu = false;
    bool isProviderMenuEnabled = false;
    /// Run, then stop while a run is in progress.
    std::vector<ActionBarButton> trailingButtons;

    friend bool operator==(const ActionBarContent&, const ActionBarContent&) = default;
};

ActionBarContent actionBarContent(const ActionBarInputs& inputs);

/// "AI Provider: " and the provider in effect for the next run.
std::string providerMenuLabel(const std::string& providerDisplayName);

enum class CapsuleTint { ink, warning };

struct StatusCapsule {
    /// Shown verbatim; may be empty.
    std::string text;
    std::string symbol;
    CapsuleTint tint = CapsuleTint::ink;

    friend bool operator==(const StatusCapsule&, const StatusCapsule&) = default;
};

/// A set text counts, an empty one included.
struct StatusBarInputs {
    std::optional<std::string> runProgressMessage;
    std::optional<std::string> lastRunSummaryMessage;
    std::optional<std::string> runWarningMessage;
    std::optional<std::string> postRunDraftBulkPublishProgressMessage;
    std::optional<std::string> postRunDraftBulkPublishStatusMessage;
    bool shouldShowPostRunListingWorkspace = false;
};

struct StatusBarContent {
    /// The run's progress, a post-run bulk publish's progress or outcome, or
    /// the last run's summary: the first that is set.
    std::optional<StatusCapsule> activity;
    std::optional<StatusCapsule> warning;

    friend bool operator==(const StatusBarContent&, const StatusBarContent&) = default;
};

StatusBarContent statusBarContent(const StatusBarInputs& inputs);

} // namespace quendral::RunWorkspaceBars

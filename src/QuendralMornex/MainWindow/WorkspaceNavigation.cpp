/*
 * Drives the sidebar, the screen titles and the way into a run's setup. Reads go from the stores
 * and the view state through a snapshot into WorkspaceNavigationRules and come back as Qt values;
 * user actions go the other way, changing the run store, the shell state or the open sheet.
 * Watched changes pass through announceChanges(), which compares fresh values with those last
 * announced and signals only a difference. Sidebar entries are addressed by index, so the lists
 * shown and the lists acted on must have the same order.
 */
#include "QuendralMornex/MainWindow/WorkspaceNavigation.h"

#include <QVariantMap>

#include <utility>

#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/MainWindow/MainWindowInputs.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingsWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"
#include "QuendralWorkflowCore/RunWorkspaceBars/RunWorkspaceBars.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/HeroBarRules.h"

namespace quendral {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

/// The live listings workspace offers production only.
EbayEnvironment sellerActiveListingsNavigationEnvironment(const MainViewState& viewState)
{
    // The view's own environment goes in as the current one, along with whether the live listings
    // screen is showing, and the coordinator settles which applies. The badge looks up its summary
    // under the result.
    return SellerActiveListingsWorkspaceCoordinator::resolvedNavigationEnvironment(
        {.currentEnvironment = viewState.operationsState().sellerListingsEnvironment,
         .availableOptions = {EbayEnvironment::production},
         .effectiveEnvironment = EbayEnvironment::production},
        viewState.shellState().mainScreenMode == MainScreenMode::sellerActiveListings);
}

// These names reach the views as each item's modeName, so renaming one means changing the code
// that compares it there too. A value outside the enum gives an empty name.
const char* modeName(MainScreenMode mode)
{
    switch (mode) {
    case MainScreenMode::draftBuilder: return "draftBuilder";
    case MainScreenMode::fastID: return "fastID";
    case MainScreenMode::runUsage: return "runUsage";
    case MainScreenMode::drafts: return "drafts";
    case MainScreenMode::publishedHistory: return "publishedHistory";
    case MainScreenMode::sellerActiveListings: return "sellerActiveListings";
    }
    return "";
}

const char* toolName(WorkspaceNavigationRules::SidebarTool tool)
{
    switch (tool) {
    case WorkspaceNavigationRules::SidebarTool::profile: return "profile";
    case WorkspaceNavigationRules::SidebarTool::ebayAccount: return "ebayAccount";
    case WorkspaceNavigationRules::SidebarTool::runLogs: return "runLogs";
    case WorkspaceNavigationRules::SidebarTool::runResults: return "runResults";
    }
    return "";
}

} // namespace

WorkspaceNavigation::WorkspaceNavigation(AppStore& store, MainViewState& viewState, SheetRouter& sheets,
                                         MainViewActions actions, QObject* parent)
    : QObject(parent), store_(store), viewState_(viewState), sheets_(sheets), actions_(std::move(actions))
{
    // What the sidebar and the screen titles show is announced only when it
    // moved: most changes the navigation follows (a search key, a selection,
    // each step of a run) move none of it. The items have an announcement of
    // their own, since a list handed to the sidebar again is converted and
    // read there anew for every item.
    shown_ = shownValues();
    // Both baselines are taken before the signals are connected. With default values in their
    // place, the first signal would announce a change although nothing had moved.
    announcedNavigationItems_ = navigationItems();
    MainWindowInputs::connectChanges(this, store_, viewState_, [this] { announceChanges(); });
}

// Holds the values whose movement raises changed(). A property that relies on that signal must be
// added here, or a change to it alone would go unannounced.
WorkspaceNavigation::ShownValues WorkspaceNavigation::shownValues() const
{
    return {.isWorkflowOnScreen = isWorkflowOnScreen(),
            .screenTitle = screenTitle(),
            .shouldShowWorkflowSetupLanding = shouldShowWorkflowSetupLanding(),
            .runWorkspaceFace = runWorkspaceFaceValue(),
            .launchButtonTitle = launchButtonTitle(),
            .launchButtonSymbol = launchButtonSymbol(),
            .canOpenRunSetup = canOpenRunSetup()};
}

void WorkspaceNavigation::announceChanges()
{
    ShownValues shown = shownValues();
    if (shown != shown_) {
        // Stored before the signal goes out, so a listener that causes another change is compared
        // with the new values and does not trigger the same announcement again.
        shown_ = std::move(shown);
        emit changed();
    }
    // Read after changed() has been delivered, so the list includes anything its listeners
    // altered. If only a badge text moves, the comparison above finds no difference and just the
    // items are announced.
    QVariantList current = navigationItems();
    if (current == announcedNavigationItems_) return;
    announcedNavigationItems_ = std::move(current);
    emit navigationItemsChanged();
}

WorkspaceNavigationState WorkspaceNavigation::state() const
{
    return MainWindowInputs::workspaceNavigationState(store_, viewState_);
}

RunPresetID WorkspaceNavigation::selectedWorkflowPresetID() const
{
    // Needs only the mode and the active preset, so it avoids building the full snapshot with its
    // pass over the rows.
    return WorkspaceNavigationRules::selectedWorkflowPresetID(viewState_.shellState().mainScreenMode,
                                                              store_.runs()->activeRunConfiguration().presetID);
}

// Switches the screen and, for a mode that belongs to a workflow, first restores that workflow's
// setup. Modes without a preset skip the block and leave the configuration, template and setup
// flags alone.
void WorkspaceNavigation::navigateToMainScreen(MainScreenMode mode)
{
    if (const auto preset = workflowPresetID(mode)) {
        const auto& snapshots = store_.runs()->lastUsedRunSetupSnapshotsByPresetID();
        const auto lastUsed = snapshots.find(*preset);
        // The rules weigh the active configuration against the preset's last used snapshot and are
        // told whether a run is in progress. A preset with no stored snapshot passes nullopt.
        const auto navigation = WorkspaceNavigationRules::resolveWorkflowNavigation({
            .presetID = *preset,
            .activeConfiguration = store_.runs()->activeRunConfiguration(),
            .currentWorkflowTemplateID = viewState_.shellState().currentWorkflowTemplateID,
            .hasCompletedWorkflowSetup = viewState_.shellState().hasCompletedWorkflowSetup,
            .lastUsedRunSetupSnapshot = lastUsed == snapshots.end() ? std::nullopt : std::optional(lastUsed->second),
            .isRunningRows = store_.runs()->isRunInProgress(),
        });
        // No value here means the active configuration stays as it is.
        if (navigation.configurationToApply) store_.runs()->applyRunConfiguration(*navigation.configurationToApply);
        // The template and the completed flag are set together to match the configuration just
        // applied. Clearing the active setup preset drops any setup still marked as open.
        viewState_.updateShellState([&navigation](ShellViewState& state) {
            state.currentWorkflowTemplateID = navigation.target.templateID;
            state.hasCompletedWorkflowSetup = navigation.target.hasCompletedSetup;
            state.activeRunSetupPresetID = std::nullopt;
        });
    }
    // The mode changes last, so the new screen comes up with its configuration and shell state
    // already in place.
    viewState_.setMainScreenMode(mode);
}

bool WorkspaceNavigation::shouldShowWorkflowSetupLanding() const
{
    return WorkspaceNavigationRules::shouldShowWorkflowSetupLanding(state());
}

// Loads a setup draft for the preset and moves to the screen it belongs to. The run store's active
// configuration is only read here: it goes into the request, and the flag tells the coordinator
// whether it may serve as a fallback.
void WorkspaceNavigation::presentRunSetup(RunPresetID preset, bool useActiveRunConfigurationFallback)
{
    const RunPresetDefinition& definition = runPresetDefinition(preset);
    const RunSetupPresentationRequest request{
        .preset = definition,
        .initialConfiguration = std::nullopt,
        .sourceTemplateID = std::nullopt,
        .activeRunConfiguration = store_.runs()->activeRunConfiguration(),
        .currentWorkflowTemplateID = viewState_.shellState().currentWorkflowTemplateID,
        .useActiveRunConfigurationFallback = useActiveRunConfigurationFallback,
    };
    // Item identification has a screen of its own; every other preset is set up in the draft
    // builder.
    const MainScreenMode nextMode = preset == RunPresetID::fastItemIdentification ? MainScreenMode::fastID
                                                                                  : MainScreenMode::draftBuilder;
    const RunSetupPresentationResult result = RunSetupPresentationCoordinator::presentDraft(
        request, nextMode, runSetupDraftCoordinatorLoadDependencies());
    // The loaded draft is handed over before the mode and the active setup preset change, so
    // whatever reacts to those finds the draft ready. The mode comes from the result, not from
    // nextMode, because the coordinator has the final word.
    actions_.applyRunSetupLoadResult(result.loadResult, definition);
    viewState_.setMainScreenMode(result.nextMainScreenMode);
    viewState_.updateShellState(
        [&result](ShellViewState& state) { state.activeRunSetupPresetID = result.nextActiveRunSetupPresetID; });
}

int WorkspaceNavigation::completedRunRowCount() const { return static_cast<int>(state().completedRunRowCount); }

std::optional<std::string> WorkspaceNavigation::workflowNavigationBadgeText() const
{
    return WorkspaceNavigationRules::workflowNavigationBadgeText(state());
}

std::string WorkspaceNavigation::sellerActiveListingsNavigationBadgeText() const
{
    const EbayEnvironment environment = sellerActiveListingsNavigationEnvironment(viewState_);
    const auto& summaries = store_.sellerListings()->ebaySellerListingsSummaryByEnvironment();
    const auto summary = summaries.find(environment);
    // Keeps an unknown count apart from zero: no summary for the environment passes nullopt, while
    // a summary with no active listings passes 0.
    return WorkspaceNavigationRules::sellerActiveListingsNavigationBadgeText(
        summary == summaries.end() ? std::nullopt : std::optional(summary->second.activeListingCount));
}

std::string WorkspaceNavigation::suggestedRunSetupTemplateName(const RunSessionConfiguration& configuration,
                                                               const RunPresetDefinition& preset)
{
    return WorkspaceNavigationRules::suggestedRunSetupTemplateName(configuration, preset);
}

bool WorkspaceNavigation::canOpenRunSetup() const
{
    const WorkspaceNavigationState current = state();
    // Uses the same two rules as the action bar, so the landing page and the bar's setup button
    // agree as long as the bar's wiring reports the same post-run state.
    const bool showsResetWorkspaceButton = RunWorkspaceBars::shouldShowResetWorkspaceButton(
        current.isPostRunCollapseMode, current.availableImageCount, current.rowCount);
    return RunWorkspaceBars::canOpenRunSetup(current.isRunningRows, showsResetWorkspaceButton,
                                             current.isFixedCountRowBuildActive);
}

RunSetupDraftCoordinator::LoadDependencies WorkspaceNavigation::runSetupDraftCoordinatorLoadDependencies() const
{
    // Asks the actions anew on each call, so a setup is loaded with the dependencies as they stand
    // then.
    return actions_.runSetupDraftCoordinatorLoadDependencies();
}

bool WorkspaceNavigation::isWorkflowOnScreen() const { return isWorkflow(viewState_.shellState().mainScreenMode); }

QString WorkspaceNavigation::screenTitle() const
{
    return qs(HeroBarRules::heroTitleText(viewState_.shellState().mainScreenMode, selectedWorkflowPresetID()));
}

// Translates the rules' face into the int that views compare; a value outside the enum is treated
// as the working face.
int WorkspaceNavigation::runWorkspaceFaceValue() const
{
    switch (WorkspaceNavigationRules::runWorkspaceFace(state())) {
    case WorkspaceNavigationRules::RunWorkspaceFace::setupLanding: return SetupLanding;
    case WorkspaceNavigationRules::RunWorkspaceFace::fixedCountBuild: return FixedCountBuild;
    case WorkspaceNavigationRules::RunWorkspaceFace::working: return Working;
    }
    return Working;
}

QVariantList WorkspaceNavigation::navigationItems() const
{
    // These counts are not part of the navigation snapshot, which is why connectChanges() also
    // listens to the draft, usage report and seller listing signals.
    const WorkspaceNavigationRules::SidebarCounts counts{
        .savedDraftCount = store_.drafts()->savedDrafts().size(),
        .publishedDraftCount = store_.drafts()->publishedDrafts().size(),
        .runUsageReportCount = store_.runs()->knownRunUsageReportCount(),
        .sellerActiveListingsBadgeText = sellerActiveListingsNavigationBadgeText(),
    };
    QVariantList items;
    for (const auto& item : WorkspaceNavigationRules::sidebarNavigationItems(state(), counts)) {
        // A map for the views cannot carry an optional, so the badge is split in two: hasBadge
        // tells a missing badge from one whose text is empty.
        items.append(QVariantMap{
            {QStringLiteral("title"), qs(item.title)},
            {QStringLiteral("systemImage"), qs(item.systemImage)},
            {QStringLiteral("modeName"), QString::fromLatin1(modeName(item.mode))},
            {QStringLiteral("badgeText"), qs(item.badgeText.value_or(""))},
            {QStringLiteral("hasBadge"), item.badgeText.has_value()},
            {QStringLiteral("isSelected"), item.isSelected},
            {QStringLiteral("isEnabled"), item.isEnabled},
        });
    }
    return items;
}

QVariantList WorkspaceNavigation::toolItems() const
{
    QVariantList items;
    // The tool list takes nothing from the store or the view, so it plays no part in the change
    // announcements.
    for (const auto& item : WorkspaceNavigationRules::sidebarToolItems()) {
        items.append(QVariantMap{
            {QStringLiteral("title"), qs(item.title)},
            {QStringLiteral("systemImage"), qs(item.systemImage)},
            {QStringLiteral("toolName"), QString::fromLatin1(toolName(item.tool))},
        });
    }
    return items;
}

QString WorkspaceNavigation::launchButtonTitle() const
{
    return qs(WorkspaceNavigationRules::workflowSetupLaunchButton(selectedWorkflowPresetID()).title);
}

QString WorkspaceNavigation::launchButtonSymbol() const
{
    return qs(WorkspaceNavigationRules::workflowSetupLaunchButton(selectedWorkflowPresetID()).systemImage);
}

void WorkspaceNavigation::activateNavigationItem(int index)
{
    // The list is built again with empty counts, since the badges do not matter for a click. The
    // index stays valid only while the counts affect neither the order nor the number of items.
    const auto items = WorkspaceNavigationRules::sidebarNavigationItems(state(), {});
    // The negative test has to come before the cast: -1 as std::size_t would be a huge index.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    const auto& item = items[static_cast<std::size_t>(index)];
    // Checked against the current state, because the item may have been disabled since the sidebar
    // was drawn.
    if (!item.isEnabled) return;
    // The chosen report is dropped before the switch, so the screen does not open on the previous
    // selection.
    if (item.clearsSelectedRunUsageReport) {
        viewState_.updateShellState([](ShellViewState& state) { state.selectedRunUsageReport = std::nullopt; });
    }
    navigateToMainScreen(item.mode);
}

void WorkspaceNavigation::openTool(int index)
{
    // The index refers to the same rules list, in the same order, that toolItems() hands out; an
    // index outside it is ignored.
    const auto& tools = WorkspaceNavigationRules::sidebarToolItems();
    if (index < 0 || index >= static_cast<int>(tools.size())) return;
    switch (tools[static_cast<std::size_t>(index)].tool) {
    case WorkspaceNavigationRules::SidebarTool::profile: sheets_.present(SheetRouter::ProfileSheet); break;
    case WorkspaceNavigationRules::SidebarTool::ebayAccount: sheets_.present(SheetRouter::EbayAccountDataSheet); break;
    case WorkspaceNavigationRules::SidebarTool::runLogs: sheets_.present(SheetRouter::RunLogsSheet); break;
    case WorkspaceNavigationRules::SidebarTool::runResults: sheets_.present(SheetRouter::RunResultsSheet); break;
    }
}

void WorkspaceNavigation::openRunSetupFromLanding()
{
    // Checked again on the press itself, since a run or a row build may have started after the
    // button was drawn.
    if (!canOpenRunSetup()) return;
    // Passing false keeps the active run configuration from being used as a fallback for the
    // draft.
    presentRunSetup(selectedWorkflowPresetID(), false);
}

void WorkspaceNavigation::showRunSetupTemplatePicker()
{
    // Picking a template also leads into the setup, so it is held to the same condition as opening
    // it directly.
    if (!canOpenRunSetup()) return;
    sheets_.present(SheetRouter::RunSetupTemplatePickerSheet);
}

} // namespace quendral

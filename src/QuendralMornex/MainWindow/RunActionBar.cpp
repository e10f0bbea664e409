/*
 * Turns the run workspace's state into two button lists and turns a pressed button's key back into
 * an action. Store signals and the wiring's refresh both end in changed(), which first rebuilds
 * the row models and then reaches the views. inputs() collects the facts, RunWorkspaceBars decides
 * the content, and the getters, the row models and trigger() all start from that same decision. A
 * press is therefore judged by the state at that moment, not by what was last drawn.
 */
#include "QuendralMornex/MainWindow/RunActionBar.h"

#include <QVariantMap>

#include "QuendralMornex/Components/AppButtonStyle.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace {

using RunWorkspaceBars::ActionButton;

// The keys travel both ways: actionButtonMaps() hands them to the views and trigger() compares the
// incoming key with them. Two buttons must never share a key, or a press could reach the wrong
// one.
QString actionButtonKey(ActionButton button)
{
    switch (button) {
    case ActionButton::setup: return QStringLiteral("setup");
    case ActionButton::importPhotos: return QStringLiteral("importPhotos");
    case ActionButton::createGroup: return QStringLiteral("createGroup");
    case ActionButton::clearSelection: return QStringLiteral("clearSelection");
    case ActionButton::reset: return QStringLiteral("reset");
    case ActionButton::run: return QStringLiteral("run");
    case ActionButton::stop: return QStringLiteral("stop");
    }
    return {};
}

int appButtonStyle(RunWorkspaceBars::ButtonStyle style)
{
    switch (style) {
    case RunWorkspaceBars::ButtonStyle::primary: return AppButtonStyle::Primary;
    case RunWorkspaceBars::ButtonStyle::secondary: return AppButtonStyle::Secondary;
    case RunWorkspaceBars::ButtonStyle::ghost: return AppButtonStyle::Ghost;
    case RunWorkspaceBars::ButtonStyle::danger: return AppButtonStyle::Danger;
    }
    // Reached only by a value outside the enum, which is drawn as secondary.
    return AppButtonStyle::Secondary;
}

QVariantList actionButtonMaps(const std::vector<RunWorkspaceBars::ActionBarButton>& buttons)
{
    // Keeps the order of the rules' list, which is the order of the buttons in the bar.
    QVariantList maps;
    for (const auto& button : buttons) {
        maps << QVariantMap{{QStringLiteral("key"), actionButtonKey(button.button)},
                            {QStringLiteral("text"), QString::fromStdString(button.text)},
                            {QStringLiteral("symbol"), QString::fromStdString(button.symbol)},
                            {QStringLiteral("style"), appButtonStyle(button.style)},
                            {QStringLiteral("enabled"), button.isEnabled}};
    }
    return maps;
}

} // namespace

RunActionBar::RunActionBar(AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent), store_(store), wiring_(std::move(wiring))
{
    RunStore* runs = store_.runs();
    PhotoLibraryStore* library = store_.photoLibrary();
    // The braced list deduces a single pointer type, so signals in it must belong to the same
    // class and have the same signature. This is why the library's signals have a loop of their
    // own below.
    for (auto signal : {&RunStore::isRunInProgressChanged, &RunStore::isStopRunRequestedChanged,
                        &RunStore::activeRunConfigurationChanged, &RunStore::runContextsChanged,
                        &RunStore::selectedRunContextIDChanged, &RunStore::activeRunOperationIDChanged}) {
        connect(runs, signal, this, &RunActionBar::changed);
    }
    for (auto signal :
         {&PhotoLibraryStore::availableImagesChanged, &PhotoLibraryStore::rowsChanged,
          &PhotoLibraryStore::selectedImageIDsChanged, &PhotoLibraryStore::fixedCountRowBuildPhaseChanged}) {
        connect(library, signal, this, &RunActionBar::changed);
    }
    connect(&store_, &AppStore::profileChanged, this, &RunActionBar::changed);
    // Every announcement reaches the rows first, so the view reads them as the bar now stands.
    connect(this, &RunActionBar::changed, this, &RunActionBar::syncButtonRows);
    // No signal has fired yet, so the rows are filled by hand; otherwise they would stay empty
    // until the first change.
    syncButtonRows();
}

void RunActionBar::syncButtonRows()
{
    // The content is computed once, so the leading and trailing rows come from the same moment.
    const RunWorkspaceBars::ActionBarContent now = content();
    leadingButtonRows_.setRows(actionButtonMaps(now.leadingButtons));
    trailingButtonRows_.setRows(actionButtonMaps(now.trailingButtons));
}

void RunActionBar::setWiring(Wiring wiring)
{
    // Replaces the whole set of callbacks; one left empty falls back to its default in inputs()
    // and trigger(). Announcing the change at once refills the rows with what the new callbacks
    // report.
    wiring_ = std::move(wiring);
    emit changed();
}

RunWorkspaceBars::ActionBarInputs RunActionBar::inputs() const
{
    const RunStore& runs = *store_.runs();
    const PhotoLibraryStore& library = *store_.photoLibrary();
    // The bar hides and disables for the whole run, its preparation included.
    const bool isRunningRows = runs.isRunInProgress();
    // An empty callback counts as false. Calling an empty std::function would throw
    // std::bad_function_call, hence the test before each call.
    const bool isPostRun = wiring_.isPostRunCollapseMode && wiring_.isPostRunCollapseMode();
    // Worked out before the inputs are assembled because it is used twice: as the reset button's
    // own flag and as a condition for opening the run setup.
    const bool showsReset = RunWorkspaceBars::shouldShowResetWorkspaceButton(
        isPostRun, library.availableImages().size(), library.rows().size());
    return {
        .presetID = wiring_.selectedWorkflowPresetID ? wiring_.selectedWorkflowPresetID()
                                                     : runs.activeRunConfiguration().presetID,
        .shouldShowPostRunListingWorkspace = wiring_.shouldShowPostRunListingWorkspace &&
                                             wiring_.shouldShowPostRunListingWorkspace(),
        .shouldShowResetWorkspaceButton = showsReset,
        .canOpenRunSetup = RunWorkspaceBars::canOpenRunSetup(isRunningRows, showsReset,
                                                             store_.isFixedCountRowBuildActive()),
        .isRunningRows = isRunningRows,
        .isStopRunRequested = runs.isStopRunRequested(),
        .rowCount = library.rows().size(),
        .selectedImageCount = library.selectedImageIDs().size(),
        .canStartRun = store_.canStartRun(),
    };
}

RunWorkspaceBars::ActionBarContent RunActionBar::content() const
{
    return RunWorkspaceBars::actionBarContent(inputs());
}

QVariantList RunActionBar::leadingButtons() const { return actionButtonMaps(content().leadingButtons); }

QVariantList RunActionBar::trailingButtons() const { return actionButtonMaps(content().trailingButtons); }

void RunActionBar::trigger(const QString& key)
{
    const auto now = content();
    // Points into the local content, which therefore has to live until the switch is done.
    const RunWorkspaceBars::ActionBarButton* pressed = nullptr;
    for (const auto* list : {&now.leadingButtons, &now.trailingButtons}) {
        for (const auto& button : *list) {
            if (actionButtonKey(button.button) == key) pressed = &button;
        }
    }
    // The view may still show a button that has since gone or been disabled, so a late press ends
    // here.
    if (!pressed || !pressed->isEnabled) return;

    switch (pressed->button) {
    case ActionButton::setup:
        // Opens the setup for the preset the bar is based on, which is the wiring's choice if it
        // gives one and the active configuration's otherwise.
        if (wiring_.presentRunSetup) wiring_.presentRunSetup(inputs().presetID);
        break;
    case ActionButton::importPhotos:
        if (wiring_.showImporter) wiring_.showImporter();
        break;
    // Grouping, clearing and stopping act on the stores directly, while reset and run only ask the
    // main view to confirm.
    case ActionButton::createGroup: store_.photoLibrary()->addSelectionAsRow(); break;
    case ActionButton::clearSelection: store_.photoLibrary()->setSelectedImageIDs({}); break;
    case ActionButton::reset:
        if (wiring_.confirmReset) wiring_.confirmReset();
        break;
    case ActionButton::run:
        if (wiring_.confirmRun) wiring_.confirmRun();
        break;
    case ActionButton::stop: store_.runs()->requestStopRun(); break;
    }
}

} // namespace quendral

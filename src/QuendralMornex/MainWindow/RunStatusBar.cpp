/*
 * Presents the run's messages as an optional activity capsule and an optional warning capsule.
 * Three messages come from RunStore and announce themselves through its signals; the rest comes
 * through the wiring, whose owner must call refresh() after a change. Each getter evaluates
 * content() again, so one redraw calls the wiring's callbacks several times and they should be
 * cheap and free of side effects.
 */
#include "QuendralMornex/MainWindow/RunStatusBar.h"

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace {

QColor capsuleTintColor(RunWorkspaceBars::CapsuleTint tint)
{
    // Every tint other than warning is drawn in ink, including any added later.
    return tint == RunWorkspaceBars::CapsuleTint::warning ? AppPalette::warning() : AppPalette::ink();
}

} // namespace

RunStatusBar::RunStatusBar(AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent), store_(store), wiring_(std::move(wiring))
{
    RunStore* runs = store_.runs();
    for (auto signal : {&RunStore::runProgressMessageChanged, &RunStore::lastRunSummaryMessageChanged,
                        &RunStore::runWarningMessageChanged}) {
        connect(runs, signal, this, &RunStatusBar::changed);
    }
}

void RunStatusBar::setWiring(Wiring wiring)
{
    wiring_ = std::move(wiring);
    // Bindings must read again, since the new callbacks may give other messages than the old ones.
    emit changed();
}

RunWorkspaceBars::StatusBarContent RunStatusBar::content() const
{
    const RunStore& runs = *store_.runs();
    // Passes all the messages on and leaves the choice between them to the rules. A missing
    // message callback counts as no message, and a missing post-run callback as false.
    return RunWorkspaceBars::statusBarContent({
        .runProgressMessage = runs.runProgressMessage(),
        .lastRunSummaryMessage = runs.lastRunSummaryMessage(),
        .runWarningMessage = runs.runWarningMessage(),
        .postRunDraftBulkPublishProgressMessage = wiring_.postRunDraftBulkPublishProgressMessage
                                                      ? wiring_.postRunDraftBulkPublishProgressMessage()
                                                      : std::nullopt,
        .postRunDraftBulkPublishStatusMessage = wiring_.postRunDraftBulkPublishStatusMessage
                                                    ? wiring_.postRunDraftBulkPublishStatusMessage()
                                                    : std::nullopt,
        .shouldShowPostRunListingWorkspace = wiring_.shouldShowPostRunListingWorkspace &&
                                             wiring_.shouldShowPostRunListingWorkspace(),
    });
}

QString RunStatusBar::activityText() const
{
    const auto capsule = content().activity;
    // Empty text also stands for an absent capsule, so a view should test hasActivityCapsule
    // rather than the text.
    return capsule ? QString::fromStdString(capsule->text) : QString();
}

QString RunStatusBar::activitySymbol() const
{
    const auto capsule = content().activity;
    return capsule ? QString::fromStdString(capsule->symbol) : QString();
}

QColor RunStatusBar::activityTint() const
{
    const auto capsule = content().activity;
    // A colour has to be returned even without a capsule; ink is the neutral value for the
    // activity side.
    return capsuleTintColor(capsule ? capsule->tint : RunWorkspaceBars::CapsuleTint::ink);
}

QString RunStatusBar::warningText() const
{
    const auto capsule = content().warning;
    return capsule ? QString::fromStdString(capsule->text) : QString();
}

QString RunStatusBar::warningSymbol() const
{
    const auto capsule = content().warning;
    return capsule ? QString::fromStdString(capsule->symbol) : QString();
}

QColor RunStatusBar::warningTint() const
{
    const auto capsule = content().warning;
    // Without a capsule the tint falls back to the warning colour, unlike the activity side.
    return capsuleTintColor(capsule ? capsule->tint : RunWorkspaceBars::CapsuleTint::warning);
}

} // namespace quendral

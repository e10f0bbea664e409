#include "QuendralMornex/MainWindow/HeroBar.h"

#include <QVariantMap>

#include <utility>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/MainWindow/MainWindowInputs.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/HeroBarRules.h"

namespace quendral {

namespace {

HeroBarRules::ActivityButtonLook heroActivityLook(const std::vector<AppOperationLock>& locks)
{
    std::size_t active = 0;
    std::size_t attention = 0;
    for (const AppOperationLock& lock : locks) {
        if (lock.isActive()) ++active;
        if (lock.needsAttention()) ++attention;
    }
    return HeroBarRules::activityButtonLook(active, attention);
}

} // namespace

HeroBar::HeroBar(AppStore& store, MainViewState& viewState, QObject* parent)
    : QObject(parent), store_(store), viewState_(viewState)
{
    // The chips have their own announcement: nearly every change the bar
    // follows (each step of a run) leaves them as they were, and a list
    // handed to the view again is converted and compared there anew.
    chipRows_.setRows(chips());
    shown_ = shown();
    MainWindowInputs::connectChanges(this, store_, viewState_, [this] { announceChanges(); });
}

HeroBar::Shown HeroBar::shown() const
{
    return {.titleText = titleText(),
            .showsSellerListingsControls = showsSellerListingsControls(),
            .activitySymbol = activitySymbol(),
            .activityCountText = activityCountText(),
            .activitySummaryText = activitySummaryText(),
            .isActivityCenterOpen = isActivityCenterOpen()};
}

void HeroBar::announceChanges()
{
    // The bar follows every change of the store and the view state, each
    // keystroke of an edit among them, and nearly all leave what it shows as
    // it was: only a change of its values sets the view's bindings going.
    Shown now = shown();
    if (now != shown_) {
        shown_ = std::move(now);
        emit changed();
    }
    QVariantList current = chips();
    // The rows hold the chips last announced.
    if (current == chipRows_.rows()) return;
    chipRows_.setRows(current);
    emit chipsChanged();
}

void HeroBar::setActivitySummaryProvider(SummaryProvider provider)
{
    summaryProvider_ = std::move(provider);
    announceChanges();
}

QString HeroBar::titleText() const
{
    const MainScreenMode mode = viewState_.shellState().mainScreenMode;
    return QString::fromStdString(HeroBarRules::heroTitleText(
        mode,
        WorkspaceNavigationRules::selectedWorkflowPresetID(mode, store_.runs()->activeRunConfiguration().presetID)));
}

QVariantList HeroBar::chips() const
{
    // The live listings workspace offers production only.
    const auto& listings = store_.sellerListings()->ebaySellerListingsSummaryByEnvironment();
    const auto production = listings.find(EbayEnvironment::production);
    const auto& selectedReport = viewState_.shellState().selectedRunUsageReport;
    const HeroBarRules::HeroBarCounts counts{
        .savedDraftCount = store_.drafts()->savedDrafts().size(),
        .publishedDraftCount = store_.drafts()->publishedDrafts().size(),
        .runUsageReportCount = store_.runs()->runUsageReportCount(),
        .selectedRunUsageReportItemCount = selectedReport ? std::optional(selectedReport->itemCount) : std::nullopt,
        .sellerActiveListingCount = production == listings.end() ? 0 : production->second.activeListingCount,
    };
    QVariantList chips;
    for (const auto& chip :
         HeroBarRules::heroChips(MainWindowInputs::workspaceNavigationState(store_, viewState_), counts)) {
        chips.append(QVariantMap{{QStringLiteral("label"), QString::fromStdString(chip.label)},
                                 {QStringLiteral("value"), QString::fromStdString(chip.value)}});
    }
    return chips;
}

bool HeroBar::showsSellerListingsControls() const
{
    return HeroBarRules::showsSellerActiveListingsHeroControls(viewState_.shellState().mainScreenMode);
}

QString HeroBar::activitySymbol() const
{
    return QString::fromStdString(heroActivityLook(store_.operationLocks()).systemImage);
}

QString HeroBar::activityCountText() const
{
    return QString::fromStdString(heroActivityLook(store_.operationLocks()).countText.value_or(""));
}

QString HeroBar::activitySummaryText() const
{
    return summaryProvider_ ? QString::fromStdString(summaryProvider_(store_.operationLocks())) : QString();
}

bool HeroBar::isActivityCenterOpen() const { return viewState_.shellState().showingActivityCenter; }

void HeroBar::toggleActivityCenter()
{
    viewState_.updateShellState(
        [](ShellViewState& state) { state.showingActivityCenter = !state.showingActivityCenter; });
}

} // namespace quendral

#include "QuendralMornex/AIUsage/AIUsageWorkspace.h"

#include <QVariantMap>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace Rules = AIUsageHistoryRules;

namespace {

QString usageWorkspaceText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariantMap usageMenuChoice(std::string_view title, bool checked)
{
    return {{QStringLiteral("title"), usageWorkspaceText(title)}, {QStringLiteral("checked"), checked}};
}

} // namespace

AIUsageWorkspace::AIUsageWorkspace(MainViewState& viewState, AppStore& store, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      state_(AIUsageHistoryFilterState::initial(store.now())),
      customStart_(QStringLiteral("Start"), {.selection = [this] { return state_.customStartDate; },
                                             .setSelection = [this](Date value) { setCustomDate(true, value); }}),
      customEnd_(QStringLiteral("End"), {.selection = [this] { return state_.customEndDate; },
                                         .setSelection = [this](Date value) { setCustomDate(false, value); }})
{
    connect(store_.runs(), &RunStore::runUsageReportsChanged, this, [this] { storedReportsChanged(); });
    connect(&viewState_, &MainViewState::mainScreenModeChanged, this, [this] {
        if (viewState_.shellState().mainScreenMode == MainScreenMode::runUsage) entered();
    });
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (!(previous.selectedRunUsageReport == viewState_.shellState().selectedRunUsageReport)) {
            showResolvedReport();
        }
    });
    model_.setReports(store_.runs()->runUsageReports());
    actionOptions_ = Rules::allActionOptions(store_.runs()->runUsageReports());
    providerOptions_ = Rules::providerOptions(store_.runs()->runUsageReports());
    proxy_.setFilter(state_, store_.now());
    updateMenus();
    showResolvedReport();
    if (viewState_.shellState().mainScreenMode == MainScreenMode::runUsage) store_.requestRunUsageReports();
}

// --- The open report ------------------------------------------------------------------------------------

std::optional<RunUsageReport> AIUsageWorkspace::resolvedSelectedReport() const
{
    const auto& selected = viewState_.shellState().selectedRunUsageReport;
    if (!selected) return std::nullopt;
    const RunUsageReport* stored = store_.runs()->runUsageReportWithID(selected->id);
    return stored ? std::optional(*stored) : std::nullopt;
}

void AIUsageWorkspace::syncSelectedReport()
{
    if (!viewState_.shellState().selectedRunUsageReport) return;
    const auto stored = resolvedSelectedReport();
    viewState_.updateShellState([&stored](ShellViewState& state) { state.selectedRunUsageReport = stored; });
    showResolvedReport();
}

void AIUsageWorkspace::showResolvedReport()
{
    const bool wasShowing = detail_.hasReport();
    detail_.setReport(resolvedSelectedReport());
    if (wasShowing != detail_.hasReport()) emit changed();
}

void AIUsageWorkspace::openReport(int row)
{
    if (row < 0 || row >= proxy_.count()) return;
    const RunUsageReport report = proxy_.reportAt(row);
    viewState_.updateShellState([&report](ShellViewState& state) { state.selectedRunUsageReport = report; });
}

void AIUsageWorkspace::showAllEntries()
{
    viewState_.updateShellState([](ShellViewState& state) { state.selectedRunUsageReport = std::nullopt; });
}

void AIUsageWorkspace::entered()
{
    // The reports are read when the screen first shows; they fill the table when they are in.
    store_.requestRunUsageReports();
    const auto marketplace = aiUsageDateRegistrationMarketplaceID();
    const auto order = EbayMarketplaceDateFormatting::dateOrder(
        marketplace ? std::optional<std::string_view>(*marketplace) : std::nullopt, locale::currentLocale());
    customStart_.setDateOrder(order);
    customEnd_.setDateOrder(order);
    customStart_.setCalendarPresented(false);
    customEnd_.setCalendarPresented(false);
    setState(AIUsageHistoryFilterState::initial(store_.now()));
    syncSelectedReport();
}

void AIUsageWorkspace::storedReportsChanged()
{
    const auto& reports = store_.runs()->runUsageReports();
    model_.setReports(reports);
    actionOptions_ = Rules::allActionOptions(reports);
    providerOptions_ = Rules::providerOptions(reports);
    updateMenus();
    syncSelectedReport();
    emit changed();
}

std::optional<std::string> AIUsageWorkspace::aiUsageDateRegistrationMarketplaceID() const
{
    return Rules::aiUsageDateRegistrationMarketplaceID(
        store_.profile().effectiveEbayEnvironment(),
        [this](EbayEnvironment environment) { return store_.cachedEbayAccountData(environment); });
}

// --- The filters ----------------------------------------------------------------------------------------

void AIUsageWorkspace::setState(const AIUsageHistoryFilterState& state)
{
    const AIUsageHistoryFilterState previous = state_;
    state_ = state;
    if (state_ == previous) return;
    proxy_.setFilter(state_, store_.now());
    if (state_.customStartDate != previous.customStartDate) customStart_.selectionDidChange();
    if (state_.customEndDate != previous.customEndDate) customEnd_.selectionDidChange();
    updateMenus();
    emit changed();
}

void AIUsageWorkspace::setCustomDate(bool start, Date value)
{
    AIUsageHistoryFilterState state = state_;
    (start ? state.customStartDate : state.customEndDate) = value;
    setState(state);
}

void AIUsageWorkspace::chooseDateFilter(int index)
{
    if (index < 0 || index >= static_cast<int>(allAIUsageDateFilterPresets.size())) return;
    AIUsageHistoryFilterState state = state_;
    state.selectedDateFilterPreset = allAIUsageDateFilterPresets[static_cast<std::size_t>(index)];
    setState(state);
}

void AIUsageWorkspace::chooseAreaFilter(int index)
{
    if (index < 0 || index >= static_cast<int>(allAIUsageAreaFilters.size())) return;
    AIUsageHistoryFilterState state = state_;
    state.selectedAreaFilter = allAIUsageAreaFilters[static_cast<std::size_t>(index)];
    setState(state);
}

void AIUsageWorkspace::chooseActionFilter(int index)
{
    if (index >= static_cast<int>(actionOptions_.size())) return;
    AIUsageHistoryFilterState state = state_;
    state.selectedActionFilterID = index < 0 ? std::nullopt
                                             : std::optional(actionOptions_[static_cast<std::size_t>(index)].id);
    setState(state);
}

void AIUsageWorkspace::chooseProviderFilter(int index)
{
    if (index >= static_cast<int>(providerOptions_.size())) return;
    AIUsageHistoryFilterState state = state_;
    state.selectedProviderFilter = index < 0 ? std::nullopt
                                             : std::optional(providerOptions_[static_cast<std::size_t>(index)]);
    setState(state);
}

void AIUsageWorkspace::resetFilters() { setState(AIUsageHistoryFilterState::initial(store_.now())); }

// --- What the history shows -----------------------------------------------------------------------------

AIUsageWorkspace::ContentState AIUsageWorkspace::contentState() const
{
    // Reports counted but still being read: the table shows, empty until they are in.
    if (!store_.runs()->runUsageReportsLoaded()) return ContentState::Table;
    if (store_.runs()->runUsageReports().empty()) return ContentState::NoReports;
    return proxy_.count() > 0 ? ContentState::Table : ContentState::NoMatches;
}

QString AIUsageWorkspace::emptyTitle() const
{
    return contentState() == ContentState::NoReports ? QStringLiteral("No AI Usage Yet")
                                                     : QStringLiteral("No Matching Entries");
}

QString AIUsageWorkspace::emptySymbol() const
{
    return contentState() == ContentState::NoReports ? QStringLiteral("chart.bar.doc.horizontal")
                                                     : QStringLiteral("line.3.horizontal.decrease.circle");
}

QString AIUsageWorkspace::emptyDescription() const
{
    return contentState() == ContentState::NoReports
               ? QStringLiteral("AI calls from Profile, Draft Builder, Fast ID, Saved Drafts, and Live eBay Listings "
                                "will appear here.")
               : QStringLiteral("Adjust the current date or area filters to see AI usage history.");
}

QString AIUsageWorkspace::pricingExplanation() const
{
    return QStringLiteral("Input shows non-cached prompt tokens. Cached combines provider-reported cache reads and "
                          "writes, and Estimated Cost uses provider-specific cache pricing.");
}

QString AIUsageWorkspace::dateValue() const { return usageWorkspaceText(title(state_.selectedDateFilterPreset)); }

QString AIUsageWorkspace::areaValue() const { return usageWorkspaceText(title(state_.selectedAreaFilter)); }

QString AIUsageWorkspace::actionValue() const
{
    return QString::fromStdString(Rules::selectedActionTitle(state_, actionOptions_));
}

QString AIUsageWorkspace::providerValue() const { return QString::fromStdString(Rules::selectedProviderTitle(state_)); }

void AIUsageWorkspace::updateMenus()
{
    MenuLists made;
    for (const auto preset : allAIUsageDateFilterPresets) {
        made.date.append(usageMenuChoice(title(preset), preset == state_.selectedDateFilterPreset));
    }
    for (const auto filter : allAIUsageAreaFilters) {
        made.area.append(usageMenuChoice(title(filter), filter == state_.selectedAreaFilter));
    }
    for (const AIUsageActionFilterOption& option : actionOptions_) {
        made.action.append(usageMenuChoice(option.title, state_.selectedActionFilterID == option.id));
    }
    for (const LLMProvider provider : providerOptions_) {
        made.provider.append(usageMenuChoice(apiProviderName(provider), state_.selectedProviderFilter == provider));
    }
    const auto take = [this](QVariantList& held, QVariantList& list, void (AIUsageWorkspace::*told)()) {
        if (list == held) return;
        held = std::move(list);
        emit(this->*told)();
    };
    take(menus_.date, made.date, &AIUsageWorkspace::dateOptionsChanged);
    take(menus_.area, made.area, &AIUsageWorkspace::areaOptionsChanged);
    take(menus_.action, made.action, &AIUsageWorkspace::actionOptionsChanged);
    take(menus_.provider, made.provider, &AIUsageWorkspace::providerOptionsChanged);
}

bool AIUsageWorkspace::hasActiveFilters() const { return Rules::hasActiveFilters(state_); }

bool AIUsageWorkspace::showsCustomRange() const
{
    return state_.selectedDateFilterPreset == AIUsageDateFilterPreset::custom;
}

QString AIUsageWorkspace::entryCountText() const
{
    return QString::fromStdString(Rules::entryCountText(static_cast<std::size_t>(proxy_.count())));
}

QString AIUsageWorkspace::latestEntryText() const
{
    if (proxy_.count() == 0) return {};
    return QString::fromStdString(Rules::latestEntryText(proxy_.reportAt(0).endedAt));
}

} // namespace quendral

#include "QuendralMornex/AIUsage/RunUsageRibbon.h"

#include <QVariantMap>

#include <vector>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace {

QString badgeKindName(RunUsageBadgeKind kind)
{
    switch (kind) {
    case RunUsageBadgeKind::input: return QStringLiteral("input");
    case RunUsageBadgeKind::cached: return QStringLiteral("cached");
    case RunUsageBadgeKind::output: return QStringLiteral("output");
    }
    return QStringLiteral("input");
}

} // namespace

RunUsageRibbon::RunUsageRibbon(MainViewState& viewState, AppStore& store, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store)
{
    connect(store_.runs(), &RunStore::runUsageReportsChanged, this, [this] { reportsChanged(); });
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowsChanged, this, [this] { refresh(); });
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowRunResultsByRowIDChanged, this, [this] { refresh(); });
    reportsChanged();
}

QString RunUsageRibbon::reportID() const
{
    return report_ ? QString::fromStdString(report_->id.uuidString()) : QString();
}

void RunUsageRibbon::reportsChanged()
{
    itemSets_ = RunUsageRibbonRules::ReportItemSets(store_.runs()->sharedRunUsageReports());
    refresh();
}

void RunUsageRibbon::refresh()
{
    const PhotoLibraryStore& library = *store_.photoLibrary();
    std::vector<Uuid> rowIDs;
    for (const ImageRow& row : library.rows()) {
        if (library.rowRunResultsByRowID().contains(row.id)) rowIDs.push_back(row.id);
    }
    // The report of the rows' run is among those start-up only counted.
    if (!rowIDs.empty() && !store_.runs()->runUsageReportsLoaded()) store_.requestRunUsageReports();
    const auto position = itemSets_.matchingReportPosition(std::move(rowIDs));
    std::optional<RunUsageReport> report;
    if (position) report = store_.runs()->runUsageReports()[*position];
    if (report == report_) return;
    report_ = std::move(report);
    badges_.clear();
    if (report_) {
        for (const RunUsageBadge& badge : RunUsageRibbonRules::runUsageMetricBadges(*report_)) {
            badges_.append(
                QVariantMap{{QStringLiteral("kind"), badgeKindName(badge.kind)},
                            {QStringLiteral("text"), QString::fromStdString(badge.text)},
                            {QStringLiteral("symbol"),
                             QString::fromUtf8(badge.symbol.data(), static_cast<qsizetype>(badge.symbol.size()))}});
        }
    }
    emit changed();
}

void RunUsageRibbon::openReport()
{
    if (report_) openRunUsageReport(*report_);
}

void RunUsageRibbon::openRunUsageReport(const RunUsageReport& report)
{
    const RunUsageReport* stored = store_.runs()->runUsageReportWithID(report.id);
    const RunUsageReport chosen = stored ? *stored : report;
    viewState_.updateShellState([&chosen](ShellViewState& state) { state.selectedRunUsageReport = chosen; });
    viewState_.setMainScreenMode(MainScreenMode::runUsage);
}

} // namespace quendral

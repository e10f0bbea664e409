#include "QuendralMornex/AIUsage/UsageReportDetail.h"

#include <QVariantMap>

namespace quendral {

namespace {

QString usageDetailText(const std::string& text) { return QString::fromStdString(text); }

QString accentRole(RunUsageAccent accent)
{
    switch (accent) {
    case RunUsageAccent::accent: return QStringLiteral("accent");
    case RunUsageAccent::ink: return QStringLiteral("ink");
    case RunUsageAccent::mutedInk: return QStringLiteral("mutedInk");
    case RunUsageAccent::warning: return QStringLiteral("warning");
    case RunUsageAccent::success: return QStringLiteral("success");
    }
    return QStringLiteral("ink");
}

QVariantList usageDetailPairs(const std::vector<RunUsageMetadataPair>& pairs)
{
    QVariantList list;
    for (const RunUsageMetadataPair& pair : pairs) {
        list.append(QVariantMap{{QStringLiteral("title"), usageDetailText(pair.title)},
                                {QStringLiteral("value"), usageDetailText(pair.value)}});
    }
    return list;
}

} // namespace

int UsageItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

QVariant UsageItemsModel::data(const QModelIndex& index, int role) const
{
    if (!report_ || !index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const RunUsageItemSummary& item = items_[order_[row]];
    if (role == ItemIDRole) return QString::fromStdString(item.itemID.uuidString());
    if (!texts_[row]) texts_[row] = RunUsagePresentation::itemRow(item, report_->provider);
    const RunUsageItemRowTexts& texts = *texts_[row];
    switch (role) {
    case NumberRole: return usageDetailText(texts.number);
    case NameRole: return usageDetailText(texts.name);
    case PhotosRole: return usageDetailText(texts.photos);
    case StatusRole: return usageDetailText(texts.status);
    case IsFailedRole: return texts.isFailed;
    case InputRole: return usageDetailText(texts.input);
    case CachedRole: return usageDetailText(texts.cached);
    case OutputRole: return usageDetailText(texts.output);
    case CostRole: return usageDetailText(texts.cost);
    default: return {};
    }
}

QHash<int, QByteArray> UsageItemsModel::roleNames() const
{
    return {{ItemIDRole, "itemID"}, {NumberRole, "number"},     {NameRole, "name"},   {PhotosRole, "photos"},
            {StatusRole, "status"}, {IsFailedRole, "isFailed"}, {InputRole, "input"}, {CachedRole, "cached"},
            {OutputRole, "output"}, {CostRole, "cost"}};
}

void UsageItemsModel::setReport(const RunUsageReport* report)
{
    beginResetModel();
    report_ = report;
    // Unpacked once for the rows, which read them by place.
    items_ = report ? report->items.unpacked() : std::vector<RunUsageItemSummary>{};
    order_ = report ? RunUsagePresentation::itemOrder(*report) : std::vector<std::size_t>{};
    texts_.assign(order_.size(), std::nullopt);
    endResetModel();
    emit countChanged();
}

UsageReportDetail::UsageReportDetail(QObject* parent) : QObject(parent) {}

void UsageReportDetail::setReport(const std::optional<RunUsageReport>& report)
{
    if (report == report_) return;
    report_ = report;
    toolbarBadges_.clear();
    summaryCards_.clear();
    title_.clear();
    subtitle_.clear();
    metadataPairs_.clear();
    cachePairs_.clear();
    if (report_) {
        for (const std::string& badge : RunUsagePresentation::toolbarBadgeTexts(*report_)) {
            toolbarBadges_.append(usageDetailText(badge));
        }
        title_ = usageDetailText(report_->activityName());
        subtitle_ = usageDetailText(RunUsagePresentation::detailSubtitle(*report_));
        for (const RunUsageSummaryCard& card : RunUsagePresentation::summaryCards(*report_)) {
            summaryCards_.append(QVariantMap{{QStringLiteral("title"), usageDetailText(card.title)},
                                             {QStringLiteral("value"), usageDetailText(card.value)},
                                             {QStringLiteral("accent"), accentRole(card.accent)}});
        }
        metadataPairs_ = usageDetailPairs(RunUsagePresentation::metadataPairs(*report_));
        cachePairs_ = usageDetailPairs(RunUsagePresentation::cacheMetadataPairs(*report_));
    }
    items_.setReport(report_ ? &*report_ : nullptr);
    emit changed();
}

} // namespace quendral

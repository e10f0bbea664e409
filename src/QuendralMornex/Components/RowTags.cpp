#include "QuendralMornex/Components/RowTags.h"

#include "QuendralMornex/Components/AppPalette.h"

#include <optional>

namespace quendral {

RowQueueStatusTagStyle rowQueueStatusTagStyle(RowQueueStatus status)
{
    switch (status) {
    case RowQueueStatus::queued: return {"Queued", AppPalette::mutedInk()};
    case RowQueueStatus::running: return {"Running", AppPalette::accent()};
    case RowQueueStatus::completed: return {"Completed", AppPalette::success()};
    case RowQueueStatus::failed: return {"Failed", AppPalette::danger()};
    }
    return {"Queued", AppPalette::mutedInk()};
}

RowQueueStatusTagStyle draftPublishQueueStatusTagStyle(DraftPublishQueueStatus status)
{
    switch (status) {
    case DraftPublishQueueStatus::queued: return {"Queued", AppPalette::mutedInk()};
    case DraftPublishQueueStatus::publishing: return {"Publishing", AppPalette::accent()};
    case DraftPublishQueueStatus::failed: return {"Failed", AppPalette::danger()};
    }
    return {"Queued", AppPalette::mutedInk()};
}

namespace {

std::optional<DraftPublishQueueStatus> draftPublishQueueStatusNamed(const QString& status)
{
    if (status == QStringLiteral("queued")) return DraftPublishQueueStatus::queued;
    if (status == QStringLiteral("publishing")) return DraftPublishQueueStatus::publishing;
    if (status == QStringLiteral("failed")) return DraftPublishQueueStatus::failed;
    return std::nullopt;
}

} // namespace

QString RowTags::publishQueueStatusText(const QString& status) const
{
    const auto parsed = draftPublishQueueStatusNamed(status);
    return parsed ? QString::fromStdString(draftPublishQueueStatusTagStyle(*parsed).text) : QString();
}

QColor RowTags::publishQueueStatusTint(const QString& status) const
{
    const auto parsed = draftPublishQueueStatusNamed(status);
    return parsed ? draftPublishQueueStatusTagStyle(*parsed).tint : AppPalette::mutedInk();
}

QString RowTags::queueStatusText(const QString& status) const
{
    const auto parsed = rowQueueStatusFromRawValue(status.toStdString());
    if (!parsed) return {};
    return QString::fromStdString(rowQueueStatusTagStyle(*parsed).text);
}

QColor RowTags::queueStatusTint(const QString& status) const
{
    const auto parsed = rowQueueStatusFromRawValue(status.toStdString());
    if (!parsed) return AppPalette::mutedInk();
    return rowQueueStatusTagStyle(*parsed).tint;
}

} // namespace quendral

#include "QuendralMornex/Components/RowTags.h"

#include "QuendralMornex/Components/AppPalette.h"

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

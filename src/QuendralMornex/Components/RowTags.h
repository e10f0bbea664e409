#pragma once
// The small capsule tags of photo rows, and the state of a post-run draft in
// the bulk publish queue.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <functional>
#include <string>

#include "QuendralDomain/RunSessions/RunQueueDomain.h"

namespace quendral {

/// Equal and hashed by case alone.
enum class DraftPublishQueueStatus { queued, publishing, failed };

/// The text and tint of a row's queue status tag.
struct RowQueueStatusTagStyle {
    std::string text;
    QColor tint;
    friend bool operator==(const RowQueueStatusTagStyle&, const RowQueueStatusTagStyle&) = default;
};

RowQueueStatusTagStyle rowQueueStatusTagStyle(RowQueueStatus status);
/// "Queued" (muted ink), "Publishing" (accent) or "Failed" (danger).
RowQueueStatusTagStyle draftPublishQueueStatusTagStyle(DraftPublishQueueStatus status);

/// What the tag views read: the queue status by its raw text ("queued", ...).
class RowTags : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// Empty for a text that names no status.
    Q_INVOKABLE QString queueStatusText(const QString& status) const;
    /// `mutedInk` for a text that names no status.
    Q_INVOKABLE QColor queueStatusTint(const QString& status) const;
    /// A post-run draft's place in the publish queue by its name ("queued",
    /// "publishing", "failed"); empty (muted ink) for any other text.
    Q_INVOKABLE QString publishQueueStatusText(const QString& status) const;
    Q_INVOKABLE QColor publishQueueStatusTint(const QString& status) const;
};

} // namespace quendral

template <>
struct std::hash<quendral::DraftPublishQueueStatus> {
    std::size_t operator()(quendral::DraftPublishQueueStatus status) const noexcept
    {
        return std::hash<int>()(static_cast<int>(status));
    }
};

#pragma once
// The texts of one published draft's list card. The card only shows them;
// selection and marking belong to the list that places it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"

namespace quendral {

class PublishedDraftCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString titleText READ titleQText NOTIFY draftChanged)
    Q_PROPERTY(QString priceText READ priceQText NOTIFY draftChanged)
    Q_PROPERTY(QString publishedAtText READ publishedAtQText NOTIFY draftChanged)
    Q_PROPERTY(bool hasLatestEvent READ hasLatestEvent NOTIFY draftChanged)
    Q_PROPERTY(QString environmentBadgeText READ environmentBadgeQText NOTIFY draftChanged)
    Q_PROPERTY(QString itemIDLine READ itemIDLine NOTIFY draftChanged)

public:
    explicit PublishedDraftCardModel(QObject* parent = nullptr) : QObject(parent) {}

    void setDraft(PublishedDraftRecord draft);
    const PublishedDraftRecord& draft() const { return draft_; }

    /// Snapshot title, else identified item (both trimmed), else "Untitled Draft".
    std::string titleText() const { return draft_.listPaneDisplayTitle(); }
    /// The publish with the latest time; of equal times the first listed.
    std::optional<PublishedDraftPublishEvent> latestEvent() const { return draft_.latestPublishEvent(); }
    /// The latest publish's eBay item id, trimmed; "-" without one.
    std::string itemIDText() const;
    /// "Price: " and the trimmed price, or "-".
    std::string priceText() const;
    /// "Sandbox Published" or "Published"; empty without a publish.
    std::string environmentBadgeText() const;

    QString titleQText() const { return QString::fromStdString(titleText()); }
    QString priceQText() const { return QString::fromStdString(priceText()); }
    QString publishedAtQText() const;
    bool hasLatestEvent() const { return latestEvent().has_value(); }
    QString environmentBadgeQText() const { return QString::fromStdString(environmentBadgeText()); }
    QString itemIDLine() const { return QString::fromStdString("Item ID: " + itemIDText()); }

signals:
    void draftChanged();

private:
    PublishedDraftRecord draft_;
};

} // namespace quendral

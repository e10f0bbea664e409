#pragma once
// The published history's detail pane, read-only: the record shown (the
// workspace decides which), its action bar with the listing it may open and
// its latest upload log, and the rows of its four cards. Opening goes only to
// an https listing address and to a regular file inside the data folder's
// "logs" folder; anything else disables the button or is reported as missing.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/PublishedDrafts/PublishedDraftDetailRowsModel.h"

namespace quendral {

class AppStore;

class PublishedDraftDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The published drafts workspace owns its detail.")

    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY changed)
    Q_PROPERTY(QString recordID READ recordIDText NOTIFY changed)
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY changed)
    Q_PROPERTY(bool canViewListing READ canViewListing NOTIFY changed)
    Q_PROPERTY(bool canOpenUploadLog READ canOpenUploadLog NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(quendral::PublishedDraftDetailRowsModel* snapshotRows READ snapshotRows CONSTANT)
    Q_PROPERTY(quendral::PublishedDraftDetailRowsModel* itemSpecificRows READ itemSpecificRows CONSTANT)
    Q_PROPERTY(quendral::PublishedDraftDetailRowsModel* listingRows READ listingRows CONSTANT)
    Q_PROPERTY(bool hasItemSpecifics READ hasItemSpecifics NOTIFY changed)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY changed)
    Q_PROPERTY(bool hasPublishEvent READ hasPublishEvent NOTIFY changed)
    Q_PROPERTY(QString listingNotice READ listingNotice CONSTANT)

public:
    /// `store` outlives the detail.
    explicit PublishedDraftDetail(AppStore& store, QObject* parent = nullptr);

    /// Shows `record` (none: the empty pane, worded by whether the history is
    /// empty). Announces `shownRecordChanged` when another record comes into view.
    void show(const PublishedDraftRecord* record, bool historyIsEmpty);

    const std::optional<PublishedDraftRecord>& record() const { return record_; }
    bool hasRecord() const { return record_.has_value(); }
    QString recordIDText() const;
    QString displayTitle() const;
    /// The latest publish's https listing address.
    const std::optional<Url>& listingURL() const { return listingURL_; }
    /// The latest publish's upload log path, trimmed.
    const std::optional<std::string>& uploadLogPath() const { return uploadLogPath_; }
    bool canViewListing() const { return listingURL_.has_value(); }
    bool canOpenUploadLog() const { return uploadLogPath_.has_value(); }
    QString emptyTitle() const;
    QString emptyMessage() const;
    PublishedDraftDetailRowsModel* snapshotRows() { return &snapshotRows_; }
    PublishedDraftDetailRowsModel* itemSpecificRows() { return &itemSpecificRows_; }
    PublishedDraftDetailRowsModel* listingRows() { return &listingRows_; }
    bool hasItemSpecifics() const { return itemSpecificRows_.count() > 0; }
    QString descriptionText() const;
    bool hasPublishEvent() const { return listingRows_.count() > 0; }
    QString listingNotice() const;

    /// Hands the listing address to the desktop; the answer is not reported.
    Q_INVOKABLE void viewListing() const;
    /// Opens the upload log when it is a regular file inside the logs folder
    /// (links resolved); otherwise the store reports "Draft upload log file not found: ".
    Q_INVOKABLE void openUploadLog() const;

signals:
    void changed();
    /// Another record came into view: the pane starts again from its top.
    void shownRecordChanged();

private:
    AppStore& store_;
    std::optional<PublishedDraftRecord> record_;
    bool historyIsEmpty_ = true;
    std::optional<Url> listingURL_;
    std::optional<std::string> uploadLogPath_;
    PublishedDraftDetailRowsModel snapshotRows_;
    PublishedDraftDetailRowsModel itemSpecificRows_;
    PublishedDraftDetailRowsModel listingRows_;
};

} // namespace quendral

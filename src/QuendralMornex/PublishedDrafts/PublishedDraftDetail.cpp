#include "QuendralMornex/PublishedDrafts/PublishedDraftDetail.h"

#include <filesystem>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace Presenters = PublishedDraftDetailPresenters;

PublishedDraftDetail::PublishedDraftDetail(AppStore& store, QObject* parent) : QObject(parent), store_(store) {}

void PublishedDraftDetail::show(const PublishedDraftRecord* record, bool historyIsEmpty)
{
    const std::optional<Uuid> previousID = record_ ? std::optional<Uuid>(record_->id) : std::nullopt;
    const bool same = record ? (record_ && *record_ == *record) : !record_;
    if (same && historyIsEmpty == historyIsEmpty_) return;
    historyIsEmpty_ = historyIsEmpty;
    if (record) {
        record_ = *record;
        listingURL_ = Presenters::viewableListingURL(*record);
        uploadLogPath_ = Presenters::latestUploadLogPath(*record);
        snapshotRows_.setRows(Presenters::snapshotRows(*record));
        itemSpecificRows_.setRows(Presenters::itemSpecificRows(record->editorSnapshot));
        listingRows_.setRows(Presenters::listingRows(*record));
    } else {
        record_.reset();
        listingURL_.reset();
        uploadLogPath_.reset();
        snapshotRows_.setRows({});
        itemSpecificRows_.setRows({});
        listingRows_.setRows({});
    }
    emit changed();
    const std::optional<Uuid> currentID = record_ ? std::optional<Uuid>(record_->id) : std::nullopt;
    if (currentID && currentID != previousID) emit shownRecordChanged();
}

QString PublishedDraftDetail::recordIDText() const
{
    return record_ ? QString::fromStdString(record_->id.uuidString()) : QString();
}

QString PublishedDraftDetail::displayTitle() const
{
    return record_ ? QString::fromStdString(record_->listPaneDisplayTitle()) : QString();
}

QString PublishedDraftDetail::emptyTitle() const
{
    return QString::fromStdString(Presenters::emptyDetailText(historyIsEmpty_).title);
}

QString PublishedDraftDetail::emptyMessage() const
{
    return QString::fromStdString(Presenters::emptyDetailText(historyIsEmpty_).message);
}

QString PublishedDraftDetail::descriptionText() const
{
    return record_ ? QString::fromStdString(Presenters::displayField(record_->editorSnapshot.description)) : QString();
}

QString PublishedDraftDetail::listingNotice() const
{
    return QString::fromUtf8(Presenters::noPublishEventNotice.data(),
                             static_cast<qsizetype>(Presenters::noPublishEventNotice.size()));
}

void PublishedDraftDetail::viewListing() const
{
    if (listingURL_) PlatformWorkspace::open(*listingURL_);
}

void PublishedDraftDetail::openUploadLog() const
{
    if (!uploadLogPath_) return;
    // The path comes from "published-drafts.json".
    if (auto refusal = PlatformWorkspace::openUploadLog(*uploadLogPath_, store_.locations().logsDirectoryPath)) {
        store_.setLastErrorMessage(MessageSource::logs, *refusal);
    }
}

} // namespace quendral

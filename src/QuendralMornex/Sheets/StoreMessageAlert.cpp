#include "QuendralMornex/Sheets/StoreMessageAlert.h"

#include <algorithm>

#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

StoreMessageAlert::StoreMessageAlert(AppStore& store, QObject* parent) : QObject(parent), store_(store)
{
    connect(&store_, &AppStore::lastErrorMessageChanged, this, &StoreMessageAlert::changed);
    connect(&store_, &AppStore::sellerWorkspaceNoticeChanged, this, &StoreMessageAlert::changed);
    connect(store_.runs(), &RunStore::preRunWarningMessageChanged, this, &StoreMessageAlert::changed);
}

QObject* StoreMessageAlert::topWindow() const
{
    for (auto sheet = sheets_.rbegin(); sheet != sheets_.rend(); ++sheet) {
        if (*sheet) return sheet->data();
    }
    return nullptr;
}

const StoreMessage* StoreMessageAlert::shown() const
{
    const std::vector<StoreMessage>& waiting = store_.lastErrorMessages();
    return waiting.empty() ? nullptr : &waiting.front();
}

std::optional<WorkspaceDialogContent> StoreMessageAlert::content() const
{
    return WorkspaceDialogTexts::errorAlert(shown(), store_.runs()->preRunWarningMessage(),
                                            store_.sellerWorkspaceNotice());
}

QString StoreMessageAlert::title() const
{
    const std::optional<WorkspaceDialogContent> shownNow = content();
    return shownNow ? QString::fromStdString(shownNow->title) : QString();
}

QString StoreMessageAlert::message() const
{
    const std::optional<WorkspaceDialogContent> shownNow = content();
    return shownNow ? QString::fromStdString(shownNow->message) : QString();
}

void StoreMessageAlert::sheetShown(QObject* window)
{
    if (!window) return;
    std::erase_if(sheets_, [window](const QPointer<QObject>& sheet) { return !sheet || sheet == window; });
    sheets_.emplace_back(window);
    // Gone without a word (destroyed while shown): the window below is where the seller is.
    connect(window, &QObject::destroyed, this, &StoreMessageAlert::changed, Qt::UniqueConnection);
    emit changed();
}

void StoreMessageAlert::sheetHidden(QObject* window)
{
    const auto before = sheets_.size();
    std::erase_if(sheets_, [window](const QPointer<QObject>& sheet) { return !sheet || sheet == window; });
    if (sheets_.size() != before) emit changed();
}

void StoreMessageAlert::read()
{
    // A message shows alone: the next one, and then the warning and the news
    // it stood in front of, are shown next, not cleared unseen.
    if (const StoreMessage* message = shown()) {
        store_.readLastErrorMessage(message->id);
        return;
    }
    store_.runs()->setPreRunWarningMessage(std::nullopt);
    store_.setSellerWorkspaceNotice(std::nullopt);
}

} // namespace quendral

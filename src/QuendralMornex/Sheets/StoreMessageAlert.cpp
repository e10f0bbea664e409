#include "QuendralMornex/Sheets/StoreMessageAlert.h"

#include <algorithm>

#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"

namespace quendral {

StoreMessageAlert::StoreMessageAlert(AppStore& store, QObject* parent) : QObject(parent), store_(store)
{
    connect(&store_, &AppStore::lastErrorMessageChanged, this, &StoreMessageAlert::changed);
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

QString StoreMessageAlert::title() const
{
    const StoreMessage* message = shown();
    return message ? QString::fromStdString(WorkspaceDialogTexts::storeMessageTitle(*message)) : QString();
}

QString StoreMessageAlert::message() const
{
    const StoreMessage* message = shown();
    return message ? QString::fromStdString(message->text) : QString();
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
    if (const StoreMessage* message = shown()) store_.readLastErrorMessage(message->id);
}

} // namespace quendral

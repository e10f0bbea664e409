#include "QuendralMornex/Shell/MainWindowClose.h"

#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <algorithm>
#include <cstring>

#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"
#include "QuendralMornex/RunSetup/TemplateNameSheet.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

namespace {

/// The confirmation's buttons by object name, in the order the texts give them.
constexpr const char* confirmationButtonNames[] = {"quitConfirmationQuit", "quitConfirmationKeepOpen"};

QString buttonRoleText(WorkspaceDialogButtonRole role)
{
    switch (role) {
    case WorkspaceDialogButtonRole::destructive: return QStringLiteral("destructive");
    case WorkspaceDialogButtonRole::cancel: return QStringLiteral("cancel");
    case WorkspaceDialogButtonRole::none: break;
    }
    return QStringLiteral("none");
}

/// Whether `object` is one of Qt Quick's dialogs (a file dialog, shown by the desktop or in the window).
bool isQuickDialog(const QObject& object)
{
    for (const QMetaObject* type = object.metaObject(); type; type = type->superClass())
        if (std::strcmp(type->className(), "QQuickAbstractDialog") == 0) return true;
    return false;
}

} // namespace

MainWindowClose::MainWindowClose(ContentView& view, QObject* parent) : QObject(parent), view_(view) {}

bool MainWindowClose::mayClose(QQuickWindow* window)
{
    if (quitConfirmed_) return true;
    SavedDraftAutosave& autosave = *view_.savedDraftAutosave();
    // Nothing the disk may lack: the window goes at once, as it always has.
    if (!autosave.hasEditsAwaitingDisk()) return true;
    // The write tried once more, now: a disk with room again takes it, and the window goes.
    changes_ = autosave.saveEveryEditNow();
    if (changes_.empty()) return true;
    closeEverythingOver(window);
    // Shown anew, or told afresh while it is up (a second close).
    confirmation_ = QuitConfirmationTexts::quitWithoutSavingConfirmation(changes_);
    confirmationShown_ = true;
    emit confirmationChanged();
    return false;
}

void MainWindowClose::press(int index)
{
    if (!confirmationShown_) return;
    if (index == 0) quitConfirmed_ = true;
    setConfirmationShown(false);
    if (quitConfirmed_) emit closeConfirmed();
}

void MainWindowClose::keepWindowOpen() { setConfirmationShown(false); }

QVariantList MainWindowClose::confirmationButtons() const
{
    QVariantList buttons;
    for (std::size_t index = 0; index < confirmation_.buttons.size(); ++index) {
        const WorkspaceDialogButton& button = confirmation_.buttons[index];
        buttons.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(button.title)},
                                   {QStringLiteral("role"), buttonRoleText(button.role)},
                                   {QStringLiteral("name"), index < std::size(confirmationButtonNames)
                                                                ? QString::fromLatin1(confirmationButtonNames[index])
                                                                : QString()}});
    }
    return buttons;
}

void MainWindowClose::closeEverythingOver(QQuickWindow* window)
{
    // A sheet that closes may bring up one it held back (the live listing
    // editor's lightbox, which the main window shows once the editor goes):
    // every round closes what is up then.
    SheetRouter& sheets = *view_.sheets();
    for (std::size_t round = 0; round <= SheetRouter::allSheets.size() && !sheets.presentedSheets().empty(); ++round)
        for (const SheetRouter::Sheet sheet : sheets.presentedSheets()) sheets.dismiss(sheet);
    if (view_.runSetupCategoryPicker()->isOpen()) view_.runSetupCategoryPicker()->close();
    if (view_.runSetupTemplateSaveSheet()->isOpen()) view_.runSetupTemplateSaveSheet()->close();
    if (!window) return;
    // A file dialog (the desktop's own window, modal to the main window) is
    // answered as its Cancel answers it. The window's items are looked
    // through too, whichever of the two holds what QML made in them.
    QList<QObject*> made = window->findChildren<QObject*>();
    made += window->contentItem()->findChildren<QObject*>();
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    for (QObject* object : made) {
        if (isQuickDialog(*object) && object->property("visible").toBool()) QMetaObject::invokeMethod(object, "reject");
    }
}

void MainWindowClose::setConfirmationShown(bool shown)
{
    if (confirmationShown_ == shown) return;
    confirmationShown_ = shown;
    emit confirmationChanged();
}

} // namespace quendral

#pragma once
// The main window's close, however it comes (its close button, the window
// manager's close while a sheet is up, Quit in a menu): the window goes at
// once while the disk holds every change of the seller's. Where an edit is
// not on disk, its write is tried once more; where the disk still refuses
// it, every sheet closes and the window asks first, saying which changes a
// quit would lose and why, with "Quit Without Saving" and "Keep Window Open"
// (Escape). A termination signal never asks: the quit tries the write once
// more and logs what it could not keep.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "QuendralWorkflowCore/WorkspaceDialogs/QuitConfirmationTexts.h"

class QQuickWindow;
Q_MOC_INCLUDE(<QQuickWindow>)

namespace quendral {

class ContentView;

class MainWindowClose : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns its main window's close.")

    /// The confirmation is up: its title, message and buttons [{title, role, name}].
    Q_PROPERTY(bool confirmationShown READ confirmationShown NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY confirmationChanged)
    Q_PROPERTY(QVariantList confirmationButtons READ confirmationButtons NOTIFY confirmationChanged)

public:
    /// `view` outlives this object.
    explicit MainWindowClose(ContentView& view, QObject* parent = nullptr);

    /// The main window `window` is asked to close: true when it may go now.
    /// False while a change is not on disk after one more try: the sheets
    /// (and the file dialogs over the window) close and the confirmation shows.
    Q_INVOKABLE bool mayClose(QQuickWindow* window);
    /// The confirmation's button at `index`: quit without the changes (the
    /// window is then closed again, and goes), or keep the window open.
    Q_INVOKABLE void press(int index);
    /// Escape, or the confirmation closed any other way: the window stays open.
    Q_INVOKABLE void keepWindowOpen();

    bool confirmationShown() const { return confirmationShown_; }
    QString confirmationTitle() const { return QString::fromStdString(confirmation_.title); }
    QString confirmationMessage() const { return QString::fromStdString(confirmation_.message); }
    QVariantList confirmationButtons() const;
    /// The changes the confirmation names, as it last asked.
    const std::vector<SavedDraftChangeNotOnDisk>& changesNotOnDisk() const { return changes_; }

signals:
    void confirmationChanged();
    /// The seller chose to quit without the changes: the window closes again.
    void closeConfirmed();

private:
    /// Everything shown over the main window goes: the sheets, the run
    /// setup's own sheets and a file dialog the window holds.
    void closeEverythingOver(QQuickWindow* window);
    void setConfirmationShown(bool shown);

    ContentView& view_;
    bool confirmationShown_ = false;
    /// The seller answered "Quit Without Saving": the next close goes.
    bool quitConfirmed_ = false;
    WorkspaceDialogContent confirmation_;
    std::vector<SavedDraftChangeNotOnDisk> changes_;
};

} // namespace quendral

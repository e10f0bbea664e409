#pragma once
// What the store tells the seller, told in the window the seller is in: the
// main window, or the sheet shown last over it that is still up (a sheet
// over a sheet, the sign-in's code window over the profile sheet). The
// store's messages wait oldest first; the window on top shows the first one
// until the seller presses OK, then the next, and then the pre-run warning
// and the seller workspace's news. An alert of the main window never stands
// hidden behind a sheet: the sheet shows it, and it is read once.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"

namespace quendral {

class AppStore;
struct StoreMessage;

class StoreMessageAlert : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet router makes the one alert of the store's messages.")

    /// The sheet window the seller is in; null while it is the main window.
    Q_PROPERTY(QObject* topWindow READ topWindow NOTIFY changed)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    /// `store` outlives the alert.
    explicit StoreMessageAlert(AppStore& store, QObject* parent = nullptr);

    QObject* topWindow() const;
    bool hasMessage() const { return content().has_value(); }
    QString title() const;
    QString message() const;
    /// What the alert shows, in whichever window: the oldest message not
    /// read, else the pre-run warning and the seller workspace's news; none
    /// while there is nothing to tell.
    std::optional<WorkspaceDialogContent> content() const;
    /// The message shown; null while none waits (the warning or news may show).
    const StoreMessage* shown() const;
    /// Whether the main window is where the seller is.
    bool isInMainWindow() const { return topWindow() == nullptr; }

    /// A sheet's window came up over the others, or went down.
    Q_INVOKABLE void sheetShown(QObject* window);
    Q_INVOKABLE void sheetHidden(QObject* window);
    /// OK: the seller read what is shown (a message, else the warning and the
    /// news it stood in front of); the next one shows.
    Q_INVOKABLE void read();

signals:
    void changed();

private:
    AppStore& store_;
    /// In the order they came up; gone ones are dropped as they are met.
    std::vector<QPointer<QObject>> sheets_;
};

} // namespace quendral

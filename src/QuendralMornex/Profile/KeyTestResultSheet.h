#pragma once
// How the result window lays out the profile sheet's result on show (its
// `keyTestResult`): the check mark and "Success", or the triangle in the
// danger or, for the permission notice, the warning tint with its title;
// the message; "OK", or "Not Now" and "Reauthorize Account". Dismissing by
// any means clears the sheet's result; "Reauthorize Account" first
// dismisses, then asks the sheet to reauthorize the environment's account.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "QuendralWorkflowCore/Profile/ProfileKeyTestResult.h"

namespace quendral {

class ProfileSheet;
struct ProfileSheetState;

class KeyTestResultSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("QuendralMornex/Profile/ProfileSheet.h")

    Q_PROPERTY(quendral::ProfileSheet* sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY resultChanged)
    /// The fresh id of the result on show; empty when none.
    Q_PROPERTY(QString resultID READ resultID NOTIFY resultChanged)
    Q_PROPERTY(bool isSuccess READ isSuccess NOTIFY resultChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY resultChanged)
    /// "success", "warning" or "danger".
    Q_PROPERTY(QString tint READ tint NOTIFY resultChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY resultChanged)
    /// Empty when no message is shown.
    Q_PROPERTY(QString message READ message NOTIFY resultChanged)
    /// "ok", or "notNow" and "reauthorizeAccount".
    Q_PROPERTY(QStringList buttons READ buttons NOTIFY resultChanged)
    Q_PROPERTY(int minimumWidth READ minimumWidth NOTIFY resultChanged)
    Q_PROPERTY(int minimumHeight READ minimumHeight NOTIFY resultChanged)

public:
    explicit KeyTestResultSheet(QObject* parent = nullptr);

    ProfileSheet* sheet() const { return sheet_; }
    void setSheet(ProfileSheet* sheet);

    bool isPresented() const { return result_.has_value(); }
    QString resultID() const;
    bool isSuccess() const { return result_ && result_->isSuccess; }
    QString symbol() const;
    QString tint() const;
    QString heading() const;
    QString message() const;
    QStringList buttons() const;
    int minimumWidth() const { return presentation_.minimumWidth; }
    int minimumHeight() const { return presentation_.minimumHeight; }

    /// "OK", "Not Now", Escape, the window's close button.
    Q_INVOKABLE void dismiss();
    /// "Reauthorize Account".
    Q_INVOKABLE void reauthorizeAccount();

signals:
    void sheetChanged();
    void resultChanged();

private:
    void sheetStateChanged();

    QPointer<ProfileSheet> sheet_;
    QMetaObject::Connection sheetConnection_;
    std::optional<KeyTestResult> result_;
    KeyTestResults::Presentation presentation_;
};

} // namespace quendral

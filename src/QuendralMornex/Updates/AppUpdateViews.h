#pragma once
// What the update banner, the menu commands and the About window show and do.
// The QML views (AppUpdateAvailableBanner, QuendralMornexCommands,
// AboutQuendralMornexView) bind to one of these over the update controller.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "QuendralMornex/Updates/AppUpdateController.h"

namespace quendral {

class AppUpdateViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(quendral::AppUpdateController* updateController READ updateController WRITE setUpdateController NOTIFY
                   updateControllerChanged)

    // Banner
    Q_PROPERTY(bool bannerHasContent READ bannerHasContent NOTIFY changed)
    Q_PROPERTY(QString bannerSymbol READ bannerSymbol NOTIFY changed)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY changed)
    Q_PROPERTY(QString bannerDetail READ bannerDetail NOTIFY changed)

    // Menu and About window
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY changed)
    Q_PROPERTY(QString checkButtonTitle READ checkButtonTitle NOTIFY changed)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY changed)
    Q_PROPERTY(bool showsStatus READ showsStatus NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(bool showsViewUpdate READ showsViewUpdate NOTIFY changed)
    Q_PROPERTY(QString legalLine READ legalLine CONSTANT)
    Q_PROPERTY(QUrl websiteURL READ websiteURL CONSTANT)
    Q_PROPERTY(QUrl supportURL READ supportURL CONSTANT)
    Q_PROPERTY(QUrl privacyURL READ privacyURL CONSTANT)

public:
    explicit AppUpdateViewState(QObject* parent = nullptr);

    AppUpdateController* updateController() const { return controller_; }
    void setUpdateController(AppUpdateController* controller);

    /// The banner draws only with a version text and a trusted page.
    bool bannerHasContent() const;
    /// The design symbol name of the banner's icon.
    QString bannerSymbolName() const;
    QString bannerSymbol() const;
    QString bannerTitle() const;
    QString bannerDetail() const;

    bool canCheckForUpdates() const;
    QString checkButtonTitle() const;
    QString versionLine() const;
    bool showsStatus() const;
    QString statusText() const;
    QColor statusColor() const;
    bool showsViewUpdate() const;
    /// Names the maker and the current year (the user's calendar, no grouping).
    QString legalLine() const;
    QUrl websiteURL() const;
    QUrl supportURL() const;
    QUrl privacyURL() const;

    /// The colour of a status tone.
    static QColor colorForTone(AppUpdateController::StatusTone tone);

    /// Opens the offered release's page in the default browser.
    Q_INVOKABLE void openUpdatePage() const;
    /// "Remind Me Later": puts the banner away until another build is offered.
    Q_INVOKABLE void dismissBanner() const;
    /// A user-initiated check; returns at once.
    Q_INVOKABLE void checkForUpdates() const;
    Q_INVOKABLE void openLink(const QUrl& url) const;

signals:
    void updateControllerChanged();
    void changed();

private:
    QPointer<AppUpdateController> controller_;
    QMetaObject::Connection connection_;
};

} // namespace quendral

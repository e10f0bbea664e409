#pragma once
// The one object that checks the release manifest and holds what the check
// found. It lives on the UI thread; the request itself runs on a worker.

#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "QuendralCore/AppReleaseUpdate.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Http.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

class AppUpdateController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application creates the one update controller.")

    Q_PROPERTY(bool hasAvailableRelease READ hasAvailableRelease NOTIFY stateChanged)
    Q_PROPERTY(bool isUpdateRequired READ isUpdateRequired NOTIFY stateChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY stateChanged)
    /// Empty while there is none.
    Q_PROPERTY(QString statusMessage READ statusMessageText NOTIFY stateChanged)
    Q_PROPERTY(bool hasStatusMessage READ hasStatusMessage NOTIFY stateChanged)
    Q_PROPERTY(int statusTone READ statusToneValue NOTIFY stateChanged)
    Q_PROPERTY(bool isBannerDismissed READ isBannerDismissed WRITE setBannerDismissed NOTIFY stateChanged)
    Q_PROPERTY(bool shouldShowUpdateBanner READ shouldShowUpdateBanner NOTIFY stateChanged)
    /// Empty while no release is on offer.
    Q_PROPERTY(QString availableVersionText READ availableVersionTextValue NOTIFY stateChanged)
    /// Empty while no release is on offer or its page is not on the update site.
    Q_PROPERTY(QUrl updatePageURL READ updatePageURLValue NOTIFY stateChanged)
    Q_PROPERTY(QString installedVersion READ installedVersion CONSTANT)
    Q_PROPERTY(bool isDevelopmentInstallation READ isDevelopmentInstallation CONSTANT)

public:
    enum class StatusTone { neutral, success, warning, error };
    Q_ENUM(StatusTone)

    static constexpr const char* lastCheckKey = "quendralMornex.lastReleaseUpdateCheckAt";
    /// Largest manifest body accepted.
    static constexpr std::size_t maximumManifestBytes = 131072;

    /// What a controller checks, with what, and how often.
    struct Request {
        AppReleasePlatform platform = AppReleasePlatform::linux;
        std::string manifestURL;
        InstalledAppRelease installedRelease;
        std::shared_ptr<HttpClient> urlSession;
        /// Keeps the time of the last check; none keeps nothing.
        std::shared_ptr<QSettings> userDefaults;
        std::function<Date()> now = date::now;
        /// Seconds between automatic checks.
        double automaticCheckInterval = 86400;
        /// The domain (any case) every offered download page must lie in.
        std::string updateSiteDomain = defaultUpdateSiteDomain();
        std::chrono::milliseconds requestTimeout = std::chrono::seconds(12);
    };

    explicit AppUpdateController(Request request, QObject* parent = nullptr);
    ~AppUpdateController() override;

    /// The manifest address and update site domain the application is built with.
    static std::string defaultManifestURL();
    static std::string defaultUpdateSiteDomain();
    /// The installed release from the project version and build number of this build.
    static InstalledAppRelease currentInstalledRelease();

    /// Checks when the last check is at least the interval old; never for a
    /// development installation or while a check runs.
    Q_INVOKABLE void checkAutomaticallyIfDue();
    /// Starts one check and returns at once; checkFinished() follows. Dropped
    /// while a check runs.
    Q_INVOKABLE void checkForUpdates(bool userInitiated);

    const std::optional<PlatformRelease>& availableRelease() const { return availableRelease_; }
    bool hasAvailableRelease() const { return availableRelease_.has_value(); }
    bool isUpdateRequired() const { return isUpdateRequired_; }
    bool isChecking() const { return isChecking_; }
    const std::optional<std::string>& statusMessage() const { return statusMessage_; }
    bool hasStatusMessage() const { return statusMessage_.has_value(); }
    QString statusMessageText() const;
    StatusTone statusTone() const { return statusTone_; }
    int statusToneValue() const { return static_cast<int>(statusTone_); }
    bool isBannerDismissed() const { return isBannerDismissed_; }
    void setBannerDismissed(bool dismissed);
    const InstalledAppRelease& installedRelease() const { return installedRelease_; }
    QString installedVersion() const { return QString::fromStdString(installedRelease_.version); }
    bool isDevelopmentInstallation() const { return installedRelease_.isDevelopment(); }

    bool shouldShowUpdateBanner() const { return availableRelease_ && !isBannerDismissed_; }
    std::optional<std::string> availableVersionText() const;
    QString availableVersionTextValue() const;
    std::optional<Url> updatePageURL() const;
    QUrl updatePageURLValue() const;

    /// The address when it is an https page on the update site's domain or any
    /// subdomain of it; nothing otherwise.
    static std::optional<Url> trustedQuendralURL(const std::optional<Url>& url, const std::string& updateSiteDomain);
    /// The status text for a failed check.
    static std::string updateCheckFailureMessage(const std::exception_ptr& error);

    /// What one check's worker found: an assessment, or the error that ended it.
    struct Outcome;

signals:
    void stateChanged();
    /// After every check that started, once its state is applied and its time stored.
    void checkFinished();

private:
    void finishCheck(const std::shared_ptr<Outcome>& outcome, bool userInitiated);
    void apply(const ReleaseUpdateAssessment& assessment, bool userInitiated);
    bool automaticCheckIsDue() const;
    void setStatus(std::optional<std::string> message, StatusTone tone);

    InstalledAppRelease installedRelease_;
    AppReleasePlatform platform_;
    std::string manifestURL_;
    std::shared_ptr<HttpClient> urlSession_;
    std::shared_ptr<QSettings> userDefaults_;
    std::function<Date()> now_;
    double automaticCheckInterval_;
    std::string updateSiteDomain_;
    std::chrono::milliseconds requestTimeout_;

    std::optional<PlatformRelease> availableRelease_;
    bool isUpdateRequired_ = false;
    bool isChecking_ = false;
    std::optional<std::string> statusMessage_;
    StatusTone statusTone_ = StatusTone::neutral;
    bool isBannerDismissed_ = false;
    /// Last member: closed first, while everything its jobs deliver to still exists.
    AsyncJobs jobs_;
};

} // namespace quendral

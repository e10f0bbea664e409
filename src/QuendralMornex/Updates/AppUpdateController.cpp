#include "QuendralMornex/Updates/AppUpdateController.h"

#include <QDateTime>

#include <stdexcept>
#include <utility>

#include "BuildSettings.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

/// The answer was not an HTTP 200, or its body was too large.
class AppUpdateCheckError : public std::runtime_error {
public:
    AppUpdateCheckError() : std::runtime_error("The update information answer was not usable.") {}
};

QString toQString(const std::optional<std::string>& text) { return text ? QString::fromStdString(*text) : QString(); }

} // namespace

struct AppUpdateController::Outcome {
    std::optional<ReleaseUpdateAssessment> assessment;
    std::exception_ptr error;
};

namespace {

/// The request, decoding and assessment of one check; runs on a worker thread
/// and touches nothing of the controller.
std::shared_ptr<AppUpdateController::Outcome> fetchAndAssess(HttpClient& client, const HttpRequest& request,
                                                             AppReleasePlatform platform,
                                                             const InstalledAppRelease& installedRelease,
                                                             const CancellationToken& cancellation);

} // namespace

AppUpdateController::AppUpdateController(Request request, QObject* parent)
    : QObject(parent),
      installedRelease_(std::move(request.installedRelease)),
      platform_(request.platform),
      manifestURL_(std::move(request.manifestURL)),
      urlSession_(std::move(request.urlSession)),
      userDefaults_(std::move(request.userDefaults)),
      now_(request.now ? std::move(request.now) : std::function<Date()>(date::now)),
      automaticCheckInterval_(request.automaticCheckInterval),
      updateSiteDomain_(text::lowercased(request.updateSiteDomain)),
      requestTimeout_(request.requestTimeout)
{
}

// A check still in flight is abandoned: closing the jobs cancels its request,
// waits for the worker to end and drops its answer.
AppUpdateController::~AppUpdateController() { jobs_.close(); }

std::string AppUpdateController::defaultManifestURL() { return build_settings::releaseManifestUrl; }

std::string AppUpdateController::defaultUpdateSiteDomain() { return build_settings::updateSiteDomain; }

InstalledAppRelease AppUpdateController::currentInstalledRelease()
{
    return InstalledAppRelease::fromVersionInfo(std::string(build_settings::projectVersion),
                                                std::string(build_settings::buildNumber));
}

void AppUpdateController::checkAutomaticallyIfDue()
{
    if (installedRelease_.isDevelopment()) return;
    if (isChecking_) return;
    if (automaticCheckIsDue()) checkForUpdates(false);
}

bool AppUpdateController::automaticCheckIsDue() const
{
    if (!userDefaults_) return true;
    const QVariant stored = userDefaults_->value(QString::fromLatin1(lastCheckKey));
    if (!stored.isValid() || stored.typeId() != QMetaType::QDateTime) return true;
    const QDateTime lastCheck = stored.toDateTime();
    if (!lastCheck.isValid()) return true;
    const double lastCheckSeconds = static_cast<double>(lastCheck.toMSecsSinceEpoch()) / 1000.0;
    // A stored time in the future makes the difference negative: no check until
    // the clock has passed it by the interval.
    return date::unixSeconds(now_()) - lastCheckSeconds >= automaticCheckInterval_;
}

void AppUpdateController::checkForUpdates(bool userInitiated)
{
    if (isChecking_) return;
    isChecking_ = true;
    if (userInitiated) {
        statusMessage_.reset();
        statusTone_ = StatusTone::neutral;
    }
    emit stateChanged();

    HttpRequest request;
    request.method = "GET";
    request.url = manifestURL_;
    request.headers = {{"Accept", "application/json"}};
    request.timeout = requestTimeout_;

    jobs_.start(
        [client = urlSession_, request, platform = platform_,
         installed = installedRelease_](const AsyncJobs::Context& context) {
            return fetchAndAssess(*client, request, platform, installed, context.token());
        },
        [this, userInitiated](std::shared_ptr<Outcome> outcome) { finishCheck(outcome, userInitiated); },
        [this, userInitiated](std::exception_ptr error) {
            auto outcome = std::make_shared<Outcome>();
            outcome->error = error;
            finishCheck(outcome, userInitiated);
        });
}

void AppUpdateController::finishCheck(const std::shared_ptr<Outcome>& outcome, bool userInitiated)
{
    if (outcome && outcome->assessment) {
        apply(*outcome->assessment, userInitiated);
    } else if (userInitiated) {
        // A failed automatic check stays silent; nothing else changes.
        statusMessage_ = updateCheckFailureMessage(outcome ? outcome->error : std::exception_ptr());
        statusTone_ = StatusTone::error;
    }
    isChecking_ = false;
    if (userDefaults_) {
        const auto milliseconds = static_cast<qint64>(date::unixSeconds(now_()) * 1000.0);
        userDefaults_->setValue(QString::fromLatin1(lastCheckKey),
                                QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC));
        userDefaults_->sync();
    }
    emit stateChanged();
    emit checkFinished();
}

void AppUpdateController::apply(const ReleaseUpdateAssessment& assessment, bool userInitiated)
{
    using namespace release_update_assessment;

    if (const auto* unavailable = std::get_if<PlatformUnavailable>(&assessment)) {
        availableRelease_.reset();
        isUpdateRequired_ = false;
        isBannerDismissed_ = false;
        if (userInitiated) {
            statusMessage_ = unavailable->statusMessage.value_or(
                "No release is currently available for this platform.");
            statusTone_ = StatusTone::neutral;
        }
        return;
    }
    if (std::holds_alternative<UpToDate>(assessment)) {
        availableRelease_.reset();
        isUpdateRequired_ = false;
        isBannerDismissed_ = false;
        if (userInitiated) {
            statusMessage_ = "No newer version is currently available.";
            statusTone_ = StatusTone::success;
        }
        return;
    }
    const auto& update = std::get<UpdateAvailable>(assessment);
    if (!trustedQuendralURL(update.release.downloadPageURL, updateSiteDomain_)) {
        if (userInitiated) {
            statusMessage_ = "The update information could not be verified.";
            statusTone_ = StatusTone::error;
        }
        return;
    }
    // A banner put away stays away for the same build and returns for another.
    if (!(availableRelease_ && availableRelease_->build == update.release.build)) isBannerDismissed_ = false;
    availableRelease_ = update.release;
    isUpdateRequired_ = update.requiresUpgrade;
    const std::string version = update.release.version.value_or("");
    statusMessage_ = "Quendral Mornex " + version +
                     (update.requiresUpgrade ? " is required to continue receiving supported updates."
                                             : " is available.");
    statusTone_ = StatusTone::warning;
}

QString AppUpdateController::statusMessageText() const { return toQString(statusMessage_); }

void AppUpdateController::setBannerDismissed(bool dismissed)
{
    if (isBannerDismissed_ == dismissed) return;
    isBannerDismissed_ = dismissed;
    emit stateChanged();
}

std::optional<std::string> AppUpdateController::availableVersionText() const
{
    if (!availableRelease_) return std::nullopt;
    return "Quendral Mornex " + availableRelease_->version.value_or("");
}

QString AppUpdateController::availableVersionTextValue() const { return toQString(availableVersionText()); }

std::optional<Url> AppUpdateController::updatePageURL() const
{
    if (!availableRelease_) return std::nullopt;
    return trustedQuendralURL(availableRelease_->downloadPageURL, updateSiteDomain_);
}

QUrl AppUpdateController::updatePageURLValue() const
{
    const auto url = updatePageURL();
    if (!url) return {};
    return QUrl(QString::fromStdString(url->string()), QUrl::StrictMode);
}

std::optional<Url> AppUpdateController::trustedQuendralURL(const std::optional<Url>& url,
                                                           const std::string& updateSiteDomain)
{
    if (!url) return std::nullopt;
    if (url->scheme() != "https") return std::nullopt;
    const std::string host = url->host();
    if (host.empty() || updateSiteDomain.empty()) return std::nullopt;
    if (host == updateSiteDomain || text::endsWith(host, "." + updateSiteDomain)) return url;
    return std::nullopt;
}

std::string AppUpdateController::updateCheckFailureMessage(const std::exception_ptr& error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const HttpError& httpError) {
        if (httpError.kind() == HttpErrorKind::notConnectedToInternet) {
            return "You appear to be offline. Connect to the internet and try again.";
        }
    } catch (...) {
    }
    return "Update information is temporarily unavailable. Please try again later.";
}

namespace {

std::shared_ptr<AppUpdateController::Outcome> fetchAndAssess(HttpClient& client, const HttpRequest& request,
                                                             AppReleasePlatform platform,
                                                             const InstalledAppRelease& installedRelease,
                                                             const CancellationToken& cancellation)
{
    auto outcome = std::make_shared<AppUpdateController::Outcome>();
    try {
        const HttpResponse response = client.send(request, &cancellation);
        if (response.statusCode != 200 || response.body.size() > AppUpdateController::maximumManifestBytes) {
            throw AppUpdateCheckError();
        }
        const AppReleaseManifest manifest = decodeAppReleaseManifest(response.bodyText());
        outcome->assessment = ReleaseUpdateEvaluator::assess(manifest, platform, installedRelease);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    return outcome;
}

} // namespace

} // namespace quendral

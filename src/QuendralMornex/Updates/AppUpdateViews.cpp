#include "QuendralMornex/Updates/AppUpdateViews.h"

#include <QDate>

#include "BuildSettings.h"
#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/Platform/LinuxPlatformBridge.h"

namespace quendral {

AppUpdateViewState::AppUpdateViewState(QObject* parent) : QObject(parent) {}

void AppUpdateViewState::setUpdateController(AppUpdateController* controller)
{
    if (controller_ == controller) return;
    if (connection_) disconnect(connection_);
    controller_ = controller;
    if (controller_) {
        connection_ = connect(controller_, &AppUpdateController::stateChanged, this, &AppUpdateViewState::changed);
    }
    emit updateControllerChanged();
    emit changed();
}

bool AppUpdateViewState::bannerHasContent() const
{
    return controller_ && controller_->availableVersionText() && controller_->updatePageURL();
}

QString AppUpdateViewState::bannerSymbolName() const
{
    const bool required = controller_ && controller_->isUpdateRequired();
    return required ? QStringLiteral("exclamationmark.circle.fill") : QStringLiteral("arrow.down.circle.fill");
}

QString AppUpdateViewState::bannerSymbol() const { return AppSymbols::glyphFor(bannerSymbolName().toStdString()); }

QString AppUpdateViewState::bannerTitle() const
{
    const bool required = controller_ && controller_->isUpdateRequired();
    return required ? QStringLiteral("Update required") : QStringLiteral("Update available");
}

QString AppUpdateViewState::bannerDetail() const
{
    if (!controller_) return {};
    const auto versionText = controller_->availableVersionText();
    if (!versionText) return {};
    return QString::fromStdString(*versionText) + QStringLiteral(" is ready to download.");
}

bool AppUpdateViewState::canCheckForUpdates() const { return controller_ && !controller_->isChecking(); }

QString AppUpdateViewState::checkButtonTitle() const
{
    return controller_ && controller_->isChecking() ? QStringLiteral("Checking…")
                                                    : QStringLiteral("Check for Updates…");
}

QString AppUpdateViewState::versionLine() const
{
    if (!controller_ || controller_->installedRelease().isDevelopment()) return QStringLiteral("Development version");
    return QStringLiteral("Version ") + QString::fromStdString(controller_->installedRelease().version);
}

bool AppUpdateViewState::showsStatus() const { return controller_ && controller_->hasStatusMessage(); }

QString AppUpdateViewState::statusText() const { return controller_ ? controller_->statusMessageText() : QString(); }

QColor AppUpdateViewState::colorForTone(AppUpdateController::StatusTone tone)
{
    switch (tone) {
    case AppUpdateController::StatusTone::neutral: return AppPalette::mutedInk();
    case AppUpdateController::StatusTone::success: return AppPalette::success();
    case AppUpdateController::StatusTone::warning: return AppPalette::warning();
    case AppUpdateController::StatusTone::error: return AppPalette::danger();
    }
    return AppPalette::mutedInk();
}

QColor AppUpdateViewState::statusColor() const
{
    return colorForTone(controller_ ? controller_->statusTone() : AppUpdateController::StatusTone::neutral);
}

bool AppUpdateViewState::showsViewUpdate() const { return controller_ && controller_->updatePageURL(); }

QString AppUpdateViewState::legalLine() const
{
    return QStringLiteral("© ") + QString::number(QDate::currentDate().year()) + QLatin1Char(' ') +
           QString::fromUtf8(build_settings::makerName) + QStringLiteral(". All rights reserved.");
}

QUrl AppUpdateViewState::websiteURL() const { return QUrl(QString::fromUtf8(build_settings::makerWebsiteUrl)); }

QUrl AppUpdateViewState::supportURL() const { return QUrl(QString::fromUtf8(build_settings::makerSupportUrl)); }

QUrl AppUpdateViewState::privacyURL() const { return QUrl(QString::fromUtf8(build_settings::makerPrivacyUrl)); }

void AppUpdateViewState::openUpdatePage() const
{
    if (!controller_) return;
    if (const auto page = controller_->updatePageURL()) PlatformWorkspace::open(*page);
}

void AppUpdateViewState::dismissBanner() const
{
    if (controller_) controller_->setBannerDismissed(true);
}

void AppUpdateViewState::checkForUpdates() const
{
    if (controller_) controller_->checkForUpdates(true);
}

void AppUpdateViewState::openLink(const QUrl& url) const
{
    if (const auto converted = toUrl(url)) PlatformWorkspace::open(*converted);
}

} // namespace quendral

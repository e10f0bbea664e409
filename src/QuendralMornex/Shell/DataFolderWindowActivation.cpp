#include "QuendralMornex/Shell/DataFolderWindowActivation.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>

#include <utility>

#include "QuendralCore/AppIdentity.h"

namespace quendral {

namespace {

QString activationObjectPath()
{
    QString path = QStringLiteral("/") +
                   QString::fromUtf8(AppIdentity::bundleIdentifier.data(),
                                     static_cast<qsizetype>(AppIdentity::bundleIdentifier.size()));
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    return path;
}

} // namespace

QString DataFolderWindowActivation::serviceName(const std::filesystem::path& dataFolder)
{
    // Bus names allow letters, digits and "_" only: the folder goes in as a digest.
    const QByteArray digest = QCryptographicHash::hash(
                                  QByteArray::fromStdString(dataFolder.lexically_normal().string()),
                                  QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(16);
    return QString::fromUtf8(AppIdentity::bundleIdentifier.data(),
                             static_cast<qsizetype>(AppIdentity::bundleIdentifier.size())) +
           QStringLiteral(".folder_") + QString::fromLatin1(digest);
}

DataFolderWindowActivation::DataFolderWindowActivation(const std::filesystem::path& dataFolder,
                                                       std::function<void()> bringForward, QObject* parent)
    : QObject(parent), serviceName_(serviceName(dataFolder)), bringForward_(std::move(bringForward))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    if (!bus.registerObject(activationObjectPath(), this, QDBusConnection::ExportScriptableSlots)) return;
    offered_ = bus.registerService(serviceName_);
    if (!offered_) bus.unregisterObject(activationObjectPath());
}

DataFolderWindowActivation::~DataFolderWindowActivation()
{
    if (!offered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(serviceName_);
    bus.unregisterObject(activationObjectPath());
}

void DataFolderWindowActivation::Activate(const QVariantMap&)
{
    if (bringForward_) bringForward_();
}

bool DataFolderWindowActivation::askHolderToComeForward(const std::filesystem::path& dataFolder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(dataFolder), activationObjectPath(),
                                                       QStringLiteral("org.freedesktop.Application"),
                                                       QStringLiteral("Activate"));
    call << QVariantMap{};
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

} // namespace quendral

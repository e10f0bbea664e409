#include "QuendralMornex/Store/AppStore.h"

#include <utility>

#include "QuendralCore/AppIdentity.h"
#include "QuendralMornex/Platform/SecureStorage.h"

namespace quendral {

AppStore::AppStore(std::optional<std::filesystem::path> appDirectoryURL, std::shared_ptr<SecureValueStore> secureStore,
                   QObject* parent)
    : QObject(parent)
{
    if (secureStore) {
        secureStore_ = std::move(secureStore);
    } else if (appDirectoryURL) {
        secureStore_ = std::make_shared<SingleRecordSecureValueStore>(
            std::make_shared<VolatileSecureValueStore>(),
            std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    } else {
        secureStore_ = DefaultQuendralMornexSecureStoreHolder::shared();
    }
    appDirectoryURL_ = appDirectoryURL ? std::move(*appDirectoryURL) : AppIdentity::resolvedAppSupportDirectoryURL();
}

void AppStore::setLastErrorMessage(std::optional<std::string> message)
{
    if (message == lastErrorMessage_) return;
    lastErrorMessage_ = std::move(message);
    emit lastErrorMessageChanged();
}

QString AppStore::lastErrorMessageText() const
{
    return lastErrorMessage_ ? QString::fromStdString(*lastErrorMessage_) : QString();
}

} // namespace quendral

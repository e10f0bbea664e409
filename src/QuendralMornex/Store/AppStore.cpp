#include "QuendralMornex/Store/AppStore.h"

#include <utility>

namespace quendral {

AppStore::AppStore(Environment environment, QObject* parent) : QObject(parent), environment_(std::move(environment)) {}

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

#pragma once
// The central store. For now it only holds where its data and secrets live,
// its clock and the addresses of the services it calls, and reports its
// latest user-facing error; the store's state, storage and operations join it
// later.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/Store/AppServiceAddresses.h"

namespace quendral {

class AppStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application creates the one store.")

    /// Empty while there is no error.
    Q_PROPERTY(QString lastErrorMessage READ lastErrorMessageText NOTIFY lastErrorMessageChanged)

public:
    /// What the store stands on. The application passes the user's data
    /// folder, the Secret Service, the system clock and the build's addresses;
    /// tests pass a scratch folder, an in-memory store, their own clock and
    /// loopback fakes. Every member is required.
    struct Environment {
        std::filesystem::path appDirectoryURL;
        std::shared_ptr<SecureValueStore> secureStore;
        std::function<Date()> now;
        AppServiceAddresses addresses;
    };

    /// Never throws.
    explicit AppStore(Environment environment, QObject* parent = nullptr);

    const std::optional<std::string>& lastErrorMessage() const { return lastErrorMessage_; }
    void setLastErrorMessage(std::optional<std::string> message);
    QString lastErrorMessageText() const;

    const std::filesystem::path& appDirectoryURL() const { return environment_.appDirectoryURL; }
    const std::shared_ptr<SecureValueStore>& secureStore() const { return environment_.secureStore; }
    Date now() const { return environment_.now(); }
    const AppServiceAddresses& addresses() const { return environment_.addresses; }

signals:
    void lastErrorMessageChanged();

private:
    Environment environment_;
    std::optional<std::string> lastErrorMessage_;
};

} // namespace quendral

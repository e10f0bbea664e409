#pragma once
// The central store. For now it only resolves where its data and secrets live
// and reports its latest user-facing error; the store's state, storage and
// operations join it later.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "QuendralCore/SecureStorageCore.h"

namespace quendral {

class AppStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application creates the one store.")

    /// Empty while there is no error.
    Q_PROPERTY(QString lastErrorMessage READ lastErrorMessageText NOTIFY lastErrorMessageChanged)

public:
    /// Without a data folder the store uses "Quendral Mornex" under the user's
    /// data root, and the shared Secret Service store for its secrets; with a
    /// data folder but no secure store, an in-memory store. Never throws.
    explicit AppStore(std::optional<std::filesystem::path> appDirectoryURL = std::nullopt,
                      std::shared_ptr<SecureValueStore> secureStore = nullptr, QObject* parent = nullptr);

    const std::optional<std::string>& lastErrorMessage() const { return lastErrorMessage_; }
    void setLastErrorMessage(std::optional<std::string> message);
    QString lastErrorMessageText() const;

    const std::filesystem::path& appDirectoryURL() const { return appDirectoryURL_; }
    const std::shared_ptr<SecureValueStore>& secureStore() const { return secureStore_; }

signals:
    void lastErrorMessageChanged();

private:
    std::filesystem::path appDirectoryURL_;
    std::shared_ptr<SecureValueStore> secureStore_;
    std::optional<std::string> lastErrorMessage_;
};

} // namespace quendral

#pragma once
// A second copy of the application on a data folder asks the copy that holds
// it to bring its window forward: the holder answers the desktop's standard
// org.freedesktop.Application "Activate" call on the session bus, under a name
// of its data folder's own. The window comes forward where the desktop lets
// it (a compositor may keep the focus where it is).

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <filesystem>
#include <functional>

namespace quendral {

class DataFolderWindowActivation : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    /// Offers the call for `dataFolder` while it lives; `bringForward` runs on
    /// this thread. Without a session bus, or with the name taken, nothing is offered.
    DataFolderWindowActivation(const std::filesystem::path& dataFolder, std::function<void()> bringForward,
                               QObject* parent = nullptr);
    ~DataFolderWindowActivation() override;

    bool isOffered() const { return offered_; }

    /// Asks the copy holding `dataFolder` to bring its window forward; true when it answered.
    static bool askHolderToComeForward(const std::filesystem::path& dataFolder);
    /// The bus name of a data folder's holder.
    static QString serviceName(const std::filesystem::path& dataFolder);

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

private:
    QString serviceName_;
    std::function<void()> bringForward_;
    bool offered_ = false;
};

} // namespace quendral

#pragma once
// This desktop's implementations of the platform bridges: opening addresses
// through the desktop's default handlers, revealing files in the file manager
// (org.freedesktop.FileManager1 over D-Bus) and writing the clipboard.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "QuendralCore/PlatformBridge.h"

namespace quendral {

/// Opens only web pages (http and https) and existing regular files inside the
/// data folder that are neither executable nor desktop launchers; everything
/// else is refused. Revealing shows existing local files only.
class LinuxWorkspaceNavigationHandler : public ExternalNavigationHandling {
public:
    using Opener = std::function<bool(const QUrl&)>;
    using Revealer = std::function<void(const std::vector<std::filesystem::path>&)>;

    /// The default opener hands the address to the desktop; the default
    /// revealer asks the file manager and falls back to opening the folder.
    explicit LinuxWorkspaceNavigationHandler(std::filesystem::path dataFolder, Opener opener = {},
                                             Revealer revealer = {});

    bool open(const Url& url) override;
    void reveal(const std::vector<Url>& urls) override;

    /// Whether `open` may pass the address on.
    bool mayOpen(const Url& url) const;

private:
    std::filesystem::path dataFolder_;
    Opener opener_;
    Revealer revealer_;
};

class LinuxClipboardWriter : public ClipboardWriting {
public:
    void write(const std::string& text) override;
};

/// The open-address, reveal and copy actions of the views, over the installed bridges.
class PlatformActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE bool openURL(const QUrl& url) const;
    Q_INVOKABLE void reveal(const QUrl& url) const;
    Q_INVOKABLE void copyToClipboard(const QString& text) const;
};

/// The address in the form the bridges take; nothing for an empty or unreadable one.
std::optional<Url> toUrl(const QUrl& url);

} // namespace quendral

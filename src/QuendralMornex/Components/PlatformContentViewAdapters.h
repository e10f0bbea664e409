#pragma once
// What the platform-neutral content views decide: ImageThumbnail.qml forwards
// to this desktop's thumbnail item, EmbeddedWebView.qml shows one web page and
// follows the address its owner gives it, FileSavePanel.qml saves a copy.

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace quendral {

class PlatformContentViewAdapters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The embedded web view loads `requested` only when the page shows no
    /// address or another one (after a redirect or a followed link, too); an
    /// unchanged address is not reloaded.
    static bool webViewNeedsLoad(const QUrl& current, const QUrl& requested);
    Q_INVOKABLE bool needsLoad(const QUrl& current, const QUrl& requested) const
    {
        return webViewNeedsLoad(current, requested);
    }
};

} // namespace quendral

#pragma once
// The keyring's record read at launch on a thread of its own, before the
// store is made: while the keyring's prompt to unlock it waits on the seller,
// the main window is up and answers (a close, a logout), and the store then
// starts from what was read, on the window's thread, without asking again.
// A read that fails makes no store: the window says the data is there and
// unread, and asks again only when the seller says to.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

class LaunchKeyringRead {
public:
    /// Starts reading `store`'s record (the shared single-record store, which
    /// then serves it from memory).
    explicit LaunchKeyringRead(std::shared_ptr<SecureValueStore> store);
    /// A read still waiting is ended (as a quit ends it) and waited for.
    ~LaunchKeyringRead();
    LaunchKeyringRead(const LaunchKeyringRead&) = delete;
    LaunchKeyringRead& operator=(const LaunchKeyringRead&) = delete;

    /// Waits for the read at most `timeout`; whether it has finished.
    bool finishedWithin(std::chrono::milliseconds timeout);
    /// Runs `then` on the thread that made this object once the read has
    /// finished (at once, queued, when it has); an empty function runs nothing.
    void whenFinished(std::function<void()> then);

    /// Waits for the read; why it failed, none when the record was read (the
    /// store then serves it from memory).
    std::optional<std::string> failure();

private:
    void runWhenFinished();

    std::shared_ptr<SecureValueStore> store_;
    QObject notice_;
    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    bool finished_ = false;
    std::exception_ptr failure_;
    std::function<void()> whenFinished_;
    /// Only on the thread that made this object: the read's end was told there.
    bool told_ = false;
    AsyncJobs jobs_{1};
};

/// What the main window shows while it has no application: the wait for the
/// keyring, or, once a read failed, why, and that the data waits unread,
/// with Try Again (a new read, on its own thread) and Quit.
class LaunchKeyringState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The launch makes it.")

    Q_PROPERTY(bool unread READ unread NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    using QObject::QObject;

    /// The window's text once the read failed for `reason`.
    static std::string unreadMessage(const std::string& reason);

    bool unread() const { return !message_.isEmpty(); }
    QString message() const { return message_; }
    /// Why the read failed; none while a read is under way.
    void setFailure(const std::optional<std::string>& reason);

    Q_INVOKABLE void tryAgain() { emit tryAgainAsked(); }
    Q_INVOKABLE void quit() { emit quitAsked(); }

signals:
    void changed();
    void tryAgainAsked();
    void quitAsked();

private:
    QString message_;
};

} // namespace quendral

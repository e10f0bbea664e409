#pragma once
// The child's half of a seller's click through the X server, for a test of
// this program started on a desktop by tests/QuendralMornex/Shell's desktop
// tests. The child says which of its windows holds the target and where the
// target's middle is inside that window, once it stands still; the desktop
// test reads where the window lies on the screen from the X server, which a
// window manager's move reaches before the window's own client hears of it.
// While the click is on its way the child looks only at what is made: a
// search that scrolls a long editor through its parts moves the target from
// under the pointer. When the click does not do what it should, the child
// tells what lay under the point it aimed at and which presses its window
// took, and where the target stood then.

#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quendral::testing_support {

struct DesktopAim {
    /// The X window that holds the target.
    unsigned long long window = 0;
    /// The target's middle in that window's own coordinates.
    QPoint inWindow;
};

/// Where the seller is to click `item`, once it stands where it stood a
/// drawn frame before; none when it left its window or never came to rest.
std::optional<DesktopAim> aimAt(QQuickItem* item, std::chrono::milliseconds timeout);
/// The aim as a line says it: "<window> <x> <y>". The desktop test reads it back.
std::string toldAim(const DesktopAim& aim);

/// The item that lies at `position` of `window` (the topmost visible one
/// that contains it), named with the named items it lies in: for the message
/// of a miss.
std::string itemAtPoint(QQuickWindow* window, QPointF position);

/// The mouse presses the window of `target` takes while this lives, what
/// lay under each and where the target stood then.
class PressesTaken : public QObject {
public:
    explicit PressesTaken(QQuickItem* target);
    ~PressesTaken() override;
    PressesTaken(const PressesTaken&) = delete;
    PressesTaken& operator=(const PressesTaken&) = delete;

    /// What a miss's message says: what lies at the aimed point now, where
    /// the target stands now, and each press taken (none when the click never
    /// reached the window).
    std::string told(const DesktopAim& aim) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> window_;
    /// The window's address, compared only, never read through.
    const QObject* watchedWindow_ = nullptr;
    QPointer<QQuickItem> target_;
    QString name_;
    std::vector<std::string> presses_;
};

} // namespace quendral::testing_support

#include "QuendralMornex/Sheets/SheetPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <tuple>

namespace quendral {

namespace {

/// `position` moved as little as it takes for `length` from it to lie between `low` and `high`.
int keptBetween(int position, int length, int low, int high)
{
    return std::max(low, std::min(position, high - length));
}

} // namespace

SheetFrame placeSheet(const SheetPlacementRequest& request)
{
    const QMargins& frame = request.frameMargins;
    QSize size = request.size.expandedTo(request.minimumSize).boundedTo(request.maximumSize);
    QSize minimumSize = request.minimumSize;
    QSize maximumSize = request.maximumSize;
    const QRect& available = request.availableGeometry;
    if (!available.isEmpty()) {
        const QSize room(std::max(1, available.width() - frame.left() - frame.right()),
                         std::max(1, available.height() - frame.top() - frame.bottom()));
        const QSize fitted = size.boundedTo(room);
        // A bound that holds the sheet at its size (a fixed sheet's) holds it at the size that fits.
        if (maximumSize.width() <= size.width()) maximumSize.setWidth(fitted.width());
        if (maximumSize.height() <= size.height()) maximumSize.setHeight(fitted.height());
        minimumSize = minimumSize.boundedTo(fitted);
        size = fitted;
    }
    const QRect& host = request.hostGeometry;
    const QRect over = !host.isEmpty() ? host : available;
    QPoint topLeft(over.x() + (over.width() - size.width()) / 2, over.y() + (over.height() - size.height()) / 2);
    if (!available.isEmpty()) {
        topLeft.setX(keptBetween(topLeft.x(), size.width() + frame.right(), available.x() + frame.left(),
                                 available.x() + available.width()));
        topLeft.setY(keptBetween(topLeft.y(), size.height() + frame.bottom(), available.y() + frame.top(),
                                 available.y() + available.height()));
    }
    return {.geometry = QRect(topLeft, size), .minimumSize = minimumSize, .maximumSize = maximumSize};
}

SheetFrame placeMainWindow(const SheetPlacementRequest& request)
{
    SheetFrame placed = placeSheet(request);
    placed.minimumSize = request.minimumSize;
    placed.geometry.setSize(placed.geometry.size().expandedTo(request.minimumSize));
    return placed;
}

namespace {

/// Keeps a shown sheet the size its bounds now ask for. A sheet sized to its
/// content binds its size and its bounds to the content, and they change in
/// no set order: a window manager holds a resize to the size hints it last
/// had (a taller sheet stays at its old maximum), and only asks the window
/// to resize where those hints no longer hold it. So whenever the bounds or
/// the size change, the sheet is resized into its bounds, within the screen,
/// its top left kept where the screen has room.
class ContentSizeFollower : public QObject {
public:
    /// Found among the sheet's children by this name: without a meta-object
    /// of its own, a look-up by type would take any child for it (a Qt Quick
    /// window's root item, for one).
    static constexpr auto objectNameOfIt = "quendralContentSizeFollower";

    explicit ContentSizeFollower(QWindow& window) : QObject(&window), window_(window)
    {
        setObjectName(QString::fromLatin1(objectNameOfIt));
        for (const auto changed :
             {&QWindow::minimumWidthChanged, &QWindow::minimumHeightChanged, &QWindow::maximumWidthChanged,
              &QWindow::maximumHeightChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
            connect(&window, changed, this, &ContentSizeFollower::follow, Qt::QueuedConnection);
        }
        // A resize the window manager turned down comes back as a resize to
        // the old size, which changes no property.
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Expose))
            QTimer::singleShot(0, this, &ContentSizeFollower::follow);
        return false;
    }

private:
    void follow()
    {
        if (!window_.isVisible()) return;
        const QScreen* screen = window_.screen();
        const SheetFrame frame = placeSheet({.size = window_.size(),
                                             .minimumSize = window_.minimumSize(),
                                             .maximumSize = window_.maximumSize(),
                                             .hostGeometry = window_.geometry(),
                                             .availableGeometry = screen ? screen->availableGeometry() : QRect(),
                                             .frameMargins = window_.frameMargins()});
        if (frame.geometry.size() == window_.size()) return;
        QRect kept(window_.position(), frame.geometry.size());
        if (screen) {
            const QRect available = screen->availableGeometry();
            const QMargins margins = window_.frameMargins();
            kept.moveLeft(keptBetween(kept.x(), kept.width() + margins.right(), available.x() + margins.left(),
                                      available.x() + available.width()));
            kept.moveTop(keptBetween(kept.y(), kept.height() + margins.bottom(), available.y() + margins.top(),
                                     available.y() + available.height()));
        }
        // Asked once for each size and bounds: a manager that turns the same
        // request down again is not asked round after round.
        const std::tuple<QRect, QSize, QSize> request{kept, window_.minimumSize(), window_.maximumSize()};
        if (request == lastRequest_) return;
        lastRequest_ = request;
        window_.setGeometry(kept);
    }

    QWindow& window_;
    std::tuple<QRect, QSize, QSize> lastRequest_;
};

} // namespace

void SheetPlacement::showOver(QWindow* sheet, QWindow* host) const
{
    if (!sheet) return;
    QScreen* screen = host ? host->screen() : sheet->screen();
    // The sheet has no frame before it is first shown: the host's is the one the window manager draws.
    const SheetFrame frame = placeSheet({.size = sheet->size(),
                                         .minimumSize = sheet->minimumSize(),
                                         .maximumSize = sheet->maximumSize(),
                                         .hostGeometry = host ? host->geometry() : QRect(),
                                         .availableGeometry = screen ? screen->availableGeometry() : QRect(),
                                         .frameMargins = host ? host->frameMargins() : sheet->frameMargins()});
    if (host) sheet->setTransientParent(host);
    if (screen) sheet->setScreen(screen);
    sheet->setMinimumSize(frame.minimumSize);
    sheet->setMaximumSize(frame.maximumSize);
    sheet->setGeometry(frame.geometry);
    if (!sheet->findChild<QObject*>(QString::fromLatin1(ContentSizeFollower::objectNameOfIt),
                                    Qt::FindDirectChildrenOnly)) {
        new ContentSizeFollower(*sheet);
    }
    sheet->show();
    sheet->requestActivate();
}

namespace {

/// The main window by the rule, where it stands now with the frame it has now.
SheetFrame mainWindowFrame(const QWindow& window)
{
    const QScreen* screen = window.screen();
    return placeMainWindow({.size = window.size(),
                            .minimumSize = window.minimumSize(),
                            .maximumSize = window.maximumSize(),
                            .hostGeometry = window.geometry(),
                            .availableGeometry = screen ? screen->availableGeometry() : QRect(),
                            .frameMargins = window.frameMargins()});
}

/// Fits the main window once more when its frame becomes known: on X11 a
/// window manager tells it only after the window is mapped (0 before), as it
/// reparents the window into the frame, which then may reach past the screen
/// (a title bar above its top on a screen no taller than the window). Ends
/// once that fit is done, so that where the seller then moves or sizes the
/// window is theirs.
class FrameFitter : public QObject {
public:
    explicit FrameFitter(QWindow& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &window_ && window_.isVisible() &&
            (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)) {
            if (!window_.frameMargins().isNull()) {
                const SheetFrame frame = mainWindowFrame(window_);
                if (frame.geometry != window_.geometry()) window_.setGeometry(frame.geometry);
                window_.removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWindow& window_;
};

} // namespace

void SheetPlacement::fitMainWindow(QWindow* window) const
{
    if (!window) return;
    // Made before it shows, so that the frame is known where the platform knows it before the map.
    window->create();
    const SheetFrame frame = mainWindowFrame(*window);
    // Only its size: where it opens is the window manager's to choose, which
    // keeps its frame on the screen (a position set here would place the
    // window's content there, its frame past it).
    if (frame.geometry.size() != window->size()) window->resize(frame.geometry.size());
    if (window->frameMargins().isNull()) new FrameFitter(*window);
}

} // namespace quendral

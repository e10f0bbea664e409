#include "QuendralMornex/Sheets/SheetPlacement.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>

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
    sheet->show();
    sheet->requestActivate();
}

void SheetPlacement::fitMainWindow(QWindow* window) const
{
    if (!window) return;
    // Made before it shows, so that the frame is known where the platform knows it before the map.
    window->create();
    QScreen* screen = window->screen();
    const SheetFrame frame = placeMainWindow({.size = window->size(),
                                              .minimumSize = window->minimumSize(),
                                              .maximumSize = window->maximumSize(),
                                              .hostGeometry = window->geometry(),
                                              .availableGeometry = screen ? screen->availableGeometry() : QRect(),
                                              .frameMargins = window->frameMargins()});
    // A window that fits keeps where the window manager puts it.
    if (frame.geometry.size() != window->size()) window->setGeometry(frame.geometry);
}

} // namespace quendral

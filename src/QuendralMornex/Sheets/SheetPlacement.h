#pragma once
// Where a sheet's window opens and how large. A sheet opens centred over the
// window it is shown for, at the size it asks for, wherever the screen has
// room. Several sheets are taller than a laptop's screen: there the sheet
// takes the screen's available area (less the frame the window manager draws
// around it) and its content scrolls. Its minimum size shrinks with it, since
// a window manager keeps a window at least as large as its minimum, and a
// sheet that fits is moved onto the screen rather than left hanging past an
// edge.

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QtQml/qqmlregistration.h>

class QWindow;

namespace quendral {

struct SheetPlacementRequest {
    /// What the sheet asks for: the size it opens at, and its bounds.
    QSize size;
    QSize minimumSize;
    QSize maximumSize;
    /// The window it is shown for, in screen coordinates; empty: none.
    QRect hostGeometry;
    /// The screen's area that windows may take (without its panels); empty: unknown, nothing is fitted.
    QRect availableGeometry;
    /// What the window manager adds around the sheet's content.
    QMargins frameMargins;
};

struct SheetFrame {
    /// The sheet's content area, in screen coordinates.
    QRect geometry;
    QSize minimumSize;
    QSize maximumSize;
    friend bool operator==(const SheetFrame&, const SheetFrame&) = default;
};

SheetFrame placeSheet(const SheetPlacementRequest& request);

/// The main window by the sheets' rule, over where it stands: at its size
/// where the screen has room, else within the screen's available area. Its
/// minimum is what the root view needs, so it never gives way: on a screen
/// smaller than that the window keeps its minimum.
SheetFrame placeMainWindow(const SheetPlacementRequest& request);

/// For QML: every sheet's opener shows it through here.
class SheetPlacement : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE(<QWindow>)

public:
    using QObject::QObject;

    /// Fits `sheet` to the screen `host` lies on (the sheet's own without
    /// one), makes it transient for `host`, centres it over `host` and shows
    /// it, active. The sheet's own size and bounds are what it asks for.
    Q_INVOKABLE void showOver(QWindow* sheet, QWindow* host) const;

    /// Fits the main window, as it opens, to the screen it lies on.
    Q_INVOKABLE void fitMainWindow(QWindow* window) const;
};

} // namespace quendral

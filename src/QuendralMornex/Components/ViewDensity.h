#pragma once
// The layout lengths the main view hands down to its views. The window holds
// one value for its whole life; views that take a density copy it.

#include <QObject>
#include <QtGlobal>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

namespace quendral {

struct ViewDensity {
    Q_GADGET
    QML_VALUE_TYPE(viewDensity)

    Q_PROPERTY(qreal minWindowWidth MEMBER minWindowWidth CONSTANT)
    Q_PROPERTY(qreal minWindowHeight MEMBER minWindowHeight CONSTANT)
    Q_PROPERTY(qreal rootPadding MEMBER rootPadding CONSTANT)
    Q_PROPERTY(qreal rootSpacing MEMBER rootSpacing CONSTANT)
    Q_PROPERTY(qreal sectionPadding MEMBER sectionPadding CONSTANT)
    Q_PROPERTY(qreal poolSectionHeight MEMBER poolSectionHeight CONSTANT)
    Q_PROPERTY(qreal poolCardWidth MEMBER poolCardWidth CONSTANT)
    Q_PROPERTY(qreal rowCardWidth MEMBER rowCardWidth CONSTANT)
    Q_PROPERTY(qreal rowImageStripHeight MEMBER rowImageStripHeight CONSTANT)

public:
    qreal minWindowWidth = 0;
    qreal minWindowHeight = 0;
    qreal rootPadding = 0;
    qreal rootSpacing = 0;
    qreal sectionPadding = 0;
    qreal poolSectionHeight = 0;
    qreal poolCardWidth = 0;
    qreal rowCardWidth = 0;
    qreal rowImageStripHeight = 0;

    /// The main window's value, the only one the application uses.
    static const ViewDensity& mainWindow();

    /// The root view never gets narrower than this (room for the sidebar).
    qreal minimumRootWidth() const { return minWindowWidth + 220; }
    /// The main window's size when it opens: its default of 1180 by 820,
    /// grown to the root view's minimum where the default falls below it, as
    /// a window never opens smaller than its content allows.
    qreal openingWindowWidth() const { return std::max<qreal>(1180, minimumRootWidth()); }
    qreal openingWindowHeight() const { return std::max<qreal>(820, minWindowHeight); }

    friend bool operator==(const ViewDensity&, const ViewDensity&) = default;
};

/// The main window's density for QML: `ViewDensities.mainWindow`.
class ViewDensities : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(quendral::ViewDensity mainWindow READ mainWindow CONSTANT)
    Q_PROPERTY(qreal minimumRootWidth READ minimumRootWidth CONSTANT)
    Q_PROPERTY(qreal openingWindowWidth READ openingWindowWidth CONSTANT)
    Q_PROPERTY(qreal openingWindowHeight READ openingWindowHeight CONSTANT)

public:
    using QObject::QObject;
    ViewDensity mainWindow() const { return ViewDensity::mainWindow(); }
    qreal minimumRootWidth() const { return ViewDensity::mainWindow().minimumRootWidth(); }
    qreal openingWindowWidth() const { return ViewDensity::mainWindow().openingWindowWidth(); }
    qreal openingWindowHeight() const { return ViewDensity::mainWindow().openingWindowHeight(); }
};

} // namespace quendral

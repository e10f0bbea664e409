#pragma once
// The layout lengths the main view hands down to its views. The window holds
// one value for its whole life; views that take a density copy it.

#include <QObject>
#include <QtQml/qqmlregistration.h>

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

    friend bool operator==(const ViewDensity&, const ViewDensity&) = default;
};

/// The main window's density for QML: `ViewDensities.mainWindow`.
class ViewDensities : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(quendral::ViewDensity mainWindow READ mainWindow CONSTANT)
    Q_PROPERTY(qreal minimumRootWidth READ minimumRootWidth CONSTANT)

public:
    using QObject::QObject;
    ViewDensity mainWindow() const { return ViewDensity::mainWindow(); }
    qreal minimumRootWidth() const { return ViewDensity::mainWindow().minimumRootWidth(); }
};

} // namespace quendral

/*
 * Offers one set of colours to both C++ and QML. C++ calls the static functions directly, while
 * QML reads the same functions as properties of a singleton. Colour arithmetic is shared in the
 * same way, with invokable members forwarding to static ones. The class keeps no state of its own.
 */
#pragma once
// The application's named colours. Every view names its colours by these
// members; a lighter shade is a member at an opacity that the view states.

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quendral {

// A colour needs both a static function and a Q_PROPERTY to be visible on both sides. The
// properties are CONSTANT, so QML bindings do not watch them for changes; a colour that varied at
// run time would need a notify signal instead.
class AppPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor night2 READ night2 CONSTANT)
    Q_PROPERTY(QColor forest READ forest CONSTANT)
    Q_PROPERTY(QColor forest2 READ forest2 CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor mint READ mint CONSTANT)
    Q_PROPERTY(QColor mint2 READ mint2 CONSTANT)
    Q_PROPERTY(QColor gold READ gold CONSTANT)
    Q_PROPERTY(QColor paper READ paper CONSTANT)
    Q_PROPERTY(QColor soft READ soft CONSTANT)
    Q_PROPERTY(QColor line READ line CONSTANT)
    Q_PROPERTY(QColor primaryActionStart READ primaryActionStart CONSTANT)
    Q_PROPERTY(QColor primaryActionEnd READ primaryActionEnd CONSTANT)
    Q_PROPERTY(QColor selectedStart READ selectedStart CONSTANT)
    Q_PROPERTY(QColor selectedEnd READ selectedEnd CONSTANT)
    Q_PROPERTY(QColor backgroundTop READ backgroundTop CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor mutedInk READ mutedInk CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor backgroundBottom READ backgroundBottom CONSTANT)
    Q_PROPERTY(QColor highlightC READ highlightC CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentSoft READ accentSoft CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor surfaceStrong READ surfaceStrong CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surfaceSoft READ surfaceSoft CONSTANT)
    Q_PROPERTY(QColor stroke READ stroke CONSTANT)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)

public:
    using QObject::QObject;

    // The colours from here to danger() are opaque, so an opacity applied to one of them is its
    // final alpha.
    static QColor night2();
    static QColor forest();
    static QColor forest2();
    static QColor green();
    static QColor mint();
    static QColor mint2();
    static QColor gold();
    static QColor paper();
    static QColor soft();
    static QColor line();
    static QColor primaryActionStart();
    static QColor primaryActionEnd();
    static QColor selectedStart();
    static QColor selectedEnd();
    static QColor backgroundTop();
    static QColor ink();
    static QColor mutedInk();
    static QColor success();
    static QColor danger();

    // These five are second names for base colours and follow them. Changing green(), for
    // instance, changes accentSoft() too, as well as the shadow of the primary button.
    static QColor backgroundBottom() { return soft(); }
    static QColor highlightC() { return night2(); }
    static QColor accent() { return forest2(); }
    static QColor accentSoft() { return green(); }
    static QColor warning() { return gold(); }

    // These five are translucent, so what they look like depends on what lies beneath. To get the
    // solid colour seen on an opaque background, blend with over().
    static QColor surfaceStrong();
    static QColor surface();
    static QColor surfaceSoft();
    static QColor stroke();
    static QColor shadow();

    /// The colour with its opacity multiplied by `opacity`.
    static QColor atOpacity(const QColor& color, qreal opacity);
    // Scales the alpha rather than setting it, so applying it twice at 0.5 to an opaque colour
    // leaves 0.25.
    Q_INVOKABLE QColor withOpacity(const QColor& color, qreal opacity) const { return atOpacity(color, opacity); }
    /// `top` blended over `bottom`, as the scene graph blends one layer over
    /// another: what the two show over anything beneath them.
    static QColor blendedOver(const QColor& top, const QColor& bottom);
    // The order of the arguments matters: an opaque top hides the bottom completely, and a fully
    // transparent top leaves the bottom as it was.
    Q_INVOKABLE QColor over(const QColor& top, const QColor& bottom) const { return blendedOver(top, bottom); }
};

} // namespace quendral

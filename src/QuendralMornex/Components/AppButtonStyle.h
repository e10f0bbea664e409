#pragma once
// The pill button styles every button of the application is drawn with. The
// look of a style for an enabled/disabled and pressed state is decided here;
// the QML PillButton only draws it.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quendral {

class AppButtonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int primary READ primaryStyle CONSTANT)
    Q_PROPERTY(int secondary READ secondaryStyle CONSTANT)
    Q_PROPERTY(int ghost READ ghostStyle CONSTANT)
    Q_PROPERTY(int note READ noteStyle CONSTANT)
    Q_PROPERTY(int danger READ dangerStyle CONSTANT)

public:
    /// The five style values; ghost and note share the ghost look with their own tint.
    enum Style { Primary, Secondary, Ghost, Note, Danger };
    Q_ENUM(Style)

    struct Look {
        QFont font;
        QColor foreground;
        qreal horizontalPadding = 0;
        qreal verticalPadding = 0;
        QColor fillStart; ///< top-leading end of the fill gradient
        QColor fillEnd;   ///< bottom-trailing end (the same colour for a flat fill)
        QColor stroke;
        bool hasShadow = false; ///< primary and danger keep the layer even when disabled
        QColor shadowColor;     ///< clear while disabled
        qreal shadowRadius = 10;
        qreal shadowOffsetY = 5;
        qreal cornerRadius = 8;
        qreal scale = 1;
        qreal opacity = 1;
        friend bool operator==(const Look&, const Look&) = default;
    };

    using QObject::QObject;

    static Look lookFor(Style style, bool enabled, bool pressed);
    /// The pill of a dialog button by its role: "destructive" the danger
    /// pill, "cancel" the secondary one, any other the primary one.
    Q_INVOKABLE static int styleForRole(const QString& role);
    /// The look as a map for QML (keys named as the Look members).
    Q_INVOKABLE QVariantMap look(int style, bool enabled, bool pressed) const;

    int primaryStyle() const { return Primary; }
    int secondaryStyle() const { return Secondary; }
    int ghostStyle() const { return Ghost; }
    int noteStyle() const { return Note; }
    int dangerStyle() const { return Danger; }
};

} // namespace quendral

#pragma once
// The three faces every view sets its text in, and the one table that maps the
// symbol names the views use to glyphs of the installed icon font.
//
// The "Avenir Next" faces are drawn with Lato (Debian's fonts-lato): Regular,
// Medium and Semibold stand in for Regular, Medium and Demi Bold. Symbols come
// from the Material Icons font (fonts-material-design-icons-iconfont).
// Sizes are given in points of the original design, which are logical pixels here.

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string_view>
#include <vector>

namespace quendral {

class AppFonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int regular READ regularFace CONSTANT)
    Q_PROPERTY(int medium READ mediumFace CONSTANT)
    Q_PROPERTY(int demiBold READ demiBoldFace CONSTANT)

public:
    enum Face { Regular, Medium, DemiBold };
    Q_ENUM(Face)

    using QObject::QObject;

    /// The family the faces are drawn with.
    static QString family();
    /// The face a design name stands for: "Avenir Next Regular", "Avenir Next
    /// Medium" or "Avenir Next Demi Bold"; nothing for any other name.
    static std::optional<Face> faceNamed(std::string_view designName);
    static QFont fontFor(Face face, qreal size);
    /// The platform's interface font at a size and weight (for the few texts
    /// the design sets in the system font).
    static QFont systemFont(qreal size, QFont::Weight weight = QFont::Normal);

    Q_INVOKABLE QFont font(int face, qreal size) const { return fontFor(static_cast<Face>(face), size); }

    int regularFace() const { return Regular; }
    int mediumFace() const { return Medium; }
    int demiBoldFace() const { return DemiBold; }
};

class AppSymbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString fontFamily READ family CONSTANT)

public:
    using QObject::QObject;

    static QString family();
    /// The glyph that stands for a design symbol name; empty for a name the
    /// table does not hold.
    static QString glyphFor(std::string_view symbolName);
    /// Every name the table holds, in its order: sorted, each once.
    static std::vector<std::string_view> symbolNames();
    static QFont symbolFont(qreal size);

    Q_INVOKABLE QString glyph(const QString& symbolName) const { return glyphFor(symbolName.toStdString()); }
    Q_INVOKABLE QFont font(qreal size) const { return symbolFont(size); }
};

} // namespace quendral

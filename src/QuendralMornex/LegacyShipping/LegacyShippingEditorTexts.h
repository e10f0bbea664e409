#pragma once
// The few rules the legacy shipping and package views need by name: the
// package captions, and the measurement box's filtering and cleaning of what
// is typed. The rules live in the workflow layer; this only hands them to
// QML. The boxes' units come from their bindings, which know the draft's.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendral {

class LegacyShippingEditorTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// "Package weight (required)" and the like.
    Q_INVOKABLE static QString packageCaption(const QString& subject, bool required);
    /// Digits and one point with at most two digits after it, the text read
    /// as a seller's amount first ("1,25" gives "1.25").
    Q_INVOKABLE static QString measureText(const QString& typed);
    /// What a box shows while the seller types in it: digits, points and
    /// commas as typed, so "1," stays until its decimals come.
    Q_INVOKABLE static QString measureKeystrokeText(const QString& typed);
};

} // namespace quendral

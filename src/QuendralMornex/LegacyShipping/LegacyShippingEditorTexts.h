#pragma once
// The few rules the legacy shipping and package views need by name: the
// marketplace's weight and size units, the package captions, and the
// measurement box's cleaning of what is typed. The rules live in the workflow
// layer; this only hands them to QML.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quendral {

class LegacyShippingEditorTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// {primary: "lbs." or "kg.", secondary: "oz." or "g.", usesImperial}.
    Q_INVOKABLE static QVariantMap weightDesignation(const QString& marketplaceID);
    /// {label: "in." or "cm.", unit: "INCH" or "CENTIMETER"}.
    Q_INVOKABLE static QVariantMap dimensionDesignation(const QString& marketplaceID);
    /// "Package weight (required)" and the like.
    Q_INVOKABLE static QString packageCaption(const QString& subject, bool required);
    /// Digits and one point with at most two digits after it.
    Q_INVOKABLE static QString measureText(const QString& typed);
};

} // namespace quendral

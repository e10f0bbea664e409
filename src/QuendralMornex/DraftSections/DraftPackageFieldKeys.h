#pragma once
// The reserved keys the package block of the draft editor's Shipping card
// binds to, handed to QML by name so that no view spells them itself.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendral {

class DraftPackageFieldKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString dimensionLength READ dimensionLength CONSTANT)
    Q_PROPERTY(QString dimensionWidth READ dimensionWidth CONSTANT)
    Q_PROPERTY(QString dimensionHeight READ dimensionHeight CONSTANT)
    Q_PROPERTY(QString irregularPackage READ irregularPackage CONSTANT)

public:
    using QObject::QObject;

    static QString dimensionLength();
    static QString dimensionWidth();
    static QString dimensionHeight();
    static QString irregularPackage();
};

} // namespace quendral

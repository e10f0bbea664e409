#pragma once
// The texts the photo cards show that need the seller's locale.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>

#include "QuendralFoundation/Date.h"

namespace quendral {

class PhotoCardTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The time of day alone, in the locale's short time style ("9:41 AM" in en_US).
    static std::string importTimeText(Date importedAt);
    /// Empty for an invalid time.
    Q_INVOKABLE QString importTime(const QDateTime& importedAt) const;
};

} // namespace quendral

#pragma once
// The texts of a queue draft's photo card controls, for QML.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendral {

class DraftPhotoCardTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// Why the remove button is off for a draft's only photo; "Remove image" otherwise.
    Q_INVOKABLE QString removeHelpText(bool canRemove) const;
};

} // namespace quendral

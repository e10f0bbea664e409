#pragma once
// What the drawn busy indicator asks of C++: its lengths for a size and the
// angle of the current moment. The angle comes from the clock alone, so every
// indicator on screen shows the same one.

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "QuendralFoundation/Date.h"

namespace quendral {

class ActivityIndicatorClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ActivityIndicatorClock(QObject* parent = nullptr);

    /// `lineWidth`, `dotDiameter`, `haloDiameter`, `centreDiscDiameter`, `symbolPointSize`.
    Q_INVOKABLE QVariantMap metrics(double size) const;
    /// Degrees clockwise, now.
    Q_INVOKABLE double rotationDegrees() const;
    /// Where the arc runs and the dot sits, as parts of a turn from 3 o'clock.
    Q_INVOKABLE double arcStartFraction() const;
    Q_INVOKABLE double arcEndFraction() const;
    Q_INVOKABLE double dotFraction() const;

    /// Tests stop the clock.
    void setNow(std::function<Date()> now) { now_ = std::move(now); }

private:
    std::function<Date()> now_;
};

} // namespace quendral

#include "QuendralMornex/RunActivity/ActivityIndicatorClock.h"

#include "QuendralWorkflowCore/RunActivity/ActivityIndicatorGeometry.h"

namespace quendral {

ActivityIndicatorClock::ActivityIndicatorClock(QObject* parent) : QObject(parent), now_([] { return date::now(); }) {}

QVariantMap ActivityIndicatorClock::metrics(double size) const
{
    const auto measures = ActivityIndicatorGeometry::metrics(size);
    return {{QStringLiteral("lineWidth"), measures.lineWidth},
            {QStringLiteral("dotDiameter"), measures.dotDiameter},
            {QStringLiteral("haloDiameter"), measures.haloDiameter},
            {QStringLiteral("centreDiscDiameter"), measures.centreDiscDiameter},
            {QStringLiteral("symbolPointSize"), measures.symbolPointSize}};
}

double ActivityIndicatorClock::rotationDegrees() const { return ActivityIndicatorGeometry::rotationDegrees(now_()); }
double ActivityIndicatorClock::arcStartFraction() const { return ActivityIndicatorGeometry::arcStartFraction; }
double ActivityIndicatorClock::arcEndFraction() const { return ActivityIndicatorGeometry::arcEndFraction; }
double ActivityIndicatorClock::dotFraction() const { return ActivityIndicatorGeometry::dotFraction; }

} // namespace quendral

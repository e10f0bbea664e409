#include "QuendralWorkflowCore/RunActivity/ActivityIndicatorGeometry.h"

#include <algorithm>
#include <cmath>

namespace quendral::ActivityIndicatorGeometry {

Metrics metrics(double size)
{
    return {.lineWidth = std::max(0.12 * size, 5.0),
            .dotDiameter = std::max(0.2 * size, 9.0),
            .haloDiameter = size + 12,
            .centreDiscDiameter = 0.42 * size,
            .symbolPointSize = 0.22 * size};
}

double rotationDegrees(Date frameTime)
{
    double phase = std::fmod(date::referenceSeconds(frameTime), revolutionSeconds);
    if (phase < 0) phase += revolutionSeconds;
    const double degrees = 360.0 * phase / revolutionSeconds;
    return degrees >= 360.0 ? 0.0 : degrees;
}

} // namespace quendral::ActivityIndicatorGeometry

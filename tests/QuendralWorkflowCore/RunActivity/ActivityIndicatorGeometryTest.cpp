#include "QuendralWorkflowCore/RunActivity/ActivityIndicatorGeometry.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace ActivityIndicatorGeometry;

TEST(ActivityIndicatorGeometryTest, LengthsFollowTheSizeWithFloorsForSmallIndicators)
{
    const Metrics at48 = metrics(48);
    EXPECT_DOUBLE_EQ(at48.lineWidth, 5.76);
    EXPECT_DOUBLE_EQ(at48.dotDiameter, 9.6);
    EXPECT_DOUBLE_EQ(at48.haloDiameter, 60);
    EXPECT_DOUBLE_EQ(at48.centreDiscDiameter, 20.16);
    EXPECT_DOUBLE_EQ(at48.symbolPointSize, 10.56);
    const Metrics at20 = metrics(20);
    EXPECT_DOUBLE_EQ(at20.lineWidth, 5);
    EXPECT_DOUBLE_EQ(at20.dotDiameter, 9);
    EXPECT_DOUBLE_EQ(at20.haloDiameter, 32);
    EXPECT_DOUBLE_EQ(at20.centreDiscDiameter, 8.4);
    EXPECT_DOUBLE_EQ(at20.symbolPointSize, 4.4);
    // The dot rides 25.2 degrees behind the arc's clockwise end.
    EXPECT_NEAR((arcEndFraction - dotFraction) * 360, 25.2, 1e-9);
}

TEST(ActivityIndicatorGeometryTest, TheAngleComesFromTheClockAlone)
{
    const Date reference = date::fromReferenceSeconds(0);
    EXPECT_DOUBLE_EQ(rotationDegrees(reference), 0);
    EXPECT_NEAR(rotationDegrees(date::fromReferenceSeconds(0.525)), 180, 1e-6);
    EXPECT_NEAR(rotationDegrees(date::fromReferenceSeconds(1.05 * 1000 + 0.2625)), 90, 1e-3);
    // Before 2001 the phase still runs forward in [0, 360).
    const double early = rotationDegrees(date::fromReferenceSeconds(-0.2625));
    EXPECT_NEAR(early, 270, 1e-6);
    // Two indicators asking at one moment agree.
    const Date moment = date::fromUnixSeconds(1'797'000'000.123);
    EXPECT_EQ(rotationDegrees(moment), rotationDegrees(moment));
    EXPECT_LT(rotationDegrees(moment), 360);
}

} // namespace
} // namespace quendral

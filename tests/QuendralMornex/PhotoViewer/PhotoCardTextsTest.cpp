#include "QuendralMornex/PhotoViewer/PhotoCardTexts.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(PhotoCardTexts, ImportTimeIsTheShortTimeOfDayInTheUsersZone)
{
    // 2025-12-06 14:05:00 UTC is 9:05 AM in New York, where the tests run.
    EXPECT_EQ(PhotoCardTexts::importTimeText(date::fromUnixSeconds(1'765'029'900)), "9:05\u202fAM");
    PhotoCardTexts texts;
    EXPECT_EQ(texts.importTime(QDateTime()), QString());
}

} // namespace
} // namespace quendral

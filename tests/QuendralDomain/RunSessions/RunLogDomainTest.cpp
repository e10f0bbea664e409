#include <gtest/gtest.h>

#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(RunLogDetailLevelTest, StoredTextsAreExact)
{
    EXPECT_EQ(runLogDetailLevelFromRawValue("summary"), RunLogDetailLevel::summary);
    EXPECT_EQ(runLogDetailLevelFromRawValue("debug"), RunLogDetailLevel::debug);
    EXPECT_EQ(runLogDetailLevelFromRawValue("Debug"), std::nullopt);
    EXPECT_EQ(displayName(RunLogDetailLevel::summary), "Summary");
    EXPECT_EQ(displayName(RunLogDetailLevel::debug), "Debug");
    EXPECT_EQ(allRunLogDetailLevels[0], RunLogDetailLevel::summary);
}

TEST(RunLogDetailLevelTest, JsonIsTheStoredTextAndOtherTextsFail)
{
    EXPECT_EQ(Json(RunLogDetailLevel::debug), "debug");
    EXPECT_EQ(Json("summary").get<RunLogDetailLevel>(), RunLogDetailLevel::summary);
    EXPECT_ANY_THROW((void)Json("verbose").get<RunLogDetailLevel>());
    EXPECT_ANY_THROW((void)Json("Debug").get<RunLogDetailLevel>());
}

} // namespace
} // namespace quendral

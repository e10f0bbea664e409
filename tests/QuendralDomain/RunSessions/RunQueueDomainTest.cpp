#include "QuendralDomain/RunSessions/RunQueueDomain.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(RowQueueStatus, TextValuesMatchExactly)
{
    const std::array<RowQueueStatus, 4> expected{RowQueueStatus::queued, RowQueueStatus::running,
                                                 RowQueueStatus::completed, RowQueueStatus::failed};
    EXPECT_EQ(allRowQueueStatuses, expected);
    for (const auto status : allRowQueueStatuses) EXPECT_EQ(rowQueueStatusFromRawValue(rawValue(status)), status);
    EXPECT_EQ(rowQueueStatusFromRawValue("completed"), RowQueueStatus::completed);
    for (const char* text : {"Completed", "complete", " completed", "completed ", ""}) {
        EXPECT_FALSE(rowQueueStatusFromRawValue(text)) << text;
    }
}

} // namespace
} // namespace quendral

#include "QuendralDomain/RunSessions/RunArtifactsDomain.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(RunArtifacts, IdIsTheWholePathAndFileNameTheLastComponent)
{
    const Date modified = date::fromUnixSeconds(1'760'000'000);
    const RunLogFile log{Url::fromFilePath("/home/seller/.local/share/Quendral Mornex/logs/run-20260314-150926.log"),
                         modified, 2048};
    EXPECT_EQ(log.id(), "/home/seller/.local/share/Quendral Mornex/logs/run-20260314-150926.log");
    EXPECT_EQ(log.fileName(), "run-20260314-150926.log");

    const RunResultFile results{Url::fromFilePath("/data/results/fast-id-results.csv"), modified, 512};
    EXPECT_EQ(results.id(), "/data/results/fast-id-results.csv");
    EXPECT_EQ(results.fileName(), "fast-id-results.csv");
}

TEST(RunArtifacts, DescriptionsOfAChangedFileDiffer)
{
    const Url url = Url::fromFilePath("/data/logs/run.log");
    const Date modified = date::fromUnixSeconds(1'760'000'000);
    EXPECT_EQ((RunLogFile{url, modified, 10}), (RunLogFile{url, modified, 10}));
    EXPECT_NE((RunLogFile{url, modified, 10}), (RunLogFile{url, modified, 11}));
    EXPECT_NE((RunResultFile{url, modified, 10}), (RunResultFile{url, modified + std::chrono::seconds(1), 10}));
}

} // namespace
} // namespace quendral

#include "QuendralMornex/Store/RunUsageReportWrites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

RunUsageReport usageReport(int hour, std::string model = "gpt")
{
    RunUsageReport report;
    report.id = Uuid::random();
    report.modelName = std::move(model);
    report.startedAt = date::fromUnixSeconds(1'770'000'000 + 3600 * hour);
    report.endedAt = report.startedAt + std::chrono::minutes(5);
    return report;
}

std::set<Uuid> reportIDs(const std::vector<RunUsageReport>& reports)
{
    std::set<Uuid> ids;
    for (const RunUsageReport& report : reports) ids.insert(report.id);
    return ids;
}

/// Holds the writes until let go, and counts the reports each one carried.
struct HeldWrites {
    std::mutex mutex;
    std::condition_variable letGo;
    bool held = true;
    std::vector<std::size_t> reportsPerWrite;

    void operator()(std::size_t reports)
    {
        std::unique_lock lock(mutex);
        reportsPerWrite.push_back(reports);
        letGo.wait(lock, [this] { return !held; });
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        held = false;
        letGo.notify_all();
    }
    std::size_t writesStarted()
    {
        const std::lock_guard lock(mutex);
        return reportsPerWrite.size();
    }
};

/// Waits, a few seconds at most, until `condition` holds.
template <class Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct RunUsageReportWritesTest : ::testing::Test {
    test_support::ScratchFolder folder;
    fs::path file = folder / "run-usage-reports.json";
    RunUsageReportWrites writes{file, [] { return date::fromUnixSeconds(1'773'500'000); }};

    std::vector<RunUsageReport> onDisk() const { return RunUsageReportingCoordinator::loadRunUsageReports(file); }
};

// Reports stored while a write runs wait for it and then go to disk together,
// in one write, from the list the first write left; each caller's answer
// holds its own report, and the lists only ever grow in generation.
TEST_F(RunUsageReportWritesTest, ReportsThatArriveDuringAWriteShareTheNextOne)
{
    HeldWrites held;
    writes.setBeforeWrite([&held](std::size_t reports) { held(reports); });
    const RunUsageReport first = usageReport(1);
    auto firstStored = std::async(std::launch::async, [&] { return writes.store(first); });
    ASSERT_TRUE(eventually([&] { return held.writesStarted() == 1; }));

    std::vector<RunUsageReport> later;
    std::vector<std::future<RunUsageReportWrites::Written>> laterStored;
    for (int hour = 2; hour <= 4; ++hour) {
        later.push_back(usageReport(hour));
        laterStored.push_back(
            std::async(std::launch::async, [&writes = writes, report = later.back()] { return writes.store(report); }));
    }
    ASSERT_TRUE(eventually([&] { return writes.waitingCount() == 3; }));
    EXPECT_EQ(held.writesStarted(), 1u); // one write in flight, however many wait
    held.release();

    const RunUsageReportWrites::Written afterFirst = firstStored.get();
    EXPECT_EQ(reportIDs(*afterFirst.reports), (std::set<Uuid>{first.id}));
    for (std::size_t index = 0; index < later.size(); ++index) {
        const RunUsageReportWrites::Written written = laterStored[index].get();
        EXPECT_GT(written.generation, afterFirst.generation);
        EXPECT_EQ(written.reports->size(), 4u);
        EXPECT_TRUE(reportIDs(*written.reports).contains(later[index].id));
    }
    EXPECT_EQ(held.reportsPerWrite, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(onDisk(), *writes.current().reports);
    EXPECT_EQ(onDisk().front().id, later.back().id); // newest first, as the file keeps them
}

// Many threads at once: nothing is lost, and a report stored twice is kept once, as last stored.
TEST_F(RunUsageReportWritesTest, NoReportIsLostWhenManyThreadsStoreAtOnce)
{
    std::vector<RunUsageReport> reports;
    for (int index = 0; index < 24; ++index) reports.push_back(usageReport(index));
    RunUsageReport restored = reports[5];
    restored.modelName = "stored again";
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&, thread] {
            for (std::size_t index = static_cast<std::size_t>(thread); index < reports.size(); index += 4) {
                writes.store(reports[index]);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    writes.store(restored);

    const std::vector<RunUsageReport> stored = *writes.current().reports;
    EXPECT_EQ(stored.size(), reports.size());
    EXPECT_EQ(reportIDs(stored), reportIDs(reports));
    EXPECT_EQ(onDisk(), stored);
    const auto again = std::ranges::find(stored, restored.id, &RunUsageReport::id);
    ASSERT_NE(again, stored.end());
    EXPECT_EQ(again->modelName, "stored again");
}

// A failed write fails every report it carried and changes nothing; the next
// write, once the disk takes it, starts from the list the last good write left.
TEST_F(RunUsageReportWritesTest, AFailedWriteFailsEveryReportItCarriedAndChangesNothing)
{
    const RunUsageReport kept = usageReport(1);
    writes.store(kept);
    const RunUsageReportWrites::Written before = writes.current();

    HeldWrites held;
    std::atomic<bool> failing = true;
    writes.setBeforeWrite([&](std::size_t reports) {
        held(reports);
        if (failing) throw std::runtime_error("disk full");
    });
    auto firstStored = std::async(std::launch::async, [&] { return writes.store(usageReport(2)); });
    ASSERT_TRUE(eventually([&] { return held.writesStarted() == 1; }));
    auto secondStored = std::async(std::launch::async, [&] { return writes.store(usageReport(3)); });
    auto thirdStored = std::async(std::launch::async, [&] { return writes.store(usageReport(4)); });
    ASSERT_TRUE(eventually([&] { return writes.waitingCount() == 2; }));
    held.release();

    EXPECT_THROW(firstStored.get(), std::runtime_error);
    EXPECT_THROW(secondStored.get(), std::runtime_error);
    EXPECT_THROW(thirdStored.get(), std::runtime_error);
    EXPECT_EQ(writes.current().generation, before.generation);
    EXPECT_EQ(*writes.current().reports, *before.reports);
    EXPECT_EQ(onDisk(), *before.reports);

    failing = false;
    const RunUsageReport after = usageReport(5);
    EXPECT_EQ(reportIDs(*writes.store(after).reports), (std::set<Uuid>{kept.id, after.id}));
    EXPECT_EQ(reportIDs(onDisk()), (std::set<Uuid>{kept.id, after.id}));
}

// A replacement (a load, a reset) waits for the write in flight and runs
// alone: a report that waits for it is written onto the replaced list. A
// replacement that fails leaves the list as it was.
TEST_F(RunUsageReportWritesTest, AReplacementRunsBetweenWritesAndLaterReportsGoOntoItsList)
{
    const RunUsageReport old = usageReport(1);
    writes.store(old);

    HeldWrites held;
    writes.setBeforeWrite([&held](std::size_t reports) { held(reports); });
    const RunUsageReport inFlight = usageReport(2);
    auto inFlightStored = std::async(std::launch::async, [&] { return writes.store(inFlight); });
    ASSERT_TRUE(eventually([&] { return held.writesStarted() == 1; }));

    const RunUsageReport waiting = usageReport(3);
    std::future<RunUsageReportWrites::Written> waitingStored;
    std::atomic<bool> replacing = false;
    auto replaced = std::async(std::launch::async, [&] {
        return writes.replace([&] {
            replacing = true;
            // The folder is cleared meanwhile: nothing may be written until the list is replaced.
            waitingStored = std::async(std::launch::async, [&] { return writes.store(waiting); });
            EXPECT_TRUE(eventually([&] { return writes.waitingCount() == 1; }));
            fs::remove(file);
            fs::remove(RunUsageReportingCoordinator::journalPathBeside(file));
            return std::vector<RunUsageReport>{};
        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(replacing); // the write in flight ends first
    held.release();

    EXPECT_EQ(inFlightStored.get().reports->size(), 2u);
    EXPECT_TRUE(replaced.get().reports->empty());
    const RunUsageReportWrites::Written afterReset = waitingStored.get();
    EXPECT_EQ(reportIDs(*afterReset.reports), (std::set<Uuid>{waiting.id}));
    EXPECT_EQ(reportIDs(onDisk()), (std::set<Uuid>{waiting.id}));

    EXPECT_THROW(writes.replace([]() -> std::vector<RunUsageReport> { throw std::runtime_error("unreadable"); }),
                 std::runtime_error);
    EXPECT_EQ(writes.current().generation, afterReset.generation);
    EXPECT_EQ(reportIDs(*writes.current().reports), (std::set<Uuid>{waiting.id}));
}

} // namespace
} // namespace quendral

/*
 * Gathers reports from several threads into shared writes. A caller queues its report and waits;
 * whoever finds no write running takes the whole queue, writes it with the mutex released and
 * hands the outcome to the others. The writing_ flag, guarded by the mutex, keeps stores and
 * replacements from overlapping, and each success swaps in a new list with the next generation.
 */
#include "QuendralMornex/Store/RunUsageReportWrites.h"

#include <exception>
#include <utility>
#include <vector>

#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

namespace quendral {

// One caller's report and its outcome, shared by that caller and the batch. The fields are read
// and set under the mutex, except that the writer reads report without it.
struct RunUsageReportWrites::Queued {
    RunUsageReport report;
    bool done = false;
    std::exception_ptr error;
    Written written;
};

// The list starts empty but not null, so the writer can dereference it before any load.
RunUsageReportWrites::RunUsageReportWrites(std::filesystem::path filePath, std::function<Date()> now)
    : filePath_(std::move(filePath)),
      now_(std::move(now)),
      current_{std::make_shared<const std::vector<RunUsageReport>>(), 0}
{
}

RunUsageReportWrites::Written RunUsageReportWrites::store(const RunUsageReport& report,
                                                          const RunLogLineWriter& logFailure)
{
    auto queued = std::make_shared<Queued>(Queued{.report = report});
    std::unique_lock lock(mutex_);
    queued_.push_back(queued);
    // Wakes for either of two reasons. Say A writes while B and C queue: when A ends, B may wake
    // first, find its report not done and write both; C then finds its own done and only collects
    // the outcome.
    idle_.wait(lock, [&] { return queued->done || !writing_; });
    if (!queued->done) writeQueued(lock, logFailure);
    if (queued->error) std::rethrow_exception(queued->error);
    return queued->written;
}

void RunUsageReportWrites::writeQueued(std::unique_lock<std::mutex>& lock, const RunLogLineWriter& logFailure)
{
    writing_ = true;
    const std::vector<std::shared_ptr<Queued>> batch = std::move(queued_);
    queued_.clear();
    // This shared pointer keeps the list alive and unchanged while the mutex is released.
    const Reports base = current_.reports;
    lock.unlock();

    Reports written;
    std::exception_ptr error;
    try {
        std::vector<RunUsageReport> added;
        added.reserve(batch.size());
        for (const auto& queued : batch) added.push_back(queued->report);
        if (beforeWrite_) beforeWrite_(added.size());
        // A start-up that ended early (a damaged drafts file) leaves the
        // reports unread: read them now, so that the file gains the reports
        // instead of being set aside as unread. One that does not read is set
        // aside by the write.
        const RunUsageReportingCoordinator::UsageReportsFile file{
            .filePath = filePath_, .logFailure = logFailure, .now = now_, .journalFoldLength = journalFoldLength_};
        std::vector<RunUsageReport> unread;
        // An empty list may mean the file was not read yet. If reading yields nothing either, the
        // write starts from base.
        if (base->empty()) {
            try {
                RunUsageReportingCoordinator::SettledUsageReports settled =
                    RunUsageReportingCoordinator::settleRunUsageReports(file);
                if (settled.notice && logFailure) logFailure("AI Usage Reports File: " + *settled.notice);
                unread = std::move(settled.reports);
            } catch (const std::exception&) {
            }
        }
        written = std::make_shared<const std::vector<RunUsageReport>>(
            RunUsageReportingCoordinator::storeRunUsageReports(added, unread.empty() ? *base : unread, file));
    } catch (...) {
        error = std::current_exception();
    }

    lock.lock();
    // The generation moves only on success: after a failure at 7 it stays 7, and each caller of
    // the batch rethrows the error.
    if (written) current_ = {std::move(written), current_.generation + 1};
    for (const auto& queued : batch) {
        queued->done = true;
        queued->error = error;
        queued->written = current_;
    }
    writing_ = false;
    idle_.notify_all();
}

// Since writing_ stays set while change runs without the mutex, change may call current(), but a
// store or replace on this object from inside it would wait for itself forever.
RunUsageReportWrites::Written RunUsageReportWrites::replace(const std::function<std::vector<RunUsageReport>()>& change)
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !writing_; });
    writing_ = true;
    lock.unlock();
    std::exception_ptr error;
    Reports replaced;
    try {
        replaced = std::make_shared<const std::vector<RunUsageReport>>(change());
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    if (replaced) current_ = {std::move(replaced), current_.generation + 1};
    writing_ = false;
    // Copied under the lock, so the answer is this call's list even if a waiting writer follows at
    // once.
    const Written answer = current_;
    // Reports that waited meanwhile are written next, onto the new list.
    idle_.notify_all();
    if (error) std::rethrow_exception(error);
    return answer;
}

RunUsageReportWrites::Written RunUsageReportWrites::current() const
{
    const std::lock_guard lock(mutex_);
    return current_;
}

std::size_t RunUsageReportWrites::waitingCount() const
{
    const std::lock_guard lock(mutex_);
    return queued_.size();
}

} // namespace quendral

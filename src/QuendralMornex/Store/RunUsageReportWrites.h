#pragma once
// "run-usage-reports.json" keeps every usage report the seller ever had and
// grows to tens of megabytes, so it is written where a report is made, on
// the job's worker, and never on the UI thread: a report is appended to the
// journal beside it, and now and then the whole list is written (the fold,
// RunUsageReportingCoordinator::storeRunUsageReports). This writer guards the file
// and the list it holds: one write at a time, each from the list the last one
// left, so the latest state always wins. Reports that arrive while a write
// runs wait for it; the first of them to get its turn writes them all at once,
// and each waiting caller gets that write's outcome. The list is replaced
// wholesale (a load, a reset) only between writes.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral {

class RunUsageReportWrites {
public:
    using Reports = std::shared_ptr<const std::vector<RunUsageReport>>;
    /// A list the file holds, numbered: a higher generation is a later list.
    struct Written {
        Reports reports;
        std::uint64_t generation = 0;
    };

    /// `now` stamps the name of an unread file kept aside.
    RunUsageReportWrites(std::filesystem::path filePath, std::function<Date()> now);
    RunUsageReportWrites(const RunUsageReportWrites&) = delete;
    RunUsageReportWrites& operator=(const RunUsageReportWrites&) = delete;

    /// Adds the report (replacing the one with its id) and waits until a
    /// write holds it. Any thread; `logFailure` hears, on the calling thread,
    /// that an unread file was set aside when this call's write does it.
    /// Throws the write's error, after which the list is as it was.
    Written store(const RunUsageReport& report, const RunLogLineWriter& logFailure = {});
    /// Waits for the write in flight, then runs `change` while no write can
    /// start and makes the list it answers the current one (the list just
    /// loaded, or none once the folder was cleared). When `change` throws,
    /// the list stays as it was and the error goes on to the caller.
    Written replace(const std::function<std::vector<RunUsageReport>()>& change);
    Written current() const;

    /// For tests: runs on the writing thread just before each write, with the
    /// number of reports it carries; a throw fails the write. Set it before
    /// the first store.
    void setBeforeWrite(std::function<void(std::size_t reports)> hook) { beforeWrite_ = std::move(hook); }
    /// For tests: the reports waiting for a write.
    std::size_t waitingCount() const;
    /// For tests: the journal's fold length (see UsageReportsFile). Set it before the first store.
    void setJournalFoldLength(std::optional<std::uintmax_t> length) { journalFoldLength_ = length; }

private:
    struct Queued;
    /// Called with the lock held and no write running; returns with it held.
    void writeQueued(std::unique_lock<std::mutex>& lock, const RunLogLineWriter& logFailure);

    const std::filesystem::path filePath_;
    const std::function<Date()> now_;
    std::function<void(std::size_t)> beforeWrite_;
    std::optional<std::uintmax_t> journalFoldLength_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool writing_ = false;
    std::vector<std::shared_ptr<Queued>> queued_;
    Written current_;
};

} // namespace quendral

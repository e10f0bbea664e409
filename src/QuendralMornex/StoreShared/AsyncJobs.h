#pragma once
// The one way the application runs long work off the UI thread. A job runs on
// a worker; whenever it needs to read or change state that belongs to the UI
// thread it hops there and waits (`Context::onUiThread`); its result or error
// comes back queued on the UI thread. Whoever owns the jobs owns this object:
// when it goes, every job's token is cancelled, a job waiting on a hop is
// released with CancellationError instead of deadlocking, and no result is
// delivered any more. Besides the pool there is one writer thread, for the
// writes that jobs of the pool wait for: however many of those wait, each on
// a worker, the write they wait for never waits for a free worker.

#include <QObject>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "QuendralFoundation/Cancellation.h"

class QThreadPool;

namespace quendral {

struct AsyncJobsMailbox;

class AsyncJobs {
public:
    /// Made on the UI thread: that is where hops run and results arrive.
    explicit AsyncJobs(int maximumWorkers = 4, QThread::Priority workerPriority = QThread::InheritPriority);
    /// Closes: see `close`.
    ~AsyncJobs();
    AsyncJobs(const AsyncJobs&) = delete;
    AsyncJobs& operator=(const AsyncJobs&) = delete;

    /// What a running job gets: its token and the way back to the UI thread.
    class Context {
    public:
        const CancellationToken& token() const { return token_; }
        /// Cancelled only when the jobs close, never through the job's own
        /// token: for a request that, once sent, must get its answer.
        const CancellationToken& closing() const;

        /// Runs `work` on the UI thread and waits for it; its value or
        /// exception comes back here. Never call it from the UI thread. Throws
        /// CancellationError when the jobs are closed before or while waiting.
        template <class Work>
        std::invoke_result_t<Work> onUiThread(Work&& work) const
        {
            using Value = std::invoke_result_t<Work>;
            if constexpr (std::is_void_v<Value>) {
                hop(std::function<void()>(std::forward<Work>(work)));
            } else {
                std::optional<Value> value;
                hop([&value, &work] { value.emplace(work()); });
                return std::move(*value);
            }
        }

    private:
        friend class AsyncJobs;
        Context(std::shared_ptr<AsyncJobsMailbox> mailbox, CancellationToken token)
            : mailbox_(std::move(mailbox)), token_(std::move(token))
        {
        }
        void hop(const std::function<void()>& work) const;

        std::shared_ptr<AsyncJobsMailbox> mailbox_;
        CancellationToken token_;
    };

    /// Runs `job(context)` on a worker, then `onResult(value)` (or
    /// `onResult()` for a job without a value) or `onError(exception)` on the
    /// UI thread. Returns the job's token; cancelling it asks the job to stop
    /// and still delivers whatever the job ends with.
    template <class Job, class OnResult, class OnError>
    CancellationToken start(Job job, OnResult onResult, OnError onError)
    {
        return startErased(std::nullopt, erasedJob(std::move(job), std::move(onResult)),
                           std::function<void(std::exception_ptr)>(std::move(onError)), *pool_);
    }

    /// As `start`, but a later job with the same key supersedes this one: its
    /// token is cancelled and its result or error dropped.
    template <class Job, class OnResult, class OnError>
    CancellationToken startReplacing(const std::string& key, Job job, OnResult onResult, OnError onError)
    {
        return startErased(key, erasedJob(std::move(job), std::move(onResult)),
                           std::function<void(std::exception_ptr)>(std::move(onError)), *pool_);
    }

    /// As `start`, on the writer thread rather than the pool: its jobs run
    /// one at a time, in the order started, never behind a job of the pool.
    /// For a write that jobs of the pool block on; such a job never hops and
    /// never waits for a job of the pool.
    template <class Job, class OnResult, class OnError>
    CancellationToken startOnWriter(Job job, OnResult onResult, OnError onError)
    {
        return startErased(std::nullopt, erasedJob(std::move(job), std::move(onResult)),
                           std::function<void(std::exception_ptr)>(std::move(onError)), *writer_);
    }

    /// What queues a call on the UI thread from any thread without waiting
    /// for it (a worker telling the window that something moved); calls
    /// queued once the jobs close are dropped, and so are calls not yet run.
    std::function<void(std::function<void()>)> uiThreadPoster() const;
    /// Cancels every running job's token; results are still delivered.
    void cancelAll();
    /// Waits until no job runs on a worker or the writer; outcomes may still
    /// be queued. Only for jobs that never hop: a hop would wait for this very thread.
    void waitForWorkers();
    /// Jobs started and not yet delivered (or dropped).
    int pendingJobCount() const { return static_cast<int>(pending_.size()); }
    /// Cancels every token, releases every waiting hop with CancellationError,
    /// waits for the workers to end and drops every result not yet delivered.
    /// Starting a job afterwards does nothing. Safe to call twice.
    /// `WriterJob::leftToEnd`: the writer's job is not waited for (a quit that
    /// stopped a write it need not wait for); these jobs' end waits for it.
    enum class WriterJob { waitedFor, leftToEnd };
    void close(WriterJob writerJob = WriterJob::waitedFor);

private:
    /// Runs on the worker; returns what to call on the UI thread.
    using ErasedJob = std::function<std::function<void()>(Context&)>;

    template <class Job, class OnResult>
    static ErasedJob erasedJob(Job job, OnResult onResult)
    {
        return [job = std::move(job), onResult = std::move(onResult)](Context& context) mutable {
            using Value = std::invoke_result_t<Job&, Context&>;
            if constexpr (std::is_void_v<Value>) {
                job(context);
                return std::function<void()>([onResult = std::move(onResult)]() mutable { onResult(); });
            } else {
                auto value = std::make_shared<Value>(job(context));
                return std::function<void()>(
                    [onResult = std::move(onResult), value]() mutable { onResult(std::move(*value)); });
            }
        };
    }

    CancellationToken startErased(std::optional<std::string> key, ErasedJob job,
                                  std::function<void(std::exception_ptr)> onError, QThreadPool& pool);
    /// On the UI thread: hands the job's outcome over unless it was superseded or closed.
    void deliver(std::uint64_t jobID, const std::function<void()>& outcome);

    struct PendingJob {
        CancellationToken token;
        std::optional<std::string> key;
    };

    std::shared_ptr<AsyncJobsMailbox> mailbox_;
    std::unique_ptr<QThreadPool> pool_;
    /// One thread, started when first used.
    std::unique_ptr<QThreadPool> writer_;
    std::map<std::uint64_t, PendingJob> pending_;
    std::map<std::string, std::uint64_t> latestJobByKey_;
    std::uint64_t nextJobID_ = 1;
    bool closed_ = false;
};

/// What workers and the UI thread share: the object events are posted to, and
/// whether the jobs are closed. Guarded by `mutex`.
struct AsyncJobsMailbox {
    std::mutex mutex;
    std::condition_variable hopFinished;
    bool closed = false;
    /// Cancelled when the jobs close (a token guards itself).
    CancellationToken closing;
    /// Lives on the UI thread; destroyed on close, so posted calls not yet run are dropped.
    std::unique_ptr<QObject> receiver;
    QThread* uiThread = nullptr;

    /// Queues `call` on the UI thread; false (and nothing queued) once closed.
    bool post(std::function<void()> call);
};

} // namespace quendral

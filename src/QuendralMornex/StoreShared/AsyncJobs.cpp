#include "QuendralMornex/StoreShared/AsyncJobs.h"

#include <QMetaObject>
#include <QThreadPool>

namespace quendral {

bool AsyncJobsMailbox::post(std::function<void()> call)
{
    std::lock_guard guard(mutex);
    if (closed) return false;
    QMetaObject::invokeMethod(receiver.get(), std::move(call), Qt::QueuedConnection);
    return true;
}

const CancellationToken& AsyncJobs::Context::closing() const { return mailbox_->closing; }

std::function<void(std::function<void()>)> AsyncJobs::uiThreadPoster() const
{
    return [mailbox = mailbox_](std::function<void()> call) { mailbox->post(std::move(call)); };
}

void AsyncJobs::Context::hop(const std::function<void()>& work) const
{
    Q_ASSERT_X(QThread::currentThread() != mailbox_->uiThread, "AsyncJobs::Context::onUiThread",
               "a hop waits for the UI thread, so it must not be made from it");
    if (QThread::currentThread() == mailbox_->uiThread) {
        work();
        return;
    }
    struct HopState {
        bool done = false;
        std::exception_ptr error;
    };
    auto state = std::make_shared<HopState>();
    const bool posted = mailbox_->post([state, &work, mailbox = mailbox_] {
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard guard(mailbox->mutex);
        state->done = true;
        state->error = error;
        mailbox->hopFinished.notify_all();
    });
    if (!posted) throw CancellationError();
    std::unique_lock lock(mailbox_->mutex);
    mailbox_->hopFinished.wait(lock, [&] { return state->done || mailbox_->closed; });
    // Closed while waiting: the queued call is dropped with the receiver and
    // never touches `work`, which dies with this frame.
    if (!state->done) throw CancellationError();
    if (state->error) std::rethrow_exception(state->error);
}

AsyncJobs::AsyncJobs(int maximumWorkers, QThread::Priority workerPriority)
    : mailbox_(std::make_shared<AsyncJobsMailbox>()),
      pool_(std::make_unique<QThreadPool>()),
      writer_(std::make_unique<QThreadPool>())
{
    mailbox_->receiver = std::make_unique<QObject>();
    mailbox_->uiThread = QThread::currentThread();
    pool_->setMaxThreadCount(maximumWorkers);
    pool_->setThreadPriority(workerPriority);
    writer_->setMaxThreadCount(1);
    writer_->setThreadPriority(workerPriority);
}

AsyncJobs::~AsyncJobs() { close(); }

void AsyncJobs::waitForWorkers()
{
    pool_->waitForDone();
    writer_->waitForDone();
}

void AsyncJobs::cancelAll()
{
    for (const auto& [id, job] : pending_) job.token.cancel();
}

void AsyncJobs::close(WriterJob writerJob)
{
    if (closed_) return;
    closed_ = true;
    mailbox_->closing.cancel();
    cancelAll();
    {
        std::lock_guard guard(mailbox_->mutex);
        mailbox_->closed = true;
        mailbox_->hopFinished.notify_all();
    }
    pool_->waitForDone();
    if (writerJob == WriterJob::waitedFor) writer_->waitForDone();
    // Outcomes queued but not run go with their receiver.
    mailbox_->receiver.reset();
    pending_.clear();
    latestJobByKey_.clear();
}

CancellationToken AsyncJobs::startErased(std::optional<std::string> key, ErasedJob job,
                                         std::function<void(std::exception_ptr)> onError, QThreadPool& pool)
{
    CancellationToken token;
    if (closed_) {
        token.cancel();
        return token;
    }
    const std::uint64_t jobID = nextJobID_++;
    if (key) {
        if (const auto previous = latestJobByKey_.find(*key); previous != latestJobByKey_.end()) {
            if (const auto running = pending_.find(previous->second); running != pending_.end()) {
                running->second.token.cancel();
            }
        }
        latestJobByKey_[*key] = jobID;
    }
    pending_[jobID] = PendingJob{.token = token, .key = key};

    pool.start([this, mailbox = mailbox_, jobID, token, job = std::move(job), onError = std::move(onError)]() mutable {
        Context context(mailbox, token);
        std::function<void()> outcome;
        try {
            outcome = job(context);
        } catch (...) {
            outcome = [onError, error = std::current_exception()] {
                if (onError) onError(error);
            };
        }
        // `this` is only reached from the UI thread, and only while the
        // receiver (destroyed before `this`) still exists.
        mailbox->post([this, jobID, outcome = std::move(outcome)] { deliver(jobID, outcome); });
    });
    return token;
}

void AsyncJobs::deliver(std::uint64_t jobID, const std::function<void()>& outcome)
{
    const auto it = pending_.find(jobID);
    if (it == pending_.end()) return;
    bool superseded = false;
    if (it->second.key) {
        const auto latest = latestJobByKey_.find(*it->second.key);
        superseded = latest == latestJobByKey_.end() || latest->second != jobID;
        if (!superseded) latestJobByKey_.erase(latest);
    }
    pending_.erase(it);
    if (!superseded) outcome();
}

} // namespace quendral

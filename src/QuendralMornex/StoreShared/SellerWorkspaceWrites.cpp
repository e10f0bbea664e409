#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"

#include <algorithm>
#include <utility>

namespace quendral {

SellerWorkspaceWrites::SellerWorkspaceWrites() : shared_(std::make_shared<SellerWorkspaceWritesShared>()) {}

void SellerWorkspaceWrites::setOnChange(std::function<void()> onChange) { shared_->onChange = std::move(onChange); }

SellerWorkspaceWrites::Write::Write(std::shared_ptr<SellerWorkspaceWritesShared> shared, const Copying& planned,
                                    CancellationToken closing)
    : shared_(std::move(shared)), closing_(std::move(closing))
{
    outcome_->rows = planned.drafts;
    outcome_->progress = planned;
    closingCallback_ = closing_.onCancel([cancellation = cancellation_] { cancellation.cancel(); });
}

std::shared_ptr<SellerWorkspaceWrites::Write> SellerWorkspaceWrites::begin(const Copying& planned,
                                                                           const CancellationToken& closing)
{
    std::shared_ptr<Write> write(new Write(shared_, planned, closing));
    {
        const std::lock_guard lock(shared_->mutex);
        std::erase_if(shared_->writes, [](const SellerWorkspaceWritesShared::Entry& entry) {
            return entry.write.expired() && !entry.outcome->writing();
        });
        shared_->writes.push_back({.write = write, .outcome = write->outcome_, .cancellation = write->cancellation_});
        for (Watch* watch : shared_->watches) {
            write->outcome_->watched = true;
            watch->outcomes_.push_back(write->outcome_);
        }
        shared_->changed.notify_all();
    }
    shared_->changedNow();
    return write;
}

SellerWorkspaceWrites::Watch::Watch(std::shared_ptr<SellerWorkspaceWritesShared> shared) : shared_(std::move(shared)) {}

SellerWorkspaceWrites::Watch::~Watch()
{
    const std::lock_guard lock(shared_->mutex);
    std::erase(shared_->watches, this);
}

std::vector<std::shared_ptr<const SellerWorkspaceWrites::Outcome>> SellerWorkspaceWrites::Watch::outcomes() const
{
    const std::lock_guard lock(shared_->mutex);
    return outcomes_;
}

void SellerWorkspaceWrites::letGo(const std::vector<std::shared_ptr<const Outcome>>& outcomes)
{
    const std::lock_guard lock(shared_->mutex);
    for (const SellerWorkspaceWritesShared::Entry& entry : shared_->writes) {
        const bool given = std::find(outcomes.begin(), outcomes.end(), entry.outcome) != outcomes.end();
        if (given && entry.outcome->state == Outcome::State::underWay) entry.outcome->watched = false;
    }
}

std::shared_ptr<SellerWorkspaceWrites::Watch> SellerWorkspaceWrites::watch()
{
    std::shared_ptr<Watch> made(new Watch(shared_));
    const std::lock_guard lock(shared_->mutex);
    made->outcomes_ = copyingOutcomes();
    shared_->watches.push_back(made.get());
    return made;
}

void SellerWorkspaceWrites::Write::photoCopied()
{
    {
        const std::lock_guard lock(shared_->mutex);
        ++outcome_->progress.copiedPhotos;
        shared_->changed.notify_all();
    }
    shared_->changedNow();
}

void SellerWorkspaceWrites::Write::copied(std::function<void()> finish)
{
    {
        const std::lock_guard lock(shared_->mutex);
        finish_ = std::move(finish);
        outcome_->copying = false;
        shared_->changed.notify_all();
    }
    shared_->changedNow();
}

void SellerWorkspaceWrites::Write::finishIfNeeded()
{
    std::function<void()> finish;
    {
        const std::lock_guard lock(shared_->mutex);
        finish = std::exchange(finish_, nullptr);
    }
    if (finish) finish();
}

void SellerWorkspaceWrites::Write::recordQueued()
{
    const std::lock_guard lock(shared_->mutex);
    outcome_->recording = true;
    shared_->changed.notify_all();
}

void SellerWorkspaceWrites::Write::landed(std::set<Uuid> savedRowIDs, std::vector<DraftSaveFailedRow> failures)
{
    {
        const std::lock_guard lock(shared_->mutex);
        outcome_->state = Outcome::State::landed;
        outcome_->drafts = static_cast<int>(savedRowIDs.size());
        outcome_->savedRowIDs = std::move(savedRowIDs);
        outcome_->failures = std::move(failures);
        outcome_->recording = false;
        shared_->changed.notify_all();
    }
    shared_->changedNow();
}

bool SellerWorkspaceWrites::Write::watched() const
{
    const std::lock_guard lock(shared_->mutex);
    return outcome_->watched;
}

SellerWorkspaceWrites::Write::~Write()
{
    closing_.removeOnCancel(closingCallback_);
    // Its entry's Write has expired already, but the job counts as copying
    // until this says how it ended; a change waiting on it looks again.
    {
        const std::lock_guard lock(shared_->mutex);
        // A job that ends while still copying has stopped, its copies removed.
        if (outcome_->copying && outcome_->state == Outcome::State::underWay) outcome_->state = Outcome::State::stopped;
        outcome_->copying = false;
        outcome_->recording = false;
        shared_->changed.notify_all();
    }
    shared_->changedNow();
}

std::vector<std::shared_ptr<const SellerWorkspaceWrites::Outcome>> SellerWorkspaceWrites::copyingOutcomes() const
{
    std::vector<std::shared_ptr<const Outcome>> outcomes;
    const std::lock_guard lock(shared_->mutex);
    for (const SellerWorkspaceWritesShared::Entry& entry : shared_->writes) {
        if (!entry.outcome->writing()) continue;
        entry.outcome->watched = true;
        outcomes.push_back(entry.outcome);
    }
    return outcomes;
}

SellerWorkspaceWrites::Ended SellerWorkspaceWrites::ended(
    const std::vector<std::shared_ptr<const Outcome>>& outcomes) const
{
    Ended sum;
    const std::lock_guard lock(shared_->mutex);
    for (const std::shared_ptr<const Outcome>& outcome : outcomes) {
        switch (outcome->state) {
        case Outcome::State::underWay: break;
        case Outcome::State::stopped:
            ++sum.stopped;
            sum.stoppedRows += outcome->rows;
            break;
        case Outcome::State::landed:
            if (outcome->drafts > 0) {
                sum.savedDrafts += outcome->drafts;
                if (!outcome->failures.empty()) sum.partlyFailedRows += outcome->rows - outcome->drafts;
            } else {
                ++sum.failed;
                sum.failedRows += outcome->rows;
            }
            // The rows, not lines numbered as the job ended: a job that ends
            // after it takes its own rows out of the queue those numbers counted.
            sum.savedRowIDs.insert(outcome->savedRowIDs.begin(), outcome->savedRowIDs.end());
            sum.failures.insert(sum.failures.end(), outcome->failures.begin(), outcome->failures.end());
            break;
        }
    }
    return sum;
}

std::optional<SellerWorkspaceWrites::Copying> SellerWorkspaceWrites::copyingWrites(
    const SellerWorkspaceWritesShared& shared)
{
    std::optional<Copying> sum;
    for (const SellerWorkspaceWritesShared::Entry& entry : shared.writes) {
        const Outcome& outcome = *entry.outcome;
        if (!outcome.writing()) continue;
        if (!sum) sum.emplace();
        sum->drafts += outcome.progress.drafts;
        sum->photos += outcome.progress.photos;
        sum->copiedPhotos += outcome.progress.copiedPhotos;
    }
    return sum;
}

std::optional<SellerWorkspaceWrites::Copying> SellerWorkspaceWrites::copying() const
{
    const std::lock_guard lock(shared_->mutex);
    return copyingWrites(*shared_);
}

void SellerWorkspaceWrites::cancelCopying()
{
    std::vector<CancellationToken> cancelled;
    {
        const std::lock_guard lock(shared_->mutex);
        for (const SellerWorkspaceWritesShared::Entry& entry : shared_->writes) {
            if (entry.outcome->copying) cancelled.push_back(entry.cancellation);
        }
    }
    for (const CancellationToken& token : cancelled) token.cancel();
}

void SellerWorkspaceWrites::waitWhileCopying(const CancellationToken& token,
                                             const std::function<void(const Copying&)>& progressed) const
{
    const std::shared_ptr<SellerWorkspaceWritesShared> shared = shared_;
    struct Woken {
        const CancellationToken& token;
        int callback;
        ~Woken() { token.removeOnCancel(callback); }
    } const woken{token, token.onCancel([shared] {
                      const std::lock_guard lock(shared->mutex);
                      shared->changed.notify_all();
                  })};
    std::optional<Copying> shown;
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (token.isCancelled()) throw CancellationError();
        const std::optional<Copying> now = copyingWrites(*shared);
        if (!now) return;
        if (now != shown) {
            shown = now;
            lock.unlock();
            if (progressed) progressed(*now);
            lock.lock();
            continue;
        }
        shared->changed.wait(lock);
    }
}

void SellerWorkspaceWrites::finishCopied()
{
    std::vector<std::shared_ptr<Write>> ready;
    {
        const std::lock_guard lock(shared_->mutex);
        for (const SellerWorkspaceWritesShared::Entry& entry : shared_->writes) {
            std::shared_ptr<Write> write = entry.write.lock();
            if (write && !entry.outcome->copying) ready.push_back(std::move(write));
        }
    }
    for (const std::shared_ptr<Write>& write : ready) write->finishIfNeeded();
}

} // namespace quendral

#include "QuendralMornex/MassUpdate/MassUpdateApplyRun.h"

#include <QElapsedTimer>

namespace quendral {

MassUpdateApplyRun::MassUpdateApplyRun(std::vector<Uuid> ids, Steps steps, std::chrono::microseconds turnBudget,
                                       QObject* parent)
    : QObject(parent), ids_(std::move(ids)), steps_(std::move(steps)), turnBudget_(turnBudget)
{
    nextTurn_.setSingleShot(true);
    nextTurn_.setInterval(0);
    connect(&nextTurn_, &QTimer::timeout, this, [this] { runTurn(false); });
}

void MassUpdateApplyRun::start() { runTurn(false); }

void MassUpdateApplyRun::finishNow()
{
    if (finished_) return;
    // Called from inside a turn (a draft's update or a finishing step that
    // makes the store switch away), the turn itself goes on to the end.
    if (inTurn_) {
        finishInThisTurn_ = true;
        return;
    }
    nextTurn_.stop();
    runTurn(true);
}

void MassUpdateApplyRun::runTurn(bool untilDone)
{
    if (finished_ || inTurn_) return;
    inTurn_ = true;
    finishInThisTurn_ = untilDone;
    QElapsedTimer clock;
    clock.start();
    const auto budgetNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(turnBudget_).count();
    const std::size_t firstOfTurn = next_;
    std::vector<Uuid> changed;
    while (next_ < ids_.size()) {
        const Uuid& id = ids_[next_++];
        if (steps_.update && steps_.update(id)) changed.push_back(id);
        if (!finishInThisTurn_ && clock.nsecsElapsed() >= budgetNanoseconds) break;
    }
    if (!changed.empty() && steps_.afterTurn) steps_.afterTurn(changed);
    // A finishing step starts in a turn of its own, or in one that has most of
    // its time left, so that its work is not added to a full turn's.
    bool workedThisTurn = next_ > firstOfTurn;
    while (next_ == ids_.size() && nextFinishingStep_ < steps_.finishing.size()) {
        if (workedThisTurn && !finishInThisTurn_ && clock.nsecsElapsed() >= budgetNanoseconds / 2) break;
        workedThisTurn = true;
        const std::function<void()>& step = steps_.finishing[nextFinishingStep_++];
        if (step) step();
    }
    inTurn_ = false;
    if (next_ < ids_.size() || nextFinishingStep_ < steps_.finishing.size()) {
        nextTurn_.start();
        emit progressed();
        return;
    }
    finished_ = true;
    emit finished();
}

} // namespace quendral

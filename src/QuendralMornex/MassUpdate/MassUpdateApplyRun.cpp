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
    // Called from inside a turn (a draft's update that makes the store switch
    // away), the turn itself goes on to the end.
    if (finished_ || inTurn_) return;
    nextTurn_.stop();
    runTurn(true);
}

void MassUpdateApplyRun::runTurn(bool untilDone)
{
    if (finished_ || inTurn_) return;
    inTurn_ = true;
    QElapsedTimer clock;
    clock.start();
    const auto budgetNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(turnBudget_).count();
    std::vector<Uuid> changed;
    while (next_ < ids_.size()) {
        const Uuid& id = ids_[next_++];
        if (steps_.update && steps_.update(id)) changed.push_back(id);
        if (!untilDone && clock.nsecsElapsed() >= budgetNanoseconds) break;
    }
    if (!changed.empty() && steps_.afterTurn) steps_.afterTurn(changed);
    inTurn_ = false;
    if (next_ < ids_.size()) {
        nextTurn_.start();
        emit progressed();
        return;
    }
    finished_ = true;
    if (steps_.finish) steps_.finish();
    emit finished();
}

} // namespace quendral

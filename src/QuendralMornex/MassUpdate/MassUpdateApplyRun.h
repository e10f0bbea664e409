#pragma once
// One mass update spread over turns of the event loop: each turn updates
// drafts until its few milliseconds are spent, so the window keeps drawing
// and answering while hundreds of drafts with their versions are updated.
// What a draft's update is, and what happens after each turn and at the end,
// is the owner's; the run only paces it.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

class MassUpdateApplyRun : public QObject {
    Q_OBJECT

public:
    struct Steps {
        /// Updates one draft or row; answers whether it changed.
        std::function<bool(const Uuid& id)> update;
        /// After each turn that changed anything, with the ids it changed.
        std::function<void(const std::vector<Uuid>& changedIDs)> afterTurn;
        /// After the last id, each in a turn of its own: the closing work of
        /// a large update (the store's one announcement, the result) would
        /// otherwise add up to one long stall.
        std::vector<std::function<void()>> finishing;
    };

    /// A turn ends once `turnBudget` is spent; it updates one draft at least.
    MassUpdateApplyRun(std::vector<Uuid> ids, Steps steps, std::chrono::microseconds turnBudget,
                       QObject* parent = nullptr);

    /// Runs the first turn now; the others follow on the event loop.
    void start();
    /// Updates every draft still to do and runs every finishing step at once: for the moments
    /// (quitting, another workspace, a reset) that cannot wait for the turns.
    void finishNow();

    std::size_t doneCount() const { return next_; }
    std::size_t totalCount() const { return ids_.size(); }
    bool isFinished() const { return finished_; }

signals:
    /// After each turn.
    void progressed();
    /// After the last finishing step; the run may be deleted from here on.
    void finished();

private:
    void runTurn(bool untilDone);

    std::vector<Uuid> ids_;
    Steps steps_;
    std::chrono::microseconds turnBudget_;
    std::size_t next_ = 0;
    std::size_t nextFinishingStep_ = 0;
    bool finished_ = false;
    bool inTurn_ = false;
    bool finishInThisTurn_ = false;
    QTimer nextTurn_;
};

} // namespace quendral

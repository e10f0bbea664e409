#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosaveTimers.h"

#include <QTimer>

#include <utility>

namespace quendral {

struct QtSavedDraftAutosaveTimerSource::Entry {
    QTimer timer;
    Fire fire;
};

QtSavedDraftAutosaveTimerSource::QtSavedDraftAutosaveTimerSource() = default;
QtSavedDraftAutosaveTimerSource::~QtSavedDraftAutosaveTimerSource() = default;

void QtSavedDraftAutosaveTimerSource::start(const Uuid& draftID, std::chrono::milliseconds delay, Fire fire)
{
    auto& entry = timers_[draftID];
    if (!entry) {
        entry = std::make_unique<Entry>();
        entry->timer.setSingleShot(true);
        entry->timer.setTimerType(Qt::PreciseTimer);
        Entry* raw = entry.get();
        // A copy runs, so the callback may restart or stop this very timer.
        QObject::connect(&raw->timer, &QTimer::timeout, [raw] {
            const Fire due = raw->fire;
            if (due) due();
        });
    }
    entry->fire = std::move(fire);
    entry->timer.start(delay);
}

void QtSavedDraftAutosaveTimerSource::stop(const Uuid& draftID)
{
    // The entry stays: a timer's own timeout may be what calls this.
    if (const auto found = timers_.find(draftID); found != timers_.end()) {
        found->second->timer.stop();
        found->second->fire = nullptr;
    }
}

bool QtSavedDraftAutosaveTimerSource::isRunning(const Uuid& draftID) const
{
    const auto found = timers_.find(draftID);
    return found != timers_.end() && found->second->timer.isActive();
}

} // namespace quendral

#pragma once
// Where the saved-draft autosave gets its timers: one one-shot timer per
// draft, restarted by every edit. The application uses monotonic QTimers; a
// test hands in a source whose time it moves itself, so a table of edits
// "0.5 s apart for 5 s" runs in no time and always the same way.

#include <QObject>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "QuendralFoundation/Uuid.h"

class QTimer;

namespace quendral {

class SavedDraftAutosaveTimerSource {
public:
    using Fire = std::function<void()>;

    virtual ~SavedDraftAutosaveTimerSource() = default;
    /// Starts (or restarts) the draft's timer; `fire` runs once on the UI
    /// thread after `delay`, unless the timer is stopped or started again first.
    virtual void start(const Uuid& draftID, std::chrono::milliseconds delay, Fire fire) = 0;
    /// Stops the draft's timer; nothing when it has none.
    virtual void stop(const Uuid& draftID) = 0;
    /// The draft has a timer that has not fired yet.
    virtual bool isRunning(const Uuid& draftID) const = 0;
};

/// A single-shot, precise QTimer per draft, on the monotonic clock Qt's timers run on.
class QtSavedDraftAutosaveTimerSource final : public SavedDraftAutosaveTimerSource {
public:
    QtSavedDraftAutosaveTimerSource();
    ~QtSavedDraftAutosaveTimerSource() override;

    void start(const Uuid& draftID, std::chrono::milliseconds delay, Fire fire) override;
    void stop(const Uuid& draftID) override;
    bool isRunning(const Uuid& draftID) const override;

private:
    struct Entry;
    std::map<Uuid, std::unique_ptr<Entry>> timers_;
};

} // namespace quendral

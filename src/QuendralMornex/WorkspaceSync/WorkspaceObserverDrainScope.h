#pragma once
// The observer's rule that handlers never run inside one another: a handler
// runs inside a drain scope, and whoever finds one open leaves its change to
// the drain that follows. Shared by the observer's own files.

namespace quendral {

/// Keeps `draining` set while a handler runs, and clears it however the handler ends.
class WorkspaceObserverDrainScope {
public:
    explicit WorkspaceObserverDrainScope(bool& draining) : draining_(draining), outermost_(!draining)
    {
        draining_ = true;
    }
    ~WorkspaceObserverDrainScope()
    {
        if (outermost_) draining_ = false;
    }
    WorkspaceObserverDrainScope(const WorkspaceObserverDrainScope&) = delete;
    WorkspaceObserverDrainScope& operator=(const WorkspaceObserverDrainScope&) = delete;
    bool isOutermost() const { return outermost_; }

private:
    bool& draining_;
    bool outermost_;
};

} // namespace quendral

#pragma once
// What the main window's frame (navigation, hero bar, root layout) reads, in
// one place: the snapshot of the view's state and the store's figures its
// rules decide from, and the signals after which it must read again.

#include <functional>

#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

class QObject;

namespace quendral {

class AppStore;
class MainViewState;

namespace MainWindowInputs {

WorkspaceNavigationState workspaceNavigationState(const AppStore& store, const MainViewState& viewState);

/// Calls `changed` (on `receiver`'s thread, so it dies with it) after every
/// change of the store or the view that the frame shows.
void connectChanges(QObject* receiver, AppStore& store, MainViewState& viewState, const std::function<void()>& changed);

} // namespace MainWindowInputs
} // namespace quendral

/*
 * Answers the root layout's questions by recomputing them from the store and the view state on
 * each call; it caches nothing. The getters build one state, pass it with the store's operation
 * locks to RootWorkspaceRules, and translate the verdict into values QML can bind to. Every
 * watched change is passed on as the one changed() signal, without checking whether an answer
 * moved.
 */
#include "QuendralMornex/MainWindow/RootWorkspace.h"

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/MainWindow/MainWindowInputs.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

RootWorkspace::RootWorkspace(AppStore& store, MainViewState& viewState, QObject* parent)
    : QObject(parent), store_(store), viewState_(viewState)
{
    MainWindowInputs::connectChanges(this, store_, viewState_, [this] { emit changed(); });
}

RootWorkspaceRules::RootWorkspaceState RootWorkspace::state() const
{
    // One snapshot serves the mode, the post-run decision and the preset, so the three cannot
    // disagree within a state.
    const WorkspaceNavigationState navigation = MainWindowInputs::workspaceNavigationState(store_, viewState_);
    const DraftOperationsViewState& operations = viewState_.operationsState();
    return {
        .mainScreenMode = navigation.mainScreenMode,
        .hasDraftCategoryChangeOverlay = operations.draftCategoryChangeOverlayContext.has_value(),
        .hasDraftPublishOverlay = operations.draftPublishOverlayContext.has_value(),
        .hasDraftFillPhotoSelection = operations.draftFillPhotoSelectionContext.has_value(),
        .isHydratingPostRunDraftPool = viewState_.draftsState().isHydratingPostRunDraftPool,
        .shouldShowPostRunListingWorkspace = WorkspaceNavigationRules::shouldShowPostRunListingWorkspace(navigation),
        .selectedWorkflowPresetID = WorkspaceNavigationRules::selectedWorkflowPresetID(navigation),
    };
}

bool RootWorkspace::isWorkspaceDisabled() const
{
    return RootWorkspaceRules::isWorkspaceDisabled(state(), store_.operationLocks());
}

RootWorkspaceRules::WorkspaceOverlay RootWorkspace::overlay() const
{
    // Takes the same two inputs as isWorkspaceDisabled(), so the overlay and the disabled state
    // follow from the same facts.
    return RootWorkspaceRules::workspaceOverlay(state(), store_.operationLocks());
}

int RootWorkspace::overlayKindValue() const
{
    // Maps the rules' enum to the one registered with Q_ENUM. There is no default case, so the
    // compiler can warn about a new kind; the return after the switch covers values outside the
    // enum.
    switch (overlay().kind) {
    case RootWorkspaceRules::OverlayKind::none: return NoOverlay;
    case RootWorkspaceRules::OverlayKind::draftPublish: return DraftPublishOverlay;
    case RootWorkspaceRules::OverlayKind::draftCategoryChange: return DraftCategoryChangeOverlay;
    case RootWorkspaceRules::OverlayKind::postRunDraftPoolHydration: return DraftPoolHydrationOverlay;
    case RootWorkspaceRules::OverlayKind::blockingOperation: return BlockingOverlay;
    }
    return NoOverlay;
}

QString RootWorkspace::overlayTitle() const
{
    const auto current = overlay();
    const DraftOperationsViewState& operations = viewState_.operationsState();
    switch (current.kind) {
    case RootWorkspaceRules::OverlayKind::none: return {};
    case RootWorkspaceRules::OverlayKind::draftPublish:
        // The context is dereferenced untested. This relies on the rules choosing the kind only
        // when state() reported that context as present; the category change and the blocking
        // operation below rely on the same.
        return QString::fromStdString(operations.draftPublishOverlayContext->title);
    case RootWorkspaceRules::OverlayKind::draftCategoryChange:
        return QString::fromStdString(operations.draftCategoryChangeOverlayContext->title);
    case RootWorkspaceRules::OverlayKind::postRunDraftPoolHydration: return QStringLiteral("Preparing drafts");
    case RootWorkspaceRules::OverlayKind::blockingOperation: return QString::fromStdString(current.operation->title);
    }
    return {};
}

int RootWorkspace::overlayStackingOrder() const { return overlay().stackingOrder; }

QString RootWorkspace::cancelableOverlayOperationID() const
{
    const auto current = overlay();
    if (!current.operation || !current.operation->isCancelable) return {};
    // Being cancelable is not enough: an operation whose status has left running yields an empty
    // ID even while its overlay is still up.
    if (current.operation->status.kind != AppOperationStatus::Kind::running) return {};
    return QString::fromStdString(current.operation->id.uuidString());
}

bool RootWorkspace::showsActivityCenter() const { return viewState_.shellState().showingActivityCenter; }

bool RootWorkspace::showsPhotoChooser() const
{
    return viewState_.operationsState().draftFillPhotoSelectionContext.has_value();
}

} // namespace quendral

#include "QuendralMornex/Shell/RootWorkspace.h"

#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/MainWindowInputs.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

RootWorkspace::RootWorkspace(AppStore& store, ContentView& view, QObject* parent)
    : QObject(parent), store_(store), view_(view)
{
    MainWindowInputs::connectChanges(this, store_, view_, [this] { emit changed(); });
}

RootWorkspaceRules::RootWorkspaceState RootWorkspace::state() const
{
    const WorkspaceNavigationState navigation = MainWindowInputs::workspaceNavigationState(store_, view_);
    const DraftOperationsViewState& operations = view_.viewState().operationsState();
    return {
        .mainScreenMode = navigation.mainScreenMode,
        .hasDraftCategoryChangeOverlay = operations.draftCategoryChangeOverlayContext.has_value(),
        .hasDraftPublishOverlay = operations.draftPublishOverlayContext.has_value(),
        .hasDraftFillPhotoSelection = operations.draftFillPhotoSelectionContext.has_value(),
        .isHydratingPostRunDraftPool = view_.viewState().draftsState().isHydratingPostRunDraftPool,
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
    return RootWorkspaceRules::workspaceOverlay(state(), store_.operationLocks());
}

int RootWorkspace::overlayKindValue() const
{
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
    const DraftOperationsViewState& operations = view_.viewState().operationsState();
    switch (current.kind) {
    case RootWorkspaceRules::OverlayKind::none: return {};
    case RootWorkspaceRules::OverlayKind::draftPublish:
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
    if (current.operation->status.kind != AppOperationStatus::Kind::running) return {};
    return QString::fromStdString(current.operation->id.uuidString());
}

bool RootWorkspace::showsActivityCenter() const { return view_.viewState().shellState().showingActivityCenter; }

bool RootWorkspace::showsPhotoChooser() const
{
    return view_.viewState().operationsState().draftFillPhotoSelectionContext.has_value();
}

} // namespace quendral

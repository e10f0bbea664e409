// The main view's side of the run activity views: what the overlay card is
// handed (the root layout's overlay choice, the publish and category change
// contexts) and where its stops go, and when it looks again.
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

OverlayCard::Wiring ContentView::wireOverlayCard()
{
    connect(&rootWorkspace_, &RootWorkspace::changed, this, [this] { overlayCard_.refresh(); });
    connect(&viewState_, &MainViewState::operationsStateChanged, this,
            [this](const DraftOperationsViewState&) { overlayCard_.refresh(); });
    return {
        .overlay = [this] { return rootWorkspace_.overlay(); },
        .publishContext = [this] { return viewState_.operationsState().draftPublishOverlayContext; },
        .isPublishCancellationRequested =
            [this] { return viewState_.operationsState().draftPublishCancellationRequested; },
        .categoryChange = [this]() -> std::optional<OverlayCard::CategoryChange> {
            const auto& context = viewState_.operationsState().draftCategoryChangeOverlayContext;
            if (!context) return std::nullopt;
            return OverlayCard::CategoryChange{context->title, context->detail};
        },
        .requestDraftPublishCancellation = [this] { requestDraftPublishCancellation(); },
        .cancelOperation = [this](const AppOperationLock& lock) { cancelOperation(lock); },
    };
}

} // namespace quendral

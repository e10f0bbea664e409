// Fill Blank Specifics for saved and post-run drafts: the fill reads and
// writes the drafts' working copies, names the provider each draft's editor
// chose, is what the draft queue opens the photo choice through, and starts
// when that choice is confirmed.

#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/SpecificsFill/DraftSpecificsFill.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"

namespace quendral {

void ContentView::makeDraftSpecificsFill()
{
    DraftSpecificsFill::Wiring wiring{
        .savedDraftSnapshot =
            [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                return draftWorkingCopies_.savedDraftSnapshot(draftID, fallback);
            },
        .setSavedDraftWorkingSnapshot =
            [this](const Uuid& draftID, const ListingEditorSnapshot& snapshot, const ListingEditorSnapshot& fallback) {
                draftWorkingCopies_.setSavedDraftWorkingSnapshot(draftID, snapshot, fallback);
            },
        .postRunFallbackSnapshot =
            [this](const RowRunResult& result) { return draftWorkflows_.postRunFallbackSnapshot(result); },
        .draftEditorLLMProvider = [this](const Uuid& draftID) -> std::optional<LLMProvider> {
            return draftWorkflows_.draftEditorLLMProvider(draftID);
        },
        // The saved draft editor shows the selected draft; the run workspace the expanded queue row.
        .shownDraftID = [this]() -> std::optional<Uuid> {
            switch (viewState_.shellState().mainScreenMode) {
            case MainScreenMode::drafts: return viewState_.draftsState().selectedSavedDraftID;
            case MainScreenMode::draftBuilder: return viewState_.shellState().expandedRunRowID;
            default: return std::nullopt;
            }
        },
    };
    draftSpecificsFill_ = std::make_unique<DraftSpecificsFill>(viewState_, store_, std::move(wiring), this);
    draftWorkflows_.wiring().presentDraftFillPhotoSelection = [this](const DraftFillPhotoSelectionContext& context) {
        draftSpecificsFill_->presentDraftFillPhotoSelection(context);
    };
    // The draft photo choice's confirm (made before this) starts the fill, which closes the choice first.
    connect(draftFillPhotoChoice_.get(), &FillPhotoChoice::confirmed, draftSpecificsFill_.get(),
            [this](const DraftFillPhotoSelectionContext& context, const std::vector<SavedDraftImage>& selectedImages) {
                draftSpecificsFill_->performDraftFillPhotoSelection(context, selectedImages);
            });
}

} // namespace quendral

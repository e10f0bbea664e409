// The draft queue's edit action bar and photo gallery: the bar reads the
// working copies and saves through the queue's save orchestration; its
// readiness is the one the detail pane shows, judged with the seller's
// marketplace and the row's photos as the draft's.

#include <utility>
#include <vector>

#include "QuendralMornex/DraftQueue/PostRunDraftEditActionBar.h"
#include "QuendralMornex/DraftQueue/PostRunDraftPhotoGallery.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral {

void ContentView::makePostRunDraftEditing()
{
    PostRunDraftEditActionBar::Wiring bar{
        .workingSnapshot =
            [this](const Uuid& rowID, const ListingEditorSnapshot& fallback) {
                return draftWorkingCopies_.savedDraftSnapshot(rowID, fallback);
            },
        .readiness =
            [this](const ImageRow& row, const ListingEditorSnapshot& snapshot) {
                std::vector<SavedDraftImage> images;
                images.reserve(row.images.size());
                for (const ImportedImage& photo : row.images) {
                    images.emplace_back(photo.id, photo.originalFilename, photo.storedFilename, photo.rotationDegrees);
                }
                const std::optional<TradingShippingDetailsSnapshot> noLegacyShipping;
                return store_.sellerMarketplaceListingReadiness(
                    {.snapshot = snapshot,
                     .images = images,
                     .legacyShippingDetails = noLegacyShipping,
                     .legacyTradingValidationMode = LegacyTradingValidationMode::fullDraft,
                     .environment = EbayEnvironment::production},
                    store_.draftReadinessEvaluatorDependencies());
            },
        .startDraftSave =
            [this](const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshots) {
                draftSaveOrchestration_.startDraftSave(rowIDs, snapshots);
            },
    };
    postRunDraftEditActionBar_ = std::make_unique<PostRunDraftEditActionBar>(viewState_, store_, draftWorkflows_,
                                                                             std::move(bar));
    postRunDraftPhotoGallery_ = std::make_unique<PostRunDraftPhotoGallery>(viewState_, store_, dragState_);
}

} // namespace quendral

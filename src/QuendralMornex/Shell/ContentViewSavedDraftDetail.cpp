// The saved draft detail's wiring: the editor sections it opens for the draft
// shown, the category picker, the publish confirmation, the editor's AI
// provider and autosave line, and the importers' staging for dropped files.

#include <utility>

#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/SavedDrafts/SavedDraftActionBar.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/SavedDrafts/SavedDraftPhotoSource.h"
#include "QuendralMornex/SavedDrafts/SavedDraftReadinessStatus.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/SpecificsFill/DraftSpecificsFill.h"

namespace quendral {

void ContentView::makeSavedDraftDetail()
{
    savedDraftDetail_ = std::make_unique<SavedDraftDetail>(viewState_, store_, draftWorkingCopies_);
    SavedDraftDetail& detail = *savedDraftDetail_;
    SavedDraftDetail::Wiring& wiring = detail.wiring();
    wiring.openSections = [this](const Uuid& draftID, const QString& marketplaceID) {
        const QString id = QString::fromStdString(draftID.uuidString());
        draftItemSections_.openDraft(id);
        draftPricingSection_.openDraft(id);
        draftShippingSection_.openDraft(id, marketplaceID);
    };
    wiring.liveReadiness = [this](const SavedListingDraft& draft) {
        return workspaceChanges_->liveSavedDraftReadiness(draft);
    };
    wiring.closeSections = [this] {
        draftItemSections_.close();
        draftPricingSection_.close();
        draftShippingSection_.close();
    };
    wiring.setCategoryActionDisabled = [this](bool disabled) {
        draftItemSections_.setCategoryActionDisabled(disabled);
    };
    // "Change" on the category card of the draft shown opens the picker over its working snapshot.
    connect(&draftItemSections_, &DraftItemSections::categoryChangeRequested, &detail, [this](const QString& draftID) {
        const SavedListingDraft* draft = savedDraftDetail_->shownDraft();
        if (!draft || QString::fromStdString(draft->id.uuidString()) != draftID) return;
        draftPublishWiring_.presentSavedDraftCategoryPicker(*draft, savedDraftDetail_->liveSnapshot());
    });

    savedDraftReadinessStatus_ = std::make_unique<SavedDraftReadinessStatus>();
    connect(&detail, &SavedDraftDetail::refreshed, savedDraftReadinessStatus_.get(),
            [this] { savedDraftReadinessStatus_->show(savedDraftDetail_->readiness()); });

    savedDraftActionBar_ = std::make_unique<SavedDraftActionBar>(viewState_, store_, detail, draftWorkingCopies_,
                                                                 savedDraftAutosave_);
    SavedDraftActionBar::Wiring& bar = savedDraftActionBar_->wiring();
    bar.presentPublishConfirmation = [this](const Uuid& draftID) {
        draftPublishWiring_.presentSavedDraftPublishConfirmation(draftID);
    };
    bar.draftEditorLLMProvider = [this](const Uuid& draftID) {
        return draftWorkflows_.draftEditorLLMProvider(draftID);
    };
    bar.setDraftEditorLLMProvider = [this](LLMProvider provider, const Uuid& draftID) {
        draftWorkflows_.setDraftEditorLLMProvider(provider, draftID);
    };
    bar.autosaveDetail = [this](const SavedListingDraft& draft) {
        auto line = draftWorkflows_.savedDraftAutosaveDetailConfiguration(
            draft, draftWorkingCopies_.hasPendingSavedDraftChanges(draft));
        return std::make_pair(std::move(line.text), line.tint);
    };
    bar.presentDraftFillPhotoSelection = [this](DraftFillPhotoSelectionContext context) {
        draftSpecificsFill_->presentDraftFillPhotoSelection(context);
    };

    auto photoSource = std::make_unique<SavedDraftPhotoSource>(viewState_, store_, draftWorkingCopies_, detail,
                                                               dragState_);
    photoSource->setStageFiles([this](const Uuid& draftID, const std::vector<std::filesystem::path>& files) {
        importers_->stageIntoDraftPhotos(draftID, files);
    });
    savedDraftPhotoGallery_ = std::make_unique<DraftPhotoGallery>(viewState_, std::move(photoSource));
    // Imported photos (the file panel's) queue the draft's autosave like every photo change.
    connect(importers_, &WorkspaceImporters::savedDraftAutosaveRequested, savedDraftPhotoGallery_.get(),
            [this](const Uuid& draftID) { savedDraftAutosave_.queueSavedDraftAutosave(draftID); });
    // Everything reads the state as it is now that the wiring is in place.
    detail.refresh();
}

} // namespace quendral

#pragma once
// The view's side of a saved draft's publish and category change: opens the
// publish confirmation for one saved draft or the drafts ticked for bulk
// work, and opens the category picker. The confirmed publish goes from the
// confirmation dialog to the draft workflows' publishing backend
// (DraftWorkflows/DraftPublishing), which runs it as one job with every
// closure the publishing coordinators need. It also takes the seller from an
// operation in the activity centre to where its object lives, and closes the
// category-change overlay.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;
class DraftPublishing;

class DraftPublishWiring : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the publish wiring.")

public:
    /// All three outlive the wiring.
    DraftPublishWiring(MainViewState& viewState, AppStore& store, DraftPublishing& publishing,
                       QObject* parent = nullptr);

    // --- Confirmations and pickers -----------------------------------------------------------

    /// The publish button of a saved draft's edit bar.
    void presentSavedDraftPublishConfirmation(const Uuid& draftID);
    /// The bulk publish button: the ticked drafts in the store's order, or
    /// "Select at least one draft." in the bulk status line when none is ticked.
    void presentSavedDraftBulkPublishConfirmation();
    /// The category control of a saved draft: the picker over the stored
    /// category list, or the store's error message when there is none.
    void presentSavedDraftCategoryPicker(const SavedListingDraft& draft, const ListingEditorSnapshot& snapshot);
    /// Where the picker's suggestions come from: the category change's one
    /// rule, handed in by the main view. Without it the picker offers none.
    void setDraftCategorySelectionDependencies(
        std::function<DraftCategorySelectionCoordinator::Dependencies()> dependencies)
    {
        draftCategorySelectionDependencies_ = std::move(dependencies);
    }

    // --- The category change -----------------------------------------------------------------------

    /// Finishes the category change's lock and closes its overlay, only when
    /// the overlay shown is the one of `targetID`.
    void endDraftCategoryChangeOverlay(const Uuid& targetID, const AppOperationStatus& status,
                                       const std::optional<std::string>& detail);

private:
    MainViewState& viewState_;
    AppStore& store_;
    DraftPublishing& publishing_;
    std::function<DraftCategorySelectionCoordinator::Dependencies()> draftCategorySelectionDependencies_;
};

} // namespace quendral

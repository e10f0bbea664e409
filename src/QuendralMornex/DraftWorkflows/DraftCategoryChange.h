#pragma once
// Moving one draft (a saved draft, or a row of the draft queue) to the
// category the seller picked: the draft is rebuilt for the new category's
// fields, which may ask eBay and a vision model, under a blocking overlay and
// an operation lock, with the draft marked busy so a second pick waits for the
// first. The rebuild runs as one job of the store's AsyncJobs; every read or
// change of the view and the store hops to the UI thread. The rebuilt listing
// becomes the draft's working copy (a saved draft's autosave writes it); a
// failure leaves the draft as it was and says why in its status line, in the
// store's error and in the finished lock.

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkingCopyAccess.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;

class DraftCategoryChange : public QObject {
    Q_OBJECT

public:
    /// What the main view hands in of its other screens.
    struct Hooks {
        /// The AI provider the draft's editor has chosen; none: the profile's.
        std::function<std::optional<LLMProvider>(const Uuid& draftID)> draftEditorLLMProvider;
        /// Finishes the change's lock and closes its overlay when the overlay
        /// is the one of `targetID`.
        std::function<void(const Uuid& targetID, const AppOperationStatus& status,
                           const std::optional<std::string>& detail)>
            endDraftCategoryChangeOverlay;
    };

    /// Both outlive the category change.
    DraftCategoryChange(MainViewState& view, AppStore& store, DraftWorkingCopyAccess workingCopies,
                        QObject* parent = nullptr);

    Hooks& hooks() { return hooks_; }

    /// The picker's choice for a saved draft or a queue row. Closes the
    /// picker; does nothing more when the category is the draft's own, when
    /// the id names neither a saved draft nor a row whose run succeeded, or
    /// while that draft's change runs.
    void applyDraftCategorySelection(const Uuid& draftID, const EbayCategoryOption& selectedCategory);

    /// The category picker's suggestions over the stored leaf list (read
    /// through the store's shared handle: no network).
    DraftCategorySelectionCoordinator::Dependencies draftCategorySelectionDependencies();

    /// On the change's worker: the store's rebuild, which hops for its own state.
    static DraftCategoryChangeCoordinator::SavedDependencies savedDraftCategoryChangeDependencies(
        const AsyncJobs::Context& job, AppStore& store);
    static DraftCategoryChangeCoordinator::PostRunDependencies postRunDraftCategoryChangeDependencies(
        const AsyncJobs::Context& job, AppStore& store);

signals:
    /// A change ended and its outcome is applied.
    void draftCategoryChangeFinished(const quendral::Uuid& draftID);

private:
    enum class Target { savedDraft, postRunDraft };
    void beginOverlayAndLock(const Uuid& draftID, AppOperationKind kind, const AppOperationScope& scope,
                             const std::string& detail);
    void finishChange(Target target, const Uuid& draftID, const DraftCategoryChangeExecutionResult& result);

    MainViewState& view_;
    AppStore& store_;
    DraftWorkingCopyAccess workingCopies_;
    Hooks hooks_;
};

} // namespace quendral

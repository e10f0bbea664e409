#pragma once
// Fill Blank Specifics for a saved draft or a draft of the last run: opens the
// photo choice, and once the seller has chosen, asks the store to fill the
// draft's blank item specifics from those photos. The fill runs as one job of
// the store's AsyncJobs; the shared workflow's status line, running set,
// result alert and error reach the main view's state through hops to the UI
// thread. The filled listing becomes the draft's working copy (a saved
// draft's autosave writes it later); nothing here saves or publishes.
//
// A draft is claimed in its running set on the UI thread before the job
// starts, so a second fill of the same draft, however fast it follows, finds
// it busy and does nothing.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/DraftPhotoContexts.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralWorkflowCore/SpecificsFill/DraftSpecificsFillWorkflowCoordinator.h"

namespace quendral {

struct ResolvedLLMConfiguration;

class AppStore;
class MainViewState;
struct DraftOperationsViewState;
struct ListingBlankSpecificsFillResult;

class DraftSpecificsFill : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its draft fills.")

    Q_PROPERTY(QString progressTitle READ progressTitle CONSTANT)
    Q_PROPERTY(QString progressMessage READ progressMessage CONSTANT)
    Q_PROPERTY(bool hasResultAlert READ hasResultAlert NOTIFY changed)
    Q_PROPERTY(QString resultAlertTitle READ resultAlertTitle NOTIFY changed)
    Q_PROPERTY(QString resultAlertMessage READ resultAlertMessage NOTIFY changed)
    Q_PROPERTY(bool isShownDraftFilling READ isShownDraftFilling NOTIFY changed)

public:
    /// What the main view hands in of the draft editors.
    struct Wiring {
        /// The draft's or row's working copy as the editor shows it, else `fallback`.
        std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)>
            savedDraftSnapshot;
        /// Makes the filled listing the working copy, compared with `fallback`.
        std::function<void(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                           const ListingEditorSnapshot& fallback)>
            setSavedDraftWorkingSnapshot;
        /// A row's unedited listing of the last run.
        std::function<ListingEditorSnapshot(const RowRunResult& result)> postRunFallbackSnapshot;
        /// The AI provider chosen in the draft's editor; none: the profile's.
        std::function<std::optional<LLMProvider>(const Uuid& draftID)> draftEditorLLMProvider;
        /// The saved draft or row whose editor is on screen; none: no draft editor shows.
        std::function<std::optional<Uuid>()> shownDraftID;
    };

    /// `view` and `store` outlive the fills' owner; a job still running when
    /// this goes applies nothing more.
    DraftSpecificsFill(MainViewState& view, AppStore& store, Wiring wiring, QObject* parent = nullptr);

    /// Opens the draft photo choice with every photo ticked and no message.
    void presentDraftFillPhotoSelection(const DraftFillPhotoSelectionContext& context);
    /// Closes the photo choice, then starts the fill of the context's target
    /// with the chosen photos (in the choice's order). A draft or row gone in
    /// the meantime says so in the store's error and sends nothing.
    void performDraftFillPhotoSelection(const DraftFillPhotoSelectionContext& context,
                                        const std::vector<SavedDraftImage>& selectedImages);

    /// Start a fill and return at once; `liveSnapshot` is the editor's working
    /// copy. A fill of the same draft already running makes these do nothing.
    void fillBlankSpecificsForSavedDraft(const SavedListingDraft& draft, const ListingEditorSnapshot& liveSnapshot,
                                         const std::vector<SavedDraftImage>& selectedImages);
    void fillBlankSpecificsForPostRunDraft(const ImageRow& row, const RowRunResult& result,
                                           const ListingEditorSnapshot& liveSnapshot,
                                           const std::set<Uuid>& selectedImageIDs);

    QString progressTitle() const;
    QString progressMessage() const;
    bool hasResultAlert() const;
    QString resultAlertTitle() const;
    QString resultAlertMessage() const;
    /// The draft whose editor is on screen is being filled: the progress popup shows.
    bool isShownDraftFilling() const;
    /// A saved draft's or row's fill runs.
    bool isFilling(const Uuid& draftID) const;
    Q_INVOKABLE bool isFilling(const QString& draftID) const;
    /// The fill's status line of a saved draft or row; empty when there is none.
    Q_INVOKABLE QString statusMessage(const QString& draftID) const;
    /// The result alert's OK.
    Q_INVOKABLE void dismissResultAlert();

signals:
    void changed();
    /// A fill's job ended (its outcome is in the view state).
    void fillFinished(const quendral::Uuid& draftID);

private:
    enum class Target { savedDraft, postRunDraft };
    /// Claims the draft and starts its job; `run` is the store's fill of
    /// `liveSnapshot`, on the worker.
    void start(Target target, const Uuid& keyID, const std::string& displayName,
               const ListingEditorSnapshot& liveSnapshot, const ListingEditorSnapshot& fallback,
               std::function<ListingBlankSpecificsFillResult(const AsyncJobs::Context& job)> run);
    void setInProgress(Target target, const Uuid& keyID, bool inProgress);
    void setStatusMessage(Target target, const Uuid& keyID, const std::string& message);
    void noteOperationsStateChanged(const DraftOperationsViewState& previous);

    /// A failure line that names something for the seller to set, until they set it.
    struct UnansweredFailure {
        Target target = Target::savedDraft;
        std::string statusMessage;
        DraftSpecificsFillWorkflowCoordinator::FailureSubject subject{};
        ListingEditorSnapshot fallback;
    };
    void noteFailure(Target target, const Uuid& keyID, const ListingEditorSnapshot& filledSnapshot,
                     const ListingEditorSnapshot& fallback, std::string statusMessage);
    /// Clears the line of each failure whose subject the seller has set since.
    void clearAnsweredFailures();
    /// The model the draft's editor has chosen, resolved as the fill resolves it.
    ResolvedLLMConfiguration chosenConfiguration(const Uuid& keyID) const;
    /// The fill's texts, and the provider it asks.
    DraftSpecificsFillWorkflowRequest workflowRequest(Target target, const Uuid& keyID,
                                                      const std::string& displayName) const;
    bool providerHasKey(const Uuid& keyID) const;

    MainViewState& view_;
    AppStore& store_;
    Wiring wiring_;
    std::map<Uuid, UnansweredFailure> unansweredFailures_;
};

} // namespace quendral

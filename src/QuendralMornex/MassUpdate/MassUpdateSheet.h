#pragma once
// The "Mass Update Drafts" sheet: sets the switched-on fields of one form on
// the saved drafts marked for bulk actions (saved at once) or, while the
// draft queue is shown, on its selected rows (their working copies only).
// What the selection allows (its publish mode, its condition, the option
// lists) is worked out when the sheet opens and when the selection or the
// cached account data changes, never per keystroke. The sheet never shows its
// own outcome: applying closes it and leaves the message with the list. An
// update of many drafts runs over several turns of the event loop; meanwhile
// the sheet shows its progress and takes no second update.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/DraftsViewState.h"
#include "QuendralMornex/MassUpdate/MassUpdateConditionSection.h"
#include "QuendralMornex/MassUpdate/MassUpdateDropdowns.h"
#include "QuendralMornex/MassUpdate/MassUpdateRowsModel.h"
#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateFieldList.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateOptionLists.h"

namespace quendral {

class AppStore;
class MainViewState;
class MassUpdateApplyRun;
struct DraftsViewState;
struct DraftOperationsViewState;

class MassUpdateSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the mass update sheet.")

    Q_PROPERTY(quendral::MassUpdateRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(quendral::MassUpdateDropdowns* dropdowns READ dropdowns CONSTANT)
    Q_PROPERTY(quendral::MassUpdateConditionSection* conditionSection READ conditionSection CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    /// "3 drafts selected".
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool canApply READ canApply NOTIFY changed)
    Q_PROPERTY(bool isPostRunBulkMode READ isPostRunBulkMode NOTIFY changed)
    Q_PROPERTY(bool showingConfirmation READ showingConfirmation NOTIFY changed)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY changed)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY changed)
    /// "production|EBAY_US|legacyTrading": the load task runs again when it changes.
    Q_PROPERTY(QString loadTaskKey READ loadTaskKey NOTIFY changed)
    /// An update is running: the sheet shows its progress and closes when it ends.
    Q_PROPERTY(bool applying READ applying NOTIFY changed)
    /// "Saving 120 of 500 drafts…" while an update runs.
    Q_PROPERTY(QString applyProgressText READ applyProgressText NOTIFY changed)
    /// From 0 to 1.
    Q_PROPERTY(double applyProgress READ applyProgress NOTIFY changed)

public:
    /// What the sheet needs of the main view beyond its state.
    struct Wiring {
        /// The draft queue is shown: the sheet works on its selected rows.
        std::function<bool()> isPostRunBulkMode;
        /// The selected drafts or rows with their working snapshots and category rules.
        std::function<std::vector<MassUpdateConditionContext>(bool isPostRunBulkMode)> selectedConditionContexts;
        /// The active seller marketplace's id, "" when there is none.
        std::function<std::string()> marketplaceID;
        /// The update's store and working copy closures (the form is replaced by the sheet's).
        std::function<DraftMassUpdateExecutionCoordinator::Dependencies()> executionDependencies;
        /// Queues the autosave of a draft whose edit copies outlived the update.
        std::function<void(const Uuid& draftID)> queueAutosave;
    };

    /// `viewState` and `store` outlive the sheet.
    MassUpdateSheet(MainViewState& viewState, AppStore& store, Wiring wiring, QObject* parent = nullptr);
    ~MassUpdateSheet() override;

    MassUpdateRowsModel* rows() { return &rows_; }
    MassUpdateDropdowns* dropdowns() { return &dropdowns_; }
    MassUpdateConditionSection* conditionSection() { return &conditionSection_; }
    QString title() const;
    QString subtitle() const;
    bool canApply() const;
    bool isPostRunBulkMode() const { return isPostRunBulkMode_; }
    bool showingConfirmation() const;
    QString confirmationTitle() const;
    QString confirmationMessage() const;
    QString loadTaskKey() const;
    bool applying() const;
    QString applyProgressText() const;
    double applyProgress() const;

    int selectionCount() const { return selectionCount_; }
    std::optional<EbayDraftPublishStructureMode> publishStructureMode() const { return publishStructureMode_; }
    const MassUpdateOptionLists& optionLists() const { return lists_; }

    // --- The rows' writers (by MassUpdateField as a number) ---------------------------------------

    Q_INVOKABLE void setFieldEnabled(int field, bool isEnabled);
    Q_INVOKABLE void toggleFieldEnabled(int field);
    /// A text row's value binding: the row's sanitiser and cut, then a
    /// non-blank value ends its clear request.
    Q_INVOKABLE void writeText(int field, const QString& text);
    Q_INVOKABLE void setBoolValue(int field, bool value);
    Q_INVOKABLE void setClearRequested(int field, bool isRequested);
    /// A number box (MassUpdateRowsModel::NumberPart): two fraction digits at most.
    Q_INVOKABLE void writeNumber(int part, const QString& text);
    /// What an amount field keeps on screen while the seller types into it.
    Q_INVOKABLE static QString amountKeystrokeText(const QString& text);

    // --- The sheet's buttons ---------------------------------------------------------------------

    /// Closes without applying; the form starts afresh.
    Q_INVOKABLE void cancel();
    /// Asks for confirmation.
    Q_INVOKABLE void save();
    /// The confirmation's "Go Back": the sheet and the form stay as they are.
    Q_INVOKABLE void goBack();
    /// The confirmation's "Continue and Apply": applies, then closes with a
    /// fresh form. Does nothing while an update runs.
    Q_INVOKABLE void continueAndApply();

    /// The update of the saved drafts or of the queue's rows, with the lists
    /// prepared when the sheet was last built; the outcome goes to the mode's
    /// status message. The first turn runs now, the others on the event loop;
    /// the saved drafts are written once, after the last.
    void applySavedDraftMassUpdates();
    void applyPostRunDraftMassUpdates();
    /// Updates every draft of a running update at once and ends it.
    void finishApplyingNow();
    /// How long one turn of an update may run; tests shorten it to one draft a turn.
    void setApplyTurnBudget(std::chrono::microseconds budget) { applyTurnBudget_ = budget; }

signals:
    void changed();

private:
    void handleDraftsStateChanged(const DraftsViewState& previous);
    /// Mode, selection, availability and lists afresh; then the rows.
    void rebuild();
    void rebuildOptionLists();
    /// The rows and their values for the form as it stands.
    void refreshRows();
    void registerDropdownTargets();
    void reconsiderLoadTask();
    void cancelLoadTask();
    void dismiss();
    SavedDraftMassUpdateApplicationInputs applicationInputs() const;
    /// What an update runs with: the selection, the inputs, and the closures
    /// with the form cut to the shown rows. Nothing, with the refusal in the
    /// mode's status message, when it must not run.
    struct PreparedUpdate {
        std::vector<Uuid> ids;
        SavedDraftMassUpdateApplicationInputs inputs;
        DraftMassUpdateExecutionCoordinator::Dependencies dependencies;
    };
    std::optional<PreparedUpdate> prepareUpdate(std::optional<std::string> DraftsViewState::*statusMessage);
    static void collapseEditorDropdownOf(const Uuid& draftID, DraftsViewState& state);
    /// The edit copies of saved drafts the update saved: dropped (the
    /// snapshot edits kept in `consumedEdits`), but for an unsaved shipping
    /// edit the save did not write, which is autosaved.
    void settleUpdatedSavedDrafts(const std::vector<Uuid>& draftIDs,
                                  std::map<Uuid, ListingEditorSnapshot>& consumedEdits);
    /// Once the write of the update's saves ended: the outcome in the list's
    /// status line; after a failure the consumed edits return to the editor.
    void showSavedDraftsWriteEnded(const SavedDraftMassUpdateExecutionResult& result, bool failed,
                                   std::map<Uuid, ListingEditorSnapshot>& consumedEdits);
    void settleUpdatedRows(const std::vector<Uuid>& rowIDs, const std::map<Uuid, std::string>& uploadStatusByRowID);
    void startApplyRun(std::vector<Uuid> ids, std::function<bool(const Uuid&)> update,
                       std::function<void(const std::vector<Uuid>&)> afterTurn,
                       std::vector<std::function<void()>> finishing);
    void handleApplyRunFinished();
    DraftMassUpdateExecutionCoordinator::Dependencies executionDependencies() const;

    MainViewState& viewState_;
    AppStore& store_;
    Wiring wiring_;
    MassUpdateDropdowns dropdowns_;
    MassUpdateConditionSection conditionSection_;
    MassUpdateRowsModel rows_;

    bool isOpen_ = false;
    bool isPostRunBulkMode_ = false;
    int selectionCount_ = 0;
    std::optional<EbayDraftPublishStructureMode> publishStructureMode_{};
    std::string marketplaceID_{};
    MassUpdateOptionLists lists_{};
    EbayLegacyShippingRateType listedRateType_ = EbayLegacyShippingRateType::flat;
    /// The lists changed since the dropdowns were last told.
    bool dropdownTargetsAreStale_ = true;
    std::optional<CancellationToken> loadToken_{};
    std::string runningLoadKey_{};
    /// The running update, if any.
    std::unique_ptr<MassUpdateApplyRun> applyRun_;
    std::chrono::microseconds applyTurnBudget_{8000};
};

} // namespace quendral

#pragma once
// The main window's confirmation dialogs and alerts. Which one is shown lives
// in the main view's state (a flag or a context) and in the store (its error
// and pre-run warning); this backend tells QML each dialog's title, message
// and buttons while it is shown, and runs what a button asks for. Every way of
// closing a dialog clears what presented it. Escape counts as the dialog's
// cancel button, or as its only button when it has no cancel button.
//
// A few steps belong to screens built elsewhere (draft edit buffers and
// autosave, the live listing editor, the draft save wiring): they reach this
// backend as hooks, set by the owner of each; a hook left empty is skipped.
// A confirmed publish goes straight to the publishing backend's task.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/MainViewActions.h"
#include "QuendralWorkflowCore/DraftEditing/DraftSaveWorkflowCoordinator.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"

namespace quendral {

class AppStore;
class DraftPublishing;
class MainViewState;
class StoreMessageAlert;
struct DraftPhotoDeletionContext;
struct SavedDraftImage;

class WorkspaceDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its dialogs.")

    /// One entry per dialog, in the order they are attached: {key, shown,
    /// title, message, buttons: [{title, role}]}, role "none", "destructive"
    /// or "cancel". A hidden dialog keeps the texts it was last shown with.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    /// The confirmations, then the alerts, in the order the window attaches them.
    enum class Dialog {
        reset,
        fixedCountBuild,
        fixedCountRun,
        generalRun,
        draftDelete,
        sellerListingsClearCache,
        publishedDraftDelete,
        publishedDraftDuplicate,
        draftPoolDelete,
        draftSaveConflict,
        draftPhotoDeletion,
        draftPublish,
        errorAlert,
        exactDuplicateAlert,
        bulkPublishFailureAlert,
    };
    static constexpr int dialogCount = 15;

    /// The steps other screens own.
    struct Hooks {
        // Before a workspace reset, in this order.
        std::function<void()> discardAllStagedSavedDraftImportedFiles;
        std::function<void()> cancelAllSavedDraftAutosaves;
        std::function<void()> discardSellerActiveListingEditSession;
        /// Runs a resolved save of draft-queue rows; it clears `isSavingSelectedDrafts` when it ends.
        std::function<void(const DraftSaveExecutionRequest&)> performDraftSave;
        /// Takes a photo out of a saved draft's working photos (`fallbackImages`
        /// while the draft has no edit buffer), refusing the last photo, and
        /// queues the draft's autosave.
        std::function<void(const Uuid& draftID, const Uuid& imageID,
                           const std::vector<SavedDraftImage>& fallbackImages)>
            removeSavedDraftWorkingImage;
    };

    /// `viewState`, `store` and `publishing` outlive the dialogs (the
    /// publishing backend may still be under construction: it is first used
    /// when a publish is confirmed); `actions` gives them the main view's reset
    /// and run workspace clearing.
    /// `storeMessages`: where the store's messages are told (the error alert
    /// shows them only while the main window is where the seller is); none:
    /// always here.
    WorkspaceDialogs(MainViewState& viewState, AppStore& store, DraftPublishing& publishing, MainViewActions actions,
                     StoreMessageAlert* storeMessages = nullptr, QObject* parent = nullptr);

    Hooks& hooks() { return hooks_; }

    /// The dialog's content while it is shown; none while hidden.
    std::optional<WorkspaceDialogContent> presented(Dialog dialog) const;
    static QString key(Dialog dialog);
    static std::optional<Dialog> dialogForKey(const QString& key);

    QVariantList entries() const { return entries_; }
    int count() const { return dialogCount; }

    /// The button at `index` of the shown dialog; nothing when it is hidden.
    Q_INVOKABLE void press(const QString& dialogKey, int index);
    /// The platform's own dismissal (Escape, closing): the cancel button,
    /// else the only button. Nothing when the dialog is hidden already.
    Q_INVOKABLE void dismiss(const QString& dialogKey);

    // The actions behind the dialogs, callable on their own.
    void resetWorkspaceToMainScreen();
    void startFixedCountRun();
    void startGeneralRun();
    void deleteSelectedDrafts();
    void clearCachedSellerListings();
    void deleteSelectedPublishedDrafts();
    void duplicatePendingPublishedDrafts();
    void deleteSelectedDraftPoolRows();
    void resolvePendingDraftSaveAsCopy();
    void resolvePendingDraftSaveByReplacing();
    void confirmDraftPhotoDeletion(const DraftPhotoDeletionContext& context);
    void openDraftDetail(const Uuid& draftID);

public slots:
    // One slot per button, in each dialog's button order.
    void confirmReset();
    void cancelReset();
    void confirmFixedCountBuild();
    void cancelFixedCountBuild();
    void confirmFixedCountRun();
    void cancelFixedCountRun();
    void confirmGeneralRun();
    void cancelGeneralRun();
    void confirmDraftDelete();
    void cancelDraftDelete();
    void confirmSellerListingsClearCache();
    void cancelSellerListingsClearCache();
    void confirmPublishedDraftDelete();
    void cancelPublishedDraftDelete();
    void confirmPublishedDraftDuplicate();
    void cancelPublishedDraftDuplicate();
    void confirmDraftPoolDelete();
    void cancelDraftPoolDelete();
    void saveConflictAsCopy();
    void saveConflictByReplacing();
    void cancelDraftSaveConflict();
    void confirmPendingDraftPhotoDeletion();
    void cancelDraftPhotoDeletion();
    /// "Publish N drafts"; with nothing ready the dialog has only "OK", which cancels.
    void confirmDraftPublish();
    void cancelDraftPublish();
    void acknowledgeErrorAlert();
    void openExistingDraft();
    void acknowledgeExactDuplicateAlert();
    void acknowledgeBulkPublishFailureAlert();

signals:
    void entriesChanged();

private:
    using Slot = void (WorkspaceDialogs::*)();
    /// The dialog's buttons' slots, in button order.
    static std::vector<Slot> buttonSlots(Dialog dialog, const WorkspaceDialogContent& content);
    void refreshEntries();

    MainViewState& viewState_;
    AppStore& store_;
    DraftPublishing& publishing_;
    MainViewActions actions_;
    Hooks hooks_;
    QPointer<StoreMessageAlert> storeMessageAlert_;
    QVariantList entries_;
    /// Per dialog: shown, and the texts it was last shown with (a closing dialog keeps them).
    std::vector<std::pair<bool, WorkspaceDialogContent>> lastEntries_;
};

} // namespace quendral

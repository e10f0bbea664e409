#pragma once
// The Active Listing Editor's backend: the sheet of one live listing. It
// loads the listing into an edit session, publishes the session's edits to
// eBay and fills its blank item specifics from chosen photos (each as one
// job of the store's AsyncJobs, under an operation lock), and ends the
// session with its downloaded photos. Everything it shows (which content the
// sheet holds, the placeholder, the header, the fill result alert) is worked
// out again from the main view's state and the store whenever they change;
// the session itself lives in the main view's operations state.
//
// Every task carries the draft id of the session it was started for. It
// clears its handle only while the handle is still its own, and its closures
// touch the editor (messages, alert, filled fields, working copy, closing the
// sheet) only while that session is the open one; a task of an earlier
// session only finishes its own lock, with its true outcome.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralMornex/SellerListings/SellerActiveListingEditorHost.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditSessionCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;
struct DraftOperationsViewState;

class ActiveListingEditor : public QObject, public SellerActiveListingEditorHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the Active Listing Editor.")

    // What the sheet holds.
    Q_PROPERTY(int contentState READ contentState NOTIFY changed)
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)
    /// The session's draft id: the key of the editor sections' working copies.
    Q_PROPERTY(QString draftID READ draftID NOTIFY changed)
    Q_PROPERTY(QString listingID READ listingID NOTIFY changed)

    // The placeholder while no session is loaded.
    Q_PROPERTY(bool loadingShowsProgress READ loadingShowsProgress NOTIFY changed)
    Q_PROPERTY(QString loadingTitle READ loadingTitle NOTIFY changed)
    Q_PROPERTY(QString loadingSystemImage READ loadingSystemImage NOTIFY changed)
    Q_PROPERTY(QString loadingDescription READ loadingDescription NOTIFY changed)
    Q_PROPERTY(bool loadingShowsRetryButton READ loadingShowsRetryButton NOTIFY changed)

    // The header.
    /// The listing's title, or "Load a live eBay listing into the draft-style editor.".
    Q_PROPERTY(QString headerTitleLine READ headerTitleLine NOTIFY changed)
    /// Empty: no "eBay Item ID: " line.
    Q_PROPERTY(QString itemIDText READ itemIDText NOTIFY changed)
    Q_PROPERTY(bool hasEditorStateLabel READ hasEditorStateLabel NOTIFY changed)
    Q_PROPERTY(QString editorStateLabel READ editorStateLabel NOTIFY changed)
    Q_PROPERTY(bool editorStateIsReady READ editorStateIsReady NOTIFY changed)
    Q_PROPERTY(bool hasPendingChanges READ hasPendingChanges NOTIFY changed)
    Q_PROPERTY(bool canPublishEdits READ canPublishEdits NOTIFY changed)
    Q_PROPERTY(double publishButtonOpacity READ publishButtonOpacity NOTIFY changed)
    Q_PROPERTY(bool areEditorActionsDisabled READ areEditorActionsDisabled NOTIFY changed)
    Q_PROPERTY(bool isPublishing READ isPublishing NOTIFY changed)
    Q_PROPERTY(bool isFilling READ isFilling NOTIFY changed)
    Q_PROPERTY(bool showsOpenLastLog READ showsOpenLastLog NOTIFY changed)
    Q_PROPERTY(QString latestUpdateLogPath READ latestUpdateLogPath NOTIFY changed)
    /// The stored value of the provider the AI actions use ("openAI").
    Q_PROPERTY(QString effectiveProvider READ effectiveProvider NOTIFY changed)

    // What the body shows of the editor.
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed)
    Q_PROPERTY(QStringList recentlyFilledFieldKeys READ recentlyFilledFieldKeys NOTIFY changed)
    Q_PROPERTY(bool showsFillProgress READ isFilling NOTIFY changed)
    Q_PROPERTY(bool isShowingFillPhotoSelection READ isShowingFillPhotoSelection NOTIFY changed)

    // The fill result alert.
    Q_PROPERTY(bool hasFillResultAlert READ hasFillResultAlert NOTIFY changed)
    Q_PROPERTY(QString fillResultAlertTitle READ fillResultAlertTitle NOTIFY changed)
    Q_PROPERTY(QString fillResultAlertMessage READ fillResultAlertMessage NOTIFY changed)

public:
    enum ContentState { Loaded, Loading, Unavailable };
    Q_ENUM(ContentState)

    /// What the main view hands in: the working copies, the listings
    /// workspace, the legacy shipping card and the photo choice.
    struct Wiring {
        /// The session's working snapshot, else `fallback`.
        std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)>
            savedDraftSnapshot;
        std::function<void(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                           const ListingEditorSnapshot& fallback)>
            setSavedDraftWorkingSnapshot;
        /// The cached listings the table shows under its search and filters, in its order.
        std::function<std::vector<EbaySellerActiveListing>()> filteredListings;
        /// The listings workspace's environment.
        std::function<EbayEnvironment()> environment;
        /// The working legacy shipping or return values differ from the loaded ones.
        std::function<bool()> hasPendingLegacyStructureChanges;
        /// The issues that block an update of the session's listing as edited.
        std::function<SavedDraftListingReadiness(const ListingEditorSnapshot& liveSnapshot)> editReadiness;
        /// Deletes a session's downloaded photo folder (only one of the edit photo folders).
        std::function<void(const Url& folder)> discardAssets;
        /// Cancels the tasks, drops the session's buffers and photos.
        SellerActiveListingEditSessionLifecycleCoordinator::Dependencies lifecycle;
        /// Opens the live listing photo choice with every photo ticked.
        std::function<void()> presentFillPhotoSelection;
        /// "Edit" on a listing again (the workspace's), for "Retry Load".
        std::function<void(const EbaySellerActiveListing& listing)> presentEditor;
        /// Opens a log of ours for the seller; the refusal's text, if any.
        std::function<std::optional<std::string>(const std::string& path)> openLog;
    };

    /// `viewState` and `store` outlive the editor; a job still running when it goes applies nothing more.
    ActiveListingEditor(MainViewState& viewState, AppStore& store, Wiring wiring, QObject* parent = nullptr);

    // The listings workspace's "Edit".
    void discardSellerActiveListingEditSession() override;
    std::optional<ViewTaskHandle> loadSellerActiveListingEditSession(
        const SellerActiveListingEditorCoordinator::LoadRequest& request) override;

    /// The photo choice's confirm: closes it and fills the session's blank
    /// specifics from the chosen photos (those whose files may be read).
    void enrichSellerActiveListingBlankSpecifics(const std::vector<SavedDraftImage>& selectedImages);

    /// The latest update log of a listing, as "Open Last Log" and the locks use it.
    std::optional<std::string> sellerActiveListingLatestUpdateLogPath(
        const std::optional<std::string>& listingID) const;
    LLMProvider sellerActiveListingEffectiveLLMProvider() const;
    /// The header as the sheet draws it now.
    const SellerActiveListingEditHeaderState& headerState() const { return shown_.header; }

    Q_INVOKABLE void publishEdits();
    Q_INVOKABLE void presentFillPhotoSelection();
    /// "Cancel" and Escape: the nested sheets and the sheet go; the sheet's dismissal ends the session.
    Q_INVOKABLE void closeSheet();
    Q_INVOKABLE void retryLoad();
    Q_INVOKABLE void openLastLog();
    Q_INVOKABLE void chooseProvider(const QString& provider);
    Q_INVOKABLE void dismissFillResultAlert();
    /// Works everything shown out again (the main view calls it when the listings or legacy edits change).
    Q_INVOKABLE void refresh();
    /// A working copy changed: only the session's own makes the header work itself out again.
    void noteWorkingCopyChanged(const Uuid& draftID);

    int contentState() const { return static_cast<int>(shown_.content); }
    bool hasSession() const { return shown_.content == Loaded; }
    QString draftID() const { return shown_.draftID; }
    QString listingID() const { return shown_.listingID; }
    bool loadingShowsProgress() const { return shown_.loading.showsProgress; }
    QString loadingTitle() const { return QString::fromStdString(shown_.loading.title); }
    QString loadingSystemImage() const;
    QString loadingDescription() const { return QString::fromStdString(shown_.loading.description); }
    bool loadingShowsRetryButton() const { return shown_.loading.showsRetryButton; }
    QString headerTitleLine() const;
    QString itemIDText() const { return QString::fromStdString(shown_.header.itemIDText); }
    bool hasEditorStateLabel() const { return shown_.header.editorStateLabel.has_value(); }
    QString editorStateLabel() const;
    bool editorStateIsReady() const { return shown_.header.editorStateIsReady; }
    bool hasPendingChanges() const { return shown_.header.hasPendingChanges; }
    bool canPublishEdits() const { return shown_.header.canPublishEdits; }
    double publishButtonOpacity() const { return shown_.header.publishButtonOpacity; }
    bool areEditorActionsDisabled() const { return shown_.header.areEditorActionsDisabled; }
    bool isPublishing() const { return shown_.header.isPublishing; }
    bool isFilling() const { return shown_.isFilling; }
    bool showsOpenLastLog() const { return shown_.header.latestUpdateLogPath.has_value(); }
    QString latestUpdateLogPath() const;
    QString effectiveProvider() const { return shown_.effectiveProvider; }
    QString failureMessage() const { return shown_.failureMessage; }
    QStringList recentlyFilledFieldKeys() const { return shown_.recentlyFilledFieldKeys; }
    bool isShowingFillPhotoSelection() const { return shown_.isShowingFillPhotoSelection; }
    bool hasFillResultAlert() const { return shown_.fillResultAlert.has_value(); }
    QString fillResultAlertTitle() const;
    QString fillResultAlertMessage() const;

signals:
    void changed();

private:
    /// Everything the sheet shows, compared on each change so QML hears only of real ones.
    struct Shown {
        ContentState content = Unavailable;
        QString draftID;
        QString listingID;
        SellerActiveListingEditLoadingState loading{};
        SellerActiveListingEditHeaderState header{};
        bool isFilling = false;
        QString effectiveProvider;
        QString failureMessage;
        QStringList recentlyFilledFieldKeys;
        bool isShowingFillPhotoSelection = false;
        std::optional<SellerActiveListingFillResultAlertContext> fillResultAlert;

        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void noteOperationsStateChanged(const DraftOperationsViewState& previous);
    /// The listing the sheet shows as loading, when there is no session.
    std::optional<EbaySellerActiveListing> loadingListing() const;
    void applyLoadResult(const Uuid& taskID, const SellerActiveListingEditorCoordinator::LoadRequest& request,
                         const SellerActiveListingEditLoadResult& result);
    /// The open session is the one `draftID` names.
    bool isCurrent(const Uuid& draftID) const;
    /// Clears the handle in `slot` only while it is the task's own.
    void clearTaskHandle(std::optional<ViewTaskHandle> DraftOperationsViewState::*slot, const Uuid& taskID);

    MainViewState& viewState_;
    AppStore& store_;
    Wiring wiring_;
    Shown shown_{};
};

} // namespace quendral

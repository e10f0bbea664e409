#pragma once
// The profile sheet's backend. It holds the editable copy of the profile (see
// ProfileSheetState.h), loaded from the store each time the sheet appears;
// what the seller types changes only this copy until "Save Profile" writes
// it. Tests, sign-in, workspace switches and the factory reset act on the
// store at once. The sections of the sheet read and write the copy through
// `state()` / `updateState()` (C++) or the properties below (QML); the AI
// provider and eBay connection sections have backends of their own, handed
// in with `setSectionBackends`.
//
// Main thread only. The main view owns the one instance; it hands in what
// closes the sheet and the factory reset it offers.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

#include "QuendralMornex/Profile/ProfileSheetState.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetRules.h"

namespace quendral {

struct ProfileKeyTestOutcome;

class AppStore;
class AppUpdateViewState;
class EbayDraftDefaultsFrame;
class OverlayCard;
class SellerWorkspaceCardsModel;

class ProfileSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the profile sheet.")
    Q_MOC_INCLUDE("QuendralMornex/Updates/AppUpdateViews.h")
    Q_MOC_INCLUDE("QuendralMornex/Profile/SellerWorkspaceCardsModel.h")
    Q_MOC_INCLUDE("QuendralMornex/Profile/EbayDraftDefaultsFrame.h")
    Q_MOC_INCLUDE("QuendralMornex/RunActivity/OverlayCard.h")

    // The header.
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)

    // The editable copy's texts and choices.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY stateChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY stateChanged)
    Q_PROPERTY(QString organization READ organization WRITE setOrganization NOTIFY stateChanged)
    Q_PROPERTY(
        bool isDeveloperModeEnabled READ isDeveloperModeEnabled WRITE setDeveloperModeEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool hasLoadedProfile READ hasLoadedProfile NOTIFY stateChanged)

    // The top-level cards.
    Q_PROPERTY(
        bool isSetupOverviewExpanded READ isSetupOverviewExpanded WRITE setSetupOverviewExpanded NOTIFY stateChanged)
    Q_PROPERTY(
        bool isProfileDetailsExpanded READ isProfileDetailsExpanded WRITE setProfileDetailsExpanded NOTIFY stateChanged)
    Q_PROPERTY(bool isAIProvidersSectionExpanded READ isAIProvidersSectionExpanded WRITE setAIProvidersSectionExpanded
                   NOTIFY stateChanged)
    Q_PROPERTY(bool isEbaySectionExpanded READ isEbaySectionExpanded WRITE setEbaySectionExpanded NOTIFY stateChanged)
    Q_PROPERTY(bool isEbayDraftDefaultsExpanded READ isEbayDraftDefaultsExpanded WRITE setEbayDraftDefaultsExpanded
                   NOTIFY stateChanged)
    /// What the draft defaults card gathers for its rows.
    Q_PROPERTY(quendral::EbayDraftDefaultsFrame* draftDefaultsFrame READ draftDefaultsFrame CONSTANT)

    // The setup checklist.
    /// "Needs AI Provider, eBay Connection"; empty when the header shows "Good to go".
    Q_PROPERTY(QString checklistHeaderSummary READ checklistHeaderSummary NOTIFY stateChanged)
    Q_PROPERTY(bool isSetupComplete READ isSetupComplete NOTIFY stateChanged)
    Q_PROPERTY(QString checklistIntro READ checklistIntro NOTIFY stateChanged)
    Q_PROPERTY(bool isSelectedAIProviderConfigured READ isSelectedAIProviderConfigured NOTIFY stateChanged)
    Q_PROPERTY(QString aiProvidersDetail READ aiProvidersDetail NOTIFY stateChanged)
    Q_PROPERTY(bool isEbayConnectionUsable READ isEbayConnectionUsable NOTIFY stateChanged)
    Q_PROPERTY(QString ebayConnectionDetail READ ebayConnectionDetail NOTIFY stateChanged)
    Q_PROPERTY(bool isDraftBuilderReady READ isDraftBuilderReady NOTIFY stateChanged)
    Q_PROPERTY(bool isEbaySyncReady READ isEbaySyncReady NOTIFY stateChanged)

    // The factory reset.
    Q_PROPERTY(QString factoryResetDescription READ factoryResetDescription CONSTANT)
    Q_PROPERTY(QString factoryResetConfirmationMessage READ factoryResetConfirmationMessage CONSTANT)
    Q_PROPERTY(bool isPerformingFactoryReset READ isPerformingFactoryReset NOTIFY stateChanged)
    Q_PROPERTY(bool isFactoryResetUnavailable READ isFactoryResetUnavailable NOTIFY availabilityChanged)
    /// Empty when there is nothing to say.
    Q_PROPERTY(QString factoryResetAvailabilityNote READ factoryResetAvailabilityNote NOTIFY availabilityChanged)
    Q_PROPERTY(bool showingFactoryResetConfirmation READ showingFactoryResetConfirmation NOTIFY stateChanged)
    Q_PROPERTY(bool showingFactoryResetFailureAlert READ showingFactoryResetFailureAlert NOTIFY stateChanged)
    Q_PROPERTY(QString factoryResetFailureMessage READ factoryResetFailureMessage NOTIFY stateChanged)

    // The seller workspaces.
    Q_PROPERTY(quendral::SellerWorkspaceCardsModel* sellerWorkspaceCards READ sellerWorkspaceCards CONSTANT)
    Q_PROPERTY(bool hasPendingWorkspaceDeletion READ hasPendingWorkspaceDeletion NOTIFY stateChanged)
    /// Follows the saves it speaks of while the confirmation is up.
    Q_PROPERTY(QString workspaceDeletionMessage READ workspaceDeletionMessage NOTIFY workspaceDeletionMessageChanged)

    // What the sheet shows over itself.
    Q_PROPERTY(bool hasKeyTestResult READ hasKeyTestResult NOTIFY stateChanged)
    /// {id, isSuccess, message, failureTitle, updatePermissionsEnvironment ("production", "sandbox" or "")}.
    Q_PROPERTY(QVariantMap keyTestResult READ keyTestResultMap NOTIFY stateChanged)
    Q_PROPERTY(bool showingNestedEbayAccountDataSheet READ showingNestedEbayAccountDataSheet NOTIFY stateChanged)
    /// The blocking overlay's card while a workspace change waits for a draft
    /// save still copying photos; the sheet is modal, so it shows it too.
    Q_PROPERTY(quendral::OverlayCard* draftSaveWaitCard READ draftSaveWaitCard CONSTANT)

    // The footer: the update check's state and the save.
    Q_PROPERTY(quendral::AppUpdateViewState* updates READ updates CONSTANT)
    /// "Failed to save profile: …" after a failed Save; empty otherwise.
    Q_PROPERTY(QString saveFailureMessage READ saveFailureMessage NOTIFY stateChanged)

    // The sections with backends of their own; null until handed in.
    Q_PROPERTY(QObject* aiProviders READ aiProviders NOTIFY sectionBackendsChanged)
    Q_PROPERTY(QObject* ebayConnection READ ebayConnection NOTIFY sectionBackendsChanged)
    /// The rows of the "eBay Draft Defaults" card.
    Q_PROPERTY(QObject* draftDefaultsEditor READ draftDefaultsEditor NOTIFY sectionBackendsChanged)

public:
    /// What the sheet needs of the main view.
    struct Wiring {
        /// Closes the sheet (the main view clears its flag).
        std::function<void()> dismiss;
        /// The main view's factory reset; throws its refusal or the store's error.
        std::function<void()> factoryReset;
    };

    ProfileSheet(AppStore& store, Wiring wiring, QObject* parent = nullptr);
    ~ProfileSheet() override;

    AppStore& store() const { return store_; }
    const ProfileSheetState& state() const { return state_; }
    /// Applies `change(state&)`; when something differs, emits `stateChanged`
    /// with the value from before. Turning developer mode off then puts the
    /// sandbox choices back to production.
    template <class Change>
    void updateState(Change&& change)
    {
        ProfileSheetState previous = state_;
        std::forward<Change>(change)(state_);
        if (!(state_ == previous)) stateDidChange(previous);
    }

    /// What the sheet's AI providers and eBay connection sections draw from.
    void setSectionBackends(QObject* aiProviders, QObject* ebayConnection);
    QObject* aiProviders() const { return aiProviders_; }
    QObject* ebayConnection() const { return ebayConnection_; }
    void setDraftDefaultsEditor(QObject* editor);
    QObject* draftDefaultsEditor() const { return draftDefaultsEditor_; }
    /// The eBay section's reauthorization of a workspace, which the result
    /// window's "Reauthorize Account" starts; none: that button does nothing.
    void setStartEbayReauthorization(std::function<void(EbayEnvironment, const SellerWorkspaceID&)> start)
    {
        startEbayReauthorization_ = std::move(start);
    }

    // --- Presentation -------------------------------------------------------------------

    /// The sheet came on screen: every member back to its initial value, then
    /// the profile loaded.
    Q_INVOKABLE void appeared();
    /// The sheet went away; its sections stop what they still wait for.
    Q_INVOKABLE void disappeared();
    /// Copies the stored profile into the editable copy. The cards stay as
    /// the seller left them (a workspace change reloads under their hands);
    /// they open closed because `appeared` starts from the initial state.
    void loadFromStore();
    /// "Close": nothing is saved.
    Q_INVOKABLE void close();

    // --- Save -----------------------------------------------------------------------------

    /// "Save Profile": closes the sheet once everything is written; after a
    /// failure the sheet stays open with the edits and tells why.
    Q_INVOKABLE void saveProfile();
    ProfileSheetRules::ProfileSheetEdits edits() const;

    // --- Factory reset --------------------------------------------------------------------

    Q_INVOKABLE void requestFactoryReset();
    Q_INVOKABLE void cancelFactoryReset();
    /// "Clear Everything": the reset starts on the next turn of the event
    /// loop, so the button shows "Clearing..." meanwhile; a second start
    /// while one is on its way does nothing.
    Q_INVOKABLE void confirmFactoryReset();
    void performFactoryReset();
    Q_INVOKABLE void dismissFactoryResetFailureAlert();

    // --- Seller workspaces ----------------------------------------------------------------

    /// "Switch" of a card (the cards call these through their model).
    void switchSellerWorkspace(SellerWorkspaceID workspaceID);
    /// "Delete" of a card: asks first.
    void requestSellerWorkspaceDeletion(const SellerWorkspaceID& workspaceID);
    Q_INVOKABLE void confirmSellerWorkspaceDeletion();
    Q_INVOKABLE void cancelSellerWorkspaceDeletion();
    void deleteSellerWorkspace(const SellerWorkspaceSummary& workspace);

    // --- Results and the nested sheet -----------------------------------------------------

    /// Shows `result` in the result window (a new one replaces the one shown).
    void presentKeyTestResult(KeyTestResult result);
    /// Shows a test's outcome; what its sentence leaves out (the status, the
    /// service's own words) goes to the application's log.
    void presentKeyTestOutcome(const ProfileKeyTestOutcome& outcome);
    Q_INVOKABLE void dismissKeyTestResult();
    /// "Reauthorize Account": 250 ms later, the reauthorization of the
    /// environment's active workspace; nothing without one.
    void updateEbayPermissions(EbayEnvironment environment);
    Q_INVOKABLE void updateEbayPermissions(const QString& environment);
    Q_INVOKABLE void presentNestedEbayAccountDataSheet();
    Q_INVOKABLE void dismissNestedEbayAccountDataSheet();

    // --- What QML reads ------------------------------------------------------------------

    static QString subtitle();
    QString name() const { return QString::fromStdString(state_.name); }
    void setName(const QString& value);
    QString email() const { return QString::fromStdString(state_.email); }
    void setEmail(const QString& value);
    QString organization() const { return QString::fromStdString(state_.organization); }
    void setOrganization(const QString& value);
    bool isDeveloperModeEnabled() const { return state_.isDeveloperModeEnabled; }
    void setDeveloperModeEnabled(bool value);
    bool hasLoadedProfile() const { return state_.hasLoadedProfile; }
    bool isSetupOverviewExpanded() const { return state_.isSetupOverviewExpanded; }
    void setSetupOverviewExpanded(bool value);
    bool isProfileDetailsExpanded() const { return state_.isProfileDetailsExpanded; }
    void setProfileDetailsExpanded(bool value);
    bool isAIProvidersSectionExpanded() const { return state_.isAIProvidersSectionExpanded; }
    /// Opening the section shows every provider card closed.
    void setAIProvidersSectionExpanded(bool value);
    bool isEbaySectionExpanded() const { return state_.isEbaySectionExpanded; }
    void setEbaySectionExpanded(bool value);
    bool isEbayDraftDefaultsExpanded() const { return state_.isEbayDraftDefaultsExpanded; }
    void setEbayDraftDefaultsExpanded(bool value);

    ProfileSheetRules::SetupChecklist checklist() const;
    QString checklistHeaderSummary() const;
    bool isSetupComplete() const { return checklist().isComplete(); }
    QString checklistIntro() const;
    bool isSelectedAIProviderConfigured() const { return checklist().isSelectedAIProviderConfigured; }
    QString aiProvidersDetail() const;
    bool isEbayConnectionUsable() const { return checklist().isEbayConnectionUsable; }
    QString ebayConnectionDetail() const;
    bool isDraftBuilderReady() const { return checklist().isDraftBuilderReady; }
    bool isEbaySyncReady() const { return checklist().isEbaySyncReady; }
    /// "Draft Builder Ready", "eBay Sync Pending".
    Q_INVOKABLE static QString readinessCapsuleText(const QString& title, bool isComplete);

    static QString factoryResetDescription();
    static QString factoryResetConfirmationMessage();
    bool isPerformingFactoryReset() const { return state_.isPerformingFactoryReset; }
    bool isFactoryResetUnavailable() const;
    QString factoryResetAvailabilityNote() const;
    bool showingFactoryResetConfirmation() const { return state_.showingFactoryResetConfirmation; }
    bool showingFactoryResetFailureAlert() const { return state_.showingFactoryResetFailureAlert; }
    QString factoryResetFailureMessage() const { return QString::fromStdString(state_.factoryResetFailureMessage); }

    SellerWorkspaceCardsModel* sellerWorkspaceCards() const { return sellerWorkspaceCards_; }
    EbayDraftDefaultsFrame* draftDefaultsFrame() const { return draftDefaultsFrame_; }
    bool hasPendingWorkspaceDeletion() const { return state_.pendingWorkspaceDeletion.has_value(); }
    QString workspaceDeletionMessage() const;

    bool hasKeyTestResult() const { return state_.keyTestResult.has_value(); }
    QVariantMap keyTestResultMap() const;
    bool showingNestedEbayAccountDataSheet() const { return state_.showingNestedEbayAccountDataSheet; }
    OverlayCard* draftSaveWaitCard() const { return draftSaveWaitCard_; }

    AppUpdateViewState* updates() const { return updates_; }
    QString saveFailureMessage() const;

signals:
    /// The editable copy or the sheet's own state changed; `previous` is the value before.
    void stateChanged(const quendral::ProfileSheetState& previous);
    /// The store's operations started or ended: the reset's availability moved.
    void availabilityChanged();
    void workspaceDeletionMessageChanged();
    void sectionBackendsChanged();
    /// The sheet went off screen; what a section still waits for stops.
    void sheetDisappeared();

private:
    void stateDidChange(const ProfileSheetState& previous);
    /// Runs a store change of the workspaces once no draft save copies: the
    /// profile loaded again after it, its refusal shown as a result.
    void runWorkspaceChange(std::function<void()> change);
    std::optional<SellerWorkspaceSummary> workspaceSummary(const SellerWorkspaceID& workspaceID) const;

    AppStore& store_;
    Wiring wiring_;
    ProfileSheetState state_;
    SellerWorkspaceCardsModel* sellerWorkspaceCards_;
    EbayDraftDefaultsFrame* draftDefaultsFrame_;
    AppUpdateViewState* updates_;
    OverlayCard* draftSaveWaitCard_;
    QPointer<QObject> aiProviders_;
    QPointer<QObject> ebayConnection_;
    QPointer<QObject> draftDefaultsEditor_;
    std::function<void(EbayEnvironment, const SellerWorkspaceID&)> startEbayReauthorization_;
    /// A confirmed reset waits for the next turn of the event loop.
    bool isFactoryResetScheduled_ = false;
};

} // namespace quendral

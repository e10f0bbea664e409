#include "QuendralMornex/Profile/ProfileSheet.h"

#include <QDebug>
#include <QTimer>

#include <exception>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Profile/EbayDraftDefaultsFrame.h"
#include "QuendralMornex/Profile/SellerWorkspaceCardsModel.h"
#include "QuendralMornex/RunActivity/OverlayCard.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/Updates/AppUpdateViews.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"
#include "QuendralWorkflowCore/Profile/ProfileCredentialTestingCoordinator.h"
#include "QuendralWorkflowCore/Profile/ProfileKeyTestResult.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetSaveCoordinator.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral {

namespace {

/// The wait before the reauthorization, so the result window is gone first.
constexpr int reauthorizationDelayMilliseconds = 250;

/// The card shows a workspace change's wait for draft saves, and its stop cancels them.
OverlayCard::Wiring draftSaveWaitCardWiring(AppStore& store)
{
    return {.overlay = [&store]() -> RootWorkspaceRules::WorkspaceOverlay {
                for (const AppOperationLock& lock : store.operationLocks()) {
                    if (lock.kind == AppOperationKind::saveRowsAsDrafts && lock.isActive()) {
                        return {.kind = RootWorkspaceRules::OverlayKind::blockingOperation, .operation = lock};
                    }
                }
                return {};
            },
            .cancelOperation = [&store](const AppOperationLock& lock) { store.cancelAwaitedDraftSaves(lock.id); }};
}

/// What became of the saves a change waited for, over the sheet: the
/// seller's own Cancel in its own look, never as a failure.
KeyTestResult draftSaveWaitResult(const DraftSaveWaitRules::Told& told)
{
    if (told.failed) {
        KeyTestResult failed = KeyTestResult::failure(told.sentence);
        failed.failureTitle = told.saved ? DraftSaveWaitRules::partlyFailedTitle : DraftSaveWaitRules::failedTitle;
        return failed;
    }
    if (told.canceled) return KeyTestResults::canceled(DraftSaveWaitRules::canceledTitle, told.sentence);
    // Saved, then gone with the workspace deleted: no success, and no failure.
    if (told.wentWithWorkspace > 0)
        return KeyTestResults::notice(DraftSaveWaitRules::wentWithWorkspaceTitle(told.wentWithWorkspace),
                                      told.sentence);
    KeyTestResult result;
    result.isSuccess = true;
    result.message = told.sentence;
    return result;
}

} // namespace

ProfileSheet::ProfileSheet(AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent),
      store_(store),
      wiring_(std::move(wiring)),
      sellerWorkspaceCards_(new SellerWorkspaceCardsModel(
          store,
          {.switchWorkspace = [this](const SellerWorkspaceID& id) { switchSellerWorkspace(id); },
           .requestDeletion = [this](const SellerWorkspaceID& id) { requestSellerWorkspaceDeletion(id); }},
          this)),
      draftDefaultsFrame_(new EbayDraftDefaultsFrame(
          store, [this] { return state_.ebayProductionDraftDefaults; }, this)),
      updates_(new AppUpdateViewState(this)),
      draftSaveWaitCard_(new OverlayCard(store, draftSaveWaitCardWiring(store), this))
{
    connect(&store_, &AppStore::operationLocksChanged, this, &ProfileSheet::availabilityChanged);
    // The deletion's confirmation says a save still copies only while one does.
    connect(&store_, &AppStore::draftSavesCopyingChanged, this, &ProfileSheet::workspaceDeletionMessageChanged);
    connect(this, &ProfileSheet::stateChanged, this, &ProfileSheet::workspaceDeletionMessageChanged);
}

ProfileSheet::~ProfileSheet() = default;

void ProfileSheet::stateDidChange(const ProfileSheetState& previous)
{
    if (previous.isDeveloperModeEnabled != state_.isDeveloperModeEnabled) {
        const auto scoped = ProfileSheetRules::afterDeveloperModeChange(
            {.ebayEnvironment = state_.ebayEnvironment,
             .draftDefaultsEnvironment = state_.draftDefaultsEnvironment,
             .oauthCompletionSheetEnvironment = state_.oauthCompletionSheetEnvironment,
             .runLogDetailLevel = state_.runLogDetailLevel,
             .isSandboxEbayOAuthExpanded = state_.isSandboxEbayOAuthExpanded},
            state_.isDeveloperModeEnabled);
        state_.ebayEnvironment = scoped.ebayEnvironment;
        state_.draftDefaultsEnvironment = scoped.draftDefaultsEnvironment;
        state_.oauthCompletionSheetEnvironment = scoped.oauthCompletionSheetEnvironment;
        state_.runLogDetailLevel = scoped.runLogDetailLevel;
        state_.isSandboxEbayOAuthExpanded = scoped.isSandboxEbayOAuthExpanded;
    }
    emit stateChanged(previous);
    if (!(previous.ebayProductionDraftDefaults == state_.ebayProductionDraftDefaults)) draftDefaultsFrame_->refresh();
    if (previous.isPerformingFactoryReset != state_.isPerformingFactoryReset) emit availabilityChanged();
}

void ProfileSheet::setSectionBackends(QObject* aiProviders, QObject* ebayConnection)
{
    aiProviders_ = aiProviders;
    ebayConnection_ = ebayConnection;
    emit sectionBackendsChanged();
}

void ProfileSheet::setDraftDefaultsEditor(QObject* editor)
{
    draftDefaultsEditor_ = editor;
    emit sectionBackendsChanged();
}

// --- Presentation -----------------------------------------------------------------------------

void ProfileSheet::appeared()
{
    isFactoryResetScheduled_ = false;
    updateState([](ProfileSheetState& state) { state = ProfileSheetState{}; });
    loadFromStore();
    draftDefaultsFrame_->setActive(true);
}

void ProfileSheet::disappeared()
{
    draftDefaultsFrame_->setActive(false);
    emit sheetDisappeared();
}

void ProfileSheet::loadFromStore()
{
    const UserProfile& profile = store_.profile();
    const ProfileSheetLoadedState loaded = ProfileSheetStateCoordinator::loadState(
        profile, store_.profileSecretsStore().normalizedAdditionalKeys(profile.additionalKeys));
    updateState([&loaded](ProfileSheetState& state) {
        state.name = loaded.name;
        state.email = loaded.email;
        state.organization = loaded.organization;
        state.openAIAPIKey = loaded.openAIAPIKey;
        state.selectedLLMProvider = loaded.selectedLLMProvider;
        state.isDeveloperModeEnabled = loaded.isDeveloperModeEnabled;
        state.ebayEnvironment = loaded.ebayEnvironment;
        state.ebayProductionCredentials = loaded.ebayProductionCredentials;
        state.ebaySandboxCredentials = loaded.ebaySandboxCredentials;
        state.ebayProductionDraftDefaults = loaded.ebayProductionDraftDefaults;
        state.ebaySandboxDraftDefaults = loaded.ebaySandboxDraftDefaults;
        state.draftDefaultsEnvironment = loaded.draftDefaultsEnvironment;
        state.runLogDetailLevel = loaded.runLogDetailLevel;
        state.additionalKeys = loaded.additionalKeys;
    });
    // Last: the automatic code exchange waits for a loaded copy.
    updateState([](ProfileSheetState& state) { state.hasLoadedProfile = true; });
}

void ProfileSheet::close()
{
    if (wiring_.dismiss) wiring_.dismiss();
}

// --- Save -------------------------------------------------------------------------------------

ProfileSheetRules::ProfileSheetEdits ProfileSheet::edits() const
{
    return {.name = state_.name,
            .email = state_.email,
            .organization = state_.organization,
            .openAIAPIKey = state_.openAIAPIKey,
            .selectedLLMProvider = state_.selectedLLMProvider,
            .isDeveloperModeEnabled = state_.isDeveloperModeEnabled,
            .ebayProductionCredentials = state_.ebayProductionCredentials,
            .ebaySandboxCredentials = state_.ebaySandboxCredentials,
            .ebayProductionDraftDefaults = state_.ebayProductionDraftDefaults,
            .ebaySandboxDraftDefaults = state_.ebaySandboxDraftDefaults,
            .additionalKeys = state_.additionalKeys};
}

void ProfileSheet::saveProfile()
{
    AppStore& store = store_;
    const SellerWorkspaceStorageCoordinator& storage = store.sellerWorkspaceStorageCoordinator();
    auto workspacePaths = [&store, &storage](EbayEnvironment environment) {
        const std::optional<SellerWorkspaceID> id = store.activeSellerWorkspaceID(environment);
        return id ? storage.workspacePaths(*id) : storage.pendingWorkspacePaths(environment);
    };
    const ProfileSheetSaveCoordinator::Dependencies dependencies{
        .currentProfile = [&store] { return store.profile(); },
        .normalizedAdditionalKeys =
            [&store](const std::vector<UserAPIKey>& keys) {
                return store.profileSecretsStore().normalizedAdditionalKeys(keys);
            },
        .activeSellerMarketplace =
            [&store](EbayEnvironment environment) { return store.activeSellerMarketplace(environment); },
        .storedCategories =
            [&store](const EbayMarketplace& marketplace) {
                return EbayCategoryHierarchyStorageCoordinator::loadStoredCategories(
                    store.ebayCategoryStorageURLs(marketplace.id).hierarchy);
            },
        .cachedAccountData = [&store](EbayEnvironment environment) -> std::optional<EbayAccountDataSnapshot> {
            const auto& cache = store.ebayAccount()->ebayAccountDataByEnvironment();
            const auto found = cache.find(environment);
            if (found == cache.end()) return std::nullopt;
            return found->second;
        },
        .loadLocalState =
            [&storage, workspacePaths](EbayEnvironment environment) {
                return storage.loadLocalState(workspacePaths(environment));
            },
        .saveLocalState =
            [&storage, workspacePaths](EbayEnvironment environment, const SellerWorkspaceLocalState& state) {
                storage.saveLocalState(state, workspacePaths(environment));
            },
        .persistWorkspaceSession =
            [&store](const EbayOAuthEnvironmentCredentials& credentials, EbayEnvironment environment) {
                store.persistWorkspaceSessionFromProfileSave(credentials, environment);
            },
        .persistSecrets = [&store](const UserProfile& profile) { store.profileSecretsStore().persistFrom(profile); },
        .writeProfileFile = [&store](const UserProfile& profile) { store.saveProfileToDisk(profile); },
        .publishProfile = [&store](UserProfile profile) { store.setProfile(std::move(profile)); },
        .rebuildSellerWorkspaceBackings = [&store] { store.rebuildSellerWorkspaceBackings(); },
        .secretsWereRead = [&store] { return store.profileSecretsStore().hasLoadedSecrets(); }};

    const ProfileSheetSaveCoordinator::Outcome outcome = ProfileSheetSaveCoordinator::save(edits(), dependencies);
    if (!outcome.isSaved()) {
        // The sheet keeps the seller's edits and says why; the main window's
        // alert would sit behind this modal sheet, so it is not used.
        updateState([&outcome](ProfileSheetState& state) { state.saveFailureMessage = outcome.failureMessage; });
        return;
    }
    // The save tells its own failure in the sheet: no message of the store's is its to clear.
    updateState([](ProfileSheetState& state) { state.saveFailureMessage.reset(); });
    close();
}

// --- Factory reset ----------------------------------------------------------------------------

void ProfileSheet::requestFactoryReset()
{
    if (isFactoryResetUnavailable()) return;
    updateState([](ProfileSheetState& state) { state.showingFactoryResetConfirmation = true; });
}

void ProfileSheet::cancelFactoryReset()
{
    updateState([](ProfileSheetState& state) { state.showingFactoryResetConfirmation = false; });
}

void ProfileSheet::confirmFactoryReset()
{
    updateState([](ProfileSheetState& state) { state.showingFactoryResetConfirmation = false; });
    if (isFactoryResetScheduled_ || state_.isPerformingFactoryReset) return;
    isFactoryResetScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!isFactoryResetScheduled_) return;
        isFactoryResetScheduled_ = false;
        performFactoryReset();
    });
}

void ProfileSheet::performFactoryReset()
{
    if (state_.isPerformingFactoryReset) return;
    updateState([](ProfileSheetState& state) { state.isPerformingFactoryReset = true; });
    try {
        if (wiring_.factoryReset) wiring_.factoryReset();
    } catch (...) {
        // The alert's title says the data was not cleared; a file error's what() would add the file's path.
        const std::exception_ptr error = std::current_exception();
        const std::string message = failureSentence("The app data could not be cleared", error);
        updateState([&message](ProfileSheetState& state) {
            state.factoryResetFailureMessage = message;
            state.showingFactoryResetFailureAlert = true;
            state.isPerformingFactoryReset = false;
        });
        return;
    }
    updateState([](ProfileSheetState& state) { state.isPerformingFactoryReset = false; });
}

void ProfileSheet::dismissFactoryResetFailureAlert()
{
    updateState([](ProfileSheetState& state) { state.showingFactoryResetFailureAlert = false; });
}

// --- Seller workspaces ------------------------------------------------------------------------

std::optional<SellerWorkspaceSummary> ProfileSheet::workspaceSummary(const SellerWorkspaceID& workspaceID) const
{
    for (const SellerWorkspaceSummary& workspace : store_.sellerWorkspaces(workspaceID.environment)) {
        if (workspace.workspaceID == workspaceID) return workspace;
    }
    return std::nullopt;
}

namespace {

/// What became of the save a change waited for is told over the sheet,
/// where the seller pressed Cancel, Switch or Delete: a Cancel is no failure
/// of the change, and a save that failed meanwhile is told here with where its row is.
/// `failed` says what a file error kept from happening ("The seller workspace
/// could not be switched"): its what() starts with the path of the file it was writing.
AppStore::WorkspaceChangeFinished toldOverTheSheet(QPointer<ProfileSheet> sheet, std::string failed)
{
    return [sheet, failed = std::move(failed)](std::exception_ptr error,
                                               const std::optional<DraftSaveWaitRules::Told>& told) {
        if (!sheet) return;
        if (error) {
            sheet->presentKeyTestResult(KeyTestResult::failure(failureSentence(failed, error)));
            return;
        }
        sheet->loadFromStore();
        if (told) sheet->presentKeyTestResult(draftSaveWaitResult(*told));
    };
}

} // namespace

void ProfileSheet::runWorkspaceChange(std::function<void()> change)
{
    // A save still copying photos is waited for with the window running; the
    // sheet shows that wait over itself.
    store_.changeSellerWorkspaceOnceDraftSavesSettle(
        std::move(change), toldOverTheSheet(this, "The seller workspace could not be switched"));
}

void ProfileSheet::switchSellerWorkspace(SellerWorkspaceID workspaceID)
{
    runWorkspaceChange([this, workspaceID] { store_.switchSellerWorkspace(workspaceID); });
}

void ProfileSheet::requestSellerWorkspaceDeletion(const SellerWorkspaceID& workspaceID)
{
    const std::optional<SellerWorkspaceSummary> workspace = workspaceSummary(workspaceID);
    if (!workspace) return;
    // What a save still copying becomes while the seller reads the confirmation is told here, not behind it.
    store_.beginSellerWorkspaceDeletionConfirmation();
    updateState([&workspace](ProfileSheetState& state) { state.pendingWorkspaceDeletion = workspace; });
}

void ProfileSheet::confirmSellerWorkspaceDeletion()
{
    const std::optional<SellerWorkspaceSummary> workspace = state_.pendingWorkspaceDeletion;
    updateState([](ProfileSheetState& state) { state.pendingWorkspaceDeletion.reset(); });
    if (workspace) {
        deleteSellerWorkspace(*workspace);
    } else {
        store_.endSellerWorkspaceDeletionConfirmation();
    }
}

void ProfileSheet::cancelSellerWorkspaceDeletion()
{
    store_.endSellerWorkspaceDeletionConfirmation();
    updateState([](ProfileSheetState& state) { state.pendingWorkspaceDeletion.reset(); });
}

void ProfileSheet::deleteSellerWorkspace(const SellerWorkspaceSummary& workspace)
{
    store_.deleteSellerWorkspaceOnceDraftSavesSettle(
        workspace.workspaceID, toldOverTheSheet(this, "The seller workspace could not be deleted"));
}

// --- Results and the nested sheet -------------------------------------------------------------

void ProfileSheet::presentKeyTestResult(KeyTestResult result)
{
    updateState([&result](ProfileSheetState& state) { state.keyTestResult = std::move(result); });
}

void ProfileSheet::presentKeyTestOutcome(const ProfileKeyTestOutcome& outcome)
{
    if (!outcome.details.empty()) {
        qWarning().noquote() << "Profile test failed:" << QString::fromStdString(outcome.details);
    }
    presentKeyTestResult(KeyTestResults::fromOutcome(outcome));
}

void ProfileSheet::dismissKeyTestResult()
{
    updateState([](ProfileSheetState& state) { state.keyTestResult.reset(); });
}

void ProfileSheet::updateEbayPermissions(EbayEnvironment environment)
{
    const UserProfile& profile = store_.profile();
    const std::optional<SellerWorkspaceID> workspace = environment == EbayEnvironment::production
                                                           ? profile.activeProductionSellerWorkspaceID
                                                           : profile.activeSandboxSellerWorkspaceID;
    if (!workspace) return;
    QTimer::singleShot(reauthorizationDelayMilliseconds, this, [this, environment, workspace = *workspace] {
        if (startEbayReauthorization_) startEbayReauthorization_(environment, workspace);
    });
}

void ProfileSheet::updateEbayPermissions(const QString& environment)
{
    if (const auto value = ebayEnvironmentFromRawValue(environment.toStdString())) updateEbayPermissions(*value);
}

void ProfileSheet::presentNestedEbayAccountDataSheet()
{
    updateState([](ProfileSheetState& state) { state.showingNestedEbayAccountDataSheet = true; });
}

void ProfileSheet::dismissNestedEbayAccountDataSheet()
{
    updateState([](ProfileSheetState& state) { state.showingNestedEbayAccountDataSheet = false; });
}

// --- What QML reads ---------------------------------------------------------------------------

QString ProfileSheet::subtitle() { return QString::fromUtf8(ProfileSheetRules::subtitle()); }

void ProfileSheet::setName(const QString& value)
{
    updateState([&value](ProfileSheetState& state) { state.name = value.toStdString(); });
}

void ProfileSheet::setEmail(const QString& value)
{
    updateState([&value](ProfileSheetState& state) { state.email = value.toStdString(); });
}

void ProfileSheet::setOrganization(const QString& value)
{
    updateState([&value](ProfileSheetState& state) { state.organization = value.toStdString(); });
}

void ProfileSheet::setDeveloperModeEnabled(bool value)
{
    updateState([value](ProfileSheetState& state) { state.isDeveloperModeEnabled = value; });
}

void ProfileSheet::setSetupOverviewExpanded(bool value)
{
    updateState([value](ProfileSheetState& state) { state.isSetupOverviewExpanded = value; });
}

void ProfileSheet::setProfileDetailsExpanded(bool value)
{
    updateState([value](ProfileSheetState& state) { state.isProfileDetailsExpanded = value; });
}

void ProfileSheet::setAIProvidersSectionExpanded(bool value)
{
    updateState([value](ProfileSheetState& state) {
        if (value && !state.isAIProvidersSectionExpanded) state.expandedAIProviderSections.clear();
        state.isAIProvidersSectionExpanded = value;
    });
}

void ProfileSheet::setEbaySectionExpanded(bool value)
{
    updateState([value](ProfileSheetState& state) { state.isEbaySectionExpanded = value; });
}

void ProfileSheet::setEbayDraftDefaultsExpanded(bool value)
{
    updateState([value](ProfileSheetState& state) { state.isEbayDraftDefaultsExpanded = value; });
}

ProfileSheetRules::SetupChecklist ProfileSheet::checklist() const
{
    return ProfileSheetRules::setupChecklist(state_.selectedLLMProvider, state_.openAIAPIKey, state_.additionalKeys,
                                             state_.ebayProductionCredentials);
}

QString ProfileSheet::checklistHeaderSummary() const { return QString::fromStdString(checklist().headerSummary); }
QString ProfileSheet::checklistIntro() const { return QString::fromStdString(checklist().introLine); }
QString ProfileSheet::aiProvidersDetail() const { return QString::fromStdString(checklist().aiProvidersDetail); }
QString ProfileSheet::ebayConnectionDetail() const { return QString::fromStdString(checklist().ebayConnectionDetail); }

QString ProfileSheet::readinessCapsuleText(const QString& title, bool isComplete)
{
    return QString::fromStdString(ProfileSheetRules::readinessCapsuleText(title.toStdString(), isComplete));
}

QString ProfileSheet::factoryResetDescription()
{
    return QString::fromUtf8(ProfileSheetRules::factoryResetDescription());
}

QString ProfileSheet::factoryResetConfirmationMessage()
{
    return QString::fromUtf8(ProfileSheetRules::factoryResetConfirmationMessage());
}

bool ProfileSheet::isFactoryResetUnavailable() const
{
    return ProfileSheetRules::isFactoryResetUnavailable(state_.isPerformingFactoryReset, store_.operationLocks());
}

QString ProfileSheet::factoryResetAvailabilityNote() const
{
    return QString::fromStdString(
        ProfileSheetRules::factoryResetAvailabilityNote(state_.isPerformingFactoryReset, store_.operationLocks())
            .value_or(""));
}

QString ProfileSheet::workspaceDeletionMessage() const
{
    if (!state_.pendingWorkspaceDeletion) return {};
    std::string message = ProfileSheetRules::workspaceDeletionMessage(*state_.pendingWorkspaceDeletion);
    // A save still copying is waited for, and may go with the workspace: said before the seller confirms.
    if (const std::optional<std::string> note = store_.sellerWorkspaceDeletionSaveNote(
            state_.pendingWorkspaceDeletion->workspaceID))
        message += " " + *note;
    return QString::fromStdString(message);
}

QVariantMap ProfileSheet::keyTestResultMap() const
{
    if (!state_.keyTestResult) return {};
    const KeyTestResult& result = *state_.keyTestResult;
    return {{QStringLiteral("id"), QString::fromStdString(result.id.uuidString())},
            {QStringLiteral("isSuccess"), result.isSuccess},
            {QStringLiteral("message"), QString::fromStdString(result.message)},
            {QStringLiteral("failureTitle"), QString::fromStdString(result.failureTitle)},
            {QStringLiteral("updatePermissionsEnvironment"),
             result.updatePermissionsEnvironment
                 ? QString::fromUtf8(rawValue(*result.updatePermissionsEnvironment).data(),
                                     static_cast<qsizetype>(rawValue(*result.updatePermissionsEnvironment).size()))
                 : QString()}};
}

QString ProfileSheet::saveFailureMessage() const
{
    return QString::fromStdString(state_.saveFailureMessage.value_or(""));
}

} // namespace quendral

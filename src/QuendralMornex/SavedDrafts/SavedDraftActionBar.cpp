#include "QuendralMornex/SavedDrafts/SavedDraftActionBar.h"

#include <QVariantMap>

#include <filesystem>
#include <tuple>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"
#include "QuendralMornex/MainViewState/DraftFillPhotoSelection.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditLifecycleCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditPersistenceCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditStatusCoordinator.h"

namespace quendral {

namespace {

/// The draft's status line as the draft stands now: a save's readiness, and
/// of what a category change kept only what the draft still holds.
std::string savedDraftStatusNow(const DraftOperationsViewState& operations, const Uuid& draftID,
                                const std::string& status, const SavedDraftListingReadiness& readiness,
                                const ListingEditorSnapshot& snapshot)
{
    const std::string shown = SavedDraftEditPersistenceCoordinator::statusWithReadinessNow(status, readiness);
    const auto kept = operations.categoryChangeKeptNotesByDraftID.find(draftID);
    if (kept == operations.categoryChangeKeptNotesByDraftID.end()) return shown;
    return DraftCategoryChangeCoordinator::statusAsDraftStandsNow(shown, kept->second, snapshot, readiness.issues);
}

} // namespace

namespace Presenters = SavedDraftDetailPresenters;

SavedDraftActionBar::SavedDraftActionBar(MainViewState& viewState, AppStore& store, SavedDraftDetail& detail,
                                         DraftWorkingCopies& workingCopies, SavedDraftAutosave& autosave,
                                         QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      detail_(detail),
      workingCopies_(workingCopies),
      autosave_(autosave)
{
    connect(&detail_, &SavedDraftDetail::refreshed, this, &SavedDraftActionBar::refresh);
    connect(store_.drafts(), &DraftStore::latestDraftUploadLogPathByDraftIDChanged, this,
            &SavedDraftActionBar::refresh);
    refresh();
}

Presenters::ActionBarState SavedDraftActionBar::state() const
{
    const SavedListingDraft* draft = detail_.editorDraft();
    if (!draft) return {};
    const DraftOperationsViewState& operations = viewState_.operationsState();
    const bool isLegacy = detail_.liveSnapshot().publishStructureMode == EbayDraftPublishStructureMode::legacyTrading;
    const auto status = operations.draftUploadStatusByDraftID.find(draft->id);
    const auto& logPaths = store_.drafts()->latestDraftUploadLogPathByDraftID();
    const auto logPath = logPaths.find(draft->id);
    return {
        .isReady = detail_.readiness().isReady(),
        .hasPendingChanges = workingCopies_.hasPendingSavedDraftChanges(*draft),
        .isUploading = operations.uploadingSavedDraftIDs.contains(draft->id),
        .isChangingCategory = operations.changingSavedDraftCategoryIDs.contains(draft->id),
        .isBulkPublishing = operations.isPublishingSelectedDrafts,
        .isFilling = operations.fillingSavedDraftSpecificsIDs.contains(draft->id),
        .isAutosaveBusy = Presenters::isAutosaveBusy(autosave_.phase(draft->id)),
        .restorableVersionCount = SavedDraftEditStatusCoordinator::restorableVersionsIn(
                                      *draft, SavedDraftEditStatusCoordinator::restorableVersionMenuCount)
                                      .size(),
        .isConversionAvailable = isLegacy && Presenters::legacyDraftConversionIsAvailable(store_.cachedEbayAccountData(
                                                 store_.profile().effectiveEbayEnvironment())),
        .statusMessage = Presenters::actionBarStatusMessage(
            status == operations.draftUploadStatusByDraftID.end()
                ? std::nullopt
                : std::optional<std::string>(savedDraftStatusNow(operations, draft->id, status->second,
                                                                 detail_.readiness(), detail_.liveSnapshot())),
            draft->unconfirmedPublishAt.has_value()),
        .uploadLogPath = logPath == logPaths.end() ? std::nullopt : std::optional<std::string>(logPath->second),
    };
}

void SavedDraftActionBar::refresh()
{
    controls_ = Presenters::actionBarControls(state());
    // The labels are written only when the menu reads them, not for every
    // draft shown: a refresh only tells whether what they are made of moved.
    RestorableVersionsKey versions = restorableVersionsKey();
    const bool versionsChanged = announcedVersionsKey_ != versions;
    announcedVersionsKey_ = std::move(versions);
    // A search key refreshes the bar two or three times over: only a
    // refresh that moved something sets the view's bindings going.
    Shown now = shown();
    if (now != shown_) {
        shown_ = std::move(now);
        emit changed();
    }
    if (QString title = displayTitle(); title != shownTitle_) {
        shownTitle_ = std::move(title);
        emit displayTitleChanged();
    }
    if (versionsChanged) emit restorableVersionsChanged();
}

SavedDraftActionBar::Shown SavedDraftActionBar::shown() const
{
    // Runs on every refresh, several a keystroke: the badge and the autosave
    // line (each writes a time) are worked out once for all their values.
    Shown now{.hasDraft = hasDraft(),
              .isReady = isReady(),
              .readinessIssues = readinessIssues(),
              .controls = controls_,
              .selectedProvider = selectedProvider(),
              .statusMessage = statusMessage()};
    if (const SavedListingDraft* draft = detail_.editorDraft()) {
        SavedDraftAutosave::Badge badge = autosave_.savedDraftAutosaveBadgeConfiguration(
            *draft, workingCopies_.hasPendingSavedDraftChanges(*draft));
        now.autosaveBadgeText = std::move(badge.text);
        now.autosaveBadgeSymbol = std::move(badge.systemImage);
        now.autosaveBadgeTint = badge.tint;
        if (wiring_.autosaveDetail)
            std::tie(now.autosaveDetailText, now.autosaveDetailTint) = wiring_.autosaveDetail(*draft);
    }
    return now;
}

SavedDraftActionBar::RestorableVersionsKey SavedDraftActionBar::restorableVersionsKey() const
{
    RestorableVersionsKey key;
    const SavedListingDraft* draft = detail_.editorDraft();
    if (!draft) return key;
    key.localeID = locale::currentLocale();
    for (const SavedDraftVersion* version : SavedDraftEditStatusCoordinator::restorableVersionsIn(
             *draft, SavedDraftEditStatusCoordinator::restorableVersionMenuCount)) {
        key.versions.push_back({version->id, version->savedAt, version->snapshot.title()});
    }
    return key;
}

void SavedDraftActionBar::updateRestorableVersions() const
{
    RestorableVersionsKey key = restorableVersionsKey();
    if (restorableVersionsKey_ == key) return;
    QVariantList versions;
    const SavedListingDraft* draft = detail_.editorDraft();
    if (draft) {
        for (const SavedDraftVersion* version : SavedDraftEditStatusCoordinator::restorableVersionsIn(
                 *draft, SavedDraftEditStatusCoordinator::restorableVersionMenuCount)) {
            versions.append(
                QVariantMap{{QStringLiteral("versionID"), QString::fromStdString(version->id.uuidString())},
                            {QStringLiteral("label"),
                             QString::fromStdString(SavedDraftEditStatusCoordinator::restoreVersionLabel(*version))}});
        }
    }
    restorableVersions_ = std::move(versions);
    restorableVersionsKey_ = std::move(key);
}

bool SavedDraftActionBar::hasDraft() const { return detail_.editorDraft() != nullptr; }

QString SavedDraftActionBar::autosaveBadgeText() const
{
    const SavedListingDraft* draft = detail_.editorDraft();
    return draft ? autosave_
                       .savedDraftAutosaveBadgeConfiguration(*draft, workingCopies_.hasPendingSavedDraftChanges(*draft))
                       .text
                 : QString();
}

QString SavedDraftActionBar::autosaveBadgeSymbol() const
{
    const SavedListingDraft* draft = detail_.editorDraft();
    return draft ? autosave_
                       .savedDraftAutosaveBadgeConfiguration(*draft, workingCopies_.hasPendingSavedDraftChanges(*draft))
                       .systemImage
                 : QString();
}

QColor SavedDraftActionBar::autosaveBadgeTint() const
{
    const SavedListingDraft* draft = detail_.editorDraft();
    return draft ? autosave_
                       .savedDraftAutosaveBadgeConfiguration(*draft, workingCopies_.hasPendingSavedDraftChanges(*draft))
                       .tint
                 : QColor();
}

bool SavedDraftActionBar::isReady() const { return detail_.readiness().isReady(); }

QStringList SavedDraftActionBar::readinessIssues() const
{
    QStringList issues;
    for (const std::string& issue : detail_.readiness().issues) issues.append(QString::fromStdString(issue));
    return issues;
}

QString SavedDraftActionBar::displayTitle() const
{
    const SavedListingDraft* draft = detail_.editorDraft();
    return draft ? QString::fromStdString(Presenters::displayTitle(detail_.liveSnapshot().title, draft->identifiedItem))
                 : QString();
}

QVariantList SavedDraftActionBar::restorableVersions() const
{
    // A reader between two refreshes still gets the versions as they are.
    updateRestorableVersions();
    return restorableVersions_;
}

QString SavedDraftActionBar::selectedProvider() const
{
    const auto& id = detail_.editorDraftID();
    if (!id || !wiring_.draftEditorLLMProvider) return {};
    const std::string_view raw = rawValue(wiring_.draftEditorLLMProvider(*id));
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

QString SavedDraftActionBar::autosaveDetailText() const
{
    const SavedListingDraft* draft = detail_.editorDraft();
    return draft && wiring_.autosaveDetail ? wiring_.autosaveDetail(*draft).first : QString();
}

QColor SavedDraftActionBar::autosaveDetailTint() const
{
    const SavedListingDraft* draft = detail_.editorDraft();
    return draft && wiring_.autosaveDetail ? wiring_.autosaveDetail(*draft).second : QColor();
}

QString SavedDraftActionBar::statusMessage() const
{
    const auto& id = detail_.editorDraftID();
    if (!id) return {};
    const auto& statuses = viewState_.operationsState().draftUploadStatusByDraftID;
    const auto found = statuses.find(*id);
    const SavedListingDraft* draft = detail_.editorDraft();
    const auto message = Presenters::actionBarStatusMessage(
        found == statuses.end()
            ? std::nullopt
            : std::optional<std::string>(savedDraftStatusNow(viewState_.operationsState(), *id, found->second,
                                                             detail_.readiness(), detail_.liveSnapshot())),
        draft && draft->unconfirmedPublishAt.has_value());
    return message ? QString::fromStdString(*message) : QString();
}

// --- Actions -----------------------------------------------------------------------------------------------

void SavedDraftActionBar::publish()
{
    const auto& id = detail_.editorDraftID();
    if (!id || !controls_.publishEnabled || !wiring_.presentPublishConfirmation) return;
    wiring_.presentPublishConfirmation(*id);
}

void SavedDraftActionBar::convertToBusinessPolicies()
{
    const SavedListingDraft* stored = detail_.editorDraft();
    if (!stored || !controls_.convertEnabled) return;
    const SavedListingDraft draft = *stored;
    const auto converted = Presenters::businessPolicySnapshot(
        detail_.liveSnapshot(), store_.cachedEbayAccountData(store_.profile().effectiveEbayEnvironment()));
    if (!converted) return;
    // The converted copy becomes the working snapshot and is saved like any
    // edit, so a staged photo becomes the draft's own and its buffers clear.
    workingCopies_.setSavedDraftWorkingSnapshot(draft.id, *converted, draft.editorSnapshot);
    const bool saved = autosave_.saveSavedDraftEdits(draft.id, draft.editorSnapshot, draft.images,
                                                     SavedDraftSaveOrigin::manual);
    // Unsaved, the copy stays and the autosave tries again.
    if (!saved && workingCopies_.hasPendingSavedDraftChanges(draft.id)) autosave_.queueSavedDraftAutosave(draft.id);
}

void SavedDraftActionBar::restoreVersion(const QString& versionID)
{
    const auto& id = detail_.editorDraftID();
    const auto version = Uuid::parse(versionID.toStdString());
    if (!id || !version || !controls_.restoreEnabled) return;
    const Uuid draftID = *id;
    autosave_.cancelSavedDraftAutosave(draftID, SavedDraftAutosaveCoordinator::PhaseOnCancel::clear);
    const SavedDraftUpdateResult result = store_.drafts()->restoreSavedDraftVersion(draftID, *version);
    const SavedDraftEditRestoreApplicationResult application = SavedDraftEditLifecycleCoordinator::applyRestore(
        draftID,
        result.kind == SavedDraftUpdateResult::Kind::failed
            ? SavedDraftEditLifecycleCoordinator::RestoreAnswer::failed
            : SavedDraftEditLifecycleCoordinator::RestoreAnswer::restored,
        autosave_.savedDraftEditLifecycleState());
    if (!application.didRestore) return;
    autosave_.applySavedDraftEditLifecycleState(application.nextState);
    if (application.shouldClearExpandedDropdown) emit autosave_.expandedDropdownShouldClose(draftID);
    emit workingCopies_.workingCopyChanged(draftID);
}

void SavedDraftActionBar::chooseProvider(const QString& provider)
{
    const auto& id = detail_.editorDraftID();
    const auto chosen = llmProviderFromRawValue(provider.toStdString());
    if (!id || !chosen || !controls_.providerMenuEnabled || !wiring_.setDraftEditorLLMProvider) return;
    wiring_.setDraftEditorLLMProvider(*chosen, *id);
    refresh();
}

void SavedDraftActionBar::fillBlankSpecifics()
{
    const SavedListingDraft* draft = detail_.editorDraft();
    if (!draft || !controls_.fillEnabled) return;
    DraftFillPhotoSelectionContext context;
    context.target = DraftFillPhotoSelectionTarget::savedDraft(draft->id);
    const std::filesystem::path& folder = store_.backings().draftImagesDirectoryPath;
    for (const SavedDraftImage& image : workingCopies_.savedDraftImages(*draft)) {
        // A name the folder refuses has no file to read.
        if (auto file = storedImageFilePath(folder, image.storedFilename)) {
            context.photos.push_back({.image = image, .imageFilePath = std::move(*file)});
        }
    }
    context.emptyStateDescription = std::string(Presenters::fillBlankSpecificsEmptyPhotosDescription);
    if (wiring_.presentDraftFillPhotoSelection) {
        wiring_.presentDraftFillPhotoSelection(std::move(context));
        return;
    }
    openDraftFillPhotoSelection(viewState_, std::move(context));
}

void SavedDraftActionBar::openUploadLog()
{
    const auto& id = detail_.editorDraftID();
    if (!id || !controls_.showsOpenUploadLog || !controls_.openUploadLogEnabled) return;
    const auto& logPaths = store_.drafts()->latestDraftUploadLogPathByDraftID();
    const auto logPath = logPaths.find(*id);
    if (logPath == logPaths.end()) return;
    const std::string trimmed = text::trimmed(logPath->second);
    if (trimmed.empty()) return;
    // The path was read from the drafts file: only a log of ours reaches the desktop.
    if (auto refusal = PlatformWorkspace::openUploadLog(trimmed, store_.locations().logsDirectoryPath)) {
        store_.setLastErrorMessage(MessageSource::logs, *refusal);
    }
}

} // namespace quendral

#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftLists/PostRunListingEntryRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPoolRules.h"

namespace quendral {

namespace {

namespace Rules = PostRunDetailSectionRules;

QString postRunDetailText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

PostRunDraftDetail::PostRunDraftDetail(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                                       DraftWorkflowController& draftWorkflows,
                                       CustomItemSpecifics& customItemSpecifics, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      workingCopies_(workingCopies),
      draftWorkflows_(draftWorkflows),
      turns_([this](std::function<void()> step) { QTimer::singleShot(0, this, std::move(step)); }),
      itemSections_(store, workingCopies, viewState, customItemSpecifics),
      pricingSection_(store, workingCopies),
      shippingSection_(store, workingCopies)
{
    connect(&viewState_, &MainViewState::shellStateChanged, this, &PostRunDraftDetail::refresh);
    connect(&viewState_, &MainViewState::draftsStateChanged, this, &PostRunDraftDetail::refresh);
    connect(&viewState_, &MainViewState::operationsStateChanged, this, &PostRunDraftDetail::refresh);
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowsChanged, this, &PostRunDraftDetail::refresh);
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowRunResultsByRowIDChanged, this, &PostRunDraftDetail::refresh);
    // The readiness rules read the seller's marketplace, policies and catalogs: judge the draft again.
    const auto judgeAgain = [this] {
        readinessMemo_.reset();
        refresh();
    };
    connect(&store_, &AppStore::profileChanged, this, judgeAgain);
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this, judgeAgain);
    connect(store_.ebayAccount(), &EbayAccountStore::ebayShippingServiceCatalogByEnvironmentChanged, this, judgeAgain);
    // The row's category came after it was judged (its editor fetched it).
    connect(store_.drafts(), &DraftStore::draftCategoryMetadataStored, this, [this](const QString& categoryID) {
        if (rowID_ && text::trimmed(workingSnapshot(*rowID_).categoryID) == categoryID.toStdString()) {
            readinessMemo_.reset();
            refresh();
        }
    });
    connect(&itemSections_, &DraftItemSections::categoryChangeRequested, this,
            &PostRunDraftDetail::requestCategoryChange);
    readinessStatus_.show(readiness_);
}

PostRunDraftDetail::~PostRunDraftDetail() { cancelPaneHydration(); }

// --- The row ------------------------------------------------------------------------------------

QString PostRunDraftDetail::rowIdText() const
{
    return rowID_ ? QString::fromStdString(rowID_->uuidString()) : QString();
}

void PostRunDraftDetail::setRowId(const QString& rowID)
{
    const std::optional<Uuid> next = rowID.isEmpty() ? std::nullopt : Uuid::parse(rowID.toStdString());
    if (next == rowID_) return;
    cancelPaneHydration();
    rowID_ = next;
    refresh();
    if (rowID_) paneHydration_ = startHydration(*rowID_);
}

std::optional<Uuid> PostRunDraftDetail::selectedPostRunRowID() const
{
    return PostRunDraftPoolRules::ensuredPostRunSelection(true, viewState_.shellState().expandedRunRowID,
                                                          draftWorkflows_.postRunDisplayRowIDs());
}

QString PostRunDraftDetail::selectedRowIdText() const
{
    const std::optional<Uuid> selected = selectedPostRunRowID();
    return selected ? QString::fromStdString(selected->uuidString()) : QString();
}

const RowRunResult* PostRunDraftDetail::runResult(const Uuid& rowID) const
{
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    const auto found = results.find(rowID);
    return found == results.end() ? nullptr : &found->second;
}

const ImageRow* PostRunDraftDetail::row(const Uuid& rowID) const { return store_.photoLibrary()->rowWithID(rowID); }

QStringList PostRunDraftDetail::sectionKindsText() const
{
    QStringList kinds;
    kinds.reserve(qsizetype(kinds_.size()));
    for (PostRunDraftDetailSectionKind kind : kinds_) {
        kinds.append(postRunDetailText(postRunDraftDetailSectionKindTable.raw(kind)));
    }
    return kinds;
}

QString PostRunDraftDetail::conditionAndSpecificsLoadingText()
{
    return postRunDetailText(Rules::conditionAndSpecificsLoadingText);
}

QString PostRunDraftDetail::editorSectionsLoadingText() { return postRunDetailText(Rules::editorSectionsLoadingText); }

// --- Listing and readiness ----------------------------------------------------------------------

ListingEditorSnapshot PostRunDraftDetail::workingSnapshot(const Uuid& rowID) const
{
    const RowRunResult* result = runResult(rowID);
    if (!result || result->status != RowRunStatus::success) return {};
    return workingCopies_.savedDraftSnapshot(rowID, draftWorkflows_.postRunFallbackSnapshot(*result));
}

std::optional<SavedDraftListingReadiness> PostRunDraftDetail::cachedPostRunListingReadiness(
    const Uuid& rowID, const ListingEditorSnapshot& snapshot) const
{
    const auto& entries = *viewState_.draftsState().postRunListingEntriesCache;
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const PostRunListingEntry& candidate) { return candidate.rowID == rowID; });
    if (entry == entries.end() || !entry->snapshot || !(*entry->snapshot == snapshot)) return std::nullopt;
    return entry->readiness;
}

SavedDraftListingReadiness PostRunDraftDetail::freshReadiness(const Uuid& rowID,
                                                              const ListingEditorSnapshot& snapshot) const
{
    const ImageRow* draftRow = row(rowID);
    std::vector<SavedDraftImage> images = draftRow ? PostRunListingEntryRules::postRunDraftImages(*draftRow)
                                                   : std::vector<SavedDraftImage>{};
    if (readinessMemo_ && readinessMemo_->rowID == rowID && readinessMemo_->snapshot == snapshot &&
        readinessMemo_->images == images) {
        return readinessMemo_->readiness;
    }
    SavedDraftListingReadiness readiness = store_.sellerMarketplaceListingReadiness(
        {.snapshot = snapshot,
         .images = images,
         .legacyShippingDetails = std::nullopt,
         .legacyTradingValidationMode = LegacyTradingValidationMode::fullDraft,
         .environment = EbayEnvironment::production},
        store_.draftReadinessEvaluatorDependencies());
    readinessMemo_ = ReadinessMemo{
        .rowID = rowID, .snapshot = snapshot, .images = std::move(images), .readiness = readiness};
    return readiness;
}

SavedDraftListingReadiness PostRunDraftDetail::postRunDraftReadiness(const Uuid& rowID) const
{
    const ListingEditorSnapshot snapshot = workingSnapshot(rowID);
    if (std::optional<SavedDraftListingReadiness> cached = cachedPostRunListingReadiness(rowID, snapshot)) {
        return std::move(*cached);
    }
    return freshReadiness(rowID, snapshot);
}

// --- Refreshing ---------------------------------------------------------------------------------

void PostRunDraftDetail::refresh()
{
    const RowRunResult* result = rowID_ ? runResult(*rowID_) : nullptr;
    hasDraft_ = result && result->status == RowRunStatus::success && row(*rowID_) != nullptr;
    phase_ = rowID_ ? Rules::detailPhase(viewState_.draftsState().postRunDetailSectionLoadPhaseByRowID, *rowID_) : 0;
    SavedDraftListingReadiness readiness = hasDraft_ ? postRunDraftReadiness(*rowID_) : SavedDraftListingReadiness{};
    if (!(readiness == readiness_)) readinessStatus_.show(readiness);
    readiness_ = std::move(readiness);
    kinds_ = hasDraft_ ? Rules::postRunDraftDetailSectionKinds(readiness_, phase_)
                       : std::vector<PostRunDraftDetailSectionKind>{};
    if (hasDraft_) {
        openSections();
    } else {
        closeSections();
    }
    itemSections_.setCategoryActionDisabled(isCategoryActionDisabled());
    // Every change of the main view's state refreshes the detail, each key of
    // an edit two or three times: only a refresh that moved something sets
    // the column's bindings going (the section list is a new array for each read).
    Shown now{.rowID = rowID_,
              .hasDraft = hasDraft_,
              .selectedRowID = selectedPostRunRowID(),
              .phase = phase_,
              .kinds = kinds_,
              .isReady = readiness_.isReady()};
    if (now == shown_) return;
    shown_ = std::move(now);
    emit changed();
}

QString PostRunDraftDetail::marketplaceID() const
{
    const auto marketplace = store_.activeSellerMarketplace(EbayEnvironment::production);
    return marketplace ? QString::fromStdString(marketplace->id) : QString();
}

void PostRunDraftDetail::openSections()
{
    const QString marketplace = marketplaceID();
    if (openedRowID_ == rowID_ && marketplace == openedMarketplaceID_) return;
    openedRowID_ = rowID_;
    openedMarketplaceID_ = marketplace;
    const QString id = rowIdText();
    itemSections_.openDraft(id);
    pricingSection_.openDraft(id);
    shippingSection_.openDraft(id, marketplace);
}

void PostRunDraftDetail::closeSections()
{
    if (!openedRowID_) return;
    openedRowID_.reset();
    openedMarketplaceID_.clear();
    itemSections_.close();
    pricingSection_.close();
    shippingSection_.close();
}

bool PostRunDraftDetail::isCategoryActionDisabled() const
{
    if (!rowID_) return false;
    const DraftOperationsViewState& operations = viewState_.operationsState();
    return operations.changingPostRunDraftCategoryRowIDs.contains(*rowID_) ||
           operations.uploadingPostRunDraftRowIDs.contains(*rowID_) || operations.isSavingSelectedDrafts;
}

void PostRunDraftDetail::requestCategoryChange(const QString& draftID)
{
    if (!hasDraft_ || draftID != rowIdText() || isCategoryActionDisabled()) return;
    const ImageRow* draftRow = row(*rowID_);
    const RowRunResult* result = runResult(*rowID_);
    if (!draftRow || !result) return;
    draftWorkflows_.presentPostRunDraftCategoryPicker(*draftRow, *result, workingSnapshot(*rowID_));
}

// --- The reveal ---------------------------------------------------------------------------------

bool PostRunDraftDetail::shouldContinuePostRunDetailHydration(const Uuid& rowID) const
{
    const RowRunResult* result = runResult(rowID);
    return Rules::shouldContinuePostRunDetailHydration(
        {.isPostRunCollapseMode = viewState_.draftsState().isPostRunCollapseMode,
         .selectedRowID = selectedPostRunRowID(),
         .rowID = rowID,
         .resultStatus = result ? std::optional<RowRunStatus>(result->status) : std::nullopt});
}

void PostRunDraftDetail::hydratePostRunDetailSections(const Uuid& rowID) { startHydration(rowID); }

std::shared_ptr<PostRunDraftDetail::HydrationTask> PostRunDraftDetail::startHydration(const Uuid& rowID)
{
    auto task = std::make_shared<HydrationTask>(HydrationTask{.rowID = rowID});
    if (!viewState_.draftsState().postRunDetailSectionLoadPhaseByRowID.contains(rowID)) storePhase(rowID, 0);
    if (!shouldContinuePostRunDetailHydration(rowID)) return task;
    const int phase = Rules::detailPhase(viewState_.draftsState().postRunDetailSectionLoadPhaseByRowID, rowID);
    if (phase >= Rules::fullyLoadedPhase) return task;
    const int next = phase == 1 ? Rules::fullyLoadedPhase : 1;
    turns_([this, task, next] { continueHydration(task, next); });
    return task;
}

void PostRunDraftDetail::continueHydration(const std::shared_ptr<HydrationTask>& task, int phase)
{
    if (task->isCancelled || !shouldContinuePostRunDetailHydration(task->rowID)) return;
    // Each step stores its own phase: two reveals of one row both end at the full phase.
    storePhase(task->rowID, phase);
    if (phase >= Rules::fullyLoadedPhase) return;
    if (Rules::detailPhase(viewState_.draftsState().postRunDetailSectionLoadPhaseByRowID, task->rowID) >=
        Rules::fullyLoadedPhase) {
        return;
    }
    turns_([this, task] { continueHydration(task, Rules::fullyLoadedPhase); });
}

void PostRunDraftDetail::storePhase(const Uuid& rowID, int phase)
{
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.postRunDetailSectionLoadPhaseByRowID.insert_or_assign(rowID, phase); });
}

void PostRunDraftDetail::cancelPaneHydration()
{
    if (paneHydration_) paneHydration_->isCancelled = true;
    paneHydration_.reset();
}

} // namespace quendral

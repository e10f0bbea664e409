#include "QuendralMornex/SellerListings/SellerListingsWorkspace.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <utility>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/SellerListings/SellerActiveListingEditorHost.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditorCoordinator.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingsWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"

namespace quendral {

namespace {

using Rules = SellerListingsWorkspaceRules::PaletteRole;

QString qText(const std::string& value) { return QString::fromStdString(value); }

QString paletteRoleName(SellerListingsWorkspaceRules::PaletteRole role)
{
    switch (role) {
    case Rules::ink: return QStringLiteral("ink");
    case Rules::mutedInk: return QStringLiteral("mutedInk");
    case Rules::accent: return QStringLiteral("accent");
    case Rules::warning: return QStringLiteral("warning");
    }
    return QStringLiteral("ink");
}

QString heroButtonKindName(SellerListingsWorkspaceRules::HeroButtonKind kind)
{
    switch (kind) {
    case SellerListingsWorkspaceRules::HeroButtonKind::clearCache: return QStringLiteral("clearCache");
    case SellerListingsWorkspaceRules::HeroButtonKind::cancelSync: return QStringLiteral("cancelSync");
    case SellerListingsWorkspaceRules::HeroButtonKind::syncListings: return QStringLiteral("syncListings");
    }
    return {};
}

/// The environments the workspace offers: production only.
SellerActiveListingsWorkspaceCoordinator::EnvironmentRequest listingsEnvironmentRequest(EbayEnvironment current)
{
    return {.currentEnvironment = current,
            .availableOptions = {EbayEnvironment::production},
            .effectiveEnvironment = EbayEnvironment::production};
}

const std::vector<EbaySellerActiveListing>& noListings()
{
    static const std::vector<EbaySellerActiveListing> none;
    return none;
}

} // namespace

SellerListingsWorkspace::SellerListingsWorkspace(MainViewState& viewState, AppStore& store,
                                                 SellerActiveListingEditorHost& editor, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), editor_(editor)
{
    SellerListingsStore* listings = store_.sellerListings();
    connect(listings, &SellerListingsStore::ebaySellerListingsByEnvironmentChanged, this, [this] {
        ++listingsGeneration_;
        if (rowsMade_) {
            rebuildRows();
        } else {
            reconcileSellerActiveListingEditSheetPresentation();
        }
        // Listings set or read here while the worker read them stand, and its read is dropped.
        if (waitingForRead_ && store_.sellerListings()->holdsEbaySellerListings()) {
            waitingForRead_ = false;
            prepareRows();
        }
        announce();
    });
    connect(listings, &SellerListingsStore::isSyncingEbaySellerListingsChanged, this,
            &SellerListingsWorkspace::announce);
    connect(listings, &SellerListingsStore::refreshingEbaySellerActiveListingDetailIDsChanged, this, [this] {
        model_.setRefreshingListingIDs(store_.sellerListings()->refreshingEbaySellerActiveListingDetailIDs());
    });
    connect(&store_, &AppStore::profileChanged, this, &SellerListingsWorkspace::observeProfile);
    connect(&viewState_, &MainViewState::operationsStateChanged, this,
            &SellerListingsWorkspace::observeOperationsState);
    connect(&viewState_, &MainViewState::mainScreenModeChanged, this, [this] {
        if (isOnScreen()) appeared();
    });
    connect(listings, &SellerListingsStore::ebaySellerListingsHeld, this, [this] {
        if (std::exchange(waitingForRead_, false)) prepareRows();
    });
    // The worker's read failed: the rows are made here, read on this thread, so the screen still shows.
    connect(listings, &SellerListingsStore::ebaySellerListingsReadAheadFailed, this, [this] {
        if (std::exchange(waitingForRead_, false)) rowsPrepared(nullptr);
    });

    lastProfile_ = observedProfile();
    model_.setRefreshingListingIDs(listings->refreshingEbaySellerActiveListingDetailIDs());
    model_.setSelectedListingID(viewState_.operationsState().selectedSellerActiveListingID);
}

// --- Listings -------------------------------------------------------------------------------------------

EbayEnvironment SellerListingsWorkspace::resolvedEnvironment() const
{
    return WorkspaceDialogTexts::resolvedSellerListingsEnvironment(
        viewState_.operationsState().sellerListingsEnvironment);
}

const std::vector<EbaySellerActiveListing>& SellerListingsWorkspace::allSellerActiveListings() const
{
    const auto& snapshots = store_.sellerListings()->ebaySellerListingsByEnvironment();
    const auto found = snapshots.find(resolvedEnvironment());
    return found == snapshots.end() ? noListings() : found->second.activeListings;
}

bool SellerListingsWorkspace::hasSnapshot() const
{
    return store_.sellerListings()->ebaySellerListingsSummaryByEnvironment().count(resolvedEnvironment()) > 0;
}

const EbaySellerActiveListing* SellerListingsWorkspace::cachedListing(const std::string& listingID) const
{
    ensureRows();
    const std::optional<std::size_t> row = model_.rowOf(listingID);
    return row ? &model_.listings()[*row] : nullptr;
}

SellerListingsFilterProxy* SellerListingsWorkspace::rows()
{
    ensureRows();
    return &rows_;
}

const SellerListingsModel& SellerListingsWorkspace::listingsModel() const
{
    ensureRows();
    return model_;
}

const std::vector<std::string>& SellerListingsWorkspace::filteredListingIDs() const
{
    ensureRows();
    return rows_.filteredListingIDs();
}

void SellerListingsWorkspace::ensureRows(std::shared_ptr<const SellerActiveListingsPaneIndex> index) const
{
    if (rowsMade_) return;
    // Made on first need only. The selection follows the rows now shown; the
    // open editor answers to the cache, which did not change here.
    auto* self = const_cast<SellerListingsWorkspace*>(this);
    self->makeRows(std::move(index));
    // Whoever needed the rows reads the section and badge they give now.
    if (self->announced_) {
        self->announced_->section = sectionKind();
        self->announced_->resultsBadge = resultsBadge();
    }
    if (!self->rows_.filteredListingIDs().empty()) self->reconcileSellerActiveListingSelection();
    emit self->rowsMadeChanged();
}

void SellerListingsWorkspace::prepareRows()
{
    if (rowsMade_ || preparingRows_ || waitingForRead_) return;
    SellerListingsStore* listings = store_.sellerListings();
    if (!listings->holdsEbaySellerListings()) {
        // Made once the worker's read is held.
        waitingForRead_ = true;
        listings->readEbaySellerListingsAhead();
        return;
    }
    // The index (search texts, prices, collated title and label ranks) is
    // most of the rows' making for tens of thousands of listings: it is made
    // on a worker over the listings shared with the store, which stay as
    // they are while it holds them, and the rows from it here.
    preparingRows_ = true;
    const std::uint64_t generation = listingsGeneration_;
    QPointer<SellerListingsWorkspace> self(this);
    store_.jobs().start(
        [shared = store_.sellerListings()->sharedActiveListings(resolvedEnvironment())](
            const AsyncJobs::Context&) mutable {
            return std::make_shared<const SellerActiveListingsPaneIndex>(std::move(shared));
        },
        [self, generation](std::shared_ptr<const SellerActiveListingsPaneIndex> index) {
            if (!self) return;
            self->preparingRows_ = false;
            // Listings that moved meanwhile make their rows from what is held now.
            self->rowsPrepared(self->listingsGeneration_ == generation ? std::move(index) : nullptr);
        },
        [self](const std::exception_ptr&) {
            if (!self) return;
            self->preparingRows_ = false;
            self->rowsPrepared(nullptr);
        });
}

void SellerListingsWorkspace::rowsPrepared(std::shared_ptr<const SellerActiveListingsPaneIndex> index)
{
    if (rowsMade_) return;
    ensureRows(std::move(index));
    // The workspace shown meanwhile reconciles now what it left for the rows.
    if (isOnScreen()) appeared();
}

bool SellerListingsWorkspace::isOnScreen() const
{
    return viewState_.shellState().mainScreenMode == MainScreenMode::sellerActiveListings;
}

void SellerListingsWorkspace::makeRows(std::shared_ptr<const SellerActiveListingsPaneIndex> index)
{
    rowsMade_ = true;
    const std::optional<EbayMarketplace> marketplace = store_.activeSellerMarketplace(resolvedEnvironment());
    model_.resetListings(store_.sellerListings()->sharedActiveListings(resolvedEnvironment()),
                         {.marketplaceID = marketplace ? marketplace->id : std::string(),
                          .currentLocale = locale::currentLocale(),
                          .now = store_.now()},
                         std::move(index));
    model_.setSelectedListingID(viewState_.operationsState().selectedSellerActiveListingID);
    rows_.refilter(viewState_.operationsState().sellerActiveListingsPaneState, store_.now());
}

void SellerListingsWorkspace::rebuildRows()
{
    const std::vector<std::string> before = rows_.filteredListingIDs();
    makeRows();
    // The open editor answers to the cache, which changed even when the rows
    // shown did not; reconciling twice changes nothing.
    if (before != rows_.filteredListingIDs()) reconcileSellerActiveListingSelection();
    reconcileSellerActiveListingEditSheetPresentation();
}

void SellerListingsWorkspace::refilterRows()
{
    if (rows_.refilter(viewState_.operationsState().sellerActiveListingsPaneState, store_.now()))
        reconcileAfterRowsMoved();
}

void SellerListingsWorkspace::reconcileAfterRowsMoved()
{
    reconcileSellerActiveListingSelection();
    reconcileSellerActiveListingEditSheetPresentation();
}

void SellerListingsWorkspace::observeOperationsState(const DraftOperationsViewState& previous)
{
    const DraftOperationsViewState& current = viewState_.operationsState();
    if (current.selectedSellerActiveListingID != previous.selectedSellerActiveListingID)
        model_.setSelectedListingID(current.selectedSellerActiveListingID);
    const bool environmentMoved = current.sellerListingsEnvironment != previous.sellerListingsEnvironment;
    if (environmentMoved) ++listingsGeneration_;
    if (!rowsMade_) {
        // The first need of the rows makes them from the state as it then stands.
    } else if (environmentMoved) {
        rebuildRows();
        reconcileAfterRowsMoved();
    } else if (!(current.sellerActiveListingsPaneState == previous.sellerActiveListingsPaneState)) {
        refilterRows();
    }
    if (environmentMoved || !(current.sellerActiveListingsPaneState == previous.sellerActiveListingsPaneState) ||
        current.sellerActiveListingActionMenuListingID != previous.sellerActiveListingActionMenuListingID)
        announce();
}

void SellerListingsWorkspace::announce()
{
    const DraftOperationsViewState& operations = viewState_.operationsState();
    Announced now{.hero = heroControls(),
                  .section = rowsMade_ ? std::optional(sectionKind()) : std::nullopt,
                  .resultsBadge = rowsMade_ ? std::optional(resultsBadge()) : std::nullopt,
                  .pane = operations.sellerActiveListingsPaneState,
                  .actionMenuListingID = operations.sellerActiveListingActionMenuListingID};
    const std::optional<Announced> before = std::exchange(announced_, now);
    // Unknown before the rows are made, so told as moved.
    const auto moved = [](const auto& last, const auto& next) { return !last || !next || !(*last == *next); };
    if (!before || !(before->hero == now.hero)) emit heroChanged();
    if (!before || moved(before->section, now.section)) emit sectionChanged();
    if (!before || moved(before->resultsBadge, now.resultsBadge)) emit resultsBadgeChanged();
    if (!before || before->pane.searchText != now.pane.searchText ||
        before->pane.customLabelFilter != now.pane.customLabelFilter || before->pane.ageFilter != now.pane.ageFilter)
        emit filtersChanged();
    if (!before || before->pane.sortField != now.pane.sortField || before->pane.sortDirection != now.pane.sortDirection)
        emit tableHeadersChanged();
    if (!before || before->actionMenuListingID != now.actionMenuListingID) emit actionMenuListingIDChanged();
    emit changed();
}

SellerListingsWorkspace::ObservedProfile SellerListingsWorkspace::observedProfile() const
{
    const UserProfile& profile = store_.profile();
    return {.isDeveloperModeEnabled = profile.isDeveloperModeEnabled,
            .ebayEnvironment = profile.ebayEnvironment,
            .activeProductionSellerWorkspaceID = profile.activeProductionSellerWorkspaceID,
            .activeSandboxSellerWorkspaceID = profile.activeSandboxSellerWorkspaceID};
}

void SellerListingsWorkspace::observeProfile()
{
    const ObservedProfile current = observedProfile();
    if (current == lastProfile_) return;
    lastProfile_ = current;
    // The marketplace the prices are written for may have moved with the workspace.
    if (rowsMade_) {
        rebuildRows();
        appeared();
    } else {
        // Rows not made yet are made, and their selection reconciled, when they are first needed.
        reconcileSellerListingsEnvironmentSelection(true);
        reconcileSellerActiveListingEditSheetPresentation();
    }
    announce();
}

// --- Reconciliations ------------------------------------------------------------------------------------

void SellerListingsWorkspace::appeared()
{
    if (!rowsMade_) {
        // Tens of thousands of listings are read and indexed on a worker
        // first (the screen shows once its rows are made); what reads the
        // rows is reconciled when they are.
        reconcileSellerListingsEnvironmentSelection(true);
        prepareRows();
        return;
    }
    reconcileSellerListingsEnvironmentSelection(true);
    reconcileSellerActiveListingSelection();
    reconcileSellerActiveListingEditSheetPresentation();
}

void SellerListingsWorkspace::reconcileSellerListingsEnvironmentSelection(bool prefersEffectiveEnvironment)
{
    const EbayEnvironment next = SellerActiveListingsWorkspaceCoordinator::resolvedEnvironmentSelection(
        listingsEnvironmentRequest(viewState_.operationsState().sellerListingsEnvironment),
        prefersEffectiveEnvironment);
    viewState_.updateOperationsState(
        [next](DraftOperationsViewState& state) { state.sellerListingsEnvironment = next; });
}

void SellerListingsWorkspace::reconcileSellerActiveListingSelection()
{
    // The first shown row is all the rule needs besides the current one.
    const std::vector<std::string>& shown = filteredListingIDs();
    const std::optional<std::string>& current = viewState_.operationsState().selectedSellerActiveListingID;
    std::optional<std::string> next;
    if (current && std::find(shown.begin(), shown.end(), *current) != shown.end()) {
        next = current;
    } else if (!shown.empty()) {
        next = shown.front();
    }
    viewState_.updateOperationsState(
        [&next](DraftOperationsViewState& state) { state.selectedSellerActiveListingID = next; });
}

void SellerListingsWorkspace::reconcileSellerActiveListingEditSheetPresentation()
{
    const SellerActiveListingSheetPresentationReconciliation result =
        SellerActiveListingsWorkspaceCoordinator::reconcileEditSheetPresentation(
            viewState_.operationsState().sellerActiveListingEditSheetContext, allSellerActiveListings());
    viewState_.updateOperationsState([&result](DraftOperationsViewState& state) {
        state.sellerActiveListingEditSheetContext = result.nextSheetContext;
    });
    if (result.shouldDiscardSession) editor_.discardSellerActiveListingEditSession();
}

// --- Hero -----------------------------------------------------------------------------------------------

SellerListingsWorkspaceRules::HeroControls SellerListingsWorkspace::heroControls() const
{
    const auto& summaries = store_.sellerListings()->ebaySellerListingsSummaryByEnvironment();
    const auto found = summaries.find(resolvedEnvironment());
    return SellerListingsWorkspaceRules::heroControls(
        found == summaries.end() ? std::nullopt : std::optional<Date>(found->second.syncedAt),
        store_.sellerListings()->isSyncingEbaySellerListings(), store_.now());
}

QString SellerListingsWorkspace::heroLastSyncedText() const { return qText(heroControls().lastSyncedText); }

QString SellerListingsWorkspace::heroLastSyncedTint() const { return paletteRoleName(heroControls().lastSyncedTint); }

QVariantList SellerListingsWorkspace::heroButtons() const
{
    QVariantList buttons;
    for (const SellerListingsWorkspaceRules::HeroButton& button : heroControls().buttons) {
        buttons.append(QVariantMap{{QStringLiteral("kind"), heroButtonKindName(button.kind)},
                                   {QStringLiteral("title"), qText(button.title)},
                                   {QStringLiteral("systemImage"), qText(button.systemImage)},
                                   {QStringLiteral("tint"), paletteRoleName(button.tint)},
                                   {QStringLiteral("isEmphasized"), button.isEmphasized},
                                   {QStringLiteral("isEnabled"), button.isEnabled}});
    }
    return buttons;
}

void SellerListingsWorkspace::pressHeroButton(const QString& kind)
{
    for (const SellerListingsWorkspaceRules::HeroButton& button : heroControls().buttons) {
        if (heroButtonKindName(button.kind) != kind || !button.isEnabled) continue;
        switch (button.kind) {
        case SellerListingsWorkspaceRules::HeroButtonKind::clearCache: requestClearCache(); return;
        case SellerListingsWorkspaceRules::HeroButtonKind::cancelSync: cancelSellerListingsSync(); return;
        case SellerListingsWorkspaceRules::HeroButtonKind::syncListings: syncSellerListings(); return;
        }
    }
}

void SellerListingsWorkspace::syncSellerListings()
{
    // The outcome, failures and cancellation included, is the store's to tell.
    store_.sellerListings()->startEbaySellerListingsSync(resolvedEnvironment(), true);
}

void SellerListingsWorkspace::cancelSellerListingsSync() { store_.sellerListings()->cancelEbaySellerListingsSync(); }

void SellerListingsWorkspace::requestClearCache()
{
    viewState_.updateShellState(
        [](ShellViewState& state) { state.showingSellerListingsClearCacheConfirmation = true; });
}

// --- Section and ribbon ---------------------------------------------------------------------------------

SellerListingsWorkspaceRules::SectionKind SellerListingsWorkspace::sectionKind() const
{
    ensureRows();
    return SellerListingsWorkspaceRules::sectionKind(hasSnapshot(), model_.listings().size(), rows_.filteredCount());
}

SellerListingsWorkspace::SectionKind SellerListingsWorkspace::qmlSectionKind() const
{
    switch (sectionKind()) {
    case SellerListingsWorkspaceRules::SectionKind::syncRequired: return SectionKind::SyncRequired;
    case SellerListingsWorkspaceRules::SectionKind::noActiveListings: return SectionKind::NoActiveListings;
    case SellerListingsWorkspaceRules::SectionKind::noMatchingListings: return SectionKind::NoMatchingListings;
    case SellerListingsWorkspaceRules::SectionKind::table: return SectionKind::Table;
    }
    return SectionKind::Table;
}

QString SellerListingsWorkspace::emptyStateTitle() const
{
    const auto state = SellerListingsWorkspaceRules::emptyState(sectionKind());
    return state ? qText(state->title) : QString();
}

QString SellerListingsWorkspace::emptyStateSystemImage() const
{
    const auto state = SellerListingsWorkspaceRules::emptyState(sectionKind());
    return state ? qText(state->systemImage) : QString();
}

QString SellerListingsWorkspace::emptyStateDescription() const
{
    const auto state = SellerListingsWorkspaceRules::emptyState(sectionKind());
    return state ? qText(state->description) : QString();
}

SellerListingsWorkspaceRules::ResultsBadge SellerListingsWorkspace::resultsBadge() const
{
    ensureRows();
    return SellerListingsWorkspaceRules::resultsBadge(viewState_.operationsState().sellerActiveListingsPaneState,
                                                      model_.listings().size(), rows_.filteredCount());
}

QString SellerListingsWorkspace::resultsBadgeText() const { return qText(resultsBadge().text); }
QString SellerListingsWorkspace::resultsBadgeSystemImage() const { return qText(resultsBadge().systemImage); }
QString SellerListingsWorkspace::resultsBadgeTint() const { return paletteRoleName(resultsBadge().tint); }

bool SellerListingsWorkspace::hasActiveFilters() const
{
    return viewState_.operationsState().sellerActiveListingsPaneState.hasActiveFilters();
}

QString SellerListingsWorkspace::searchText() const
{
    return qText(viewState_.operationsState().sellerActiveListingsPaneState.searchText);
}

void SellerListingsWorkspace::setSearchText(const QString& text)
{
    viewState_.updateOperationsState([value = text.toStdString()](DraftOperationsViewState& state) {
        state.sellerActiveListingsPaneState.searchText = value;
    });
}

QString SellerListingsWorkspace::customLabelFilterTitle() const
{
    return qText(
        std::string(displayName(viewState_.operationsState().sellerActiveListingsPaneState.customLabelFilter)));
}

QString SellerListingsWorkspace::ageFilterTitle() const
{
    return qText(std::string(displayName(viewState_.operationsState().sellerActiveListingsPaneState.ageFilter)));
}

QStringList SellerListingsWorkspace::customLabelFilterOptions() const
{
    QStringList options;
    for (const auto filter : sellerActiveListingsCustomLabelFilterTable.allCases())
        options << qText(std::string(displayName(filter)));
    return options;
}

QStringList SellerListingsWorkspace::ageFilterOptions() const
{
    QStringList options;
    for (const auto filter : sellerActiveListingsAgeFilterTable.allCases())
        options << qText(std::string(displayName(filter)));
    return options;
}

void SellerListingsWorkspace::setCustomLabelFilter(int option)
{
    const auto cases = sellerActiveListingsCustomLabelFilterTable.allCases();
    if (option < 0 || option >= static_cast<int>(cases.size())) return;
    const auto filter = cases[static_cast<std::size_t>(option)];
    viewState_.updateOperationsState(
        [filter](DraftOperationsViewState& state) { state.sellerActiveListingsPaneState.customLabelFilter = filter; });
}

void SellerListingsWorkspace::setAgeFilter(int option)
{
    const auto cases = sellerActiveListingsAgeFilterTable.allCases();
    if (option < 0 || option >= static_cast<int>(cases.size())) return;
    const auto filter = cases[static_cast<std::size_t>(option)];
    viewState_.updateOperationsState(
        [filter](DraftOperationsViewState& state) { state.sellerActiveListingsPaneState.ageFilter = filter; });
}

void SellerListingsWorkspace::resetFilters()
{
    SellerActiveListingsPaneState next = viewState_.operationsState().sellerActiveListingsPaneState;
    next.resetFilters();
    viewState_.updateOperationsState(
        [&next](DraftOperationsViewState& state) { state.sellerActiveListingsPaneState = next; });
}

// --- Table ----------------------------------------------------------------------------------------------

QVariantList SellerListingsWorkspace::tableCellWidths(qreal offeredWidth)
{
    QVariantList widths;
    for (const double width : SellerListingsWorkspaceRules::tableCellWidths(offeredWidth)) widths << width;
    return widths;
}

void SellerListingsWorkspace::setTableWidth(qreal offeredWidth)
{
    model_.setDatesOnOneLine(SellerListingsWorkspaceRules::tableDatesOnOneLine(offeredWidth));
}

QVariantList SellerListingsWorkspace::tableHeaders() const
{
    const SellerActiveListingsPaneState& state = viewState_.operationsState().sellerActiveListingsPaneState;
    QVariantList headers;
    for (const SellerListingsWorkspaceRules::TableColumn& column : SellerListingsWorkspaceRules::tableColumns()) {
        QVariantMap header{{QStringLiteral("title"), qText(column.title)},
                           {QStringLiteral("isTrailing"), column.isTrailing},
                           {QStringLiteral("isSortable"), column.sortField.has_value()},
                           {QStringLiteral("field"), column.sortField ? static_cast<int>(*column.sortField) : -1},
                           {QStringLiteral("systemImage"), QString()},
                           {QStringLiteral("isActive"), false}};
        if (column.sortField) {
            const auto mark = SellerListingsWorkspaceRules::sortHeaderMark(state, *column.sortField);
            header[QStringLiteral("systemImage")] = qText(mark.systemImage);
            header[QStringLiteral("isActive")] = mark.isActive;
        }
        headers.append(header);
    }
    return headers;
}

void SellerListingsWorkspace::toggleSort(int field)
{
    const auto fields = sellerActiveListingsSortFieldTable.allCases();
    if (field < 0 || field >= static_cast<int>(fields.size())) return;
    SellerActiveListingsPaneState next = viewState_.operationsState().sellerActiveListingsPaneState;
    next.toggleSort(fields[static_cast<std::size_t>(field)]);
    viewState_.updateOperationsState(
        [&next](DraftOperationsViewState& state) { state.sellerActiveListingsPaneState = next; });
}

QString SellerListingsWorkspace::actionMenuListingID() const
{
    return qText(viewState_.operationsState().sellerActiveListingActionMenuListingID.value_or(""));
}

void SellerListingsWorkspace::selectListing(const QString& listingID)
{
    viewState_.updateOperationsState(
        [id = listingID.toStdString()](DraftOperationsViewState& state) { state.selectedSellerActiveListingID = id; });
}

void SellerListingsWorkspace::openActionMenu(const QString& listingID)
{
    viewState_.updateOperationsState([id = listingID.toStdString()](DraftOperationsViewState& state) {
        state.sellerActiveListingActionMenuListingID = id;
    });
}

void SellerListingsWorkspace::closeActionMenu(const QString& listingID)
{
    viewState_.updateOperationsState([id = listingID.toStdString()](DraftOperationsViewState& state) {
        if (state.sellerActiveListingActionMenuListingID == id) state.sellerActiveListingActionMenuListingID.reset();
    });
}

void SellerListingsWorkspace::editListing(const QString& listingID)
{
    const EbaySellerActiveListing* found = cachedListing(listingID.toStdString());
    if (!found) return;
    // The listing may leave the cache while the editor opens: keep a copy.
    const EbaySellerActiveListing listing = *found;
    viewState_.updateOperationsState([&listing](DraftOperationsViewState& state) {
        state.sellerActiveListingActionMenuListingID.reset();
        state.selectedSellerActiveListingID = listing.listingID;
    });
    presentSellerActiveListingEditor(listing);
}

void SellerListingsWorkspace::viewOnEbay(const QString& listingID)
{
    const std::string id = listingID.toStdString();
    viewState_.updateOperationsState([&id](DraftOperationsViewState& state) {
        state.sellerActiveListingActionMenuListingID.reset();
        state.selectedSellerActiveListingID = id;
    });
    const std::optional<Url> page = SellerActiveListingsWorkspaceCoordinator::resolvedViewItemURL(
        id, resolvedEnvironment());
    // Only eBay's own https pages leave the application.
    if (page && page->scheme() == "https") PlatformWorkspace::open(*page);
}

void SellerListingsWorkspace::presentSellerActiveListingEditor(const EbaySellerActiveListing& listing)
{
    const bool isAlreadyRefreshing = store_.sellerListings()->refreshingEbaySellerActiveListingDetailIDs().count(
                                         text::trimmed(listing.listingID)) > 0;
    const SellerActiveListingEditPresentationWorkflowResult result =
        SellerActiveListingEditPresentationWorkflowCoordinator::present(listing, isAlreadyRefreshing,
                                                                        resolvedEnvironment());
    if (result.shouldCancelActiveTasks) {
        // Only asked to stop; the handles stay until each task ends.
        const DraftOperationsViewState& state = viewState_.operationsState();
        for (const auto* task : {&state.sellerActiveListingEditLoadTask, &state.sellerActiveListingEditPublishTask,
                                 &state.sellerActiveListingEditEnrichmentTask})
            if (*task) (*task)->cancel();
    }
    if (result.shouldDiscardExistingSession) editor_.discardSellerActiveListingEditSession();
    viewState_.updateOperationsState([&result](DraftOperationsViewState& state) {
        state.selectedSellerActiveListingID = result.nextSelectedListingID;
        state.sellerActiveListingEditFailureMessage = result.nextFailureMessage;
        state.sellerActiveListingFillResultAlertContext = result.nextFillResultAlertContext;
        state.sellerActiveListingRecentlyFilledFieldKeys = result.nextRecentlyFilledFieldKeys;
        state.sellerActiveListingEditLLMProvider = result.nextLLMProvider;
        state.sellerActiveListingEditSheetContext = result.nextSheetContext;
    });
    if (!result.loadRequest) return;
    const std::optional<ViewTaskHandle> task = editor_.loadSellerActiveListingEditSession(*result.loadRequest);
    if (task)
        viewState_.updateOperationsState(
            [&task](DraftOperationsViewState& state) { state.sellerActiveListingEditLoadTask = task; });
}

} // namespace quendral

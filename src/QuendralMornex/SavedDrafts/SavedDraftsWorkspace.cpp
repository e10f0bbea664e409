#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftCardPresenters.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftListCoordinator.h"

namespace quendral {

namespace {

QString savedDraftsWorkspaceText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <class Cases>
QStringList savedDraftsWorkspaceOptions(const Cases& cases)
{
    QStringList options;
    for (const auto value : cases) options << savedDraftsWorkspaceText(displayName(value));
    return options;
}

/// The drafts whose readiness differs between the two maps (present in one only counts).
std::set<Uuid> savedDraftsReadinessDifferences(const std::map<Uuid, SavedDraftListingReadiness>& before,
                                               const std::map<Uuid, SavedDraftListingReadiness>& after)
{
    std::set<Uuid> changed;
    auto a = before.begin();
    auto b = after.begin();
    while (a != before.end() || b != after.end()) {
        if (b == after.end() || (a != before.end() && a->first < b->first)) {
            changed.insert((a++)->first);
        } else if (a == before.end() || b->first < a->first) {
            changed.insert((b++)->first);
        } else {
            if (!(a->second == b->second)) changed.insert(a->first);
            ++a;
            ++b;
        }
    }
    return changed;
}

} // namespace

SavedDraftsWorkspace::SavedDraftsWorkspace(MainViewState& viewState, AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), wiring_(std::move(wiring))
{
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this] { refresh(); });
    connect(&viewState_, &MainViewState::operationsStateChanged, this, [this] { refresh(); });
    connect(store_.drafts(), &DraftStore::savedDraftsChanged, this, [this] {
        listModel_.draftsChanged();
        refresh();
    });
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this, [this] { refresh(); });
    connect(&store_, &AppStore::profileChanged, this, [this] { refresh(); });
    refresh();
}

// --- The list ---------------------------------------------------------------------------------------------

const std::vector<Uuid>& SavedDraftsWorkspace::filteredSavedDraftIDs() const
{
    return *viewState_.draftsState().filteredSavedDraftsCache;
}

std::set<Uuid> SavedDraftsWorkspace::visibleSavedDraftIDs() const
{
    const auto& ids = filteredSavedDraftIDs();
    return {ids.begin(), ids.end()};
}

const SavedListingDraft* SavedDraftsWorkspace::savedDraftWithID(const Uuid& id) const
{
    return store_.drafts()->savedDraftWithID(id);
}

SavedDraftListingReadiness SavedDraftsWorkspace::liveSavedDraftReadiness(const SavedListingDraft& draft) const
{
    const auto& cached = *viewState_.draftsState().savedDraftReadinessByID;
    const auto found = cached.find(draft.id);
    if (found != cached.end()) return found->second;
    return wiring_.liveReadiness ? wiring_.liveReadiness(draft) : SavedDraftListingReadiness{};
}

const std::optional<Uuid>& SavedDraftsWorkspace::selectedSavedDraftID() const
{
    return viewState_.draftsState().selectedSavedDraftID;
}

bool SavedDraftsWorkspace::isMarkedForBulkAction(const Uuid& id) const
{
    return viewState_.draftsState().selectedSavedDraftIDsForBulkEditing.contains(id);
}

bool SavedDraftsWorkspace::showsLegacyBadge(const SavedListingDraft& draft) const
{
    if (draft.editorSnapshot.publishStructureMode != EbayDraftPublishStructureMode::legacyTrading) return false;
    return SavedDraftCardPresenters::showsLegacyBadge(
        draft, store_.cachedEbayAccountData(store_.profile().effectiveEbayEnvironment()));
}

bool SavedDraftsWorkspace::areAllSavedDraftsSelectedForBulkEditing() const
{
    // Read by the ribbon on every keystroke of the search: no set of the listed ids is made.
    const std::vector<Uuid>& visible = filteredSavedDraftIDs();
    if (visible.empty()) return false;
    const auto& marks = viewState_.draftsState().selectedSavedDraftIDsForBulkEditing;
    return std::ranges::all_of(visible, [&marks](const Uuid& id) { return marks.contains(id); });
}

const std::filesystem::path& SavedDraftsWorkspace::draftImagesFolder() const
{
    return store_.backings().draftImagesDirectoryPath;
}

std::uint64_t SavedDraftsWorkspace::savedDraftRevision(const Uuid& id) const
{
    return store_.drafts()->savedDraftRevision(id);
}

std::uint64_t SavedDraftsWorkspace::savedDraftsRevision() const { return store_.drafts()->savedDraftsRevision(); }

std::optional<Uuid> SavedDraftsWorkspace::savedDraftChangedAloneSince(std::uint64_t since) const
{
    return store_.drafts()->savedDraftChangedAloneSince(since);
}

void SavedDraftsWorkspace::refresh()
{
    const DraftsViewState& drafts = viewState_.draftsState();
    // Rows that come read their readiness as they come: only rows listed before hear of its change.
    const bool listedNone = listModel_.count() == 0;
    if (!(drafts.filteredSavedDraftsCache == seenFiltered_)) {
        seenFiltered_ = drafts.filteredSavedDraftsCache;
        listModel_.setDraftIDs(*seenFiltered_);
    }
    if (!(drafts.savedDraftReadinessByID == seenReadiness_)) {
        if (!listedNone) {
            listModel_.readinessChanged(
                savedDraftsReadinessDifferences(*seenReadiness_, *drafts.savedDraftReadinessByID));
        }
        seenReadiness_ = drafts.savedDraftReadinessByID;
    }
    if (drafts.selectedSavedDraftID != seenSelectedID_ || drafts.selectedSavedDraftIDsForBulkEditing != seenMarks_) {
        // Only the cards whose selection or mark moved: a selection that
        // follows the search would otherwise touch every listed card.
        std::set<Uuid> moved;
        std::ranges::set_symmetric_difference(seenMarks_, drafts.selectedSavedDraftIDsForBulkEditing,
                                              std::inserter(moved, moved.end()));
        if (drafts.selectedSavedDraftID != seenSelectedID_) {
            if (seenSelectedID_) moved.insert(*seenSelectedID_);
            if (drafts.selectedSavedDraftID) moved.insert(*drafts.selectedSavedDraftID);
        }
        seenSelectedID_ = drafts.selectedSavedDraftID;
        seenMarks_ = drafts.selectedSavedDraftIDsForBulkEditing;
        listModel_.marksChanged(moved);
    }
    const auto accountData = store_.cachedEbayAccountData(store_.profile().effectiveEbayEnvironment());
    const std::optional<bool> optIn = accountData ? std::optional<bool>(accountData->sellerProfileOptedIn)
                                                  : std::nullopt;
    if (optIn != seenAccountOptIn_) {
        seenAccountOptIn_ = optIn;
        listModel_.legacyBadgesChanged();
    }
    announce();
}

SavedDraftsWorkspace::Announced SavedDraftsWorkspace::announcedNow() const
{
    return {.searchText = searchText(),
            .readinessValue = readinessValue(),
            .dateValue = dateValue(),
            .sortValue = sortValue(),
            .hasActiveFilters = hasActiveFilters(),
            .canClearFilters = canClearFilters(),
            .resultsBadgeText = resultsBadgeText(),
            .selectionBadgeText = selectionBadgeText(),
            .allMarked = areAllSavedDraftsSelectedForBulkEditing(),
            .canSelectVisible = canSelectVisible(),
            .canActOnMarkedDrafts = canActOnMarkedDrafts(),
            .isPublishingSelectedDrafts = isPublishingSelectedDrafts(),
            .bulkPublishStatusMessage = bulkPublishStatusMessage(),
            .massUpdateStatusMessage = massUpdateStatusMessage(),
            .contentState = contentState(),
            .listAwaitsReadiness = listAwaitsReadiness(),
            .selectedDraftID = selectedDraftIDText()};
}

void SavedDraftsWorkspace::announce()
{
    const Announced now = announcedNow();
    const std::optional<Announced> before = std::exchange(announced_, now);
    if (!before || before->searchText != now.searchText) emit searchTextChanged();
    if (!before || before->readinessValue != now.readinessValue || before->dateValue != now.dateValue ||
        before->sortValue != now.sortValue || before->hasActiveFilters != now.hasActiveFilters ||
        before->canClearFilters != now.canClearFilters)
        emit filtersChanged();
    // The badge's symbol and tint follow whether a filter is active.
    if (!before || before->resultsBadgeText != now.resultsBadgeText || before->hasActiveFilters != now.hasActiveFilters)
        emit resultsBadgeChanged();
    // The selection badge's symbol and tint follow its count.
    if (!before || before->selectionBadgeText != now.selectionBadgeText || before->allMarked != now.allMarked ||
        before->canSelectVisible != now.canSelectVisible || before->canActOnMarkedDrafts != now.canActOnMarkedDrafts ||
        before->isPublishingSelectedDrafts != now.isPublishingSelectedDrafts)
        emit bulkActionsChanged();
    if (!before || before->bulkPublishStatusMessage != now.bulkPublishStatusMessage ||
        before->massUpdateStatusMessage != now.massUpdateStatusMessage)
        emit statusMessagesChanged();
    if (!before || before->contentState != now.contentState || before->listAwaitsReadiness != now.listAwaitsReadiness)
        emit contentStateChanged();
    if (!before || before->selectedDraftID != now.selectedDraftID) emit selectedDraftIDChanged();
}

void SavedDraftsWorkspace::appeared()
{
    if (wiring_.syncListPresentation) wiring_.syncListPresentation();
    refresh();
}

// --- The ribbon -------------------------------------------------------------------------------------------

QString SavedDraftsWorkspace::title() const { return QStringLiteral("Saved Drafts"); }

QString SavedDraftsWorkspace::searchPlaceholder() const
{
    return QStringLiteral("Search title, SKU, category, or identifier");
}

QString SavedDraftsWorkspace::searchText() const
{
    return QString::fromStdString(viewState_.draftsState().savedDraftsPaneState.searchText);
}

void SavedDraftsWorkspace::setSearchText(const QString& text)
{
    const std::string value = text.toStdString();
    changeListControls([&](SavedDraftsPaneState& pane) { pane.searchText = value; });
}

void SavedDraftsWorkspace::changeListControls(const std::function<void(SavedDraftsPaneState&)>& change)
{
    // Told of the controls alone, every view of the drafts state would refresh
    // once for them and once more for the list the observation then makes.
    viewState_.holdingDraftsStateAnnouncement([&] {
        viewState_.updateDraftsState([&](DraftsViewState& state) { change(state.savedDraftsPaneState); });
        if (wiring_.takeListControls) wiring_.takeListControls();
    });
}

QStringList SavedDraftsWorkspace::readinessOptions() const
{
    return savedDraftsWorkspaceOptions(allSavedDraftReadinessFilters);
}

QStringList SavedDraftsWorkspace::dateOptions() const { return savedDraftsWorkspaceOptions(allDraftListDateFilters); }

QStringList SavedDraftsWorkspace::sortOptions() const { return savedDraftsWorkspaceOptions(allSavedDraftSortModes); }

QString SavedDraftsWorkspace::readinessValue() const
{
    return savedDraftsWorkspaceText(displayName(viewState_.draftsState().savedDraftsPaneState.readinessFilter));
}

QString SavedDraftsWorkspace::dateValue() const
{
    return savedDraftsWorkspaceText(displayName(viewState_.draftsState().savedDraftsPaneState.dateFilter));
}

QString SavedDraftsWorkspace::sortValue() const
{
    return savedDraftsWorkspaceText(displayName(viewState_.draftsState().savedDraftsPaneState.sortMode));
}

bool SavedDraftsWorkspace::hasActiveFilters() const
{
    return viewState_.draftsState().savedDraftsPaneState.hasActiveFilters();
}

bool SavedDraftsWorkspace::canClearFilters() const { return hasActiveFilters() && !isPublishingSelectedDrafts(); }

QString SavedDraftsWorkspace::resultsBadgeText() const
{
    const int total = static_cast<int>(store_.drafts()->savedDrafts().size());
    const int shown = static_cast<int>(filteredSavedDraftIDs().size());
    return QString::fromStdString(SavedDraftsPaneState::resultsBadgeText(total, shown));
}

QString SavedDraftsWorkspace::resultsBadgeSymbol() const
{
    return hasActiveFilters() ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                              : QStringLiteral("square.stack.3d.up");
}

QString SavedDraftsWorkspace::selectionBadgeText() const
{
    return QString::number(viewState_.draftsState().selectedSavedDraftIDsForBulkEditing.size()) +
           QStringLiteral(" selected");
}

QString SavedDraftsWorkspace::selectionBadgeSymbol() const
{
    return hasMarkedDrafts() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
}

QString SavedDraftsWorkspace::selectVisibleTitle() const
{
    return areAllSavedDraftsSelectedForBulkEditing() ? QStringLiteral("Deselect Visible")
                                                     : QStringLiteral("Select Visible");
}

QString SavedDraftsWorkspace::selectVisibleSymbol() const
{
    return areAllSavedDraftsSelectedForBulkEditing() ? QStringLiteral("checkmark.circle") : QStringLiteral("checklist");
}

bool SavedDraftsWorkspace::canSelectVisible() const
{
    return !filteredSavedDraftIDs().empty() && !isPublishingSelectedDrafts();
}

bool SavedDraftsWorkspace::hasMarkedDrafts() const
{
    return !viewState_.draftsState().selectedSavedDraftIDsForBulkEditing.empty();
}

bool SavedDraftsWorkspace::canActOnMarkedDrafts() const { return hasMarkedDrafts() && !isPublishingSelectedDrafts(); }

bool SavedDraftsWorkspace::isPublishingSelectedDrafts() const
{
    return viewState_.operationsState().isPublishingSelectedDrafts;
}

QString SavedDraftsWorkspace::bulkPublishStatusMessage() const
{
    const auto& message = viewState_.operationsState().savedDraftBulkPublishStatusMessage;
    return message ? QString::fromStdString(*message) : QString();
}

QString SavedDraftsWorkspace::massUpdateStatusMessage() const
{
    const auto& message = viewState_.draftsState().savedDraftMassUpdateStatusMessage;
    return message ? QString::fromStdString(*message) : QString();
}

SavedDraftsWorkspace::ContentState SavedDraftsWorkspace::contentState() const
{
    if (store_.drafts()->savedDrafts().empty()) return ContentState::NoDrafts;
    return filteredSavedDraftIDs().empty() ? ContentState::NoMatches : ContentState::List;
}

bool SavedDraftsWorkspace::listAwaitsReadiness() const
{
    return viewState_.draftsState().savedDraftListAwaitsReadiness;
}

QString SavedDraftsWorkspace::emptyTitle() const
{
    return contentState() == ContentState::NoDrafts ? QStringLiteral("No Saved Drafts")
                                                    : QStringLiteral("No Matching Drafts");
}

QString SavedDraftsWorkspace::emptySymbol() const
{
    return contentState() == ContentState::NoDrafts ? QStringLiteral("doc.badge.plus")
                                                    : QStringLiteral("line.3.horizontal.decrease.circle");
}

QString SavedDraftsWorkspace::emptyDescription() const
{
    return contentState() == ContentState::NoDrafts
               ? QStringLiteral("Build drafts, review listings, and save drafts.")
               : QStringLiteral("Adjust the search, readiness, or created-date filters to see drafts here.");
}

QString SavedDraftsWorkspace::selectedDraftIDText() const
{
    const auto& selected = selectedSavedDraftID();
    return selected ? QString::fromStdString(selected->uuidString()) : QString();
}

void SavedDraftsWorkspace::chooseReadinessFilter(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= allSavedDraftReadinessFilters.size()) return;
    changeListControls([&](SavedDraftsPaneState& pane) {
        pane.readinessFilter = allSavedDraftReadinessFilters[static_cast<std::size_t>(index)];
    });
}

void SavedDraftsWorkspace::chooseDateFilter(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= allDraftListDateFilters.size()) return;
    changeListControls([&](SavedDraftsPaneState& pane) {
        pane.dateFilter = allDraftListDateFilters[static_cast<std::size_t>(index)];
    });
}

void SavedDraftsWorkspace::chooseSortMode(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= allSavedDraftSortModes.size()) return;
    changeListControls(
        [&](SavedDraftsPaneState& pane) { pane.sortMode = allSavedDraftSortModes[static_cast<std::size_t>(index)]; });
}

void SavedDraftsWorkspace::resetSavedDraftListControls()
{
    if (isPublishingSelectedDrafts()) return;
    changeListControls([](SavedDraftsPaneState& pane) { pane.reset(); });
}

void SavedDraftsWorkspace::toggleSelectAllSavedDraftsForBulkSelection()
{
    if (isPublishingSelectedDrafts()) return;
    const std::set<Uuid> visible = visibleSavedDraftIDs();
    if (visible.empty()) return;
    viewState_.updateAllStates([&](ShellViewState&, DraftsViewState& drafts, DraftOperationsViewState& operations) {
        drafts.selectedSavedDraftIDsForBulkEditing = SavedDraftListCoordinator::toggleSelectAll(
            drafts.selectedSavedDraftIDsForBulkEditing, visible);
        drafts.savedDraftMassUpdateStatusMessage.reset();
        operations.savedDraftBulkPublishStatusMessage.reset();
    });
}

void SavedDraftsWorkspace::toggleSavedDraftBulkSelection(const QString& draftID)
{
    if (const auto id = Uuid::parse(draftID.toStdString())) toggleSavedDraftBulkSelection(*id);
}

void SavedDraftsWorkspace::toggleSavedDraftBulkSelection(const Uuid& draftID)
{
    viewState_.updateAllStates([&](ShellViewState&, DraftsViewState& drafts, DraftOperationsViewState& operations) {
        drafts.selectedSavedDraftIDsForBulkEditing = SavedDraftListCoordinator::toggleBulkSelection(
            drafts.selectedSavedDraftIDsForBulkEditing, draftID);
        drafts.savedDraftMassUpdateStatusMessage.reset();
        operations.savedDraftBulkPublishStatusMessage.reset();
    });
}

void SavedDraftsWorkspace::selectDraft(const QString& draftID)
{
    const auto id = Uuid::parse(draftID.toStdString());
    if (!id) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) { state.selectedSavedDraftID = *id; });
}

void SavedDraftsWorkspace::publishMarkedDrafts()
{
    if (canActOnMarkedDrafts() && wiring_.presentBulkPublishConfirmation) wiring_.presentBulkPublishConfirmation();
}

void SavedDraftsWorkspace::updateMarkedDrafts()
{
    if (canActOnMarkedDrafts() && wiring_.presentMassUpdateSheet) wiring_.presentMassUpdateSheet();
}

void SavedDraftsWorkspace::requestDeleteMarkedDrafts()
{
    if (!canActOnMarkedDrafts()) return;
    viewState_.updateShellState([](ShellViewState& state) { state.showingDraftDeleteConfirmation = true; });
}

} // namespace quendral

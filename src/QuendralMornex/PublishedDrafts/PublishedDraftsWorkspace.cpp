/*
 * Turns the store's published records and the main view's drafts state into what the history pane
 * binds to. Data runs through two cached steps: ensureRecordCache prepares an entry and the
 * on-disk photos per record, then ensureFilteredOrder picks and orders ids from those entries.
 * Ribbon and card actions write to the view state, not to members here; its change signal, like
 * the store's, leads to refresh, which pushes the result into the list model, the detail and the
 * gallery before emitting changed. Getters that depend on the filtered ids run the same two steps
 * on demand, so they need no refresh first.
 */
#include "QuendralMornex/PublishedDrafts/PublishedDraftsWorkspace.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PublishedDrafts/PublishedDraftPhotoSource.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftDetailPresenters.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftListCoordinator.h"

namespace quendral {

namespace {

// The length is passed along because a string_view need not end in a null byte.
QString publishedWorkspaceText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Keeps the order of `cases`, which the choose methods rely on: a menu index is used directly as
// an index into the same array.
template <class Cases>
QStringList publishedWorkspaceOptions(const Cases& cases)
{
    QStringList options;
    for (const auto value : cases) options << publishedWorkspaceText(displayName(value));
    return options;
}

// An empty list that lives as long as the program, so publishedDraftImages can return a reference
// even for a record it has no entry for.
const std::vector<SavedDraftImage>& noPublishedImages()
{
    static const std::vector<SavedDraftImage> none;
    return none;
}

} // namespace

PublishedDraftsWorkspace::PublishedDraftsWorkspace(MainViewState& viewState, AppStore& store, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      detail_(store),
      gallery_(viewState, std::make_unique<PublishedDraftPhotoSource>(viewState))
{
    // With `this` as the context object, Qt drops both connections when the workspace is
    // destroyed, so the lambdas never run on a dead one.
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this] { refresh(); });
    connect(store_.drafts(), &DraftStore::publishedDraftsChanged, this, [this] { refresh(); });
    // The signals tell of later changes only; this first run fills the list, the detail and the
    // gallery from what is already there.
    refresh();
}

// --- The list ---------------------------------------------------------------------------------------------

bool PublishedDraftsWorkspace::ensureRecordCache(bool force)
{
    // The records are current only while both the store's revision and the folder match the last
    // rebuild; a new folder alone makes the entries and the photos be built again.
    const std::uint64_t revision = store_.drafts()->publishedDraftsRevision();
    const std::filesystem::path& folder = store_.backings().publishedDraftImagesFolder;
    const bool recordsCurrent = cachedRevision_ == revision && cachedFolder_ == folder;
    if (!force && recordsCurrent) return false;
    // A photo coming or going changes the folder's own time. Unchanged since a
    // settled look, it holds what that look found: the pane coming on screen
    // looks at no record's photos again, which cost its first show more than
    // a frame's work beside the screen's first layout.
    std::error_code timeError;
    // Read before the folder is listed: a photo arriving between the two leaves the older time
    // stored, so the next forced look sees a different time and lists again. A folder whose time
    // can't be read counts as having none.
    const std::filesystem::file_time_type folderTime = std::filesystem::last_write_time(folder, timeError);
    const std::optional<std::filesystem::file_time_type> folderChangedAt = timeError ? std::nullopt
                                                                                     : std::optional(folderTime);
    if (recordsCurrent && folderLook_ && folderLook_->settled && folderLook_->changedAt == folderChangedAt)
        return false;
    // Also taken before the listing, for the settled test below. With a folder changed at
    // 12:00:05, a look at 12:00:10 comes 5 seconds later and settles; a look at 12:00:07 comes 2
    // seconds later and does not, so the next forced call lists the folder again.
    const std::filesystem::file_time_type lookedAt = std::filesystem::file_time_type::clock::now();
    cachedRevision_ = revision;
    cachedFolder_ = folder;
    // Part of the key in ensureFilteredOrder, so a rebuild here makes the filtered ids be worked
    // out again even when no list control changed.
    ++recordCacheGeneration_;
    const std::vector<PublishedDraftRecord>& records = store_.drafts()->publishedDrafts();
    // Looked at again for the photos on disk only, the records keep their entries.
    if (!recordsCurrent) {
        // Entries stay in step with the store's records, entry 5 for record 5: ensureFilteredOrder
        // takes positions found in the one and reads ids from the other.
        entries_.clear();
        entries_.reserve(records.size());
        for (const PublishedDraftRecord& record : records) entries_.push_back(publishedDraftListEntry(record));
    }
    // One listing of the folder for every record's photos: thousands of
    // records looked up photo by photo cost the screen's first show tens of
    // milliseconds.
    bool holdsLinks = false;
    const std::unordered_set<std::string> existingNames = PublishedDraftDetailPresenters::existingFileNames(
        folder, &holdsLinks);
    // Drops the photos of records that are gone, and ends the life of references
    // publishedDraftImages handed out earlier.
    existingImagesByID_.clear();
    for (const PublishedDraftRecord& record : records)
        existingImagesByID_[record.id] = PublishedDraftDetailPresenters::existingImages(record.images, existingNames);
    // Settled once the folder last changed well before the look: a file system
    // that keeps times to the second or two may give a change just after the
    // look the time it already had. A link's file can go without the folder
    // changing, so a folder with links is looked at every time.
    folderLook_ = PhotoFolderLook{
        .changedAt = folderChangedAt,
        .settled = !holdsLinks && (!folderChangedAt || lookedAt - *folderChangedAt > std::chrono::seconds(3))};
    return true;
}

// Filters and sorts only when the key differs from the last one. The key pairs the cache
// generation with the controls' state: typing in the search changes the second half, a store
// change the first. Before the first run the key is empty, so nothing can match it.
void PublishedDraftsWorkspace::ensureFilteredOrder()
{
    // Must come before the key is made, since it may raise the generation, and before the
    // positions are used, since they index entries that have to match the current records.
    ensureRecordCache();
    const PublishedDraftsPaneState& pane = viewState_.draftsState().publishedDraftsPaneState;
    auto key = std::make_pair(recordCacheGeneration_, pane.controlStateKey());
    if (filteredKey_ == key) return;
    filteredKey_ = std::move(key);
    const std::vector<PublishedDraftRecord>& records = store_.drafts()->publishedDrafts();
    filteredIDs_.clear();
    for (const std::size_t position : pane.filteredEntryPositions(entries_, store_.now())) {
        filteredIDs_.push_back(records[position].id);
    }
    // The same ids in sorted order, as the std::includes test in
    // areAllPublishedDraftsSelectedForBulkEditing needs; the display order stays in filteredIDs_.
    visibleIDs_ = {filteredIDs_.begin(), filteredIDs_.end()};
}

const std::vector<Uuid>& PublishedDraftsWorkspace::filteredPublishedDraftIDs()
{
    ensureFilteredOrder();
    return filteredIDs_;
}

const std::set<Uuid>& PublishedDraftsWorkspace::visiblePublishedDraftIDs()
{
    ensureFilteredOrder();
    return visibleIDs_;
}

const PublishedDraftRecord* PublishedDraftsWorkspace::publishedDraftWithID(const Uuid& id) const
{
    return store_.drafts()->publishedDraftWithID(id);
}

// Reads the last look and starts no new one. The reference holds until the next rebuild of the
// cache, so callers should not keep it across a refresh.
const std::vector<SavedDraftImage>& PublishedDraftsWorkspace::publishedDraftImages(const Uuid& id) const
{
    const auto found = existingImagesByID_.find(id);
    return found == existingImagesByID_.end() ? noPublishedImages() : found->second;
}

// The folder the cached photos were found in, not the store's current one, so that photos and
// folder belong together.
const std::filesystem::path& PublishedDraftsWorkspace::imagesFolder() const { return cachedFolder_; }

const std::optional<Uuid>& PublishedDraftsWorkspace::selectedRecordID() const
{
    return viewState_.draftsState().selectedPublishedDraftID;
}

bool PublishedDraftsWorkspace::isMarkedForBulkAction(const Uuid& id) const
{
    return viewState_.draftsState().selectedPublishedDraftIDsForBulkEditing.contains(id);
}

std::optional<Uuid> PublishedDraftsWorkspace::shownRecordID()
{
    return PublishedDraftDetailPresenters::shownRecordID(filteredPublishedDraftIDs(), selectedRecordID());
}

// Marks on hidden records don't count against it: with A and B listed, marks on A, B and C give
// true, and a mark on A alone gives false.
bool PublishedDraftsWorkspace::areAllPublishedDraftsSelectedForBulkEditing()
{
    const std::set<Uuid>& visible = visiblePublishedDraftIDs();
    if (visible.empty()) return false;
    const auto& marks = viewState_.draftsState().selectedPublishedDraftIDsForBulkEditing;
    return std::includes(marks.begin(), marks.end(), visible.begin(), visible.end());
}

// Brings the three views in line with the store and the view state. The ids go to the list model
// first, so that the later notices cover the new rows, and changed comes last, so that bindings
// read finished values.
void PublishedDraftsWorkspace::refresh()
{
    const std::uint64_t generationBefore = recordCacheGeneration_;
    ensureFilteredOrder();
    listModel_.setRecordIDs(filteredIDs_);
    // The generation moves only when the cache was rebuilt; a search keystroke leaves it alone and
    // spares the cards a comparison with their records.
    if (recordCacheGeneration_ != generationBefore) listModel_.recordsChanged();

    const DraftsViewState& drafts = viewState_.draftsState();
    // The view state signals for other reasons too, such as a status line; comparing with what was
    // last seen keeps those from redrawing the selection and marks of the whole list.
    if (drafts.selectedPublishedDraftID != seenSelectedID_ ||
        drafts.selectedPublishedDraftIDsForBulkEditing != seenMarks_) {
        seenSelectedID_ = drafts.selectedPublishedDraftID;
        seenMarks_ = drafts.selectedPublishedDraftIDsForBulkEditing;
        listModel_.marksChanged();
    }

    // Taken after the order is up to date, so a selected record that a filter just hid gives way
    // here to the first one listed.
    const std::optional<Uuid> shown = shownRecordID();
    // With no record to show, the second argument lets the detail tell an empty history from a
    // filter that matched nothing.
    detail_.show(shown ? publishedDraftWithID(*shown) : nullptr, store_.drafts()->publishedDrafts().empty());
    // The gallery's source is the published one it was made with.
    static_cast<PublishedDraftPhotoSource&>(gallery_.source())
        .show(shown, shown ? publishedDraftImages(*shown) : std::vector<SavedDraftImage>{}, cachedFolder_);
    gallery_.refresh();
    emit changed();
}

void PublishedDraftsWorkspace::appeared()
{
    // Photos may have come or gone on disk since the store last changed; the
    // cards hear of it only when the folder was looked at again.
    const bool lookedAgain = ensureRecordCache(true);
    // Its own generation check starts after the forced look above and so misses that rebuild,
    // which is why the list model is told separately below.
    refresh();
    if (lookedAgain) listModel_.recordsChanged();
    // Runs last, once the filtered ids are current, and is skipped while no callback has been set.
    if (syncListPresentation_) syncListPresentation_();
}

// --- The ribbon -------------------------------------------------------------------------------------------

QString PublishedDraftsWorkspace::title() const { return QStringLiteral("Published History"); }

QString PublishedDraftsWorkspace::searchPlaceholder() const
{
    return QStringLiteral("Search title, item ID, SKU, or category");
}

QString PublishedDraftsWorkspace::searchText() const
{
    return QString::fromStdString(viewState_.draftsState().publishedDraftsPaneState.searchText);
}

// Writes the view state only; the pane follows through draftsStateChanged, as it does for the
// menus, the selection and the marks.
void PublishedDraftsWorkspace::setSearchText(const QString& text)
{
    const std::string value = text.toStdString();
    viewState_.updateDraftsState([&](DraftsViewState& state) { state.publishedDraftsPaneState.searchText = value; });
}

QStringList PublishedDraftsWorkspace::environmentOptions() const
{
    return publishedWorkspaceOptions(publishedDraftEnvironmentFiltersAvailableInCurrentBuild);
}

QStringList PublishedDraftsWorkspace::dateOptions() const { return publishedWorkspaceOptions(allDraftListDateFilters); }

QStringList PublishedDraftsWorkspace::sortOptions() const
{
    return publishedWorkspaceOptions(allPublishedDraftSortModes);
}

QString PublishedDraftsWorkspace::environmentValue() const
{
    return publishedWorkspaceText(displayName(viewState_.draftsState().publishedDraftsPaneState.environmentFilter));
}

QString PublishedDraftsWorkspace::dateValue() const
{
    return publishedWorkspaceText(displayName(viewState_.draftsState().publishedDraftsPaneState.dateFilter));
}

QString PublishedDraftsWorkspace::sortValue() const
{
    return publishedWorkspaceText(displayName(viewState_.draftsState().publishedDraftsPaneState.sortMode));
}

bool PublishedDraftsWorkspace::hasActiveFilters() const
{
    return viewState_.draftsState().publishedDraftsPaneState.hasActiveFilters();
}

// Not const, like the other getters that need the filtered ids, because asking may rebuild the
// cached order.
QString PublishedDraftsWorkspace::resultsBadgeText()
{
    const int total = static_cast<int>(store_.drafts()->publishedDrafts().size());
    const int shown = static_cast<int>(filteredPublishedDraftIDs().size());
    return QString::fromStdString(PublishedDraftsPaneState::resultsBadgeText(total, shown));
}

QString PublishedDraftsWorkspace::resultsBadgeSymbol() const
{
    return hasActiveFilters() ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                              : QStringLiteral("shippingbox");
}

QString PublishedDraftsWorkspace::selectionBadgeText() const
{
    return QString::number(viewState_.draftsState().selectedPublishedDraftIDsForBulkEditing.size()) +
           QStringLiteral(" selected");
}

QString PublishedDraftsWorkspace::selectionBadgeSymbol() const
{
    return hasMarkedRecords() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
}

QString PublishedDraftsWorkspace::selectVisibleTitle()
{
    return areAllPublishedDraftsSelectedForBulkEditing() ? QStringLiteral("Deselect Visible")
                                                         : QStringLiteral("Select Visible");
}

QString PublishedDraftsWorkspace::selectVisibleSymbol()
{
    return areAllPublishedDraftsSelectedForBulkEditing() ? QStringLiteral("checkmark.circle")
                                                         : QStringLiteral("checklist");
}

bool PublishedDraftsWorkspace::canSelectVisible() { return !filteredPublishedDraftIDs().empty(); }

bool PublishedDraftsWorkspace::hasMarkedRecords() const
{
    return !viewState_.draftsState().selectedPublishedDraftIDsForBulkEditing.empty();
}

QString PublishedDraftsWorkspace::statusMessage() const
{
    const auto& message = viewState_.draftsState().publishedDraftHistoryStatusMessage;
    return message ? QString::fromStdString(*message) : QString();
}

// The store is asked first: with no records at all the answer is NoHistory whatever the filters
// say, while 12 records with none passing them give NoMatches.
PublishedDraftsWorkspace::ContentState PublishedDraftsWorkspace::contentState()
{
    if (store_.drafts()->publishedDrafts().empty()) return ContentState::NoHistory;
    return filteredPublishedDraftIDs().empty() ? ContentState::NoMatches : ContentState::List;
}

// The List state falls in with NoMatches here and in the symbol and description, so these texts
// mean something only while the list is empty.
QString PublishedDraftsWorkspace::emptyTitle()
{
    return contentState() == ContentState::NoHistory ? QStringLiteral("No Published Listings")
                                                     : QStringLiteral("No Matching Listings");
}

QString PublishedDraftsWorkspace::emptySymbol()
{
    return contentState() == ContentState::NoHistory
               ? QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90")
               : QStringLiteral("line.3.horizontal.decrease.circle");
}

QString PublishedDraftsWorkspace::emptyDescription()
{
    return contentState() == ContentState::NoHistory
               ? QStringLiteral("Publish drafts to archive them here for reference and duplication.")
               : QStringLiteral("Adjust the search, environment, or published-date filters to see listings here.");
}

// An index outside the menu is ignored: with three options 0 to 2 are taken, while -1 and 3 leave
// the filter as it was. The date and sort menus go by the same rule.
void PublishedDraftsWorkspace::chooseEnvironmentFilter(int index)
{
    const auto& cases = publishedDraftEnvironmentFiltersAvailableInCurrentBuild;
    if (index < 0 || static_cast<std::size_t>(index) >= cases.size()) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.publishedDraftsPaneState.environmentFilter = cases[static_cast<std::size_t>(index)];
    });
}

void PublishedDraftsWorkspace::chooseDateFilter(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= allDraftListDateFilters.size()) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.publishedDraftsPaneState.dateFilter = allDraftListDateFilters[static_cast<std::size_t>(index)];
    });
}

void PublishedDraftsWorkspace::chooseSortMode(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= allPublishedDraftSortModes.size()) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.publishedDraftsPaneState.sortMode = allPublishedDraftSortModes[static_cast<std::size_t>(index)];
    });
}

void PublishedDraftsWorkspace::resetPublishedDraftListControls()
{
    viewState_.updateDraftsState([](DraftsViewState& state) { state.publishedDraftsPaneState.reset(); });
}

void PublishedDraftsWorkspace::toggleSelectAllPublishedDraftsForBulkSelection()
{
    // A copy, so the set stays the same even if a refresh rebuilds visibleIDs_ while the view
    // state is being updated.
    const std::set<Uuid> visible = visiblePublishedDraftIDs();
    if (visible.empty()) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedPublishedDraftIDsForBulkEditing = PublishedDraftListCoordinator::toggleSelectAll(
            state.selectedPublishedDraftIDsForBulkEditing, visible);
        state.publishedDraftHistoryStatusMessage.reset();
    });
}

void PublishedDraftsWorkspace::presentPublishedDraftDuplicateConfirmation(
    const std::optional<std::vector<Uuid>>& targetIDs)
{
    const PublishedDraftDuplicateConfirmationResult result =
        PublishedDraftListCoordinator::presentDuplicateConfirmation(
            targetIDs, viewState_.draftsState().selectedPublishedDraftIDsForBulkEditing);
    // One update sets the pending ids together with the flag that raises the dialog, so the two
    // agree. The ids are replaced even when no dialog is to be shown, but an earlier status line
    // stays unless the result brings a new one.
    viewState_.updateAllStates([&](ShellViewState& shell, DraftsViewState& drafts, DraftOperationsViewState&) {
        drafts.pendingPublishedDraftDuplicateIDs = result.pendingDraftIDs;
        shell.showingPublishedDraftDuplicateConfirmation = result.shouldShowConfirmation;
        if (result.statusMessage) drafts.publishedDraftHistoryStatusMessage = result.statusMessage;
    });
}

void PublishedDraftsWorkspace::duplicateMarkedRecords() { presentPublishedDraftDuplicateConfirmation(std::nullopt); }

void PublishedDraftsWorkspace::duplicateShownRecord()
{
    const auto shown = shownRecordID();
    // Does nothing when no record is shown; passing an empty optional on would mean the marked
    // records instead.
    if (shown) presentPublishedDraftDuplicateConfirmation(std::vector<Uuid>{*shown});
}

void PublishedDraftsWorkspace::requestDeleteMarkedRecords()
{
    // Without marks the confirmation would have nothing to delete, so the flag stays as it is.
    if (!hasMarkedRecords()) return;
    viewState_.updateShellState([](ShellViewState& state) { state.showingPublishedDraftDeleteConfirmation = true; });
}

void PublishedDraftsWorkspace::selectRecord(const QString& recordID)
{
    const auto id = Uuid::parse(recordID.toStdString());
    // Text that is no valid id is ignored and the selection stays.
    if (!id) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) { state.selectedPublishedDraftID = *id; });
}

void PublishedDraftsWorkspace::toggleMarked(const QString& recordID)
{
    const auto id = Uuid::parse(recordID.toStdString());
    if (!id) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedPublishedDraftIDsForBulkEditing = PublishedDraftListCoordinator::toggleBulkSelection(
            state.selectedPublishedDraftIDsForBulkEditing, *id);
        state.publishedDraftHistoryStatusMessage.reset();
    });
}

} // namespace quendral

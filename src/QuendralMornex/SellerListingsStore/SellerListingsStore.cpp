/*
 * Keeps the cached listings as one immutable shared map, either held or still waiting behind a
 * read function that the first access runs. The list model points into that map, so a new map is
 * handed to the model in the same step that replaces the old one. A small summary of counts and
 * sync times is kept beside it and answers without the rows. A read ahead runs the same function
 * on a worker and feeds its result through the path a first access takes. The remaining setters
 * store a value and announce it.
 */
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"

#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace quendral {

// The map starts empty but not null, so it can be dereferenced before anything was read.
SellerListingsStore::SellerListingsStore(SellerListingsStoreRoot& root, QObject* parent)
    : QObject(parent),
      root_(root),
      ebaySellerListingsByEnvironment_(std::make_shared<const EbaySellerListingsByEnvironment>()),
      activeListings_(new SellerActiveListingsModel(this))
{
}

namespace {

// Three active production listings give one production entry with count 3; an environment without
// a snapshot gets no entry, while one with an empty snapshot gets count 0.
std::map<EbayEnvironment, SellerListingsStore::CachedListingsSummary> summaryOf(
    const SellerListingsStore::EbaySellerListingsByEnvironment& listings)
{
    std::map<EbayEnvironment, SellerListingsStore::CachedListingsSummary> summary;
    for (const auto& [environment, snapshot] : listings) {
        summary[environment] = {.activeListingCount = snapshot.activeListings.size(), .syncedAt = snapshot.syncedAt};
    }
    return summary;
}

// Every store operation works in production (sandbox resolves to it).
const std::vector<EbaySellerActiveListing>& productionRows(
    const SellerListingsStore::EbaySellerListingsByEnvironment& listings)
{
    const auto shown = listings.find(EbayEnvironment::production);
    static const std::vector<EbaySellerActiveListing> none;
    return shown == listings.end() ? none : shown->second.activeListings;
}

} // namespace

const SellerListingsStore::EbaySellerListingsByEnvironment& SellerListingsStore::ebaySellerListingsByEnvironment() const
{
    if (unreadListings_) readUnreadListings();
    return *ebaySellerListingsByEnvironment_;
}

std::shared_ptr<const std::vector<EbaySellerActiveListing>> SellerListingsStore::sharedActiveListings(
    EbayEnvironment environment) const
{
    // This call may replace the shared map, so it has to come before the pointer to that map is
    // shared out below.
    const EbaySellerListingsByEnvironment& listings = ebaySellerListingsByEnvironment();
    const auto found = listings.find(environment);
    if (found == listings.end()) return std::make_shared<const std::vector<EbaySellerActiveListing>>();
    // Held as long as the whole map it lies in.
    return {ebaySellerListingsByEnvironment_, &found->second.activeListings};
}

void SellerListingsStore::readUnreadListings() const
{
    // The pending function is taken out before it runs, so a nested access does not start it a
    // second time.
    ebaySellerListingsByEnvironment_ = std::make_shared<const EbaySellerListingsByEnvironment>(
        std::exchange(unreadListings_, {})());
    // The assignment above may have freed the map the model pointed into, so the model is moved to
    // the new one at once. If the store was asked before the model, the model's own hook later
    // finds nothing pending and changes nothing.
    activeListings_->adoptUnreadListings(productionRows(*ebaySellerListingsByEnvironment_));
    auto* held = const_cast<SellerListingsStore*>(this);
    // Queued for the event loop, so no listener runs inside a const read; with the store as
    // context it is dropped if the store is destroyed first.
    QTimer::singleShot(0, held, [held] { emit held->ebaySellerListingsHeld(); });
    auto summary = summaryOf(*ebaySellerListingsByEnvironment_);
    if (summary == ebaySellerListingsSummary_) return;
    // The file changed since start-up read it: what was shown of it follows,
    // told after the read that found it, not inside it.
    ebaySellerListingsSummary_ = std::move(summary);
    auto* self = const_cast<SellerListingsStore*>(this);
    QTimer::singleShot(0, self, [self] { emit self->ebaySellerListingsByEnvironmentChanged(); });
}

void SellerListingsStore::setEbaySellerListingsByEnvironment(EbaySellerListingsByEnvironment value)
{
    activeListings_->resetListings([&]() -> const std::vector<EbaySellerActiveListing>& {
        // A read still pending would overwrite the new value at the next access.
        unreadListings_ = {};
        ebaySellerListingsByEnvironment_ = std::make_shared<const EbaySellerListingsByEnvironment>(std::move(value));
        return productionRows(*ebaySellerListingsByEnvironment_);
    });
    // Brought up to date before the signal, so listeners see counts that match the rows.
    ebaySellerListingsSummary_ = summaryOf(*ebaySellerListingsByEnvironment_);
    emit ebaySellerListingsByEnvironmentChanged();
}

void SellerListingsStore::readEbaySellerListingsWhenFirstNeeded(std::function<EbaySellerListingsByEnvironment()> read)
{
    // This first run keeps only the summary and lets the rows go; if it throws, nothing in the
    // store has changed yet. The function must be callable again, as the rows come from a later
    // run.
    const std::map<EbayEnvironment, CachedListingsSummary> summary = summaryOf(read());
    activeListings_->resetListings([&]() -> const std::vector<EbaySellerActiveListing>& {
        ebaySellerListingsByEnvironment_ = std::make_shared<const EbaySellerListingsByEnvironment>();
        unreadListings_ = std::move(read);
        return productionRows(*ebaySellerListingsByEnvironment_);
    });
    // Set after the reset, because a reset clears this hook.
    activeListings_->readListingsOnFirstUse([this] { ebaySellerListingsByEnvironment(); });
    ++unreadListingsGeneration_;
    ebaySellerListingsSummary_ = summary;
    emit ebaySellerListingsByEnvironmentChanged();
}

void SellerListingsStore::readEbaySellerListingsAhead()
{
    // One read ahead at a time, and none when the listings are already held.
    if (!unreadListings_ || readingAhead_) return;
    readingAhead_ = true;
    const std::uint64_t generation = unreadListingsGeneration_;
    QPointer<SellerListingsStore> self(this);
    // The worker gets its own copy of the function, and the original stays pending, so an access
    // in the meantime can still read for itself.
    root_.jobs().start([read = unreadListings_](const AsyncJobs::Context&) { return read(); },
                       [self, generation](EbaySellerListingsByEnvironment listings) {
                           if (!self) return;
                           self->readingAhead_ = false;
                           // A read begun at generation 1 is dropped if another was left since,
                           // making it 2, or if the listings were held or set meanwhile.
                           if (!self->unreadListings_ || self->unreadListingsGeneration_ != generation) return;
                           // The finished listings become the pending read, so they are adopted
                           // and announced like a first access. Moving them out is sound because
                           // that read is taken out and run once; the shared pointer keeps the
                           // function copyable without copying the rows.
                           self->unreadListings_ = [read = std::make_shared<EbaySellerListingsByEnvironment>(
                                                        std::move(listings))] { return std::move(*read); };
                           self->readUnreadListings();
                       },
                       [self](const std::exception_ptr&) {
                           if (!self) return;
                           // The pending function is left in place, so the first access still
                           // reads and another read ahead may be started.
                           self->readingAhead_ = false;
                           emit self->ebaySellerListingsReadAheadFailed();
                       });
}

void SellerListingsStore::setRefreshingEbaySellerActiveListingDetailIDs(std::set<std::string> value)
{
    // Setting an equal value stays silent, so listeners hear real changes only.
    if (value == refreshingEbaySellerActiveListingDetailIDs_) return;
    refreshingEbaySellerActiveListingDetailIDs_ = std::move(value);
    emit refreshingEbaySellerActiveListingDetailIDsChanged();
}

void SellerListingsStore::setIsSyncingEbaySellerListings(bool value)
{
    if (value == isSyncingEbaySellerListings_) return;
    isSyncingEbaySellerListings_ = std::move(value);
    emit isSyncingEbaySellerListingsChanged();
}

void SellerListingsStore::setEbaySellerListingsSyncStatusMessage(std::optional<std::string> value)
{
    if (value == ebaySellerListingsSyncStatusMessage_) return;
    ebaySellerListingsSyncStatusMessage_ = std::move(value);
    emit ebaySellerListingsSyncStatusMessageChanged();
}

void SellerListingsStore::setLatestActiveListingUpdateLogPathByListingID(std::map<std::string, std::string> value)
{
    // Unlike the neighbouring setters this one does not compare, so setting an equal map is
    // announced too.
    latestActiveListingUpdateLogPathByListingID_ = std::move(value);
    emit latestActiveListingUpdateLogPathByListingIDChanged();
}

void SellerListingsStore::setActiveEbaySellerListingsSyncOperationID(std::optional<Uuid> value)
{
    // Clearing an already empty lock is silent; replacing one operation's id with another's is
    // announced.
    if (value == activeEbaySellerListingsSyncOperationID_) return;
    activeEbaySellerListingsSyncOperationID_ = std::move(value);
    emit activeEbaySellerListingsSyncOperationIDChanged();
}

void SellerListingsStore::setIsEbaySellerListingsSyncCancellationRequested(bool value)
{
    if (value == isEbaySellerListingsSyncCancellationRequested_) return;
    isEbaySellerListingsSyncCancellationRequested_ = std::move(value);
    emit isEbaySellerListingsSyncCancellationRequestedChanged();
}

} // namespace quendral

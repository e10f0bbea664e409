/*
 * Feeds the account data sheet from the store's cache for the selected environment and runs its
 * refresh from eBay. Signals from the store and its account store lead to storeStateChanged(),
 * which hands the cached lists to the four models and emits changed(), so the getters are read
 * again and compute their answers afresh. A refresh takes two steps: startRefreshFromEbay() queues
 * a task id, and refreshFromEbay() begins that task on a later event loop turn unless the id was
 * cancelled meanwhile. The synced data is not taken from the sync's callback, which records just
 * the outcome in refresh_; the sheet reads data through cachedSnapshot().
 */
#include "QuendralMornex/SellerSettings/EbayAccountDataSheet.h"

#include <QTimer>
#include <QVariantMap>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/SellerSettings/PolicyCardsModel.h"
#include "QuendralMornex/SellerSettings/StoreCategoryTreeModel.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {

namespace Rules = EbayAccountDataSheetRules;

namespace {

// Reads the bytes as UTF-8, so text passed through here must be UTF-8.
QString qText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// The three policy models are given one shared set of expanded keys, so a key has to tell cards
// apart across all three lists. The header declares both sets before the model pointers; keep that
// order, since members are built in declaration order and the sets must exist when they are passed
// on. The models are children of the sheet and are deleted with it.
EbayAccountDataSheet::EbayAccountDataSheet(QObject* parent)
    : QObject(parent),
      fulfillmentPolicies_(new PolicyCardsModel(
          "Shipping Policies", expandedPolicyCardIDs_, [this](const std::string& key) { togglePolicyCard(key); },
          this)),
      paymentPolicies_(new PolicyCardsModel(
          "Payment Policies", expandedPolicyCardIDs_, [this](const std::string& key) { togglePolicyCard(key); }, this)),
      returnPolicies_(new PolicyCardsModel(
          "Return Policies", expandedPolicyCardIDs_, [this](const std::string& key) { togglePolicyCard(key); }, this)),
      storeCategories_(new StoreCategoryTreeModel(
          expandedStoreCategoryIDs_, [this](const std::string& id) { toggleStoreCategory(id); }, this))
{
}

// Goes through the same path as the cancel button, so it does nothing when the store is already
// gone or the rules see nothing to cancel.
EbayAccountDataSheet::~EbayAccountDataSheet() { cancelRefreshFromEbay(); }

void EbayAccountDataSheet::setStore(AppStore* store)
{
    // Setting the same store again must not reach the connects below, which would double each
    // connection.
    if (store == store_) return;
    if (store_) {
        // Signals come from two senders, the store and its account store, so both have to be
        // disconnected. Otherwise the old store would go on triggering updates here.
        disconnect(store_, nullptr, this, nullptr);
        disconnect(store_->ebayAccount(), nullptr, this, nullptr);
    }
    store_ = store;
    if (store_) {
        // The sheet opens on the profile's environment.
        selectedEnvironment_ = store_->profile().effectiveEbayEnvironment();
        const auto changed = [this] { storeStateChanged(); };
        // Sandbox is left as soon as developer mode is off. Other profile changes keep the
        // environment selected here, even when the profile's own effective environment differs.
        connect(store_, &AppStore::profileChanged, this, [this] {
            if (!store_->profile().isDeveloperModeEnabled && selectedEnvironment_ == EbayEnvironment::sandbox) {
                setSelectedEnvironment(EbayEnvironment::production);
            }
            storeStateChanged();
        });
        connect(store_, &AppStore::operationLocksChanged, this, changed);
        connect(store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, changed);
        EbayAccountStore* account = store_->ebayAccount();
        connect(account, &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this, changed);
        connect(account, &EbayAccountStore::isSyncingEbayAccountDataChanged, this, changed);
        connect(account, &EbayAccountStore::isEbayAccountDataSyncCoolingDownChanged, this, changed);
        connect(account, &EbayAccountStore::ebayAccountDataSyncStatusMessageChanged, this, changed);
    }
    // Runs for a null store too: there is no snapshot then, so the models are emptied.
    storeStateChanged();
    emit storeChanged();
}

// The sets are cleared before the models are notified, so that they find the new state. The
// running flag and the task id in refresh_ stay untouched, which is what lets a refresh go on
// across the switch.
void EbayAccountDataSheet::setSelectedEnvironment(EbayEnvironment environment)
{
    if (environment == selectedEnvironment_) return;
    selectedEnvironment_ = environment;
    refresh_.refreshErrorMessage.reset();
    refresh_.inventoryLocationCreationMessage.reset();
    expandedPolicyCardIDs_.clear();
    expandedStoreCategoryIDs_.clear();
    fulfillmentPolicies_->expandedKeysChanged();
    paymentPolicies_->expandedKeysChanged();
    returnPolicies_->expandedKeysChanged();
    storeCategories_->expandedIDsChanged();
    storeStateChanged();
}

// Empty both without a store and when the store has nothing cached for the environment; callers
// treat the two alike.
std::optional<EbayAccountDataSnapshot> EbayAccountDataSheet::cachedSnapshot() const
{
    return store_ ? store_->cachedEbayAccountData(selectedEnvironment_) : std::nullopt;
}

void EbayAccountDataSheet::storeStateChanged()
{
    // One snapshot serves all four models, so they show the same sync. The models are filled
    // before changed() goes out, so a handler of that signal finds them up to date.
    const std::optional<EbayAccountDataSnapshot> snapshot = cachedSnapshot();
    fulfillmentPolicies_->setPolicies(snapshot ? snapshot->policies.fulfillmentPolicies
                                               : std::vector<EbayPolicySummary>{});
    paymentPolicies_->setPolicies(snapshot ? snapshot->policies.paymentPolicies : std::vector<EbayPolicySummary>{});
    returnPolicies_->setPolicies(snapshot ? snapshot->policies.returnPolicies : std::vector<EbayPolicySummary>{});
    storeCategories_->setCategories(snapshot ? snapshot->storeCategories : std::vector<EbayStoreCategorySummary>{},
                                    snapshot ? snapshot->storeCategoriesStatusMessage : std::string());
    emit changed();
}

// A sync that another view started also counts as busy, although isRefreshing is false here in
// that case.
bool EbayAccountDataSheet::canStartRefresh() const
{
    return !refresh_.isRefreshing && store_ && !store_->ebayAccount()->isSyncingEbayAccountData();
}

bool EbayAccountDataSheet::isBlocked() const
{
    return store_ && AppOperationLockCoordinator::hasBlockingOperation(store_->operationLocks(),
                                                                       AppOperationScope::accountSheet());
}

// Each overlay getter looks the blocking lock up anew and returns an empty string when there is no
// store or no such lock.
QString EbayAccountDataSheet::overlayTitle() const
{
    if (!store_) return {};
    const auto lock = AppOperationLockCoordinator::blockingOperation(store_->operationLocks(),
                                                                     AppOperationScope::accountSheet());
    return lock ? qText(lock->title) : QString();
}

QString EbayAccountDataSheet::overlayDetail() const
{
    if (!store_) return {};
    const auto lock = AppOperationLockCoordinator::blockingOperation(store_->operationLocks(),
                                                                     AppOperationScope::accountSheet());
    return lock ? qText(lock->detail) : QString();
}

QString EbayAccountDataSheet::overlayProgress() const
{
    if (!store_) return {};
    const auto lock = AppOperationLockCoordinator::blockingOperation(store_->operationLocks(),
                                                                     AppOperationScope::accountSheet());
    // The progress label is optional; a lock without one gives an empty string.
    return lock ? qText(lock->progressLabel.value_or("")) : QString();
}

QString EbayAccountDataSheet::overlayCancelLabel() const
{
    if (!store_) return {};
    const auto lock = AppOperationLockCoordinator::blockingOperation(store_->operationLocks(),
                                                                     AppOperationScope::accountSheet());
    if (!lock) return {};
    // Tested before the lock's kind, so an account data sync already asked to stop reads
    // "Stopping..." and not "Cancel Refresh".
    if (lock->status.kind == AppOperationStatus::Kind::cancelRequested) return QStringLiteral("Stopping...");
    return lock->kind == AppOperationKind::syncEbayAccountData ? QStringLiteral("Cancel Refresh")
                                                               : QStringLiteral("Cancel");
}

QVariantList EbayAccountDataSheet::statusLines() const
{
    // These inputs are the sheet's own and are there without a store; the workspace, sync time and
    // sync message are added below when there is one.
    Rules::StatusStripInput input{.environment = selectedEnvironment_,
                                  .isRefreshing = refresh_.isRefreshing,
                                  .refreshErrorMessage = refresh_.refreshErrorMessage,
                                  .noticeMessage = refresh_.inventoryLocationCreationMessage,
                                  .localeID = locale::currentLocale()};
    if (store_) {
        const UserProfile& profile = store_->profile();
        // The active workspace id and the list it is looked up in must belong to the same
        // environment.
        input.workspace = Rules::selectedWorkspaceSummary(selectedEnvironment_ == EbayEnvironment::sandbox
                                                              ? profile.activeSandboxSellerWorkspaceID
                                                              : profile.activeProductionSellerWorkspaceID,
                                                          store_->sellerWorkspaces(selectedEnvironment_));
        if (const auto snapshot = cachedSnapshot()) input.syncedAt = snapshot->syncedAt;
        input.syncStatusMessage = store_->ebayAccount()->ebayAccountDataSyncStatusMessage();
        input.isSyncCoolingDown = store_->ebayAccount()->isEbayAccountDataSyncCoolingDown();
    }
    QVariantList lines;
    for (const Rules::StatusStripLine& line : Rules::statusStripLines(input)) {
        // Indexed by the numeric value of the line's kind, so the order here must match the
        // enum's: value 2 gives "error". A new kind needs its name added at the same position, or
        // the read runs past the array.
        static constexpr const char* kinds[] = {"workspace", "sync", "error", "refresh", "notice"};
        lines << QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kinds[static_cast<int>(line.kind)])},
                             {QStringLiteral("text"), qText(line.text)},
                             {QStringLiteral("showsCancel"), line.showsCancel}};
    }
    return lines;
}

QVariantList EbayAccountDataSheet::identityRows() const
{
    QVariantList rows;
    for (const auto& [label, value] : Rules::identityRows(cachedSnapshot())) {
        rows << QVariantMap{{QStringLiteral("label"), qText(label)}, {QStringLiteral("value"), qText(value)}};
    }
    return rows;
}

QString EbayAccountDataSheet::requirementNote() const { return qText(Rules::requirementNote(cachedSnapshot())); }

void EbayAccountDataSheet::startRefreshFromEbay()
{
    const auto start = Rules::startRefresh(refresh_);
    if (!start) return;
    // Example with ids 7 and 8: a second start before 7 has begun yields 8 and names 7 as
    // superseded. When the timer of 7 fires, refreshFromEbay() finds it in cancelledTasks_, and 8
    // does the refresh.
    if (start->supersededTask) cancelledTasks_.insert(*start->supersededTask);
    const std::uint64_t task = start->task;
    // With the sheet as context object, Qt drops the call if the sheet is destroyed first.
    QTimer::singleShot(0, this, [this, task] { refreshFromEbay(task); });
}

void EbayAccountDataSheet::refreshFromEbay(std::uint64_t task)
{
    // Erasing both tests for the cancellation and forgets it, so the set does not gather ids of
    // tasks whose turn has come.
    const bool wasCancelled = cancelledTasks_.erase(task) > 0;
    if (!Rules::beginRefresh(refresh_, task, wasCancelled)) return;
    emit changed();
    // The store may have gone between the start and this turn. The refresh has already begun, so
    // it must be ended here or isRefreshing would stay true.
    if (!store_) {
        Rules::endRefresh(refresh_, Rules::RefreshOutcome::failed, "The store is not available.");
        emit changed();
        return;
    }
    // The sync can outlive the sheet, so the callback checks this guarded pointer before touching
    // any member.
    QPointer<EbayAccountDataSheet> self(this);
    store_->ebayAccount()->startEbayAccountDataSync(
        selectedEnvironment_, std::nullopt, [self](std::optional<EbayAccountDataSnapshot>, std::exception_ptr error) {
            if (!self) return;
            // A null exception pointer means success.
            if (!error) {
                Rules::endRefresh(self->refresh_, Rules::RefreshOutcome::succeeded);
            } else {
                // Rethrowing is how the type of the stored error is found. CancellationError has
                // to be caught before the catch-all, or a cancelled refresh would be shown as a
                // failure.
                try {
                    std::rethrow_exception(error);
                } catch (const CancellationError&) {
                    Rules::endRefresh(self->refresh_, Rules::RefreshOutcome::canceled);
                } catch (...) {
                    // What happened, in the seller's words; the refresh log keeps the status and eBay's message.
                    Rules::endRefresh(self->refresh_, Rules::RefreshOutcome::failed,
                                      ServiceFailureWording::sellerSentence(
                                          ServiceFailureWording::ebay(self->selectedEnvironment_), error));
                }
            }
            // Qt's emit expands to nothing, so this is a plain call of self->changed().
            self->emit changed();
        });
}

void EbayAccountDataSheet::cancelRefreshFromEbay()
{
    if (!store_ || !Rules::shouldCancelRefresh(refresh_, store_->ebayAccount()->isSyncingEbayAccountData())) return;
    store_->ebayAccount()->cancelEbayAccountDataSync();
    // Just a task that has not begun is marked. A running one has already passed its check in
    // refreshFromEbay(), so its id would stay in the set unused; it ends through the sync's
    // callback instead.
    if (refresh_.refreshTask && !refresh_.isRefreshing) cancelledTasks_.insert(*refresh_.refreshTask);
}

// The key does not say which list its card is in, so all three models are notified.
void EbayAccountDataSheet::togglePolicyCard(const std::string& key)
{
    Rules::toggleKey(expandedPolicyCardIDs_, key);
    fulfillmentPolicies_->expandedKeysChanged();
    paymentPolicies_->expandedKeysChanged();
    returnPolicies_->expandedKeysChanged();
}

// Categories have their own set, so toggling a branch leaves the policy cards alone.
void EbayAccountDataSheet::toggleStoreCategory(const std::string& categoryID)
{
    Rules::toggleKey(expandedStoreCategoryIDs_, categoryID);
    storeCategories_->expandedIDsChanged();
}

} // namespace quendral

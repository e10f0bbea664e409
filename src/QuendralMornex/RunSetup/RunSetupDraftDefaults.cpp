/*
 * Serves the run setup's starting draft defaults from one kept reading. Each accessor goes through
 * current(), which compares the state file's stamp and the cached account data with those of the
 * kept reading and rebuilds the reading when either differs. The accessors return references into
 * that reading, so a reference should not be held across a later call, which may replace its
 * contents.
 */
#include "QuendralMornex/RunSetup/RunSetupDraftDefaults.h"

#include <system_error>

#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupConfigurationCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral {

const RunSetupDraftDefaults::Reading& RunSetupDraftDefaults::current() const
{
    const EbayEnvironment environment = store_.profile().effectiveEbayEnvironment();
    const SellerWorkspaceStorageCoordinator& storage = store_.sellerWorkspaceStorageCoordinator();
    const std::optional<SellerWorkspaceID> workspaceID = store_.activeSellerWorkspaceID(environment);
    const SellerWorkspaceStorageCoordinator::WorkspacePaths paths = workspaceID
                                                                        ? storage.workspacePaths(*workspaceID)
                                                                        : storage.pendingWorkspacePaths(environment);

    // The stamp is taken before the file is loaded: a write that lands in between leaves an older
    // stamp in the reading, so the next call sees a difference and reads again. When size or time
    // cannot be read, the stamp keeps size 0, ticks 0 and exists false, which equals itself, so an
    // absent file is not loaded on every redraw.
    Stamp stamp{.file = paths.localStateFilePath};
    std::error_code error;
    const auto size = std::filesystem::file_size(stamp.file, error);
    if (!error) {
        const auto modified = std::filesystem::last_write_time(stamp.file, error);
        if (!error) {
            stamp = {.file = stamp.file,
                     .size = size,
                     .modificationTicks = static_cast<long long>(modified.time_since_epoch().count()),
                     .exists = true};
        }
    }
    std::optional<EbayAccountDataSnapshot> account = store_.cachedEbayAccountData(environment);

    if (reading_ && reading_->stamp == stamp && reading_->accountSnapshot == account) return *reading_;

    Reading next{.stamp = stamp, .accountSnapshot = std::move(account)};
    // When only the account data changed, the stored defaults are carried over and just the
    // derived values are computed again, so loadCount_ stays as it was.
    const bool sameFile = reading_ && reading_->stamp == stamp;
    if (sameFile) {
        next.draftDefaults = reading_->draftDefaults;
    } else {
        // A missing or unreadable file gives the empty state (an unreadable one
        // is set aside and reported by the storage coordinator).
        next.draftDefaults = storage.loadLocalState(paths).draftDefaults;
        ++loadCount_;
    }
    // Both derived values depend on the defaults and the account data, which is why a change in
    // either one replaces the reading.
    next.initialFieldValues = RunSetupConfigurationCoordinator::initialDraftDefaultFieldValues(next.draftDefaults,
                                                                                               next.accountSnapshot);
    next.initialLegacyShippingDetails = RunSetupConfigurationCoordinator::initialDraftDefaultLegacyShippingDetails(
        next.draftDefaults, next.accountSnapshot);
    reading_ = std::move(next);
    return *reading_;
}

const std::map<std::string, std::string>& RunSetupDraftDefaults::initialFieldValues() const
{
    return current().initialFieldValues;
}

const std::optional<TradingShippingDetailsSnapshot>& RunSetupDraftDefaults::initialLegacyShippingDetails() const
{
    return current().initialLegacyShippingDetails;
}

const EbayDraftDefaults& RunSetupDraftDefaults::storedDraftDefaults() const { return current().draftDefaults; }

const std::optional<EbayAccountDataSnapshot>& RunSetupDraftDefaults::accountSnapshot() const
{
    return current().accountSnapshot;
}

} // namespace quendral

#include "QuendralWorkflowCore/ActivityCenter/ActivityCenterOperations.h"

#include "QuendralFoundation/CountedWords.h"

namespace quendral::ActivityCenterOperations {

Group group(const AppOperationLock& lock)
{
    if (lock.status.isActive()) return Group::active;
    if (lock.status.needsAttention()) return Group::attention;
    return Group::recent;
}

std::vector<std::optional<Group>> listedGroups(const std::vector<AppOperationLock>& locks)
{
    std::vector<std::optional<Group>> groups;
    groups.reserve(locks.size());
    std::size_t recentCount = 0;
    for (const auto& lock : locks) {
        const Group lockGroup = group(lock);
        if (lockGroup == Group::recent && recentCount++ >= recentOperationLimit) {
            groups.push_back(std::nullopt);
        } else {
            groups.push_back(lockGroup);
        }
    }
    return groups;
}

namespace {

std::vector<AppOperationLock> listedInGroup(const std::vector<AppOperationLock>& locks, Group wanted)
{
    const auto groups = listedGroups(locks);
    std::vector<AppOperationLock> listed;
    for (std::size_t i = 0; i < locks.size(); ++i) {
        if (groups[i] == wanted) listed.push_back(locks[i]);
    }
    return listed;
}

} // namespace

std::vector<AppOperationLock> activeOperations(const std::vector<AppOperationLock>& locks)
{
    return listedInGroup(locks, Group::active);
}

std::vector<AppOperationLock> attentionOperations(const std::vector<AppOperationLock>& locks)
{
    return listedInGroup(locks, Group::attention);
}

std::vector<AppOperationLock> recentOperations(const std::vector<AppOperationLock>& locks)
{
    return listedInGroup(locks, Group::recent);
}

std::string summaryText(const std::vector<AppOperationLock>& locks)
{
    std::size_t activeCount = 0;
    std::size_t attentionCount = 0;
    for (const auto& lock : locks) {
        switch (group(lock)) {
        case Group::active: ++activeCount; break;
        case Group::attention: ++attentionCount; break;
        case Group::recent: break;
        }
    }
    if (attentionCount > 0) return text::counted(attentionCount, "issue", "issues");
    if (activeCount > 0) return std::to_string(activeCount) + " active";
    return "Recent activity";
}

bool canDismiss(const AppOperationLock& lock) { return !lock.status.isActive(); }

RevealTarget revealTarget(const AppOperationLock& lock, RunPresetID workflowPresetID)
{
    const MainScreenMode workflowScreen = workflowPresetID == RunPresetID::fastItemIdentification
                                              ? MainScreenMode::fastID
                                              : MainScreenMode::draftBuilder;
    RevealTarget target;
    switch (lock.scope.kind) {
    case AppOperationScope::Kind::savedDraft:
        target.mainScreenMode = MainScreenMode::drafts;
        target.selectedSavedDraftID = lock.scope.entityID;
        break;
    case AppOperationScope::Kind::postRunDraft:
        target.mainScreenMode = MainScreenMode::draftBuilder;
        target.expandedRunRowID = lock.scope.entityID;
        target.endsPostRunCollapseMode = true;
        break;
    case AppOperationScope::Kind::workspace:
        target.mainScreenMode = lock.kind == AppOperationKind::syncEbaySellerListings
                                    ? MainScreenMode::sellerActiveListings
                                    : workflowScreen;
        break;
    case AppOperationScope::Kind::sellerActiveListings:
        target.mainScreenMode = MainScreenMode::sellerActiveListings;
        break;
    case AppOperationScope::Kind::accountSheet: target.showsEbayAccountDataSheet = true; break;
    case AppOperationScope::Kind::app:
        switch (lock.kind) {
        case AppOperationKind::identificationRun:
        case AppOperationKind::bulkPublishPostRunDrafts: target.mainScreenMode = workflowScreen; break;
        case AppOperationKind::bulkPublishSavedDrafts: target.mainScreenMode = MainScreenMode::drafts; break;
        case AppOperationKind::updateSellerActiveListing:
        case AppOperationKind::fillSellerActiveListingSpecifics:
        case AppOperationKind::syncEbaySellerListings:
            target.mainScreenMode = MainScreenMode::sellerActiveListings;
            break;
        case AppOperationKind::syncEbayAccountData: target.showsEbayAccountDataSheet = true; break;
        case AppOperationKind::publishSavedDraft:
        case AppOperationKind::publishPostRunDraft:
        case AppOperationKind::changeSavedDraftCategory:
        case AppOperationKind::changePostRunDraftCategory:
        case AppOperationKind::saveRowsAsDrafts:
        case AppOperationKind::toldFailure: break;
        }
        break;
    }
    return target;
}

} // namespace quendral::ActivityCenterOperations

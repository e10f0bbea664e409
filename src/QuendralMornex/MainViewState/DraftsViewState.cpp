#include "QuendralMornex/MainViewState/DraftsViewState.h"

#include <utility>

namespace quendral {

void DraftsViewState::beginPostRunDraftPoolHydration(ViewTaskHandle task)
{
    cancelPostRunDraftPoolHydration();
    postRunDraftPoolHydrationTaskID = task.id;
    postRunDraftPoolHydrationTask = std::move(task);
    isHydratingPostRunDraftPool = true;
}

bool DraftsViewState::finishPostRunDraftPoolHydration(const Uuid& taskID)
{
    if (postRunDraftPoolHydrationTaskID != taskID) return false;
    postRunDraftPoolHydrationTask.reset();
    postRunDraftPoolHydrationTaskID.reset();
    isHydratingPostRunDraftPool = false;
    return true;
}

void DraftsViewState::beginPostRunListingEntriesRefresh(ViewTaskHandle task)
{
    if (postRunListingEntriesRefreshTask) postRunListingEntriesRefreshTask->cancel();
    postRunListingEntriesRefreshTaskID = task.id;
    postRunListingEntriesRefreshTask = std::move(task);
}

bool DraftsViewState::finishPostRunListingEntriesRefresh(const Uuid& taskID)
{
    if (postRunListingEntriesRefreshTaskID != taskID) return false;
    postRunListingEntriesRefreshTask.reset();
    postRunListingEntriesRefreshTaskID.reset();
    return true;
}

void DraftsViewState::cancelPostRunListingEntriesRefresh()
{
    if (postRunListingEntriesRefreshTask) postRunListingEntriesRefreshTask->cancel();
    postRunListingEntriesRefreshTask.reset();
    postRunListingEntriesRefreshTaskID.reset();
}

void DraftsViewState::cancelPostRunDraftPoolHydration()
{
    if (postRunDraftPoolHydrationTask) postRunDraftPoolHydrationTask->cancel();
    postRunDraftPoolHydrationTask.reset();
    postRunDraftPoolHydrationTaskID.reset();
    isHydratingPostRunDraftPool = false;
    cancelPostRunListingEntriesRefresh();
}

} // namespace quendral

#pragma once
// The closures through which the draft and run setup coordinators read and
// change the store and the main view: the mass update over saved drafts and
// queue rows, the published history's duplicate and delete, and the run setup's
// continuation. Each bundle is built afresh for one coordinator call; every
// member reads the view and the store when it is called, on the UI thread.
// The members that are rules of their own come from DraftWorkflowRuleBundles.

#include "QuendralMornex/DraftWorkflows/DraftWorkingCopyAccess.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftListCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupContinuationCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;

class DraftWorkflowBundles {
public:
    /// Both outlive the bundles and every bundle they build.
    DraftWorkflowBundles(MainViewState& view, AppStore& store, DraftWorkingCopyAccess workingCopies);

    /// The mass update sheet's apply action: the sheet's form as it stands
    /// when a draft is updated, the drafts' working copies, the store's save
    /// (photos kept), and for queue rows their unedited and edited listings
    /// and a status line of their readiness ("Draft updated.", "Draft updated.
    /// Ready to list on eBay." or "Draft updated. Not ready for eBay (2 issues).").
    DraftMassUpdateExecutionCoordinator::Dependencies draftMassUpdateExecutionDependencies();

    PublishedDraftListCoordinator::DuplicateDependencies publishedDraftDuplicateDependencies();
    /// The count is every published record of the workspace, not the selection.
    PublishedDraftListCoordinator::DeleteDependencies publishedDraftDeleteDependencies();

    /// The run setup's continue: the plan's rule, then the store's fixed-count
    /// start, run configuration and last-used setup.
    RunSetupContinuationCoordinator::Dependencies runSetupContinuationCoordinatorDependencies();

private:
    MainViewState& view_;
    AppStore& store_;
    DraftWorkingCopyAccess workingCopies_;
};

} // namespace quendral

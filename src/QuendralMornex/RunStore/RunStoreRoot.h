#pragma once
// What the run operations take of the store's root beyond what every area
// that calls eBay for the seller takes (EbaySellerRoot): where the files are
// and which were read, the run workspace as one state, and the run wiring:
// the bundles the run's coordinators get are made by the root, since they
// reach every area and the vision and eBay services. The root implements it
// and hands itself to the area, so the area never includes the root.

#include <memory>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkflowWorkspaceStateDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/StoreShared/EbaySellerRoot.h"
#include "QuendralMornex/StoreShared/SellerFileReads.h"

namespace quendral {

class PhotoLibraryStore;
class RunVisionModel;
class RunEbayServices;
struct FastIdentificationWorkflowExecutionRequest;
struct DraftBuilderWorkflowExecutionRequest;
namespace RunSessionStartCoordinator {
struct Dependencies;
} // namespace RunSessionStartCoordinator
namespace RunSessionWorkflowCoordinator {
struct Dependencies;
} // namespace RunSessionWorkflowCoordinator
namespace FastIdentificationWorkflowCoordinator {
struct Dependencies;
} // namespace FastIdentificationWorkflowCoordinator
namespace DraftBuilderWorkflowCoordinator {
struct Dependencies;
} // namespace DraftBuilderWorkflowCoordinator

/// What a run's closures reach the outside through: the job's way back to
/// the UI thread, and the vision model and eBay calls bound to its token.
struct RunJobServices {
    const AsyncJobs::Context& context;
    RunVisionModel& vision;
    RunEbayServices& ebay;
};

class RunStoreRoot : public virtual EbaySellerRoot {
public:
    virtual const SellerWorkspaceBackings& backings() const = 0;
    virtual const SellerFileReads& sellerFileReads() const = 0;
    virtual PhotoLibraryStore* photoLibrary() const = 0;

    virtual RunSessionConfiguration normalizedRunSessionConfiguration(
        const RunSessionConfiguration& configuration) const = 0;
    virtual WorkflowWorkspaceState currentWorkflowWorkspaceState() const = 0;
    virtual void applyWorkflowWorkspaceState(const WorkflowWorkspaceState& state,
                                             const RunSessionConfiguration& configuration) = 0;
    virtual bool isFixedCountIntakeActive() const = 0;
    virtual bool isFixedCountBuiltReviewActive() const = 0;

    virtual std::unique_ptr<RunVisionModel> runVisionModel(const CancellationToken& cancellation) const = 0;
    virtual RunSessionStartCoordinator::Dependencies runSessionStartCoordinatorDependencies() = 0;
    virtual RunSessionWorkflowCoordinator::Dependencies runSessionWorkflowCoordinatorDependencies(
        const RunJobServices& services) = 0;
    virtual FastIdentificationWorkflowCoordinator::Dependencies fastIdentificationWorkflowCoordinatorDependencies(
        const FastIdentificationWorkflowExecutionRequest& request, const std::vector<ImageRow>& rowSnapshot,
        const Uuid& runOperationID, const RunJobServices& services) = 0;
    virtual DraftBuilderWorkflowCoordinator::Dependencies draftBuilderWorkflowCoordinatorDependencies(
        const DraftBuilderWorkflowExecutionRequest& request, const std::vector<ImageRow>& rowSnapshot,
        const Uuid& runOperationID, const RunJobServices& services) = 0;

protected:
    ~RunStoreRoot() = default;
};

} // namespace quendral

#pragma once
// A Draft Builder row wired in one call: every model step goes to the run's
// vision model, every eBay step to the run's eBay services, and the field
// rules are the real ones. The store and the end-to-end tests share it.
//
//   LiveRunVisionModel vision({.apiBaseURL = addresses.llmProviderAPIBaseURL, .cancellation = run});
//   LiveRunEbayServices ebay({.addresses = addresses.ebay, .cancellation = run});
//   const auto row = DraftBuilderRowWiring::rowDependencies(
//       {.vision = vision, .ebay = ebay, .now = clock, .photoFileURL = photoURL, .saveCategoryFieldCatalog = save});
//
// The closures keep references to the vision model and the eBay services,
// which must outlive the run.

#include <functional>
#include <memory>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderMarketPricingCoordinator.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderFieldValueResolutionCoordinator.h"
#include "QuendralWorkflowCore/RunServices/RunEbayServices.h"
#include "QuendralWorkflowCore/RunServices/RunVisionModel.h"

namespace quendral::DraftBuilderRowWiring {

struct Services {
    RunVisionModel& vision;
    RunEbayServices& ebay;
    /// The run's clock; required.
    std::function<Date()> now;
    /// Where a row photo's stored file lives.
    std::function<Url(const ImportedImage& photo)> photoFileURL;
    /// Writes the marketplace's category field catalog; throws when it could not.
    std::function<void(const EbayCategoryFieldCatalogSnapshot& catalog)> saveCategoryFieldCatalog;
    /// Loaded once for the run; absent: the built-in library.
    std::shared_ptr<const EbayCategoryPolicyLibraryBundle> categoryPolicyLibrary{};
};

/// The four stage bundles, for callers that run a stage on its own.
DraftBuilderMarketPricingCoordinator::Dependencies marketPricingDependencies(const Services& services);
DraftBuilderCategorySelectionCoordinator::Dependencies categorySelectionDependencies(const Services& services);
DraftBuilderCategoryFieldRequirementsCoordinator::Dependencies fieldRequirementsDependencies(const Services& services);
DraftBuilderFieldValueResolutionCoordinator::Dependencies fieldValueResolutionDependencies(const Services& services);

DraftBuilderRowCoordinator::Dependencies rowDependencies(const Services& services);

} // namespace quendral::DraftBuilderRowWiring

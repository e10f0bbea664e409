#pragma once
// A Fast ID row wired in one call: the identification and the category
// choice go to the run's vision model, the category recommendations to the
// run's eBay services, and the photo summary and category step are the real
// ones. The store and the end-to-end tests share it. The closures keep
// references to the vision model and the eBay services, which must outlive
// the run.
//
// The market pricing is the caller's closure for now: the Draft Builder
// pricing stage answers the same market block in a type of its own, and the
// two are being made one record.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRowCoordinator.h"
#include "QuendralWorkflowCore/RunServices/RunEbayServices.h"
#include "QuendralWorkflowCore/RunServices/RunVisionModel.h"

namespace quendral::FastIdentificationRowWiring {

struct Services {
    RunVisionModel& vision;
    RunEbayServices& ebay;
    /// The run's clock; required.
    std::function<Date()> now;
    /// Where a row photo's stored file lives.
    std::function<std::filesystem::path(const ImportedImage& photo)> photoFile;
    /// The run's shared leaf category list (EbayLeafCategoryFile::categories()).
    std::function<std::shared_ptr<const std::vector<EbayCategoryOption>>()> availableEbayCategories;
    /// The eBay access of the category recommendations, asked at each row;
    /// absent (or no function): the model chooses from the local list alone.
    std::function<std::optional<DraftBuilderCategorySelectionCoordinator::EbayConfiguration>()>
        categoryRecommendationAccess{};
    /// Never throws; lookup failures are reported inside the response.
    std::function<FastIdentificationRowCoordinator::MarketPricingResponse(
        const FastIdentificationRowCoordinator::MarketPricingRequest& request,
        const FastIdentificationRowCoordinator::PricingConfiguration& configuration,
        const FastIdentificationRowCoordinator::LogClosures& log)>
        resolveMarketPricing;
};

FastIdentificationRowCoordinator::Dependencies rowDependencies(const Services& services);

} // namespace quendral::FastIdentificationRowWiring

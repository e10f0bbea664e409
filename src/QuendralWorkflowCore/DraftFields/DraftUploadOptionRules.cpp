#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"

#include <stdexcept>

namespace quendral::DraftCategoryFieldValueRules {

std::optional<std::string> resolvedMappedDraftPublishOption(std::optional<std::string_view>,
                                                            const std::vector<std::string>&,
                                                            const DraftUploadOptionLabel&)
{
    throw std::logic_error("not built");
}

const std::vector<std::string>& draftUploadListingDurationOptions() { throw std::logic_error("not built"); }
const std::vector<std::string>& draftUploadPackageWeightUnitOptions() { throw std::logic_error("not built"); }
const std::vector<std::string>& draftUploadPackageDimensionUnitOptions() { throw std::logic_error("not built"); }
std::string draftUploadListingDurationDisplayLabel(std::string_view) { throw std::logic_error("not built"); }
std::string draftUploadPackageWeightUnitDisplayLabel(std::string_view) { throw std::logic_error("not built"); }
std::string draftUploadPackageDimensionUnitDisplayLabel(std::string_view) { throw std::logic_error("not built"); }
std::string resolvedDraftListingDuration(std::string_view) { throw std::logic_error("not built"); }
std::string resolvedDraftPackageWeightUnit(std::string_view) { throw std::logic_error("not built"); }
std::string resolvedDraftPackageDimensionUnit(std::string_view) { throw std::logic_error("not built"); }
std::string resolvedDraftMarketplaceID(const std::optional<EbayMarketplace>&) { throw std::logic_error("not built"); }

std::string resolvedDraftCurrencyCode(std::string_view, const std::optional<EbayMarketplace>&)
{
    throw std::logic_error("not built");
}

std::string resolvedDraftInventoryLocationKey(std::string_view, const std::vector<EbayInventoryLocationSummary>&)
{
    throw std::logic_error("not built");
}

} // namespace quendral::DraftCategoryFieldValueRules

#include "QuendralWorkflowCore/EvidenceChecks/EbayListingTextQualityCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using EbayListingTextQualityCoordinator::descriptionRejectionReason;

TEST(EbayListingTextQualityCoordinatorTest, DescriptionReasons)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"  \n ", "it was empty"},
        {"Brass desk lamp with light wear.", "it did not use the required condition ending"},
        {"Brass desk lamp.\n\nLight wear.   See pictures for exact condition.", std::nullopt},
        {"Brass lamp with wear visible on the base. See pictures for exact condition.",
         "it narrated photo evidence instead of stating seller-supported facts directly"},
        {"Lamp looks  to\nbe brass. See pictures for exact condition.",
         "it narrated photo evidence instead of stating seller-supported facts directly"},
        {"Photographer's lamp, invisible seam. See pictures for exact condition.", std::nullopt},
        {"See pictures for exact condition.", std::nullopt},
    };
    for (const auto& [description, reason] : cases) EXPECT_EQ(descriptionRejectionReason(description), reason);
}

} // namespace
} // namespace quendral

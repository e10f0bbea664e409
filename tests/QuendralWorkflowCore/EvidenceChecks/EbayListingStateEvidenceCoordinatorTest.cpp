#include "QuendralWorkflowCore/EvidenceChecks/EbayListingStateEvidenceCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace ListingState = EbayListingStateEvidenceCoordinator;
using Fields = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

TEST(EbayListingStateEvidenceCoordinatorTest, ClaimsOfStateYieldToTheEvidence)
{
    struct Case {
        const char* label;
        Fields fields;
        const char* evidence;
        Names protectedNames;
        ListingState::Result expected;
    };
    const Case cases[] = {
        {"sold loose without a box",
         {{"Packaging", "Original Box"},
          {"Original Packaging", "None"},
          {"With Original Box/Packaging", "Not Included"}},
         "Sold loose, no box",
         {},
         {{{"Original Packaging", "None"}, {"With Original Box/Packaging", "Not Included"}}, {"Packaging"}, {}}},
        {"a loose set that comes with its box",
         {{"Packaging", "Original Box"}},
         "loose set with original box included",
         {},
         {{{"Packaging", "Original Box"}}, {}, {}}},
        {"a missing box wins outright",
         {{"Packaging", "Original Box"}},
         "no box; box shown",
         {},
         {{}, {"Packaging"}, {}}},
        {"whole words only", {{"packaging", "Box"}}, "unboxedly", {}, {{{"packaging", "Box"}}, {}, {}}},
        {"a spelling of the phrase",
         {{"original_packaging", "Box"}, {"ORIGINAL PACKAGING", "Box"}},
         "NO-BOX!",
         {},
         {{}, {"ORIGINAL PACKAGING", "original_packaging"}, {}}},
        {"packaging type is no packaging field",
         {{"Packaging Type", "Box"}},
         "unboxed",
         {},
         {{{"Packaging Type", "Box"}}, {}, {}}},
        {"the seller's packaging stays",
         {{"Packaging", "Original Box"}},
         "no box",
         {"packaging"},
         {{{"Packaging", "Original Box"}}, {}, {}}},
        {"completeness not verified", {{"Type", "Complete Set"}}, "completeness not verified", {}, {{}, {"Type"}, {}}},
        {"pieces missing",
         {{"Type", "Complete-Set"}, {"Theme", "Castle"}},
         "3 pieces missing",
         {},
         {{{"Theme", "Castle"}, {"Type", "Incomplete Set"}}, {}, {{"Type", "Incomplete Set"}}}},
        {"no doubt about completeness",
         {{"Type", "Complete Set"}},
         "500 pieces",
         {},
         {{{"Type", "Complete Set"}}, {}, {}}},
        {"a type that is not a complete set",
         {{"Type", "Complete"}},
         "completeness not verified",
         {},
         {{{"Type", "Complete"}}, {}, {}}},
        {"a doubted count the evidence states",
         {{"Number of Pieces", "500"}},
         "may be incomplete, 500 pieces",
         {},
         {{{"Number of Pieces", "500"}}, {}, {}}},
        {"a doubted count alone",
         {{"Number of Pieces", "500"}},
         "may be incomplete",
         {},
         {{}, {"Number of Pieces"}, {}}},
        {"a count without doubt",
         {{"Number of Pieces", "500"}},
         "includes 500 pieces",
         {},
         {{{"Number of Pieces", "500"}}, {}, {}}},
        {"grouped digits in the evidence are two numbers",
         {{"Piece Count", "1,000"}},
         "missing pieces, 1,000 pieces",
         {},
         {{}, {"Piece Count"}, {}}},
        {"piece count wording",
         {{"Piece Count", "1,000 pcs"}},
         "missing pieces; piece count 1000",
         {},
         {{{"Piece Count", "1,000 pcs"}}, {}, {}}},
        {"no evidence raises no flag",
         {{"Packaging", "Box"}, {"Type", "Complete Set"}, {"Piece Count", "12"}},
         "",
         {},
         {{{"Packaging", "Box"}, {"Piece Count", "12"}, {"Type", "Complete Set"}}, {}, {}}},
        {"removed names sorted ignoring case",
         {{"piece count", "9"}, {"Packaging", "Box"}, {"Type", "complete set"}},
         "only items shown",
         {},
         {{}, {"Packaging", "piece count", "Type"}, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListingState::sanitizedFieldValues(c.fields, c.evidence, c.protectedNames), c.expected) << c.label;
    }
}

} // namespace
} // namespace quendral

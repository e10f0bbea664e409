#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralWorkflowCore/DraftEditing/DraftReadinessSummaryPresentation.h"
#include "QuendralWorkflowCore/DraftEditing/IdentificationConfidencePresentation.h"

namespace quendral {
namespace {

using Level = IdentificationConfidencePresentation::Level;

TEST(IdentificationConfidencePresentationTest, ResolvesOnlyTheThreeGradesIgnoringCaseAndBlanks)
{
    struct Case {
        std::string input;
        IdentificationConfidencePresentation expected;
    };
    const std::vector<Case> cases{
        {" HiGh\n", {"High", "High", Level::high}},
        {"\tMEDIUM ", {"Medium", "Medium", Level::medium}},
        {"low", {"Low \u2014 Review carefully", "Low. Review carefully.", Level::low}},
        {"very high", {"Unknown", "Unknown", Level::unknown}},
        {"med", {"Unknown", "Unknown", Level::unknown}},
        {"", {"Unknown", "Unknown", Level::unknown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(IdentificationConfidencePresentation::resolve(c.input), c.expected);
    }
    EXPECT_EQ(IdentificationConfidencePresentation::helpText(),
              "AI-reported confidence in the item identification. Review Medium- and Low-confidence identifications "
              "carefully before publishing. Confidence is guidance, not verification.");
}

TEST(IdentificationConfidencePresentationTest, MetadataAndEvidenceRowsShowTheirFallbacks)
{
    EXPECT_EQ(metadataRowDisplayText(""), "-");
    EXPECT_EQ(metadataRowDisplayText(" "), " ");
    EXPECT_EQ(conditionEvidenceDisplayText(" \n \t"), "No condition evidence recorded.");
    EXPECT_EQ(conditionEvidenceDisplayText("  small scuff on lid \n"), "small scuff on lid");
}

TEST(DraftReadinessSummaryPresentationTest, CountsIssuesWithoutShowingThem)
{
    struct Case {
        std::size_t issues;
        DraftReadinessSummaryPresentation expected;
    };
    const std::vector<Case> cases{
        {0, {true, "Ready to list", "All required checks are passing."}},
        {1, {false, "Needs attention", "1 issue need attention."}},
        {3, {false, "Needs attention", "3 issues need attention."}},
        {12, {false, "Needs attention", "12 issues need attention."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.issues);
        SavedDraftListingReadiness readiness;
        readiness.issues.assign(c.issues, "Add a price.");
        EXPECT_EQ(DraftReadinessSummaryPresentation::of(readiness), c.expected);
    }
}

} // namespace
} // namespace quendral

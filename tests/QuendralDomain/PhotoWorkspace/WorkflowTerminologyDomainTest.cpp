#include <gtest/gtest.h>

#include "QuendralDomain/PhotoWorkspace/WorkflowTerminologyDomain.h"

namespace quendral {
namespace {

TEST(WorkflowTerminologyTest, OlderRunTypeNamesBecomeTodaysNames)
{
    using WorkflowTerminology::modernRunTypeName;
    const std::pair<const char*, const char*> cases[] = {
        {"GENERAL-ITEM-IDENTIFICATION", "Draft Builder"},
        {"  fast item identification", "Fast ID"},
        {"General Item Identification\n", "Draft Builder"},
        {"fast-item-identification", "Fast ID"},
        {"Draft Builder", "Draft Builder"},
        {"Fast ID", "Fast ID"},
        {"  Custom Run Type \t", "Custom Run Type"},
        {" \n ", ""},
        {"", ""},
        {" general_item_identification ", "general_item_identification"},
    };
    for (auto [given, expected] : cases) EXPECT_EQ(modernRunTypeName(given), expected) << given;
}

TEST(WorkflowTerminologyTest, WorkspaceNames)
{
    EXPECT_EQ(WorkflowTerminology::itemIdentification, "Draft Builder");
    EXPECT_EQ(WorkflowTerminology::identificationProfile, "Draft Builder Setup");
    EXPECT_EQ(WorkflowTerminology::fastIdentificationProfile, "Fast ID Setup");
    EXPECT_EQ(WorkflowTerminology::savedDrafts, "Saved Drafts");
    EXPECT_EQ(WorkflowTerminology::publishedListings, "Published History");
    EXPECT_EQ(WorkflowTerminology::liveEbayListings, "Live eBay Listings");
}

} // namespace
} // namespace quendral

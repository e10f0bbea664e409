#include "QuendralWorkflowCore/LLMPrompts/ListingDescriptionDetailPromptCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace D = ListingDescriptionDetailPromptCoordinator;

const std::string expectedDetailed =
    R"TEXT(Listing description detail requirement: When generating the main eBay Description field, Use detailed coverage: use two or three short paragraphs, usually no more than about 120 words, and include the fullest useful coverage supported by the evidence. Organize the description in buyer-priority order: first identify what the item is, then state its condition, then describe supported features and included contents. Include only facts and condition details supported by the photos, user notes, or supplied data. Use the amount of useful detail the evidence supports; never pad to reach a word count, speculate, or invent details. Refer to an item's size simply as its size, never as its tagged size. Describe an unpackaged item as loose without discussing missing retail packaging unless the seller explicitly supplied that detail. Do not call an item, outfit, set, bundle, or kit complete unless the seller explicitly confirmed completeness; state the supported included pieces instead. Never claim that all pages are present or that a binding is intact unless the seller explicitly supplied that fact. Use direct factual seller language, not promotional copy, catalog prose, legal text, care instructions, or a full contents/track transcription. Never claim testing or operating status unless the seller explicitly supplied that fact. This requirement applies only to the main listing Description and does not change the separate Condition Description field.)TEXT";
const std::string expectedConcise =
    R"TEXT(Listing description detail requirement: When generating the main eBay Description field, Keep it concise: use one compact paragraph and usually 1–3 sentences. Organize the description in buyer-priority order: first identify what the item is, then state its condition, then describe supported features and included contents. Include only facts and condition details supported by the photos, user notes, or supplied data. Use the amount of useful detail the evidence supports; never pad to reach a word count, speculate, or invent details. Refer to an item's size simply as its size, never as its tagged size. Describe an unpackaged item as loose without discussing missing retail packaging unless the seller explicitly supplied that detail. Do not call an item, outfit, set, bundle, or kit complete unless the seller explicitly confirmed completeness; state the supported included pieces instead. Never claim that all pages are present or that a binding is intact unless the seller explicitly supplied that fact. Use direct factual seller language, not promotional copy, catalog prose, legal text, care instructions, or a full contents/track transcription. Never claim testing or operating status unless the seller explicitly supplied that fact. This requirement applies only to the main listing Description and does not change the separate Condition Description field.)TEXT";

TEST(ListingDescriptionDetailPromptCoordinatorTest, InstructionPerLevel)
{
    EXPECT_EQ(D::instruction(ListingDescriptionDetailLevel::detailed), expectedDetailed);
    EXPECT_EQ(D::instruction(ListingDescriptionDetailLevel::concise), expectedConcise);
    const std::string standard = D::instruction(ListingDescriptionDetailLevel::standard);
    EXPECT_NE(
        standard.find("field, Use standard detail: use one or two short paragraphs, usually 35\u201390 words when "
                      "the evidence supports that much useful detail. Organize the description"),
        std::string::npos);
}

TEST(ListingDescriptionDetailPromptCoordinatorTest, MergedInstructions)
{
    EXPECT_EQ(D::mergedAdditionalInstructions("", ListingDescriptionDetailLevel::concise), expectedConcise);
    EXPECT_EQ(D::mergedAdditionalInstructions(" \n\t", ListingDescriptionDetailLevel::concise), expectedConcise);
    EXPECT_EQ(D::mergedAdditionalInstructions("  Mention the box.  \n", ListingDescriptionDetailLevel::detailed),
              "Mention the box.\n\n" + expectedDetailed);
}

} // namespace
} // namespace quendral

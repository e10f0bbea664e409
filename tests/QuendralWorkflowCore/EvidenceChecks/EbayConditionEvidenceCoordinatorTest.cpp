#include "QuendralWorkflowCore/EvidenceChecks/EbayConditionEvidenceCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Condition = EbayConditionEvidenceCoordinator;

std::vector<EbayCategoryConditionMetadata> conditionsNamed(std::initializer_list<const char*> names)
{
    std::vector<EbayCategoryConditionMetadata> conditions;
    int id = 1000;
    for (const char* name : names)
        conditions.push_back({.conditionID = std::to_string(id++), .conditionDescription = name});
    return conditions;
}

Condition::Resolution kept(const char* value) { return {value, std::nullopt}; }
Condition::Resolution changed(const char* value, const char* reason) { return {value, reason}; }

const auto newUsedParts = conditionsNamed({"New", "Used", "For parts or not working"});
const auto newAndParts = conditionsNamed({"New", "For parts or not working"});
const auto preOwnedGrades = conditionsNamed({"New", "Pre-owned - Excellent", "Pre-owned - Good", "Pre-owned - Fair"});
const auto apparelGrades = conditionsNamed(
    {"New with tags", "New without tags", "Pre-owned - Excellent", "Pre-owned - Good", "Pre-owned - Fair"});
const auto bookGrades = conditionsNamed({"Brand New", "Like New", "Very Good", "Good", "Acceptable"});

TEST(EbayConditionEvidenceCoordinatorTest, ModelConditionsNeedEvidence)
{
    struct Case {
        const char* label;
        Condition::AIConditionRequest request;
        Condition::Resolution expected;
    };
    const Case cases[] = {
        {"a non-answer takes the conservative fallback",
         {.condition = "N/A", .conditionMetadata = newUsedParts},
         changed("Used", "unsupported_downgraded")},
        {"nothing conservative is allowed",
         {.condition = "Unknown", .conditionMetadata = newAndParts},
         changed("", "unsupported_removed")},
        {"fair is the most conservative pre-owned grade",
         {.condition = "none", .conditionMetadata = preOwnedGrades},
         changed("Pre-owned - Fair", "unsupported_downgraded")},
        {"empty", {.condition = "  ", .conditionMetadata = newUsedParts}, changed("Used", "unsupported_downgraded")},
        {"like new becomes very good whatever the evidence",
         {.condition = "Like New", .conditionMetadata = bookGrades, .itemEvidenceText = "factory sealed"},
         changed("Very Good", "like_new_user_only_downgraded")},
        {"like new without very good",
         {.condition = "like-new", .conditionMetadata = newUsedParts},
         changed("Used", "like_new_user_only_downgraded")},
        {"like new with no conditions", {.condition = "Like New"}, changed("", "like_new_user_only_removed")},
        // A grade's phrase never names a refurbished condition that begins
        // with it: a used item went down to "Very Good - Refurbished" (2020).
        {"like new where very good is only a refurbished grade",
         {.condition = "Like New",
          .conditionMetadata = {{.conditionID = "1000", .conditionDescription = "New"},
                                {.conditionID = "2020", .conditionDescription = "Very Good - Refurbished"},
                                {.conditionID = "3000", .conditionDescription = "Used"}}},
         changed("Used", "like_new_user_only_downgraded")},
        {"tags attached",
         {.condition = "New with tags",
          .conditionMetadata = apparelGrades,
          .itemEvidenceText = "Hang tags attached at the collar"},
         kept("New with tags")},
        {"tags attached, in the seller's notes",
         {.condition = "New with tags",
          .conditionMetadata = apparelGrades,
          .userNotes = "original retail tags attached"},
         kept("New with tags")},
        {"tags attached and removed",
         {.condition = "New with tags",
          .conditionMetadata = apparelGrades,
          .itemEvidenceText = "hang tags attached; tags removed from sleeve"},
         changed("Pre-owned - Fair", "new_with_tags_unverified_downgraded")},
        {"tags never mentioned",
         {.condition = "NEW WITH TAGS", .conditionMetadata = newAndParts},
         changed("", "new_with_tags_unverified_removed")},
        {"sealed",
         {.condition = "New", .conditionMetadata = newUsedParts, .itemEvidenceText = "Factory-sealed box"},
         kept("New")},
        {"sealed but worn",
         {.condition = "New",
          .conditionMetadata = newUsedParts,
          .itemEvidenceText = "factory sealed, light wear on corners"},
         changed("Used", "new_unverified_downgraded")},
        {"sealed only as a longer word",
         {.condition = "Brand New", .conditionMetadata = newAndParts, .itemEvidenceText = "factory sealedness"},
         changed("", "new_unverified_removed")},
        {"new other is never the model's to choose",
         {.condition = "New other (see details)",
          .conditionMetadata = newUsedParts,
          .itemEvidenceText = "factory sealed"},
         changed("Used", "new_without_direct_evidence_downgraded")},
        {"open box",
         {.condition = "Open box", .conditionMetadata = newAndParts},
         changed("", "new_without_direct_evidence_removed")},
        {"an ordinary used condition stands",
         {.condition = " Pre-owned - Good ", .conditionMetadata = preOwnedGrades},
         kept("Pre-owned - Good")},
        {"the seller's condition stands as given",
         {.condition = "  Like New ", .conditionMetadata = newUsedParts, .isUserProvided = true},
         kept("Like New")},
    };
    for (const Case& c : cases) EXPECT_EQ(Condition::resolveAICondition(c.request), c.expected) << c.label;
}

TEST(EbayConditionEvidenceCoordinatorTest, FinalConditionAppliesCategoryWearRules)
{
    const char* books = "Books & Magazines > Books";
    const char* dvds = "Movies & TV > DVDs & Blu-ray Discs";
    const char* jackets = "Clothing, Shoes & Accessories > Men > Coats, Jackets & Vests";
    const auto dvdGrades = conditionsNamed({"Brand New", "Like New", "Very Good", "Good", "Acceptable"});
    struct Case {
        const char* label;
        Condition::FinalDraftConditionRequest request;
        Condition::Resolution expected;
    };
    const Case cases[] = {
        {"a confident good book tolerates two wear marks",
         {.condition = "Good",
          .categoryPath = books,
          .conditionMetadata = bookGrades,
          .itemEvidenceText = "pencil mark inside",
          .conditionConfidence = "High",
          .conditionEvidenceText = "yellowing pages"},
         kept("Good")},
        {"a doubtful good book does not",
         {.condition = "Good",
          .categoryPath = books,
          .conditionMetadata = bookGrades,
          .itemEvidenceText = "pencil mark inside",
          .conditionConfidence = "Low",
          .conditionEvidenceText = "yellowing pages"},
         changed("Acceptable", "book_wear_downgraded_to_acceptable")},
        {"medium confidence allows one mark",
         {.condition = "Good",
          .categoryPath = books,
          .conditionMetadata = bookGrades,
          .itemEvidenceText = "pencil mark, yellowing",
          .conditionConfidence = "medium"},
         changed("Acceptable", "book_wear_downgraded_to_acceptable")},
        {"a very good book with wear is good",
         {.condition = "Very Good", .categoryPath = books, .conditionMetadata = bookGrades, .userNotes = "Foxing."},
         changed("Good", "book_wear_downgraded_to_good")},
        {"without an allowed Good the downgrade is Good, never the Very Good that holds the word",
         {.condition = "Very Good",
          .categoryPath = books,
          .conditionMetadata = conditionsNamed({"Brand New", "Very Good", "Acceptable"}),
          .itemEvidenceText = "corner wear"},
         changed("Good", "book_wear_downgraded_to_good")},
        {"severe wear",
         {.condition = "Very Good",
          .categoryID = "261186",
          .categoryPath = books,
          .itemEvidenceText = "water damage to the back cover"},
         changed("Acceptable", "book_wear_downgraded_to_acceptable")},
        {"an acceptable book is never raised or lowered",
         {.condition = "Acceptable",
          .categoryPath = books,
          .conditionMetadata = bookGrades,
          .itemEvidenceText = "heavily worn"},
         kept("Acceptable")},
        {"a light scuff on a very good DVD",
         {.condition = "Very Good",
          .categoryPath = dvds,
          .conditionMetadata = dvdGrades,
          .itemEvidenceText = "light scuff on the case"},
         changed("Good", "media_cosmetic_wear_downgraded_to_good")},
        {"a scuff where no Good is listed is not kept as the Very Good that holds the word",
         {.condition = "Very Good",
          .categoryPath = dvds,
          .conditionMetadata = conditionsNamed({"Brand New", "Like New", "Very Good", "Acceptable"}),
          .itemEvidenceText = "light scuff on the case"},
         changed("Good", "media_cosmetic_wear_downgraded_to_good")},
        {"disc rot",
         {.condition = "Very Good",
          .categoryPath = dvds,
          .conditionMetadata = dvdGrades,
          .conditionEvidenceText = "Disc rot visible"},
         changed("Acceptable", "media_significant_cosmetic_wear_downgraded_to_acceptable")},
        {"cosmetic wear leaves a good DVD alone",
         {.condition = "Good", .categoryPath = dvds, .conditionMetadata = dvdGrades, .itemEvidenceText = "scuff"},
         kept("Good")},
        {"an acceptable DVD is not changed by the media rule",
         {.condition = "Acceptable",
          .categoryPath = dvds,
          .conditionMetadata = dvdGrades,
          .itemEvidenceText = "disc rot"},
         kept("Acceptable")},
        {"an excellent jacket the notes vouch for",
         {.condition = "Pre-owned - Excellent",
          .categoryPath = jackets,
          .conditionMetadata = apparelGrades,
          .userNotes = "Excellent condition!"},
         kept("Pre-owned - Excellent")},
        {"an excellent jacket the evidence vouches for",
         {.condition = "Pre-owned - Excellent",
          .categoryPath = jackets,
          .conditionMetadata = apparelGrades,
          .itemEvidenceText = "no stains",
          .conditionEvidenceText = "no holes"},
         kept("Pre-owned - Excellent")},
        {"clean phrases do not outweigh wear",
         {.condition = "Pre-owned - Excellent",
          .categoryPath = jackets,
          .conditionMetadata = apparelGrades,
          .itemEvidenceText = "no stains, no holes, light wear at cuffs"},
         changed("Pre-owned - Good", "apparel_excellent_unverified_downgraded")},
        {"one clean phrase is not enough",
         {.condition = "Excellent", .categoryPath = "Jeans", .itemEvidenceText = "no stains"},
         changed("Pre-owned - Good", "apparel_excellent_unverified_downgraded")},
        {"the seller's condition skips the wear rules",
         {.condition = "Very Good",
          .categoryPath = books,
          .conditionMetadata = bookGrades,
          .itemEvidenceText = "water damage",
          .isUserProvided = true},
         kept("Very Good")},
        {"the model's downgrade passes through",
         {.condition = "New",
          .categoryPath = books,
          .conditionMetadata = bookGrades,
          .itemEvidenceText = "crease on cover"},
         changed("Acceptable", "new_unverified_downgraded")},
    };
    for (const Case& c : cases) EXPECT_EQ(Condition::resolveFinalDraftCondition(c.request), c.expected) << c.label;
}

TEST(EbayConditionEvidenceCoordinatorTest, MissingFinalConditionFallsBackByCategory)
{
    struct Case {
        const char* label;
        Condition::FinalDraftConditionRequest request;
        Condition::Resolution expected;
    };
    const Case cases[] = {
        {"a seller's non-answer in books",
         {.condition = "N/A", .categoryPath = "Books", .conditionMetadata = bookGrades, .isUserProvided = true},
         changed("Acceptable", "missing_condition_category_fallback")},
        {"apparel default",
         {.condition = "", .categoryPath = "Clothing, Shoes & Accessories"},
         changed("Pre-owned - Fair", "missing_condition_category_fallback")},
        {"apparel candidate",
         {.condition = "unknown", .categoryPath = "Women > Dresses > Dress", .conditionMetadata = apparelGrades},
         changed("Pre-owned - Fair", "missing_condition_category_fallback")},
        {"jeans is no apparel word of the fallback",
         {.condition = "none", .categoryPath = "Jeans"},
         changed("Used", "missing_condition_category_fallback")},
        {"trading cards",
         {.condition = "", .categoryPath = "Collectible Card Games > Singles"},
         changed("Ungraded", "missing_condition_category_fallback")},
        {"coins, from the item evidence",
         {.condition = "", .itemEvidenceText = "1921 silver coin"},
         changed("Circulated", "missing_condition_category_fallback")},
        {"media",
         {.condition = "", .categoryPath = "Music > CDs", .conditionMetadata = conditionsNamed({"New", "Good"})},
         changed("Good", "missing_condition_category_fallback")},
        {"compact disc is no media word of the fallback",
         {.condition = "", .categoryPath = "Compact Disc"},
         changed("Used", "missing_condition_category_fallback")},
        {"no candidate: the conservative fallback",
         {.condition = "",
          .categoryPath = "Tools",
          .conditionMetadata = conditionsNamed({"New", "Seller refurbished"})},
         changed("Seller refurbished", "missing_condition_category_fallback")},
        {"the model's removal is not reported",
         {.condition = "New", .categoryPath = "Tools", .conditionMetadata = conditionsNamed({"New"})},
         changed("Used", "missing_condition_category_fallback")},
    };
    for (const Case& c : cases) EXPECT_EQ(Condition::resolveFinalDraftCondition(c.request), c.expected) << c.label;
}

// A model that answered with words naming no listed condition gets no
// fallback: a guessed Used would go to eBay as the model's word. Without an
// answer, or with a seller's text, the fallback stands.
TEST(EbayConditionEvidenceCoordinatorTest, AModelAnswerNamingNoListedConditionIsLeftForTheSeller)
{
    const auto newAndUsed = conditionsNamed({"New", "Used"});
    struct Case {
        const char* label;
        Condition::FinalDraftConditionRequest request;
        Condition::Resolution expected;
    };
    const Case cases[] = {
        {"a denial in toys",
         {.categoryPath = "Toys & Hobbies > LEGO",
          .conditionMetadata = newAndUsed,
          .unlistedModelCondition = "Not a brand new item"},
         changed("", "unlisted_condition_removed")},
        {"words naming nothing in books, which have a default of their own",
         {.categoryPath = "Books", .conditionMetadata = bookGrades, .unlistedModelCondition = "It isn't brand new"},
         changed("", "unlisted_condition_removed")},
        {"with no conditions listed",
         {.categoryPath = "Tools", .unlistedModelCondition = "Excellent condition"},
         changed("", "unlisted_condition_removed")},
        {"no answer at all",
         {.categoryPath = "Toys & Hobbies > LEGO", .conditionMetadata = newAndUsed},
         changed("Used", "missing_condition_category_fallback")},
        {"an answer of only punctuation is none",
         {.categoryPath = "Toys & Hobbies > LEGO", .conditionMetadata = newAndUsed, .unlistedModelCondition = " - "},
         changed("Used", "missing_condition_category_fallback")},
        {"a non-answer is none",
         {.categoryPath = "Toys & Hobbies > LEGO", .conditionMetadata = newAndUsed, .unlistedModelCondition = "N/A"},
         changed("Used", "missing_condition_category_fallback")},
        {"a seller's text is the seller's to mend",
         {.categoryPath = "Toys & Hobbies > LEGO",
          .conditionMetadata = newAndUsed,
          .isUserProvided = true,
          .unlistedModelCondition = "Not a brand new item"},
         changed("Used", "missing_condition_category_fallback")},
        {"a listed answer goes its own way",
         {.condition = "Used",
          .categoryPath = "Toys & Hobbies > LEGO",
          .conditionMetadata = newAndUsed,
          .unlistedModelCondition = "Not a brand new item"},
         kept("Used")},
    };
    for (const Case& c : cases) EXPECT_EQ(Condition::resolveFinalDraftCondition(c.request), c.expected) << c.label;
}

} // namespace
} // namespace quendral

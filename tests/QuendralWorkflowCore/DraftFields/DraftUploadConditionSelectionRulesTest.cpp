#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "support/EbayConditionShapes.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Rules = DraftCategoryFieldValueRules;
using Fields = std::map<std::string, std::string>;

EbayCategoryConditionMetadata allowedCondition(const std::string& id, const std::string& description,
                                               std::vector<EbayCategoryConditionDescriptorMetadata> descriptors = {})
{
    return {.conditionID = id, .conditionDescription = description, .conditionDescriptors = std::move(descriptors)};
}

DraftCategoryEditMetadata categoryWith(std::vector<EbayCategoryConditionMetadata> conditions,
                                       std::vector<std::string> requiredFieldNames = {})
{
    return Rules::makeDraftCategoryEditMetadata(std::move(requiredFieldNames), {}, {}, {}, std::move(conditions));
}

ListingEditorSnapshot draftWith(const std::string& conditionText, Fields fields = {},
                                const std::string& categoryID = "")
{
    ListingEditorSnapshot snapshot;
    snapshot.condition = conditionText;
    snapshot.fieldValuesByName = std::move(fields);
    snapshot.categoryID = categoryID;
    return snapshot;
}

/// The sentence of the seller-facing refusal the call throws.
template <typename Call>
std::string conditionRefusal(Call&& call)
{
    const auto error = test::thrownBy<OpenAIItemIdentifierError>(std::forward<Call>(call));
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(std::string(error.what()), error.message()) << "the check's own sentence, as the seller reads it";
    return error.message();
}

const std::string enumKey = "__ebay_condition_enum";
// eBay's sports trading card category: the trading-card selection applies.
const std::string sportsCardCategory = "261328";

TEST(DraftUploadConditionSelectionRulesTest, MatchOrder)
{
    const DraftCategoryEditMetadata newUsed = categoryWith({allowedCondition("1000", "New"),
                                                            allowedCondition("3000", "Used"),
                                                            allowedCondition("7000", "For parts or not working")});
    struct Case {
        std::string label;
        ListingEditorSnapshot draft;
        std::string expectedID;
    };
    const std::vector<Case> cases = {
        {"stored enum as text wins over the free text", draftWith("Brand new", {{enumKey, " 3000 "}}), "3000"},
        {"stored enum as an enum", draftWith("Brand new", {{enumKey, "FOR_PARTS_OR_NOT_WORKING"}}), "7000"},
        {"condition text in brackets", draftWith("Gently used [3000]"), "3000"},
        {"the enum the text states", draftWith("Brand new in box"), "1000"},
        {"eBay's own name of a condition", draftWith("Pre-owned"), "3000"},
        {"eBay's name of a condition not listed", draftWith("New without tags"), ""},
        {"a text naming none takes no default", draftWith("New in box"), ""},
        {"a denied phrase names nothing", draftWith("Not a brand new item"), ""},
        {"nothing to go by", draftWith(""), ""},
        // A used item is never New by a word of its text, nor by its stored code.
        {"Like New is a used item", draftWith("Like New"), "3000"},
        {"Used - Like New", draftWith("Used - Like New"), "3000"},
        {"Not new", draftWith("Not new"), ""},
        {"the stored code LIKE_NEW", draftWith("", {{enumKey, "LIKE_NEW"}}), "3000"},
        {"New other where it is not listed", draftWith("New other (see details)"), ""},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(Rules::resolvedDraftUploadConditionID(item.draft, newUsed), item.expectedID) << item.label;
    }

    // A card's grade fields point to Graded even when the condition text is empty.
    const DraftCategoryEditMetadata gradedUngraded = categoryWith(
        {allowedCondition("2750", "Graded"), allowedCondition("4000", "Ungraded")});
    EXPECT_EQ(Rules::resolvedDraftUploadConditionID(draftWith("", {{"Professional Grader", "PSA"}, {"Grade", "10"}}),
                                                    gradedUngraded),
              "2750");

    // The condition the seller chose decides: a grade left from before does
    // not turn a Used card Graded, nor does it send the grade's descriptors.
    const EbayCategoryConditionDescriptorMetadata grade{.descriptorID = "27502",
                                                        .descriptorName = "Grade",
                                                        .usage = "REQUIRED",
                                                        .defaultValueID = "275020",
                                                        .descriptorValues = {{.valueID = "275020", .valueName = "10"}}};
    const DraftCategoryEditMetadata withUsed = categoryWith({allowedCondition("2750", "Graded", {grade}),
                                                             allowedCondition("4000", "Ungraded"),
                                                             allowedCondition("3000", "Used")});
    const ListingEditorSnapshot used = draftWith("Used", {{"Grade", "10"}}, sportsCardCategory);
    EXPECT_EQ(Rules::resolvedDraftUploadConditionID(used, withUsed), "3000");
    EXPECT_TRUE(Rules::resolvedDraftUploadConditionSelection(used, withUsed).conditionDescriptors.empty());

    // The id goes on exactly as the category lists it.
    EXPECT_EQ(
        Rules::resolvedDraftUploadConditionID(draftWith("New"), categoryWith({allowedCondition(" 1000 ", "New")})),
        " 1000 ");
    EXPECT_EQ(Rules::resolvedDraftUploadConditionMetadata(draftWith("New"), categoryWith({})), std::nullopt);
}

TEST(DraftUploadConditionSelectionRulesTest, SelectionWithoutAMatch)
{
    const std::vector<EbayCategoryConditionMetadata> newUsed = {
        allowedCondition("1000", "New"), allowedCondition("3000", "Used"), allowedCondition(" ", " ")};
    // No condition text and none required: nothing is sent, even though the
    // category lists conditions.
    EXPECT_EQ(Rules::resolvedDraftUploadConditionSelection(draftWith("  "), categoryWith(newUsed)),
              DraftUploadConditionSelection{});
    EXPECT_EQ(conditionRefusal([&] {
                  Rules::resolvedDraftUploadConditionSelection(draftWith(""),
                                                               categoryWith(newUsed, {"Item-Condition"}));
              }),
              "Condition '' is not valid for this category. Allowed: New [1000], Used [3000]");
    EXPECT_EQ(conditionRefusal([&] {
                  Rules::validateDraftUploadConditionSelection(draftWith("", {{enumKey, "Refurbished gadget"}}),
                                                               categoryWith(newUsed));
              }),
              "Condition 'Refurbished gadget' is not valid for this category. Allowed: New [1000], Used [3000]")
        << "a stored text read as a condition text is, and quoted as the seller wrote it";

    // A category that lists no conditions takes the draft's enum as it is.
    EXPECT_EQ(Rules::resolvedDraftUploadConditionSelection(draftWith("Like new"), categoryWith({})),
              DraftUploadConditionSelection{.conditionEnum = "LIKE_NEW"});
    EXPECT_EQ(Rules::resolvedDraftUploadConditionSelection(draftWith(""), categoryWith({}, {"Condition"})),
              DraftUploadConditionSelection{});
}

// The one rule over every shape of condition list eBay gives: a listed
// condition means what eBay's table says its id means, and a text goes to an
// id only by that id's name or enum, or by a grade whose kind the category
// lists once; where it lists several of the kind the text is refused by
// name, with those several.
TEST(DraftUploadConditionSelectionRulesTest, EveryShapeOfConditionListByTheIdsEbayGives)
{
    for (const test::EbayConditionRow& row : test::ebayConditionRows()) {
        SCOPED_TRACE(row.shape->name + " '" + row.condition + "' stored '" + row.storedCode + "'");
        std::vector<EbayCategoryConditionMetadata> conditions;
        for (const auto& [id, description] : row.shape->conditions)
            conditions.push_back(allowedCondition(id, description));
        const DraftCategoryEditMetadata category = categoryWith(conditions, {"Condition"});
        Fields fields;
        if (!row.storedCode.empty()) fields[enumKey] = row.storedCode;
        const ListingEditorSnapshot draft = draftWith(row.condition, fields);

        EXPECT_EQ(Rules::resolvedDraftUploadConditionID(draft, category), row.sentConditionID);
        EXPECT_EQ(Rules::draftUploadConditionRefusal(draft, category).value_or(""), row.refusal);
        std::string validated;
        try {
            Rules::validateDraftUploadConditionSelection(draft, category);
        } catch (const OpenAIItemIdentifierError& error) {
            validated = error.message();
        }
        EXPECT_EQ(validated, row.refusal) << "readiness names what the publish refuses";
        // The enum goes with the id: eBay's own for it.
        const auto sent = Rules::resolvedDraftUploadConditionMetadata(draft, category);
        if (!row.sentConditionID.empty() && sent) {
            EXPECT_EQ(Rules::resolvedDraftUploadConditionSelection(draft, category).conditionEnum,
                      Rules::resolvedInventoryConditionEnum(*sent).value_or("?"));
        }
    }
}

EbayCategoryConditionDescriptorMetadata requiredDescriptor(const std::string& id, const std::string& name)
{
    return {.descriptorID = id,
            .descriptorName = name,
            .mode = "SELECTION_ONLY",
            .usage = "REQUIRED",
            .descriptorValues = {{.valueID = id + "1", .valueName = "Excellent"},
                                 {.valueID = id + "2", .valueName = "Fair"}}};
}

TEST(DraftUploadConditionSelectionRulesTest, MatchedConditionsDescriptorsOrTheTradingCardSelection)
{
    // The matched condition's own descriptors answer; the trading-card
    // selection is not asked even in a card category.
    const DraftCategoryEditMetadata withDescriptors = categoryWith(
        {allowedCondition("4000", "Ungraded", {requiredDescriptor("40001", "Card Condition")})});
    const DraftUploadConditionSelection own = Rules::resolvedDraftUploadConditionSelection(
        draftWith("Ungraded", {{"Card Condition", "fair"}}, sportsCardCategory), withDescriptors);
    EXPECT_EQ(own.conditionDescriptors,
              (std::vector<DraftUploadConditionDescriptorPayload>{{"40001", {"400012"}, ""}}));
    EXPECT_TRUE(own.controlledAspectFieldNames.contains("cardcondition"));
    EXPECT_EQ(conditionRefusal([&] {
                  Rules::resolvedDraftUploadConditionSelection(draftWith("Ungraded", {}, sportsCardCategory),
                                                               withDescriptors);
              }),
              "'Card Condition' is required for condition 'Ungraded'.");

    // Matched without descriptors in a card category: the card selection,
    // with the category's controlled names added to its own.
    const DraftCategoryEditMetadata cardCategory = categoryWith(
        {allowedCondition("2750", "Graded", {requiredDescriptor("27599", "Grading Notes")}),
         allowedCondition("4000", "Ungraded")});
    const DraftUploadConditionSelection card = Rules::resolvedDraftUploadConditionSelection(
        draftWith("Ungraded", {{"Card Condition", "Excellent"}}, sportsCardCategory), cardCategory);
    EXPECT_EQ(card.conditionEnum, "USED_VERY_GOOD");
    EXPECT_EQ(card.conditionDescriptors,
              (std::vector<DraftUploadConditionDescriptorPayload>{{"40001", {"400011"}, ""}}));
    EXPECT_TRUE(card.controlledAspectFieldNames.contains("cardcondition"));
    EXPECT_TRUE(card.controlledAspectFieldNames.contains("gradingnotes"));

    // Outside card categories the matched condition's enum stands alone.
    const DraftUploadConditionSelection plain = Rules::resolvedDraftUploadConditionSelection(
        draftWith("Brand new"), categoryWith({allowedCondition("1000", "New")}));
    EXPECT_EQ(plain, DraftUploadConditionSelection{.conditionEnum = "NEW"});
}

TEST(DraftUploadConditionSelectionRulesTest, EmptyAdditionalInfoIsNoText)
{
    const DraftUploadConditionSelection selection{
        .conditionEnum = "LIKE_NEW", .conditionDescriptors = {{"27501", {"275010"}, ""}, {"27503", {}, "12345"}}};
    EXPECT_EQ(Rules::draftUploadConditionDescriptors(selection),
              (std::vector<EbayDraftUploadConditionDescriptor>{
                  {.descriptorID = "27501", .valueIDs = {"275010"}, .additionalInfo = std::nullopt},
                  {.descriptorID = "27503", .valueIDs = {}, .additionalInfo = "12345"}}));
}

} // namespace
} // namespace quendral

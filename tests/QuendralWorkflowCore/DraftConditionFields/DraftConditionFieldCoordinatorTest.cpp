#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"

#include <gtest/gtest.h>

#include "DraftConditionFieldTestSupport.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"

namespace quendral {
namespace {

namespace Condition = DraftConditionFieldCoordinator;
using Names = std::vector<std::string>;
using Fields = std::map<std::string, std::string>;

/// A category whose conditions have these descriptions, as the store builds its metadata.
DraftCategoryEditMetadata allowing(const Names& descriptions)
{
    std::vector<EbayCategoryConditionMetadata> conditions;
    for (const std::string& description : descriptions) conditions.push_back({.conditionDescription = description});
    return DraftCategoryFieldValueRules::makeDraftCategoryEditMetadata({}, {}, {}, {}, conditions);
}

TEST(DraftConditionFieldCoordinatorTest, RootAndSupportFields)
{
    const auto d = test::conditionFieldDependencies();
    EXPECT_TRUE(Condition::isGenericConditionFieldName("Item Condition", d));
    EXPECT_FALSE(Condition::isGenericConditionFieldName("Card Condition", d));
    for (const char* name : {"Card Condition", "Condition Type", "Professional Grader", "Grade", "graded"}) {
        EXPECT_TRUE(Condition::isConditionSupportFieldName(name, d)) << name;
    }
    for (const char* name : {"Condition", "Item Condition", "Brand"}) {
        EXPECT_FALSE(Condition::isConditionSupportFieldName(name, d)) << name;
    }
}

TEST(DraftConditionFieldCoordinatorTest, OfferedValuesDropUsedOnlyWhenSomeValueIsNoEnum)
{
    const auto d = test::conditionFieldDependencies();
    EXPECT_EQ(Condition::editorConditionDisplayValues(allowing({"New", "Used Good", "--"}), d),
              (Names{"New", "Used Good", "--"}));
    EXPECT_EQ(Condition::editorConditionDisplayValues(allowing({"Graded", "Ungraded", "Used"}), d),
              (Names{"Graded", "Ungraded"}));
    EXPECT_EQ(Condition::editorConditionDisplayValues(allowing({"Used"}), d), (Names{"Used"}));
    EXPECT_EQ(Condition::resolvedMatchingConditionDisplayValue(" used ", {"New", "Used"}, d), "Used");
    EXPECT_EQ(Condition::resolvedMatchingConditionDisplayValue("Pre Owned", {"Pre-owned"}, d), "Pre-owned");
    EXPECT_EQ(Condition::resolvedMatchingConditionDisplayValue("  ", {"Used"}, d), std::nullopt);
}

// The editor shows the condition the publish sends, by one rule: in a card
// category that also lists Used, a draft naming Used is shown Used, as it
// goes to eBay, whatever grade is left beside it; a blank condition is shown
// as the Graded or Ungraded its fields send; a text naming none of them, as
// typed, as readiness names it.
TEST(DraftConditionFieldCoordinatorTest, TheEditorShowsTheConditionThePublishSends)
{
    const auto d = test::conditionFieldDependencies();
    const DraftCategoryEditMetadata cards = DraftCategoryFieldValueRules::makeDraftCategoryEditMetadata(
        {}, {}, {}, {},
        {{.conditionID = "3000", .conditionDescription = "Used"},
         {.conditionID = "2750", .conditionDescription = "Graded"},
         {.conditionID = "4000", .conditionDescription = "Ungraded"}});
    const DraftCategoryEditMetadata newUsed = DraftCategoryFieldValueRules::makeDraftCategoryEditMetadata(
        {}, {}, {}, {},
        {{.conditionID = "1000", .conditionDescription = "New"},
         {.conditionID = "3000", .conditionDescription = "Used"}});
    struct Case {
        const DraftCategoryEditMetadata* category;
        std::string condition;
        Fields fields;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {&cards, "Used", {}, "Used"},
        {&cards, "Used", {{"Graded", "yes"}}, "Used"},
        {&cards, "Used", {{"Professional Grader", "PSA"}, {"Grade", "10"}}, "Used"},
        {&cards, "", {{"Card Condition", "Near Mint or Better"}}, "Ungraded"},
        {&cards, "", {{"Graded", "No"}}, "Ungraded"},
        {&cards, "", {{"Professional Grader", "PSA"}}, "Graded"},
        {&cards, " un graded ", {{"Grade", "10"}}, "Ungraded"},
        {&cards, "Ungraded card", {{"Grade", "10"}}, "Ungraded card"},
        {&newUsed, " like new ", {}, "Used"},
        // A text naming no condition, or denying one, is shown as typed: nothing is sent for it.
        {&newUsed, "Not new", {}, "Not new"},
        {&newUsed, "Not a brand new item", {}, "Not a brand new item"},
        {&newUsed, "New in box", {}, "New in box"},
        {&newUsed, "New with tags", {}, "New"},
        {&newUsed, "Brand new", {}, "New"},
        {&newUsed, "New other (see details)", {}, "New other (see details)"},
        {&newUsed, " ", {}, ""},
    };
    for (const Case& c : cases) {
        const ListingEditorSnapshot snapshot{.condition = c.condition, .fieldValuesByName = c.fields};
        const std::string shown = Condition::resolvedEditorConditionValue(snapshot, *c.category, d);
        EXPECT_EQ(shown, c.shown) << "'" << c.condition << "'";
        const auto sent = DraftCategoryFieldValueRules::resolvedDraftUploadConditionMetadata(snapshot, *c.category);
        EXPECT_EQ(shown, sent ? sent->conditionDescription : text::trimmed(c.condition)) << "'" << c.condition << "'";
    }
    const ListingEditorSnapshot plain{.condition = " like new "};
    EXPECT_EQ(Condition::resolvedEditorConditionValue(plain, allowing({"New", "Like New"}), d), "Like New");
    EXPECT_EQ(Condition::resolvedEditorConditionValue(plain, {}, d), "like new")
        << "no conditions to name: the trimmed condition itself";
}

TEST(DraftConditionFieldCoordinatorTest, RootFieldTitle)
{
    const auto d = test::conditionFieldDependencies();
    DraftCategoryEditMetadata withType;
    withType.fieldMetadataByNormalizedName["conditiontype"] = EbayCategoryAspectMetadata{.fieldName = " Card Type "};
    EXPECT_EQ(Condition::rootConditionFieldTitle({}, withType, d), "Card Type");
    EXPECT_EQ(Condition::rootConditionFieldTitle({.categoryID = " 183454 "}, {}, d), "Condition Type");
    EXPECT_EQ(Condition::rootConditionFieldTitle({.optionalFieldNames = {"Condition-Type"}}, {}, d), "Condition Type");
    EXPECT_EQ(Condition::rootConditionFieldTitle({.categoryID = "9355"}, {}, d), "Condition");
}

TEST(DraftConditionFieldCoordinatorTest, RulesComeFromDescriptorsElseTheTradingCardHeuristic)
{
    const auto d = test::conditionFieldDependencies();
    const EbayCategoryConditionMetadata ungradedCondition{
        .conditionID = "4000",
        .conditionDescription = "Ungraded",
        .conditionDescriptors = {{.descriptorID = "40001",
                                  .descriptorName = "Card Condition",
                                  .usage = "REQUIRED",
                                  .descriptorValues = {{.valueID = "400010", .valueName = "Near Mint or Better"}}}}};
    DraftCategoryEditMetadata metadata = allowing({"Graded", "Ungraded", "Used"});
    metadata.conditionMetadata = {ungradedCondition};
    ListingEditorSnapshot snapshot{.categoryID = "183454",
                                   .condition = "Ungraded",
                                   .requiredFieldNames = {"Card Condition", "Grade", "Professional Grader"}};

    const auto fromDescriptors = Condition::conditionDrivenFieldRules(snapshot, metadata, d);
    EXPECT_EQ(fromDescriptors.orderedVisibleConditionFieldNames, (Names{"cardcondition"}));
    EXPECT_EQ(fromDescriptors.fieldMetadataByNormalizedName.at("cardcondition").allowedValues,
              (Names{"Near Mint or Better"}));

    metadata.conditionMetadata[0].conditionDescriptors.clear();
    const auto heuristic = Condition::conditionDrivenFieldRules(snapshot, metadata, d);
    EXPECT_EQ(heuristic.visibleConditionFieldNames, (std::set<std::string>{"cardcondition"}));
    EXPECT_EQ(heuristic.requiredConditionFieldNames, (std::set<std::string>{"cardcondition"}));
    EXPECT_EQ(heuristic.fieldDisplayNamesByNormalizedFieldName.at("cardcondition"), "Card Condition");
    EXPECT_TRUE(heuristic.fieldMetadataByNormalizedName.contains("cardcondition"));

    snapshot.condition = "Graded";
    const auto graded = Condition::conditionDrivenFieldRules(snapshot, metadata, d);
    EXPECT_EQ(graded.orderedVisibleConditionFieldNames, (Names{"grade", "professionalgrader", "certificationnumber"}));
    EXPECT_EQ(graded.requiredConditionFieldNames, (std::set<std::string>{"grade", "professionalgrader"}));

    snapshot.condition = "New";
    EXPECT_EQ(Condition::conditionDrivenFieldRules(snapshot, allowing({"New"}), d), ConditionDrivenFieldRules{});
}

// Where readiness and the upload judge a card by the built-in lists (a card
// category the store holds, whose conditions bring no descriptors), the
// editor offers their rows whatever the draft's own field lists name; a
// category the store does not hold yet, or one outside the lists, offers none.
TEST(DraftConditionFieldCoordinatorTest, ACardJudgedByTheBuiltInListsIsOfferedTheirRows)
{
    const auto d = test::conditionFieldDependencies();
    DraftCategoryEditMetadata held;
    held.requiredFieldNames = {"Sport"};
    held.fieldMetadataByNormalizedName["sport"] = {.fieldName = "Sport", .aspectMode = "FREE_TEXT"};
    ListingEditorSnapshot snapshot{.categoryID = " 261328 ", .condition = "Graded", .requiredFieldNames = {"Sport"}};

    const auto graded = Condition::conditionDrivenFieldRules(snapshot, held, d);
    EXPECT_EQ(graded.orderedVisibleConditionFieldNames, (Names{"grade", "professionalgrader", "certificationnumber"}));
    EXPECT_EQ(graded.requiredConditionFieldNames, (std::set<std::string>{"grade", "professionalgrader"}));
    ASSERT_TRUE(graded.fieldMetadataByNormalizedName.contains("professionalgrader"));
    EXPECT_EQ(graded.fieldMetadataByNormalizedName.at("professionalgrader"),
              *TradingCardConditionDescriptorCatalog::fieldMetadata("professionalgrader", "261328"));
    snapshot.condition = "ungraded";
    EXPECT_EQ(Condition::conditionDrivenFieldRules(snapshot, held, d).orderedVisibleConditionFieldNames,
              (Names{"cardcondition"}));
    snapshot.condition = "Graded";
    EXPECT_EQ(Condition::conditionDrivenFieldRules(snapshot, {}, d), ConditionDrivenFieldRules{})
        << "not held yet: the upload reads eBay's own policy";
    snapshot.categoryID = "9355";
    EXPECT_EQ(Condition::conditionDrivenFieldRules(snapshot, held, d), ConditionDrivenFieldRules{});
}

TEST(DraftConditionFieldCoordinatorTest, WritingAConditionTouchesOnlyTheFirstRootAndGradedField)
{
    const auto d = test::conditionFieldDependencies();
    const Fields values = {{"Condition", "Used"}, {"Item Condition", "Used"}, {"Graded", ""}};
    const Names names = {"Item Condition", "Graded"};
    EXPECT_EQ(Condition::synchronizedConditionFieldValues(values, names, " Graded ", d),
              (Fields{{"Condition", "Used"}, {"Item Condition", "Graded"}, {"Graded", "Yes"}}));
    EXPECT_EQ(Condition::synchronizedConditionFieldValues(values, names, "Ungraded", d).at("Graded"), "No");
    EXPECT_EQ(Condition::synchronizedConditionFieldValues(values, names, "", d),
              (Fields{{"Condition", "Used"}, {"Graded", ""}}));
    EXPECT_EQ(Condition::synchronizedConditionFieldValues({}, {}, "New", d), Fields{});
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"

#include <gtest/gtest.h>

#include "DraftConditionFieldTestSupport.h"

namespace quendral {
namespace {

namespace Condition = DraftConditionFieldCoordinator;
using Names = std::vector<std::string>;
using Fields = std::map<std::string, std::string>;

DraftCategoryEditMetadata allowing(Names values)
{
    return DraftCategoryEditMetadata{.allowedConditionValues = std::move(values)};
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

TEST(DraftConditionFieldCoordinatorTest, UsedCardShowsTheSpecialisedValueItsFieldsSupport)
{
    const auto d = test::conditionFieldDependencies();
    const auto metadata = allowing({"Graded", "Ungraded", "Used"});
    struct Case {
        Fields fields;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{{{"Graded", "yes"}}, "Graded"},
                                           {{{"Graded", "No"}}, "Ungraded"},
                                           {{{"Professional Grader", "PSA"}}, "Graded"},
                                           {{}, "Ungraded"}}) {
        const ListingEditorSnapshot snapshot{.condition = "Used", .fieldValuesByName = c.fields};
        EXPECT_EQ(Condition::resolvedEditorConditionValue(snapshot, metadata, d), c.shown);
    }
    const ListingEditorSnapshot plain{.condition = " like new "};
    EXPECT_EQ(Condition::resolvedEditorConditionValue(plain, allowing({"New", "Like New"}), d), "Like New");
    const ListingEditorSnapshot unknown{.condition = " Used "};
    EXPECT_EQ(Condition::resolvedEditorConditionValue(unknown, allowing({"New", "Used"}), d), "Used")
        << "nothing specialised to derive: the trimmed condition itself";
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

#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Resolver = ConditionDescriptorResolver;
using Fields = std::map<std::string, std::string>;
using Names = std::vector<std::string>;
using Value = EbayCategoryConditionDescriptorValueMetadata;

Value descriptorValue(std::string id, std::string name)
{
    return Value{.valueID = std::move(id), .valueName = std::move(name)};
}

/// A graded trading card: grader, then a grade offered per grader, then a free
/// certification number.
EbayCategoryConditionMetadata gradedCardCondition()
{
    Value psaTen = descriptorValue("275020", "10");
    psaTen.applicableDescriptorID = "27501";
    psaTen.applicableDescriptorValueIDs = std::vector<std::string>{"275010"};
    Value bgsNine = descriptorValue("275021", "9.5");
    bgsNine.applicableDescriptorID = "27501";
    bgsNine.applicableDescriptorValueIDs = std::vector<std::string>{"275011"};
    return EbayCategoryConditionMetadata{
        .conditionID = "2750",
        .conditionDescription = "Graded",
        .conditionDescriptors =
            {
                {.descriptorID = "27502",
                 .descriptorName = "Grade",
                 .usage = "REQUIRED",
                 .applicableDescriptorIDs = {"27501"},
                 .descriptorValues = {psaTen, bgsNine}},
                {.descriptorID = "27501",
                 .descriptorName = "Professional Grader",
                 .usage = "REQUIRED",
                 .descriptorValues = {descriptorValue("275010", "PSA"), descriptorValue("275011", "BGS")}},
                {.descriptorID = "27503",
                 .descriptorName = "Certification Number",
                 .usage = "RECOMMENDED",
                 .maxLength = 30},
            },
    };
}

TEST(ConditionDescriptorResolverTest, DependentDescriptorFollowsItsPrerequisiteAndSeesOnlyItsValues)
{
    const auto resolved = Resolver::resolveFields(
        gradedCardCondition(), {{"Grader", " "}, {"professional_grader", "psa"}, {"Grade", "10"}}, {});
    EXPECT_EQ(resolved.orderedVisibleConditionFieldNames(),
              (Names{"professionalgrader", "certificationnumber", "grade"}));
    EXPECT_EQ(resolved.requiredConditionFieldNames(), (std::set<std::string>{"grade", "professionalgrader"}));
    const auto& grader = resolved.fields[0];
    EXPECT_EQ(grader.rawValue, "psa") << "a blank alias gives way to a non-blank one";
    ASSERT_EQ(grader.selectedValues.size(), 1U);
    EXPECT_EQ(grader.selectedValues[0].valueID, "275010");
    const auto& grade = resolved.fields[2];
    EXPECT_EQ(grade.allowedValues.size(), 1U) << "only the grades offered for the selected grader";
    ASSERT_EQ(grade.selectedValues.size(), 1U);
    EXPECT_EQ(grade.selectedValues[0].valueID, "275020");
}

// A stored value is the seller's text or the model's: it selects what it
// names as the one matcher of a seller's text reads it, and nothing it only
// resembles once its marks are gone.
TEST(ConditionDescriptorResolverTest, ValuesMatchByIdOrNameAsTheSellerSpelledThem)
{
    const auto condition = gradedCardCondition();
    struct Case {
        std::string text;
        std::string selectedID;
    };
    for (const Case& c :
         std::vector<Case>{{"275011", "275011"}, {" bgs ", "275011"}, {"B.G.S.", ""}, {"Unknown grader", ""}}) {
        const auto resolved = Resolver::resolveFields(condition, {{"Professional Grader", c.text}}, {});
        const auto& grader = resolved.fields.at(0);
        EXPECT_EQ(grader.selectedValues.empty() ? std::string() : grader.selectedValues[0].valueID, c.selectedID)
            << c.text;
    }
}

// A grade off a slab's label, or from a draft file: a number selects only the
// listed number it equals. Its digits without their point, or with a space
// between them, are another number, which eBay would be sent as a grade the
// card does not have.
TEST(ConditionDescriptorResolverTest, AGradeSelectsOnlyTheListedNumberItEquals)
{
    std::vector<Value> grades;
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{{"275020", "10"},
                                                                                   {"275021", "9.5"},
                                                                                   {"275022", "9"},
                                                                                   {"275023", "8.5"},
                                                                                   {"275024", "8"},
                                                                                   {"2750216", "2"},
                                                                                   {"2750217", "1.5"},
                                                                                   {"2750218", "1"}})
        grades.push_back(descriptorValue(id, name));
    const EbayCategoryConditionMetadata condition{
        .conditionID = "2750",
        .conditionDescription = "Graded",
        .conditionDescriptors = {
            {.descriptorID = "27502", .descriptorName = "Grade", .usage = "REQUIRED", .descriptorValues = grades}}};
    struct Case {
        std::string stored;
        std::string selectedID;
    };
    for (const Case& c : std::vector<Case>{{"1.0", "2750218"},
                                           {"1", "2750218"},
                                           {"8.50", "275023"},
                                           {"08", "275024"},
                                           {" 10 ", "275020"},
                                           {"1.5", "2750217"},
                                           {"2.000", "2750216"},
                                           {"1 0", ""},
                                           {"15", ""},
                                           {"95", ""},
                                           {"9 5", ""},
                                           {"85", ""},
                                           {"9,5", ""},
                                           {"1e1", ""},
                                           {"10.", ""},
                                           {"Ten", ""}}) {
        const auto resolved = Resolver::resolveFields(condition, {{"Grade", c.stored}}, {});
        const auto& grade = resolved.fields.at(0);
        EXPECT_EQ(grade.selectedValues.empty() ? std::string() : grade.selectedValues[0].valueID, c.selectedID)
            << "'" << c.stored << "'";
    }
}

TEST(ConditionDescriptorResolverTest, ARequiredDependentShowsWhateverItsPrerequisiteHolds)
{
    // The grader has neither a selection nor text: the grade eBay requires
    // still shows, last, offering none of the grades given per grader.
    const auto resolved = Resolver::resolveFields(gradedCardCondition(), {}, {});
    EXPECT_EQ(resolved.orderedVisibleConditionFieldNames(),
              (Names{"professionalgrader", "certificationnumber", "grade"}));
    EXPECT_TRUE(resolved.fields.at(2).allowedValues.empty());
    EXPECT_EQ(resolved.requiredConditionFieldNames(), (std::set<std::string>{"grade", "professionalgrader"}));
}

TEST(ConditionDescriptorResolverTest, DescriptorsNamingEachOtherResolveTogether)
{
    // eBay links the grader and the grade both ways ("given together"), the
    // certification number to both; a descriptor waiting on one the condition
    // lacks still shows nothing.
    EbayCategoryConditionMetadata condition{
        .conditionID = "2750",
        .conditionDescription = "Graded",
        .conditionDescriptors = {{.descriptorID = "27501",
                                  .descriptorName = "Professional Grader",
                                  .usage = "REQUIRED",
                                  .applicableDescriptorIDs = {"27502"},
                                  .descriptorValues = {descriptorValue("275010", "PSA")}},
                                 {.descriptorID = "27502",
                                  .descriptorName = "Grade",
                                  .usage = "REQUIRED",
                                  .applicableDescriptorIDs = {"27501"},
                                  .descriptorValues = {descriptorValue("275020", "10")}},
                                 {.descriptorID = "27503",
                                  .descriptorName = "Certification Number",
                                  .applicableDescriptorIDs = {"27501", "27502"}},
                                 {.descriptorID = "9", .descriptorName = "Orphan", .applicableDescriptorIDs = {"8"}}}};
    for (const Fields& values : {Fields{}, Fields{{"Grade", "10"}}, Fields{{"Grader", "PSA"}, {"Grade", "10"}}}) {
        const auto resolved = Resolver::resolveFields(condition, values, {});
        EXPECT_EQ(resolved.orderedVisibleConditionFieldNames(),
                  (Names{"professionalgrader", "grade", "certificationnumber"}))
            << values.size();
        EXPECT_EQ(resolved.requiredConditionFieldNames(), (std::set<std::string>{"grade", "professionalgrader"}));
    }
    const auto given = Resolver::resolveFields(condition, {{"Grader", "PSA"}, {"Grade", "10"}}, {});
    EXPECT_EQ(given.fields.at(0).selectedValues.at(0).valueID, "275010");
    EXPECT_EQ(given.fields.at(1).selectedValues.at(0).valueID, "275020");
}

TEST(ConditionDescriptorResolverTest, GraderSelectionFiltersTheGrades)
{
    const auto resolved = Resolver::resolveFields(gradedCardCondition(),
                                                  {{"Professional Grader", "275011"}, {"Grade", "10"}}, {});
    const auto& grade = resolved.fields.at(2);
    ASSERT_EQ(grade.normalizedFieldName, "grade");
    ASSERT_EQ(grade.allowedValues.size(), 1U);
    EXPECT_EQ(grade.allowedValues[0].valueID, "275021");
    EXPECT_TRUE(grade.selectedValues.empty()) << "10 is PSA's grade, not offered for BGS";
    EXPECT_EQ(grade.metadata.allowedValues, (Names{"9.5"}));
    EXPECT_EQ(grade.metadata.aspectMode, "SELECTION_ONLY");
    EXPECT_TRUE(grade.metadata.aspectRequired);
}

TEST(ConditionDescriptorResolverTest, ExcludedDescriptorStillSatisfiesItsDependents)
{
    const auto resolved = Resolver::resolveFields(gradedCardCondition(), {{"Grader", "PSA"}, {"Grade", "10"}},
                                                  {"professionalgrader"});
    EXPECT_EQ(resolved.orderedVisibleConditionFieldNames(), (Names{"certificationnumber", "grade"}));
    EXPECT_EQ(resolved.fields.at(1).selectedValues.at(0).valueID, "275020");
    const auto& certification = resolved.fields.at(0);
    EXPECT_EQ(certification.metadata.aspectMode, "FREE_TEXT");
    EXPECT_EQ(certification.metadata.maxLength, 30);
    EXPECT_EQ(resolved.fieldDisplayNamesByNormalizedName().at("certificationnumber"), "Certification Number");
}

TEST(ConditionDescriptorResolverTest, MultipleValuesOnlyForMultiDescriptorsAndOnlyWhenEveryPieceMatches)
{
    EbayCategoryConditionMetadata condition{
        .conditionDescriptors = {{.descriptorID = "1",
                                  .descriptorName = "Features",
                                  .cardinality = " multi ",
                                  .defaultValueID = "c",
                                  .descriptorValues = {descriptorValue("a", "Autographed"),
                                                       descriptorValue("b", "Rookie"), descriptorValue("c", "Base")}}}};
    const auto selectedIDs = [&](const std::string& raw) {
        Names ids;
        const auto resolved = Resolver::resolveFields(condition, {{"features", raw}}, {});
        for (const auto& value : resolved.fields.at(0).selectedValues) {
            ids.push_back(value.valueID);
        }
        return ids;
    };
    EXPECT_EQ(selectedIDs("Autographed; rookie, autographed"), (Names{"a", "b"}));
    // eBay's default ("c") is never the seller's answer.
    EXPECT_EQ(selectedIDs("Autographed, Shiny"), Names{}) << "one unknown piece: nothing";
    EXPECT_EQ(selectedIDs(" "), Names{});
    condition.conditionDescriptors[0].cardinality = "SINGLE";
    EXPECT_EQ(selectedIDs("Autographed, Rookie"), Names{});
}

TEST(ConditionDescriptorResolverTest, NamesAliasesAndEmptyConditions)
{
    EXPECT_EQ(Resolver::normalizedDescriptorFieldName(" Grader "), "professionalgrader");
    EXPECT_EQ(Resolver::normalizedDescriptorFieldName("Card Condition"), "cardcondition");
    EXPECT_EQ(Resolver::fieldAliases("conditiontype"), (Names{"graded", "conditiontype"}));
    EXPECT_EQ(Resolver::controlledFieldNames({gradedCardCondition()}),
              (std::set<std::string>{"certificationnumber", "grade", "grader", "professionalgrader"}));
    EXPECT_EQ(Resolver::resolvedFieldValue("graded", {{"Condition Type", "Graded"}}), "Graded");
    const auto empty = Resolver::resolveFields(EbayCategoryConditionMetadata{}, {{"Grade", "10"}}, {});
    EXPECT_TRUE(empty.fields.empty());
    EXPECT_FALSE(empty.visibleConditionFieldNames().size());
    EXPECT_TRUE(empty.fieldMetadataByNormalizedName().empty());
}

} // namespace
} // namespace quendral

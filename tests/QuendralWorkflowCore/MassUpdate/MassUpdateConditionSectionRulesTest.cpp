#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionSectionRules.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldTestSupport.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionFilter.h"
#include "support/MassUpdateConditionFixtures.h"

namespace quendral {
namespace {

namespace Section = MassUpdateConditionSectionRules;
using Values = std::map<std::string, std::string>;

MassUpdateConditionCoordinator::Dependencies cardRules()
{
    return MassUpdateConditionCoordinator::editorDependencies(test::conditionFieldDependencies());
}

MassUpdateConditionFieldDefinition definitionNamed(const std::vector<MassUpdateConditionFieldDefinition>& definitions,
                                                   const std::string& name)
{
    for (const auto& definition : definitions)
        if (definition.normalizedFieldName == name) return definition;
    ADD_FAILURE() << "no field " << name;
    return {};
}

TEST(MassUpdateConditionSectionRulesTest, AChosenConditionKeepsOnlyTheValuesOfItsOwnFields)
{
    const auto selection = test::tradingCardConditionSelection();
    const auto rules = cardRules();
    SavedDraftMassUpdateConditionState condition{.isEnabled = true};

    // Spelled otherwise, the offered condition is stored as offered; an unknown one trimmed.
    Section::writeCondition(condition, "  graded ", selection, rules);
    EXPECT_EQ(condition.selectedCondition, "Graded");
    Section::writeCondition(condition, "Like new ", selection, rules);
    EXPECT_EQ(condition.selectedCondition, "Like new");
    Section::writeCondition(condition, "Graded", selection, rules);

    const auto graded = Section::fieldDefinitions(condition, selection, rules);
    ASSERT_EQ(graded.size(), 2u);
    const auto grader = definitionNamed(graded, "professionalgrader");
    const auto certificate = definitionNamed(graded, "certificationnumber");
    Section::writeFieldValue(condition, grader, "bgs", selection, rules);
    Section::writeFieldValue(condition, certificate, "A12", selection, rules);
    EXPECT_EQ(condition.fieldValuesByNormalizedName,
              (Values{{"certificationnumber", "A12"}, {"professionalgrader", "BGS"}}));

    // Writing the same condition again keeps the values of the fields it still shows.
    Section::writeCondition(condition, "GRADED", selection, rules);
    EXPECT_EQ(condition.fieldValuesByNormalizedName.size(), 2u);
    // Another condition drops them; its own field starts empty.
    Section::writeCondition(condition, "Ungraded", selection, rules);
    EXPECT_TRUE(condition.fieldValuesByNormalizedName.empty());
    const auto cardCondition = definitionNamed(Section::fieldDefinitions(condition, selection, rules), "cardcondition");
    Section::writeFieldValue(condition, cardCondition, "near-mint", selection, rules);
    EXPECT_EQ(condition.fieldValuesByNormalizedName, (Values{{"cardcondition", "Near Mint"}}));
    // Clearing the condition clears every field value.
    Section::writeCondition(condition, "", selection, rules);
    EXPECT_EQ(condition.selectedCondition, "");
    EXPECT_TRUE(condition.fieldValuesByNormalizedName.empty());
    EXPECT_TRUE(Section::fieldDefinitions(condition, selection, rules).empty());

    // Without a representative draft a condition write empties the values.
    SavedDraftMassUpdateConditionState refused{.selectedCondition = "Graded",
                                               .fieldValuesByNormalizedName = {{"a", "b"}}};
    Section::writeCondition(refused, "Graded", MassUpdateConditionAvailability{}, rules);
    EXPECT_TRUE(refused.fieldValuesByNormalizedName.empty());
    EXPECT_TRUE(Section::fieldDefinitions(refused, MassUpdateConditionAvailability{}, rules).empty());
}

TEST(MassUpdateConditionSectionRulesTest, AFieldValueIsMappedOntoItsAllowedValuesOrCut)
{
    const auto selection = test::tradingCardConditionSelection();
    const auto rules = cardRules();
    const MassUpdateConditionFieldDefinition grader{.normalizedFieldName = "professionalgrader",
                                                    .displayName = "Professional Grader",
                                                    .allowedValues = {"PSA", "BGS"},
                                                    .maxLength = 2,
                                                    .isRequired = true};
    struct Case {
        const char* typed;
        const char* stored;
    };
    const std::vector<Case> cases{
        {"psa", "PSA"},
        {"P S A", "PSA"},
        {"Grader [BGS]", "BGS"},
        // A text that holds a grader among other words names none: it is kept as typed.
        {"PSA Gem", "PSA Gem"},
        {"PSA 10 Gem", "PSA 10 Gem"},
        {" CGC ", "CGC"},
        // The text in the last brackets wins over containment; brackets the wrong way round are none.
        {"psa [x] [bgs]", "BGS"},
        {"psa] [bgs", "psa] [bgs"},
        {"Certified Grading", "Certified Grading"}, // listed values are never cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SavedDraftMassUpdateConditionState condition{.isEnabled = true, .selectedCondition = "Graded"};
        Section::writeFieldValue(condition, grader, c.typed, selection, rules);
        EXPECT_EQ(Section::fieldValue(condition, grader), c.stored);
    }

    const auto certificate = [](std::optional<int> maxLength) {
        return MassUpdateConditionFieldDefinition{.normalizedFieldName = "certificationnumber",
                                                  .displayName = "Certification Number",
                                                  .maxLength = maxLength};
    };
    SavedDraftMassUpdateConditionState condition{.isEnabled = true, .selectedCondition = "Graded"};
    Section::writeFieldValue(condition, certificate(3), " abcdef ", selection, rules);
    EXPECT_EQ(Section::fieldValue(condition, certificate(3)), "abc");
    for (const std::optional<int> uncut : {std::optional<int>(0), std::optional<int>()}) {
        Section::writeFieldValue(condition, certificate(uncut), "abcdef", selection, rules);
        EXPECT_EQ(Section::fieldValue(condition, certificate(uncut)), "abcdef");
    }
    // A value past the limit is shortened only by the seller, and refuses growth.
    Section::writeFieldValue(condition, certificate(3), "abcde", selection, rules);
    EXPECT_EQ(Section::fieldValue(condition, certificate(3)), "abcde");
    Section::writeFieldValue(condition, certificate(3), "abcdeX", selection, rules);
    EXPECT_EQ(Section::fieldValue(condition, certificate(3)), "abcde");
    // White space alone removes the value.
    Section::writeFieldValue(condition, certificate(3), " \n ", selection, rules);
    EXPECT_FALSE(condition.fieldValuesByNormalizedName.contains("certificationnumber"));
    EXPECT_EQ(Section::fieldValue(condition, certificate(3)), "");
}

TEST(MassUpdateConditionSectionRulesTest, TheNoticeAndTheFieldRows)
{
    EXPECT_EQ(Section::conditionDropdownKey(), "mass-update|condition");
    EXPECT_EQ(Section::noticeReason(MassUpdateConditionAvailability{}),
              "Condition can't be bulk edited for the current selection.");
    EXPECT_EQ(Section::noticeReason({.disabledReason = "Select at least one draft to bulk edit condition."}),
              "Select at least one draft to bulk edit condition.");
    const auto options = Section::conditionOptions(test::tradingCardConditionSelection());
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[1], (SearchableSelectionOption{"Ungraded", "Ungraded"}));

    const MassUpdateConditionFieldDefinition optional{.normalizedFieldName = "grade", .allowedValues = {"10", "9.5"}};
    MassUpdateConditionFieldDefinition required = optional;
    required.isRequired = true;
    EXPECT_EQ(Section::fieldDropdownKey(optional), "mass-update|condition-field|grade");
    EXPECT_TRUE(Section::usesDropdown(optional));
    EXPECT_FALSE(Section::usesDropdown({.normalizedFieldName = "certificationnumber"}));
    EXPECT_EQ(Section::fieldOptions(optional)[1], (SearchableSelectionOption{"9.5", "9.5"}));
    using Tone = MassUpdateDropdownRules::DisplayTone;
    const auto used = Section::fieldDropdownPresentation(optional, " used");
    // Shown as stored, space included; marks the option equal to the value; may be cleared.
    EXPECT_EQ(used.displayText, " used");
    EXPECT_EQ(used.displayTone, Tone::ink);
    EXPECT_TRUE(used.showsClearEntry);
    EXPECT_TRUE(SearchableSelectionFilter::matchesSelection({"Used", "Used"}, " used", used.selectionText));
    const auto blank = Section::fieldDropdownPresentation(optional, " \n");
    EXPECT_EQ(blank.displayText, "Select value");
    EXPECT_EQ(blank.displayTone, Tone::muted);
    EXPECT_FALSE(blank.showsClearEntry);
    EXPECT_FALSE(SearchableSelectionFilter::matchesSelection({"", ""}, " \n", blank.selectionText));
    EXPECT_FALSE(Section::fieldDropdownPresentation(required, "10").showsClearEntry);
}

} // namespace
} // namespace quendral

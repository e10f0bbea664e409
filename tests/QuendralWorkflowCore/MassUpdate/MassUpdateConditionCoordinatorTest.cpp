#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldTestSupport.h"

namespace quendral {
namespace {

namespace Coordinator = MassUpdateConditionCoordinator;
using Names = std::vector<std::string>;

EbayCategoryConditionDescriptorValueMetadata descriptorValue(std::string id, std::string name)
{
    return {.valueID = std::move(id), .valueName = std::move(name)};
}

/// A trading-card category whose descriptor and value ids all start with
/// `prefix`: two categories with other prefixes differ only in their ids.
DraftCategoryEditMetadata cardCategory(const std::string& prefix)
{
    const EbayCategoryConditionMetadata graded{
        .conditionID = "2750",
        .conditionDescription = "Graded",
        .conditionDescriptors = {
            {.descriptorID = prefix + "01",
             .descriptorName = "Professional Grader",
             .mode = "SELECTION_ONLY",
             .usage = "REQUIRED",
             .cardinality = "SINGLE",
             .defaultValueID = prefix + "010",
             .descriptorValues = {descriptorValue(prefix + "010", "PSA"), descriptorValue(prefix + "011", "BGS")}},
            {.descriptorID = prefix + "02",
             .descriptorName = "Grade",
             .mode = "SELECTION_ONLY",
             .usage = "REQUIRED",
             .cardinality = "SINGLE",
             .descriptorValues = {descriptorValue(prefix + "020", "10"), descriptorValue(prefix + "021", "9.5")}},
            {.descriptorID = prefix + "03",
             .descriptorName = "Certification Number",
             .mode = "FREE_TEXT",
             .usage = "OPTIONAL",
             .cardinality = "SINGLE",
             .maxLength = 30}}};
    const EbayCategoryConditionMetadata ungraded{
        .conditionID = "4000",
        .conditionDescription = "Ungraded",
        .conditionDescriptors = {{.descriptorID = prefix + "04",
                                  .descriptorName = "Card Condition",
                                  .mode = "SELECTION_ONLY",
                                  .usage = "REQUIRED",
                                  .cardinality = "SINGLE",
                                  .descriptorValues = {descriptorValue(prefix + "040", "Near Mint or Better"),
                                                       descriptorValue(prefix + "041", "Excellent")}}}};
    return {.allowedConditionValues = {"Graded", "Ungraded"}, .conditionMetadata = {graded, ungraded}};
}

MassUpdateConditionContext cardDraft(std::string categoryID, DraftCategoryEditMetadata metadata,
                                     std::string condition = "Ungraded")
{
    return {.draftID = Uuid::random(),
            .snapshot = {.categoryID = std::move(categoryID),
                         .condition = std::move(condition),
                         .requiredFieldNames = {"Card Condition", "Grade", "Professional Grader"}},
            .categoryEditMetadata = std::move(metadata)};
}

Coordinator::Dependencies editorRules() { return Coordinator::editorDependencies(test::conditionFieldDependencies()); }

TEST(MassUpdateConditionCoordinatorTest, CardCategoriesWithOtherIdsButTheSameNamesShareTheirRules)
{
    const auto rules = editorRules();
    const auto first = cardDraft("183454", cardCategory("275"), "Graded");
    const auto second = cardDraft("261328", cardCategory("905"), " graded ");

    const auto availability = Coordinator::availability({first, second}, rules);
    ASSERT_TRUE(availability.isEditable()) << availability.disabledReason.value_or("");
    EXPECT_EQ(availability.representativeContext->draftID, first.draftID);
    EXPECT_EQ(availability.conditionOptions, (Names{"Graded", "Ungraded"}));
    EXPECT_EQ(availability.currentConditionSummary, "Current value: Graded");

    const auto definitions = Coordinator::resolvedFieldDefinitions({.selectedCondition = " Graded ",
                                                                    .currentFieldValuesByNormalizedName = {},
                                                                    .snapshot = first.snapshot,
                                                                    .categoryEditMetadata = first.categoryEditMetadata},
                                                                   rules);
    ASSERT_EQ(definitions.size(), 3u);
    EXPECT_EQ(definitions[0], (MassUpdateConditionFieldDefinition{
                                  "professionalgrader", "Professional Grader", {"PSA", "BGS"}, std::nullopt, true}));
    EXPECT_EQ(definitions[2].normalizedFieldName, "certificationnumber");
    EXPECT_EQ(definitions[2].maxLength, 30);
    EXPECT_FALSE(definitions[2].isRequired);
}

TEST(MassUpdateConditionCoordinatorTest, ADifferenceInAnyRuleRefusesTheSelection)
{
    const auto rules = editorRules();
    const auto reference = cardDraft("183454", cardCategory("275"));
    using Change = std::function<void(DraftCategoryEditMetadata&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"descriptor limit", [](auto& m) { m.conditionMetadata[0].conditionDescriptors[2].maxLength = 40; }},
        {"default value", [](auto& m) { m.conditionMetadata[0].conditionDescriptors[0].defaultValueID = "905011"; }},
        {"value name",
         [](auto& m) { m.conditionMetadata[1].conditionDescriptors[0].descriptorValues[1].valueName = "Good"; }},
    };
    for (const auto& [what, change] : changes) {
        auto metadata = cardCategory("905");
        change(metadata);
        const auto availability = Coordinator::availability({reference, cardDraft("261328", metadata)}, rules);
        EXPECT_EQ(availability.disabledReason, std::string(Coordinator::differentRulesReason)) << what;
        EXPECT_FALSE(availability.representativeContext) << what;
        EXPECT_TRUE(availability.conditionOptions.empty()) << what;
    }

    // Usage, mode and cardinality compare trimmed and upper-cased.
    auto spelledOtherwise = cardCategory("905");
    spelledOtherwise.conditionMetadata[0].conditionDescriptors[0].usage = " required ";
    spelledOtherwise.conditionMetadata[0].conditionDescriptors[0].mode = "selection_only";
    spelledOtherwise.conditionMetadata[0].conditionDescriptors[0].cardinality = "Single ";
    EXPECT_EQ(Coordinator::semanticSignatures(spelledOtherwise, rules),
              Coordinator::semanticSignatures(reference.categoryEditMetadata, rules));
}

/// Fake editor rules: the category offers its allowed values as they are,
/// the current value is the snapshot's condition, and no condition brings
/// fields unless `fieldsByCondition` names some.
struct FakeConditionRules {
    std::map<std::string, ConditionDrivenFieldRules> rulesByConditionToken;

    Coordinator::Dependencies dependencies() const
    {
        Coordinator::Dependencies d;
        d.resolvedEditorConditionValue = [](const ListingEditorSnapshot& s, const DraftCategoryEditMetadata&) {
            return s.condition;
        };
        d.editorConditionDisplayValues = [](const DraftCategoryEditMetadata& m) { return m.allowedConditionValues; };
        d.resolvedMatchingConditionDisplayValue = [](const std::string&, const Names&) { return std::nullopt; };
        d.synchronizedConditionFieldValues = [](const std::map<std::string, std::string>& values, const Names&,
                                                const std::string&) { return values; };
        d.conditionDrivenFieldRules = [this](const ListingEditorSnapshot& s, const DraftCategoryEditMetadata&) {
            const auto found = rulesByConditionToken.find(normalizedListingFieldKey(s.condition));
            return found == rulesByConditionToken.end() ? ConditionDrivenFieldRules{} : found->second;
        };
        return d;
    }
};

MassUpdateConditionContext offering(Names values, std::string categoryID = "100", std::string condition = {})
{
    return {.draftID = Uuid::random(),
            .snapshot = {.categoryID = std::move(categoryID), .condition = std::move(condition)},
            .categoryEditMetadata = {.allowedConditionValues = std::move(values)}};
}

TEST(MassUpdateConditionCoordinatorTest, RefusalsComeInTheirOrderAndKeepTheSummary)
{
    const FakeConditionRules fake;
    const auto d = fake.dependencies();
    const auto reasonOf = [&d](const std::vector<MassUpdateConditionContext>& contexts) {
        return Coordinator::availability(contexts, d).disabledReason.value_or("");
    };

    const auto none = Coordinator::availability({}, d);
    EXPECT_EQ(none.disabledReason, std::string(Coordinator::noSelectionReason));
    EXPECT_FALSE(none.currentConditionSummary);

    EXPECT_EQ(reasonOf({offering({"New"}, " "), offering({})}), Coordinator::missingCategoryReason);
    EXPECT_EQ(reasonOf({offering({"New"}), offering({})}), Coordinator::unavailableRulesReason);
    // Spelling and order of the values do not matter.
    EXPECT_EQ(reasonOf({offering({"Like New", "Used"}), offering({"used", "like-new"})}), "");
    // B follows other rules with the same options, C has other options: B is compared first.
    FakeConditionRules withFields;
    withFields.rulesByConditionToken["used"] = {.orderedVisibleConditionFieldNames = {"wear"}};
    auto b = offering({"Like New", "Used"});
    b.snapshot.categoryID = "200";
    const auto mixed = withFields.dependencies();
    const auto differentRulesOnlyForB = [&](const ListingEditorSnapshot& s, const DraftCategoryEditMetadata& m) {
        return s.categoryID == "200" ? mixed.conditionDrivenFieldRules(s, m) : ConditionDrivenFieldRules{};
    };
    auto bDiffers = d;
    bDiffers.conditionDrivenFieldRules = differentRulesOnlyForB;
    EXPECT_EQ(
        Coordinator::availability({offering({"Like New", "Used"}), b, offering({"New"})}, bDiffers).disabledReason,
        std::string(Coordinator::differentRulesReason));
    EXPECT_EQ(reasonOf({offering({"Like New", "Used"}), offering({"New"}), b}), Coordinator::differentOptionsReason);

    const auto summaries = [&d](std::vector<std::string> conditions) {
        std::vector<MassUpdateConditionContext> contexts;
        for (auto& condition : conditions) contexts.push_back(offering({}, "100", condition));
        return Coordinator::availability(contexts, d).currentConditionSummary;
    };
    EXPECT_EQ(summaries({"New", " new "}), "Current value: New");
    EXPECT_EQ(summaries({"New", "Used"}), std::nullopt);
    EXPECT_EQ(summaries({" ", ""}), std::nullopt);
    // The refusal for missing rules above still carried the summary.
    EXPECT_EQ(Coordinator::availability({offering({}, "100", "Used")}, d).currentConditionSummary,
              "Current value: Used");
}

TEST(MassUpdateConditionCoordinatorTest, EnteredValuesDriveTheRowsAndTheValidation)
{
    FakeConditionRules fake;
    fake.rulesByConditionToken["graded"] = {
        .orderedVisibleConditionFieldNames = {"grade", "certificationnumber"},
        .requiredConditionFieldNames = {"grade"},
        .fieldDisplayNamesByNormalizedFieldName = {{"grade", "Grade"}},
    };
    const auto d = fake.dependencies();
    const auto availability = Coordinator::availability({offering({"Graded", "Ungraded"})}, d);
    ASSERT_TRUE(availability.isEditable());

    const auto rows = Coordinator::resolvedFieldDefinitions({.selectedCondition = "Graded",
                                                             .currentFieldValuesByNormalizedName = {},
                                                             .snapshot = availability.representativeContext->snapshot,
                                                             .categoryEditMetadata = {}},
                                                            d);
    // No label and no aspect: the normalised name, free text, no limit.
    EXPECT_EQ(rows[1], (MassUpdateConditionFieldDefinition{
                           "certificationnumber", "certificationnumber", {}, std::nullopt, false}));

    const auto message = [&](SavedDraftMassUpdateConditionState state) {
        return Coordinator::validationMessage(availability, state, d);
    };
    EXPECT_EQ(message({.isEnabled = true, .selectedCondition = "  "}), "Select a condition to apply.");
    EXPECT_EQ(message({.isEnabled = false, .selectedCondition = ""}), std::nullopt);
    EXPECT_EQ(
        message({.isEnabled = true, .selectedCondition = " Graded ", .fieldValuesByNormalizedName = {{"grade", " "}}}),
        "'Grade' is required for condition 'Graded'.");
    EXPECT_EQ(
        message({.isEnabled = true, .selectedCondition = "Graded", .fieldValuesByNormalizedName = {{"grade", "10"}}}),
        std::nullopt);
    const auto refused = Coordinator::availability({}, d);
    EXPECT_EQ(Coordinator::validationMessage(refused, {.isEnabled = true}, d), std::nullopt);
    EXPECT_TRUE(Coordinator::resolvedFieldDefinitions({.selectedCondition = " ",
                                                       .currentFieldValuesByNormalizedName = {},
                                                       .snapshot = {},
                                                       .categoryEditMetadata = {}},
                                                      d)
                    .empty());
}

TEST(MassUpdateConditionCoordinatorTest, ABlankEntryRemovesTheDraftsValueBeforeTheRulesAreAsked)
{
    FakeConditionRules fake;
    auto d = fake.dependencies();
    std::map<std::string, std::string> seen;
    d.conditionDrivenFieldRules = [&seen](const ListingEditorSnapshot& s, const DraftCategoryEditMetadata&) {
        seen = s.fieldValuesByName;
        return ConditionDrivenFieldRules{};
    };
    const ListingEditorSnapshot snapshot{.fieldValuesByName = {{"grade", "9"}, {"Brand", "Topps"}}};
    (void)Coordinator::resolvedFieldDefinitions(
        {.selectedCondition = "Graded",
         .currentFieldValuesByNormalizedName = {{"grade", "  "}, {"professionalgrader", " PSA "}},
         .snapshot = snapshot,
         .categoryEditMetadata = {}},
        d);
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"Brand", "Topps"}, {"professionalgrader", "PSA"}}));
}

TEST(MassUpdateConditionCoordinatorTest, AConditionWithoutDescriptionIsKeyedByItsId)
{
    const DraftCategoryEditMetadata metadata{
        .conditionMetadata = {{.conditionID = "Used-Good"}, {.conditionID = "1000", .conditionDescription = "New"}}};
    const auto signatures = Coordinator::semanticSignatures(metadata, Coordinator::Dependencies{});
    ASSERT_EQ(signatures.size(), 2u);
    EXPECT_EQ(signatures[0].normalizedConditionValue, "new");
    EXPECT_EQ(signatures[1].normalizedConditionValue, "usedgood");
}

TEST(MassUpdateConditionCoordinatorTest, DraftsOfOneCategoryWhoseValuesChangeTheRulesAreStillRefused)
{
    // The rules show a "grade" row only for a draft that already holds a grader.
    Coordinator::Dependencies d = FakeConditionRules{}.dependencies();
    d.conditionDrivenFieldRules = [](const ListingEditorSnapshot& s, const DraftCategoryEditMetadata&) {
        ConditionDrivenFieldRules rules;
        if (s.fieldValuesByName.contains("Grader")) rules.orderedVisibleConditionFieldNames = {"grade"};
        return rules;
    };
    auto plain = offering({"Graded", "Ungraded"});
    auto withGrader = plain;
    withGrader.snapshot.fieldValuesByName["Grader"] = "PSA";
    auto retitled = plain;
    retitled.snapshot.title = "Another card";

    EXPECT_TRUE(Coordinator::availability({plain, retitled, plain}, d).isEditable());
    EXPECT_EQ(Coordinator::availability({plain, retitled, withGrader}, d).disabledReason,
              std::string(Coordinator::differentRulesReason));
}

} // namespace
} // namespace quendral

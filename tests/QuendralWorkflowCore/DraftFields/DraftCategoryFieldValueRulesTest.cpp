#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

namespace quendral {
namespace {

namespace Rules = DraftCategoryFieldValueRules;

EbayCategoryAspectMetadata aspect(const std::string& name, const std::string& mode,
                                  std::vector<std::string> allowed = {}, const std::string& cardinality = "")
{
    EbayCategoryAspectMetadata metadata;
    metadata.fieldName = name;
    metadata.aspectMode = mode;
    metadata.allowedValues = std::move(allowed);
    metadata.itemToAspectCardinality = cardinality;
    return metadata;
}

TEST(DraftCategoryFieldValueRulesTest, OrdersFieldNamesRequiredFirstAndDropsRepeatedKeys)
{
    EXPECT_EQ(Rules::orderedEbayCategoryFieldNames({" Brand ", "", "LEGO Set Number"}, {"brand", "Theme"},
                                                   {"Lego set-number", "!!", "Year"}),
              (std::vector<std::string>{"Brand", "LEGO Set Number", "Theme", "Year"}));
}

TEST(DraftCategoryFieldValueRulesTest, EditMetadataCleansNamesAndDerivesAllowedConditions)
{
    const DraftCategoryEditMetadata metadata = Rules::makeDraftCategoryEditMetadata(
        {" Brand", "brand", ""}, {"Theme"}, {},
        {aspect("Brand", "FREE_TEXT"), aspect("Theme", "SELECTION_ONLY", {"City"}), aspect("THEME", "FREE_TEXT")},
        {{"1000", "New", "", {}}, {"1500", "new", "", {}}, {"3000", " ", "", {}}, {"", "", "", {}}});
    EXPECT_EQ(metadata.requiredFieldNames, std::vector<std::string>{"Brand"});
    EXPECT_EQ(metadata.recommendedFieldNames, std::vector<std::string>{"Theme"});
    ASSERT_EQ(metadata.fieldMetadataByNormalizedName.size(), 2u);
    EXPECT_EQ(metadata.fieldMetadataByNormalizedName.at("theme").fieldName, "THEME"); // the later aspect wins
    EXPECT_EQ(metadata.allowedConditionValues, (std::vector<std::string>{"New", "3000"}));
    EXPECT_EQ(metadata.conditionMetadata.size(), 4u);
    // Each listed id stands for its own enum: "1500" described "new" is
    // NEW_OTHER, and "3000" USED_EXCELLENT alone.
    EXPECT_EQ(metadata.allowedConditionEnums, (std::vector<std::string>{"NEW", "NEW_OTHER", "USED_EXCELLENT"}));
}

TEST(DraftCategoryFieldValueRulesTest, SubmissionValueFollowsTheAspectMode)
{
    const EbayCategoryAspectMetadata selection = aspect("Type", "SELECTION_ONLY", {"Complete Set", "Minifigure"});
    const EbayCategoryAspectMetadata free = aspect("Theme", "FREE_TEXT", {"City"});
    const EbayCategoryAspectMetadata multi = aspect("Features", "SELECTION_ONLY",
                                                    {"Boxed", "Sealed", "Instructions Included"}, "MULTI");
    struct Case {
        std::string value;
        const EbayCategoryAspectMetadata* metadata;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"complete set", &selection, "Complete Set"},
        {"Set [Minifigure]", &selection, "Minifigure"},
        {"Complete-Set", &selection, "Complete Set"},
        {"Bulk Lot", &selection, std::nullopt},
        {"Classic", &free, "Classic"},
        {"boxed; sealed;Boxed", &multi, "Boxed; Sealed"},
        {"boxed; loose", &multi, std::nullopt},
        {"  Anything  ", nullptr, "Anything"},
        {"   ", nullptr, std::nullopt},
        {std::string(80, 'x'), nullptr, std::string(65, 'x')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::resolvedModelAnswerDraftAspectSubmissionValue(c.value, c.metadata), c.expected) << c.value;
    }
    EXPECT_EQ(Rules::autoFilledDraftAspectValue(aspect("Unit", "SELECTION_ONLY", {" Unit ", ""})), "Unit");
    EXPECT_EQ(Rules::autoFilledDraftAspectValue(aspect("Unit", "FREE_TEXT", {"Unit"})), std::nullopt);
}

// A model's answer names a listed value only as it reads: a number by its
// value and sign, a partial match by whole words with no other number beside.
// Before, the letters-and-digits key and containment stored "10 1/2" and
// "1.0" as 10, "95" as 9.5, "+1.5" as 1.50 and "1.00" as +1.00.
TEST(DraftCategoryFieldValueRulesTest, AModelsAnswerNamesAListedNumberOnlyByItsValueAndSign)
{
    const EbayCategoryAspectMetadata size = aspect("US Shoe Size", "SELECTION_ONLY", {"10", "10.5", "11"});
    const EbayCategoryAspectMetadata lens = aspect("Lens Power", "SELECTION_ONLY", {"+1.00", "+1.50", "1.50"});
    const EbayCategoryAspectMetadata sizes = aspect("Sizes", "SELECTION_ONLY", {"10", "10.5", "11"}, "MULTI");
    struct Case {
        std::string value;
        const EbayCategoryAspectMetadata* metadata;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"10 1/2", &size, "10.5"},
        {"10\u00BD", &size, "10.5"},
        {"Size 10.5 US", &size, "10.5"},
        {"11.0", &size, "11"},
        {"[10 1/2]", &size, "10.5"},
        {"1.0", &size, std::nullopt},
        {"95", &size, std::nullopt},
        {"105", &size, std::nullopt},
        {"Size 10 1/2", &size, std::nullopt},
        {"10 or 11", &size, std::nullopt},
        {"+1.5", &lens, "+1.50"},
        {"1.5", &lens, "1.50"},
        {"1.00", &lens, std::nullopt},
        {"+1", &lens, "+1.00"},
        {"10 1/2; 11", &sizes, "10.5; 11"},
        {"10 1/2; 1.0", &sizes, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::resolvedModelAnswerDraftAspectSubmissionValue(c.value, c.metadata), c.expected) << c.value;
    }
}

TEST(DraftCategoryFieldValueRulesTest, InferredValuesFillOnlyBlankUnlockedFields)
{
    DraftBuilderFieldValueResolutionCoordinator::InferredFieldValuesApplication application;
    application.inferredValues = {{"brand", "Mega Bloks"},   {"MPN", "10696"}, {"theme", "classic"},
                                  {"Type", "Bulk Lot"},      {"Year", "  "},   {"Colour", " Red "},
                                  {"Unit Type", "nonsense"}, {"Size", " 1.0 "}};
    application.currentValues = {{"Brand", "LEGO"}, {"Theme", " "}};
    application.orderedFieldNames = {"Brand", "MPN", "Theme", "Type"};
    application.lockedCatalogFieldNames = {"M.P.N."};
    application.categoryFieldMetadataByNormalizedName = {
        {"theme", aspect("Theme", "SELECTION_ONLY", {"Classic", "City"})},
        {"type", aspect("Type", "SELECTION_ONLY", {"Complete Set"})},
        {"colour", aspect("Color", "FREE_TEXT")},
        {"unittype", aspect("Unit Type", "SELECTION_ONLY", {"Unit"})},
        {"size", aspect("Size", "SELECTION_ONLY", {"10", "10.5"})}};
    const auto result = Rules::applyInferredCategoryFieldValues(application);
    // An answer that names no listed value is kept as written, for readiness
    // to name: before, "1.0" was stored as 10.
    EXPECT_EQ(result.fieldValuesByName, (Rules::FieldValues{{"Brand", "LEGO"},
                                                            {"Color", "Red"},
                                                            {"Size", "1.0"},
                                                            {"Theme", "Classic"},
                                                            {"Type", "Complete Set"},
                                                            {"Unit Type", "Unit"}}));
    EXPECT_EQ(result.appliedCount, 5);
}

TEST(DraftCategoryFieldValueRulesTest, AutoGeneratedValuesAreReshapedUnderEbayNames)
{
    const DraftCategoryEditMetadata metadata = Rules::makeDraftCategoryEditMetadata(
        {"Brand", "Type"}, {}, {},
        {aspect("Brand", "FREE_TEXT"), aspect("Type", "SELECTION_ONLY", {"Complete Set", "Minifigure"}),
         aspect("Packaging", "SELECTION_ONLY", {"Box"})},
        {});
    const Rules::FieldValues values = {
        {"brand", " LEGO "}, {"type", "bulk"}, {"Type", "complete set"}, {"Custom Note", " boxed "}, {"Empty", ""}};
    EXPECT_EQ(Rules::normalizedAutoGeneratedDraftAspectValues(values, {"Brand", "Type", "Packaging"}, metadata),
              (Rules::FieldValues{
                  {"Brand", "LEGO"}, {"Custom Note", "boxed"}, {"Packaging", "Box"}, {"Type", "Complete Set"}}));
    // A value naming no listed value is kept as it stands, never dropped.
    EXPECT_EQ(Rules::normalizedAutoGeneratedDraftAspectValues({{"Type", " Bulk lot "}}, {"Type"}, metadata),
              (Rules::FieldValues{{"Type", "Bulk lot"}}));
}

TEST(DraftCategoryFieldValueRulesTest, ConditionGuessMatchesTheCategoryConditions)
{
    const std::vector<EbayCategoryConditionMetadata> conditions = {{"1000", "New", "", {}}, {"3000", "Used", "", {}}};
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("new", "", conditions), "New");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("3000", "", conditions), "Used");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("Broken beyond words", "used", conditions), "Used");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("  ", " ", conditions), "");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess(" Like new ", "", {}), "Like new");
}

TEST(DraftCategoryFieldValueRulesTest, IdentifierFieldNamesAreTheShortKeysAndTheSpelledOutNames)
{
    struct Case {
        const char* name;
        bool isIdentifier;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"UPC", true},
             {"Upc", true},
             {"U.P.C.", true},
             {"ISBN-13", true},
             {"isbn_10", true},
             {"EAN", true},
             {"GTIN", true},
             {"Barcode", true},
             {"Product Code", true},
             {"Global Trade Item Number (GTIN)", true},
             {"Universal Product Code", true},
             {"International Standard Book Number", true},
             // Neither one of the keys nor a spelled-out name.
             {"GTIN-13", false},
             {"EAN/UPC", false},
             {"JAN", false},
             {"MPN", false},
             {"Brand", false},
             {"", false},
             {"--", false},
         }) {
        EXPECT_EQ(Rules::isIdentifierFieldName(c.name), c.isIdentifier) << c.name;
    }
}

TEST(DraftCategoryFieldValueRulesTest, IdentifierMappingShapesTheValueForItsField)
{
    EXPECT_EQ(Rules::singleIdentifierTargetFieldName({"Brand", "UPC"}, {"Brand", "UPC", "EAN"}), "UPC");
    EXPECT_EQ(Rules::singleIdentifierTargetFieldName({"Brand"}, {"UPC", "EAN"}), std::nullopt);
    EXPECT_EQ(Rules::singleIdentifierTargetFieldName({}, {"Brand", "ISBN-13"}), "ISBN-13");
    using Mapping = DraftBuilderFieldValueResolutionCoordinator::IdentifierValueMapping;
    EXPECT_EQ(Rules::resolvedIdentifierValueForFieldMapping(Mapping{"0-306-40615-2", "ISBN", "", "ISBN"}),
              "0306406152");
    EXPECT_EQ(Rules::resolvedIdentifierValueForFieldMapping(Mapping{"invalid", "", "673419 26750 9", "UPC"}),
              "673419267509");
    EXPECT_EQ(Rules::resolvedIdentifierValueForFieldMapping(Mapping{"12345", "", "", "EAN"}), "");
    EXPECT_EQ(Rules::syntheticIdentifierFallbackFieldName(" ", "673419267509"), "UPC");
    EXPECT_EQ(Rules::syntheticIdentifierFallbackFieldName("5702016618280", ""), "GTIN");
}

} // namespace
} // namespace quendral

namespace quendral {
namespace {

TEST(DraftCategoryFieldValueRulesTest, ConditionPolicyMovesConditionIntoTheRightList)
{
    const EbayCategoryFieldRequirements requirements{.requiredFieldNames = {"Brand", "condition"},
                                                     .recommendedFieldNames = {" Theme ", "theme"},
                                                     .optionalFieldNames = {"CONDITION", "Year"}};
    EXPECT_EQ(DraftCategoryFieldValueRules::categoryFieldRequirementsByApplyingConditionPolicy(requirements,
                                                                                               std::nullopt, {}),
              requirements);
    const auto required = DraftCategoryFieldValueRules::categoryFieldRequirementsByApplyingConditionPolicy(requirements,
                                                                                                           true, {});
    EXPECT_EQ(required.requiredFieldNames, (std::vector<std::string>{"Brand", "Condition"}));
    EXPECT_EQ(required.recommendedFieldNames, std::vector<std::string>{"Theme"});
    EXPECT_EQ(required.optionalFieldNames, std::vector<std::string>{"Year"});
    const auto recommended = DraftCategoryFieldValueRules::categoryFieldRequirementsByApplyingConditionPolicy(
        requirements, false, {{"1000", "New", "", {}}});
    EXPECT_EQ(recommended.requiredFieldNames, std::vector<std::string>{"Brand"});
    EXPECT_EQ(recommended.recommendedFieldNames, (std::vector<std::string>{"Theme", "Condition"}));
    const auto neither = DraftCategoryFieldValueRules::categoryFieldRequirementsByApplyingConditionPolicy(requirements,
                                                                                                          false, {});
    EXPECT_EQ(neither.recommendedFieldNames, std::vector<std::string>{"Theme"});
}

TEST(DraftCategoryFieldValueRulesTest, ConditionDescriptionEndsWithThePicturesSentenceOnce)
{
    using DraftCategoryFieldValueRules::normalizedConditionDescriptionFieldValue;
    EXPECT_EQ(normalizedConditionDescriptionFieldValue("  Box   opened once.  see PICTURES for exact condition. ",
                                                       "Used", "", ""),
              "Box opened once. See pictures for exact condition.");
    EXPECT_EQ(normalizedConditionDescriptionFieldValue("First  part\n\n\nSecond part!", "", "", ""),
              "First part\n\nSecond part.\n\nSee pictures for exact condition.");
    EXPECT_EQ(normalizedConditionDescriptionFieldValue(" -- ", " Used ", "New", ""),
              "Condition is Used. See pictures for exact condition.");
    EXPECT_EQ(normalizedConditionDescriptionFieldValue("", "", " New ", ""),
              "Condition is New. See pictures for exact condition.");
    EXPECT_EQ(normalizedConditionDescriptionFieldValue("", "", "", ""),
              "Condition visible in photos. See pictures for exact condition.");
    std::string longText;
    while (longText.size() < 5000) longText += "Brick ";
    const std::string cut = normalizedConditionDescriptionFieldValue(longText, "", "", "");
    EXPECT_LE(cut.size(), 4000u);
    EXPECT_TRUE(text::endsWith(cut, "Brick. See pictures for exact condition.")) << cut.substr(cut.size() - 60);
}

TEST(DraftCategoryFieldValueRulesTest, StoredEntryGivesItsRequirementsWithConditionDescriptors)
{
    EbayCategoryConditionMetadata graded{"2750", "Graded", "", {}};
    graded.conditionDescriptors = {{.descriptorID = "27501", .descriptorName = " Professional Grader "},
                                   {.descriptorID = "27502", .descriptorName = "grade"},
                                   {.descriptorID = "27503", .descriptorName = "Brand"}};
    EbayCategoryConditionMetadata ungraded{"4000", "Ungraded", "", {}};
    ungraded.conditionDescriptors = {{.descriptorID = "40001", .descriptorName = "professional grader"}};
    EbayCategoryFieldCatalogEntry entry;
    entry.requiredFieldNames = {"Brand", " brand "};
    entry.recommendedFieldNames = {"Player/Athlete"};
    entry.fieldMetadata = {aspect("Brand", "FREE_TEXT"), aspect("player/athlete", "FREE_TEXT"),
                           aspect("Year Manufactured", "FREE_TEXT"), aspect(" ", "FREE_TEXT")};
    entry.itemConditionRequired = true;
    entry.conditionMetadata = {graded, ungraded};
    const EbayCategoryFieldRequirements requirements = DraftCategoryFieldValueRules::categoryFieldRequirements(entry);
    EXPECT_EQ(requirements.requiredFieldNames, (std::vector<std::string>{"Brand", "Condition"}));
    EXPECT_EQ(requirements.recommendedFieldNames, std::vector<std::string>{"Player/Athlete"});
    EXPECT_EQ(requirements.optionalFieldNames,
              (std::vector<std::string>{"Year Manufactured", "Professional Grader", "grade"}));
    EXPECT_EQ(requirements.fieldMetadata, entry.fieldMetadata);

    entry.optionalFieldNames = {"Features"};
    entry.itemConditionRequired.reset();
    entry.conditionMetadata.clear();
    EXPECT_EQ(DraftCategoryFieldValueRules::categoryFieldRequirements(entry).optionalFieldNames,
              std::vector<std::string>{"Features"});
}

TEST(DraftCategoryFieldValueRulesTest, CatalogUpdateWritesTheTrimmedEntry)
{
    EbayCategoryFieldCatalogSnapshot catalog;
    catalog.categoryTreeID = "0";
    DraftCategoryFieldValueRules::updateCategoryFieldCatalog(catalog, {.categoryID = "  "});
    EXPECT_TRUE(catalog.categoriesByCategoryID.empty());
    EXPECT_TRUE(catalog.marketplaceID.empty());
    DraftCategoryFieldValueRules::updateCategoryFieldCatalog(
        catalog, {.categoryID = " 19006 ",
                  .categoryPath = " Toys ",
                  .categoryTreeID = " ",
                  .marketplaceID = " EBAY_GB ",
                  .requirements = {.requiredFieldNames = {" Brand", "brand"}},
                  .itemConditionRequired = true,
                  .conditionMetadata = {{" ", "", "", {}}, {"1000", "New", "", {}}}});
    EXPECT_EQ(catalog.categoryTreeID, "0");
    EXPECT_EQ(catalog.marketplaceID, "EBAY_GB");
    const EbayCategoryFieldCatalogEntry& entry = catalog.categoriesByCategoryID.at("19006");
    EXPECT_EQ(entry.categoryPath, "Toys");
    EXPECT_EQ(entry.requiredFieldNames, std::vector<std::string>{"Brand"});
    EXPECT_EQ(entry.itemConditionRequired, true);
    ASSERT_EQ(entry.conditionMetadata.size(), 1u);
    EXPECT_EQ(entry.conditionMetadata[0].conditionID, "1000");
}

TEST(DraftCategoryFieldValueRulesTest, ColourPhrasesResolveToOneAllowedColour)
{
    const std::vector<std::string> withMulticolor{"Blue", "White", "Black", "Multicolor"};
    const std::vector<std::string> plain{"Blue", "White", "Black"};
    struct Case {
        std::string field;
        std::vector<std::string> allowed;
        std::string value;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Color", withMulticolor, "Multi-Color", "Multicolor"},
        {"Color", withMulticolor, "multicolored stripes", "Multicolor"},
        {"Color", withMulticolor, "Main color: navy blue with white trim", "Blue"},
        {"Color", withMulticolor, "White with blue accents", "White"},
        {"Color", withMulticolor, "Blue and white, evenly mixed", "Multicolor"},
        {"Color", plain, "Blue and white, evenly mixed", "Blue"},
        {"Color", withMulticolor, "Dark grey", std::nullopt},
        {"Color", plain, "Dark grey", std::nullopt},
        {"Main Color", {"Black", "White", "Black & White"}, "Primary color: black and white", "Black & White"},
        {"Primary Color", {"Red", "Blue"}, "dominant: blue, some red", "Blue"},
        {"Color", {}, "Blue", std::nullopt},
        {"Colour", withMulticolor, "Multi-Color", std::nullopt},
        {"Color Family", withMulticolor, "Blue", std::nullopt},
        {"Color", {"Red", "Multi-Color", "Multicolored"}, "Multicolored", "Multi-Color"},
        {"Color", {"Red", "Multicolored"}, "Multicolored", "Multicolored"},
        {"Color", {"Red", "Blue"}, "Red, Blue", "Red"},
        {"Color", {"Red", "Blue"}, "reds", "Red"},
        {"Color", {"Red", "Blue"}, "  ", std::nullopt},
        // A colour the phrase denies names nothing; before, "Not blue" was Blue.
        {"Color", plain, "Not blue", std::nullopt},
        {"Color", plain, "Not black: white", "White"},
        {"Color", plain, "Never black, only blue", "Blue"},
        {"Color", {"Red", "Blue"}, "non-red", std::nullopt},
        {"Color", plain, "Nothing but blue", "Blue"},
    };
    for (const Case& c : cases) {
        const EbayCategoryAspectMetadata metadata = aspect(c.field, "SELECTION_ONLY", c.allowed);
        EXPECT_EQ(Rules::resolvedDraftColorAspectSubmissionValue(c.value, &metadata), c.expected)
            << c.field << ": " << c.value;
    }
    EXPECT_EQ(Rules::resolvedDraftColorAspectSubmissionValue("Blue", nullptr), std::nullopt);
}

// Against Black, Gray, Blue, White and Multicolor a colour text is the
// colour it names, by either spelling, and Multicolor only where it asks for
// several: one naming no listed colour, or denying or doubting the one it
// names, is nothing here and is kept as written. Before, every text here
// that names no listed colour was Multicolor, and "grey" nothing without it.
TEST(DraftCategoryFieldValueRulesTest, AColourTextNamingNoListedColourIsNoMulticolor)
{
    const std::vector<std::string> listed{"Black", "Gray", "Blue", "White", "Multicolor"};
    const std::vector<std::string> withoutMulticolor{"Black", "Gray", "Blue", "White"};
    struct Case {
        std::vector<std::string> allowed;
        std::string value;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        // A colour's spellings name it.
        {listed, "grey", "Gray"},
        {listed, "Dark grey", "Gray"},
        {listed, "GREY", "Gray"},
        {listed, "\uFF47\uFF52\uFF45\uFF59", "Gray"},
        {withoutMulticolor, "grey", "Gray"},
        {withoutMulticolor, "Charcoal grey", "Gray"},
        {{"Grey", "Blue"}, "gray", "Grey"},
        {listed, "Main colour: grey with blue trim", "Gray"},
        // Multicolor where the text asks for it.
        {listed, "Multicolour", "Multicolor"},
        {listed, "multi-coloured stripes", "Multicolor"},
        {listed, "Black and white, evenly mixed", "Multicolor"},
        {listed, "Black and white, no dominant colour", "Multicolor"},
        {{"Black", "Multicolour"}, "multicolored", "Multicolour"},
        {listed, "Black and white", "Black"},
        // Texts naming no listed colour, or denying or doubting the one they name.
        {listed, "Gold", std::nullopt},
        {listed, "Charcoal", std::nullopt},
        {listed, "Clear", std::nullopt},
        {listed, "Transparent", std::nullopt},
        {listed, "Not blue", std::nullopt},
        {listed, "It isn't red", std::nullopt},
        {listed, "It isn\u00B4t blue", std::nullopt},
        {listed, "Blue? No.", std::nullopt},
        {listed, "Blue - NOT", std::nullopt},
        {listed, "Hardly blue", std::nullopt},
        {listed, "Probably blue", std::nullopt},
        {listed, "Rainbow", std::nullopt},
    };
    for (const Case& c : cases) {
        const EbayCategoryAspectMetadata metadata = aspect("Color", "SELECTION_ONLY", c.allowed);
        EXPECT_EQ(Rules::resolvedDraftColorAspectSubmissionValue(c.value, &metadata), c.expected) << c.value;
        // The model's answer as the aspect stores it: a text naming nothing
        // is kept as written, for readiness to name.
        EXPECT_EQ(Rules::resolvedModelAnswerDraftAspectSubmissionValue(c.value, &metadata).value_or(c.value),
                  c.expected.value_or(c.value))
            << c.value;
    }
}

TEST(DraftCategoryFieldValueRulesTest, ColourPhraseHelpersReadThePhrase)
{
    EXPECT_EQ(Rules::extractedPrimaryColorCandidate("Main color: navy blue with white trim."),
              "navy blue with white trim");
    EXPECT_EQ(Rules::extractedPrimaryColorCandidate("Primary - red"), "red");
    EXPECT_EQ(Rules::extractedPrimaryColorCandidate("red and blue"), std::nullopt);
    EXPECT_EQ(Rules::primaryColorCandidateVariants("navy blue with white trim"),
              (std::vector<std::string>{"navy blue with white trim", "navy bluewhite trim", "navy blue with white"}));
    EXPECT_EQ(Rules::primaryColorCandidateVariants(" red, Blue / RED "),
              (std::vector<std::string>{"red, Blue / RED", "red", "Blue"}));
    EXPECT_TRUE(Rules::primaryColorCandidateVariants("  ").empty());
    EXPECT_EQ(Rules::colorComparableWords("Navy-Blue/White"), (std::vector<std::string>{"navy", "blue", "white"}));
    // Positions are plain finds, so 'red' counts inside 'bored'.
    EXPECT_EQ(Rules::firstMentionedColorMatch("bored blue", {"Blue", "Red"}), "Red");
    EXPECT_EQ(Rules::firstMentionedColorMatch("green", {"Blue", "Red"}), std::nullopt);
    EXPECT_TRUE(Rules::shouldTreatColorValueAsBalancedOrMixed("no single dominant shade"));
    EXPECT_FALSE(Rules::colorValueRequestsMulticolor("rainbow"));
}

TEST(DraftCategoryFieldValueRulesTest, ColourRulesComeFirstInTheSubmissionValue)
{
    const EbayCategoryAspectMetadata color = aspect("Color", "SELECTION_ONLY", {"Blue", "White", "Multicolor"});
    EXPECT_EQ(Rules::resolvedModelAnswerDraftAspectSubmissionValue("Main color: navy blue with white trim", &color),
              "Blue");
    const EbayCategoryAspectMetadata freeColor = aspect("Color", "FREE_TEXT", {"Blue", "White"});
    EXPECT_EQ(Rules::resolvedModelAnswerDraftAspectSubmissionValue("Dark grey", &freeColor), "Dark grey");
}

// Whose value a reader reads decides what it may do with it: a model's colour
// phrase is read for a listed colour, the seller's colour goes as typed where
// the aspect takes free text and is matched only by case and spacing where it
// takes a listed value. A model's colour naming no listed colour is no
// Multicolor: it goes as written where free text is taken, and is nothing
// here (kept as written for readiness) where only the list is.
TEST(DraftCategoryFieldValueRulesTest, TheColourReadingAndLooseMatchesServeAModelsAnswerOnly)
{
    const EbayCategoryAspectMetadata freeColor = aspect("Color", "FREE_TEXT", {"Blue", "Gold", "Green", "Multicolor"});
    const EbayCategoryAspectMetadata listedColor = aspect("Color", "SELECTION_ONLY", {"Red", "Blue", "Multicolor"});
    const EbayCategoryAspectMetadata type = aspect("Type", "SELECTION_ONLY", {"Complete Set", "Minifigure"});
    const EbayCategoryAspectMetadata country = aspect("Country/Region of Manufacture", "SELECTION_ONLY",
                                                      {"United Kingdom", "United States"});
    struct Case {
        std::string value;
        const EbayCategoryAspectMetadata* metadata;
        std::optional<std::string> model;
        std::optional<std::string> seller;
    };
    const std::vector<Case> cases = {
        {"Teal", &freeColor, "Teal", "Teal"},
        {"Charcoal", &freeColor, "Charcoal", "Charcoal"},
        {"Dark Green", &freeColor, "Green", "Dark Green"},
        {"Navy Blue", &freeColor, "Blue", "Navy Blue"},
        {"Rose Gold", &freeColor, "Gold", "Rose Gold"},
        {"blue", &freeColor, "Blue", "blue"},
        {"Green", &listedColor, std::nullopt, std::nullopt},
        {" blue ", &listedColor, "Blue", "Blue"},
        {"multi-color", &listedColor, "Multicolor", "Multicolor"},
        {"Complete-Set", &type, "Complete Set", "Complete Set"},
        {"Set [Minifigure]", &type, "Minifigure", std::nullopt},
        {"Complete", &type, "Complete Set", std::nullopt},
        {"UK", &country, "United Kingdom", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::resolvedModelAnswerDraftAspectSubmissionValue(c.value, c.metadata), c.model) << c.value;
        EXPECT_EQ(Rules::resolvedSellerTextDraftAspectSubmissionValue(c.value, c.metadata), c.seller) << c.value;
    }
}

TEST(DraftCategoryFieldValueRulesTest, CountryShortNamesMatchTheCategorysFullNames)
{
    struct Case {
        std::string value;
        std::vector<std::string> allowed;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"  usa ", {"United States", "Canada"}, "United States"},
        {"U.K.", {"United Kingdom", "Ireland"}, "United Kingdom"},
        {"de", {"Germany", "France"}, "Germany"},
        {"UAE", {"united arab emirates"}, "united arab emirates"},
        {"United States of America", {"United-States"}, "United-States"},
        {"XQ", {"Germany"}, std::nullopt},
        {"...", {"Germany"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::resolvedSingleDraftAspectAllowedValue(c.value, c.allowed), c.expected) << c.value;
    }
    EXPECT_EQ(Rules::draftAspectAliasCandidates("GB"), std::vector<std::string>{"United Kingdom"});
    EXPECT_EQ(Rules::draftAspectAliasCandidates("usa"),
              (std::vector<std::string>{"United States", "United States of America"}));
    EXPECT_TRUE(Rules::draftAspectAliasCandidates(" 12 ").empty());
    const EbayCategoryAspectMetadata country = aspect("Country/Region of Manufacture", "SELECTION_ONLY",
                                                      {"United Kingdom", "United States"});
    EXPECT_EQ(Rules::resolvedModelAnswerDraftAspectSubmissionValue("UK", &country), "United Kingdom");
}

TEST(DraftCategoryFieldValueRulesTest, AspectValuesMatchTheAllowedValues)
{
    using Allowed = std::vector<std::string>;
    struct Case {
        std::string value;
        Allowed allowed;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Red; Blue", {"Red", "Blue", "Green"}, "Red, Blue"},
        {"Red | Purple", {"Red", "Blue"}, std::nullopt},
        {"red, red", {"Red"}, "Red, Red"},
        {"Cotton blend, Poly", {"Cotton", "Polyester"}, std::nullopt}, // pieces match whole, never in part
        {"Size [XL]", {"S", "M", "L", "XL"}, "XL"},
        {"Size [Huge]", {"M", "XL"}, std::nullopt},
        {"Cotton blend", {"Cotton", "Polyester"}, "Cotton"},
        {"Cotton", {"Organic Cotton", "Cotton Blend"}, std::nullopt},
        {"  Anything at all ", {" ", ""}, "Anything at all"},
        {"  ", {"Red"}, std::nullopt},
        {"usa", {" ", "United States"}, "United States"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::normalizedDraftAspectValue(c.value, c.allowed), c.expected) << c.value;
    }
    const auto allowsCustom = [](const std::string& mode, std::vector<std::string> allowed) {
        const EbayCategoryAspectMetadata metadata = aspect("Type", mode, std::move(allowed));
        return Rules::draftAspectAllowsCustomValue(&metadata);
    };
    EXPECT_FALSE(allowsCustom(" selection_only ", {}));
    EXPECT_TRUE(allowsCustom("FREE_TEXT", {"A"}));
    EXPECT_TRUE(allowsCustom("", {" ", ""}));
    EXPECT_FALSE(allowsCustom("", {"A"}));
    EXPECT_TRUE(Rules::draftAspectAllowsCustomValue(nullptr));
    EXPECT_EQ(Rules::autoFilledDraftAspectValue(aspect("Unit", "SELECTION_ONLY", {" Yes "})), "Yes");
    EXPECT_EQ(Rules::autoFilledDraftAspectValue(aspect("Unit", "SELECTION_ONLY", {"Yes", "No"})), std::nullopt);
    // Any aspect that takes no custom value fills in its only allowed value.
    EXPECT_EQ(Rules::autoFilledDraftAspectValue(aspect("Unit", "", {"Yes"})), "Yes");
    EXPECT_EQ(Rules::autoFilledDraftAspectValue(aspect("Unit", "FREE_TEXT", {"Yes"})), std::nullopt);
}

TEST(DraftCategoryFieldValueRulesTest, IdentifierValuesTakeTheShapeOfTheirField)
{
    struct Case {
        std::string value;
        std::string type;
        std::string targetKey;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"0 12345 67890 5", "UPC", "upc", "012345678905"},
        {"978-0-306-40615-7", "", "isbn", "9780306406157"},
        {"0-8044-2957-x", "ISBN", "isbn13", "080442957X"},
        {"ISBN 12345", "isbn", "isbn", "12345"},
        {"ISBN 12345", "", "isbn", ""},
        {"12345678901", "EAN", "ean", ""},
        {"12345678901", "upc ", "ean", "12345678901"},
        {"٠١٢٣٤٥٦٧", "", "gtin", "٠١٢٣٤٥٦٧"}, // digits of any script count and stay as written
        {"  ", "UPC", "upc", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::normalizedIdentifierValueForFieldMapping(c.value, c.type, c.targetKey), c.expected) << c.value;
    }
    EXPECT_EQ(Rules::singleIdentifierTargetFieldName({"UPC", "EAN"}, {"UPC", "EAN", "Model"}), std::nullopt);
    EXPECT_EQ(Rules::singleIdentifierTargetFieldName({" UPC "}, {" UPC "}),
              " UPC "); // the name as the category spells it
    EXPECT_EQ(Rules::syntheticIdentifierFallbackFieldName("12345678", ""), "UPC");
    EXPECT_EQ(Rules::syntheticIdentifierFallbackFieldName("", " "), "GTIN");
}

TEST(DraftCategoryFieldValueRulesTest, ConditionSupportFieldsAndPlaceholders)
{
    for (const std::string name : {"Card Condition", "Condition Type", "Graded", "Grade", "Professional Grader"}) {
        EXPECT_TRUE(Rules::isConditionSupportFieldName(name)) << name;
    }
    for (const std::string name : {"Condition", "Item Condition", "Certification Number", ""}) {
        EXPECT_FALSE(Rules::isConditionSupportFieldName(name)) << name;
    }
    EXPECT_EQ(Rules::cleanedUsableConditionCandidate(" N/A "), "");
    EXPECT_EQ(Rules::cleanedUsableConditionCandidate("Not applicable"), "");
    EXPECT_EQ(Rules::cleanedUsableConditionCandidate(" -- "), "");
    EXPECT_EQ(Rules::cleanedUsableConditionCandidate(" Used "), "Used");
}

TEST(DraftCategoryFieldValueRulesTest, TradingCardConditionFollowsTheSupportFields)
{
    const std::vector<EbayCategoryConditionMetadata> cards = {{"2750", "Graded", "", {}}, {"4000", "Ungraded", "", {}}};
    EXPECT_EQ(Rules::specializedConditionDisplayValues(cards), (std::vector<std::string>{"Graded", "Ungraded"}));
    EXPECT_EQ(Rules::specializedConditionDisplayValues(
                  {{"3000", "Used", "", {}}, {"2750", "Graded", "", {}}, {"4000", "Ungraded", "", {}}}),
              (std::vector<std::string>{"Graded", "Ungraded"}));
    const std::vector<EbayCategoryConditionMetadata> ladder = {{"3000", "Used", "", {}}, {"1000", "New", "", {}}};
    EXPECT_TRUE(Rules::specializedConditionDisplayValues(ladder).empty());
    // "Pre-owned" and "For parts or not working" are eBay's names, and a
    // condition known by its id alone is eBay's id, so none is specialised; a
    // description eBay's table does not name ("Parts only") is read only by
    // its own name.
    EXPECT_TRUE(Rules::specializedConditionDisplayValues(
                    {{"", "Pre-owned", "", {}}, {"7000", "For parts or not working", "", {}}})
                    .empty());
    EXPECT_TRUE(Rules::specializedConditionDisplayValues({{"3000", "", "", {}}, {"1000", "New", "", {}}}).empty());
    EXPECT_EQ(Rules::specializedConditionDisplayValues({{"1000", "New", "", {}}, {"7000", "Parts only", "", {}}}),
              (std::vector<std::string>{"New", "Parts only"}));
    EXPECT_EQ(Rules::derivedCategorySpecificConditionValue("Used", {{"Graded", "Yes"}}, ladder), std::nullopt);

    struct Case {
        std::string current;
        Rules::FieldValues fields;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Used", {}, "Ungraded"},
        {"pre-owned", {}, "Ungraded"},
        {"ungraded", {}, "Ungraded"},
        {"", {{"Graded", "Yes"}}, "Graded"},
        {"", {{"Graded", "No"}}, "Ungraded"},
        {"", {{"Professional Grader", "PSA"}}, "Graded"},
        {"", {{"Grade", " "}}, std::nullopt},
        {"", {{"Card Condition", "Near mint or better"}}, "Ungraded"},
        {"", {{"Card Condition", "graded"}}, "Graded"},
        {"Mint", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::derivedCategorySpecificConditionValue(c.current, c.fields, cards), c.expected) << c.current;
    }
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("N/A", "", {{"Professional Grader", "BGS"}}, cards), "Graded");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("", "", {}, cards), "");
}

TEST(DraftCategoryFieldValueRulesTest, ConditionCandidatesMatchByKindOfCondition)
{
    const std::vector<EbayCategoryConditionMetadata> conditions = {{"3000", "Used", "", {}}, {"1000", "New", "", {}}};
    const std::vector<EbayCategoryConditionMetadata> withNewOther = {{"1500", "New other (see details)", "", {}},
                                                                     {"1000", "New", "", {}},
                                                                     {"7000", "For parts or not working", "", {}}};
    struct Case {
        std::string candidate;
        const std::vector<EbayCategoryConditionMetadata>* conditions;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Used - Very Good", &conditions, "Used"},
        {"Brand New", &conditions, "New"},
        // The enum a text states goes by eBay's condition ids, never by a
        // listed description that holds one of its words.
        {"Brand New", &withNewOther, "New"},
        {"New other", &withNewOther, "New other (see details)"},
        {"New other", &conditions, std::nullopt},
        {"Like New", &conditions, "Used"},
        {"Used - Like New", &conditions, "Used"},
        {"Not new", &conditions, std::nullopt},
        {"Like New", &withNewOther, std::nullopt},
        {"new", &withNewOther, "New"},
        {"Sold as is, not working", &withNewOther, "For parts or not working"},
        {"3000", &conditions, "Used"},
        {"Excellent condition", &conditions, std::nullopt},
        {" - ", &conditions, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::resolvedConditionValueMatchingAllowedSet(c.candidate, *c.conditions), c.expected)
            << c.candidate;
    }
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("N/A", "Used - Very Good", conditions), "Used");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("Mint", "", {}), "Mint");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("Mint", "Brand new", conditions), "New");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("Mint", " ", conditions), "");
    EXPECT_EQ(Rules::resolvedConditionFieldGuess("Unknown", "Unknown", {}), "");
}

TEST(DraftCategoryFieldValueRulesTest, DescriptionParagraphsAreReflowed)
{
    EXPECT_EQ(Rules::normalizedListingDescriptionParagraphs("Line one\r\nline two\r\n\r\n\r\n\r\n  Para   two "),
              "Line one line two\n\nPara two");
    EXPECT_EQ(Rules::normalizedListingDescriptionParagraphs("a\rb\n \t \n"), "a b");
    EXPECT_EQ(Rules::normalizedListingDescriptionParagraphs(" \n\n "), "");
}

TEST(DraftCategoryFieldValueRulesTest, HandlingClaimsNeedTheSellersNotes)
{
    const std::string storage = "Card is near mint; it is stored in a penny sleeve. Sharp corners.";
    const std::string packaging = "Great card. It comes with a top loader. A protective case is included!";
    const std::string shipping = "Clean copy; it will be shipped in bubble wrap. Thanks.";
    struct Case {
        std::string description;
        std::string notes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {storage, "", "Card is near mint. Sharp corners."},
        {"Card is near mint, and it is stored in a sleeve.", "", "Card is near mint."},
        {"Near mint; it is kept in a binder! Sharp corners.", "", "Near mint! Sharp corners."},
        {"Corners: sharp, and it is stored in a sleeve.", "", "Corners: sharp."},
        {storage, "stored in a binder", storage},
        {storage, "Not stored in a sleeve", "Card is near mint. Sharp corners."},
        {storage, "pulled from a pack. kept cool", storage},
        {packaging, "", "Great card."},
        {packaging, "comes with the hard case", packaging},
        {packaging, "case", "Great card."},
        {shipping, "comes with the hard case", "Clean copy. Thanks."},
        {shipping, "ships in a top loader", shipping},
        {shipping, "ships fast", "Clean copy. Thanks."},
        {"Mint card , sharp corners !! Kept in a box .", "", "Mint card, sharp corners."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::sanitizedUnsupportedListingHandlingClaims(c.description, c.notes), c.expected)
            << c.description << " / " << c.notes;
    }
}

TEST(DraftCategoryFieldValueRulesTest, HedgedWordingBecomesPlain)
{
    EXPECT_EQ(Rules::sanitizedDefinitiveListingDescription("This appears to be a first edition"),
              "This is a first edition");
    EXPECT_EQ(Rules::sanitizedDefinitiveListingDescription("It looks to be is complete "), "It is complete");
    EXPECT_EQ(Rules::sanitizedDefinitiveListingDescription("It SEEMS  TO BE sealed"), "It is sealed");
    EXPECT_EQ(Rules::sanitizedDefinitiveListingDescription("This is Is fine"), "This is Is fine");
}

TEST(DraftCategoryFieldValueRulesTest, ConditionDescriptionDropsUnsupportedClaims)
{
    using Rules::normalizedConditionDescriptionFieldValue;
    EXPECT_EQ(normalizedConditionDescriptionFieldValue(
                  "Card appears to be near mint; it is stored in a penny sleeve.\n\nSee pictures for exact condition.",
                  "Ungraded", "", ""),
              "Card is near mint. See pictures for exact condition.");
    EXPECT_EQ(normalizedConditionDescriptionFieldValue("It is stored in a sleeve.", "", "", "sleeved since pulled"),
              "It is stored in a sleeve. See pictures for exact condition.");
    EXPECT_EQ(normalizedConditionDescriptionFieldValue("It is stored in a sleeve.", "Used", "", ""),
              "Condition is Used. See pictures for exact condition.");
    EXPECT_EQ(normalizedConditionDescriptionFieldValue("see pictures for exact condition", "", "", ""),
              "Condition visible in photos. See pictures for exact condition.");
    // Limits count what a buyer sees: one accented letter is one character.
    std::string accented;
    for (int index = 0; index < 1200; ++index) accented += "e\u0301t\u00e9 ";
    const std::string cut = normalizedConditionDescriptionFieldValue(accented, "", "", "");
    EXPECT_LE(text::graphemeCount(cut), 4000u);
    EXPECT_GT(text::graphemeCount(cut), 3900u);
    EXPECT_TRUE(text::endsWith(cut, "\u00e9. See pictures for exact condition."));
}

} // namespace
} // namespace quendral

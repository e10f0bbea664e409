#include "QuendralWorkflowCore/RunSetup/RunSetupRunOptionRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"

namespace quendral {
namespace {

namespace Rules = RunSetupRunOptionRules;

std::vector<std::string> labelsOf(const std::vector<SearchableSelectionOption>& options)
{
    std::vector<std::string> labels;
    for (const auto& option : options) labels.push_back(option.label);
    return labels;
}

std::vector<std::string> valuesOf(const std::vector<SearchableSelectionOption>& options)
{
    std::vector<std::string> values;
    for (const auto& option : options) values.push_back(option.value);
    return values;
}

TEST(RunSetupRunOptionRulesTest, OptionListsInCaseOrder)
{
    EXPECT_EQ(valuesOf(Rules::descriptionDetailOptions()),
              (std::vector<std::string>{"concise", "standard", "detailed"}));
    EXPECT_EQ(labelsOf(Rules::descriptionDetailOptions()),
              (std::vector<std::string>{"Concise", "Standard", "Detailed"}));

    EXPECT_EQ(valuesOf(Rules::fastIdentificationModeOptions()), (std::vector<std::string>{"economy", "standard"}));
    EXPECT_EQ(labelsOf(Rules::fastIdentificationModeOptions()),
              (std::vector<std::string>{"Economy", "Standard \u2014 Recommended"}));

    const auto& photos = Rules::photosPerGroupOptions();
    ASSERT_EQ(photos.size(), 13u);
    EXPECT_EQ(photos.front(), (SearchableSelectionOption{"Custom", "Custom"}));
    EXPECT_EQ(photos[1], (SearchableSelectionOption{"1", "1"}));
    EXPECT_EQ(photos.back(), (SearchableSelectionOption{"12", "12"}));
    EXPECT_NE(Rules::photosPerGroupDropdownKey, "selection|mode")
        << "the photos-per-group field shares its title with the Fast ID mode field";
}

// A choice maps by walking the cases in order; anything else changes nothing.
TEST(RunSetupRunOptionRulesTest, ChoicesMapOntoTheirCasesAndIgnoreOtherValues)
{
    struct Case {
        std::string value;
        std::optional<ListingDescriptionDetailLevel> level;
        std::optional<FastIdentificationMode> mode;
        std::optional<RunPhotosPerRowOption> photos;
    };
    const Case cases[] = {
        {"concise", ListingDescriptionDetailLevel::concise, std::nullopt, std::nullopt},
        {"standard", ListingDescriptionDetailLevel::standard, FastIdentificationMode::standard, std::nullopt},
        {"detailed", ListingDescriptionDetailLevel::detailed, std::nullopt, std::nullopt},
        {"economy", std::nullopt, FastIdentificationMode::economy, std::nullopt},
        // The two modes' lookups are exact.
        {"Economy", std::nullopt, std::nullopt, std::nullopt},
        {"Standard \u2014 Recommended", std::nullopt, std::nullopt, std::nullopt},
        // Photos per group: display names, ignoring case, not trimmed.
        {"Custom", std::nullopt, std::nullopt, RunPhotosPerRowOption::custom},
        {"custom", std::nullopt, std::nullopt, RunPhotosPerRowOption::custom},
        {"4", std::nullopt, std::nullopt, RunPhotosPerRowOption::four},
        {"12", std::nullopt, std::nullopt, RunPhotosPerRowOption::twelve},
        {" 4", std::nullopt, std::nullopt, std::nullopt},
        {"4 ", std::nullopt, std::nullopt, std::nullopt},
        {"13", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::descriptionDetailLevelForChoice(c.value), c.level) << c.value;
        EXPECT_EQ(Rules::fastIdentificationModeForChoice(c.value), c.mode) << c.value;
        EXPECT_EQ(Rules::photosPerGroupForChoice(c.value), c.photos) << c.value;
    }
    EXPECT_TRUE(Rules::showsPhotosPerGroupHelp(RunPresetID::generalItemIdentification));
    EXPECT_FALSE(Rules::showsPhotosPerGroupHelp(RunPresetID::fastItemIdentification));
    EXPECT_EQ(Rules::categorySuggestionsStateText(true), "On");
    EXPECT_EQ(Rules::categorySuggestionsStateText(false), "Off");
}

TEST(RunSetupRunOptionRulesTest, TheCategoryFieldLocksForAFixedPresetOrWithoutLocalCategories)
{
    struct Case {
        bool fixedCategory;
        bool hasCategories;
        Rules::CategoryField field;
    };
    const std::string noCategories = "No local eBay categories with IDs are available.";
    const Case cases[] = {
        {false, true, {"eBay Category", "No fixed category", false, noCategories, true}},
        {false, false, {"eBay Category", "No fixed category", true, noCategories, true}},
        {true,
         true,
         {"eBay Category", "No fixed category", true, "This Draft Builder setup uses a fixed eBay category.", false}},
        {true,
         false,
         {"eBay Category", "No fixed category", true, "This Draft Builder setup uses a fixed eBay category.", false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::categoryField(c.fixedCategory, "Draft Builder", c.hasCategories), c.field)
            << c.fixedCategory << c.hasCategories;
    }
}

TEST(RunSetupRunOptionRulesTest, TheRefreshLineShowsLoadingElseAStatusThatIsNotBlank)
{
    using Line = Rules::CategoryMetadataRefreshLine;
    EXPECT_EQ(Rules::categoryMetadataRefreshLine(true, "Loaded 4 fields."), (Line{.showsLoading = true}))
        << "the loading row replaces the status";
    EXPECT_EQ(Rules::categoryMetadataRefreshLine(false, "  Loaded 4 fields.\n"),
              (Line{.statusText = "  Loaded 4 fields.\n"}))
        << "shown as stored";
    EXPECT_EQ(Rules::categoryMetadataRefreshLine(false, " \n\t"), Line{});
    EXPECT_EQ(Rules::categoryMetadataRefreshLine(false, std::nullopt), Line{});
    EXPECT_EQ(Rules::categoryMetadataLoadingText, "Loading category defaults from taxonomy...");
}

TEST(RunSetupRunOptionRulesTest, TheSetupFileLineNamesOneContextOrTheLayers)
{
    EXPECT_EQ(Rules::setupFileLine(std::nullopt), std::nullopt);

    ResolvedRunContextComposition composition;
    composition.selectedContext.displayName = "Vintage Cameras";
    EXPECT_EQ(Rules::setupFileLine(composition), "Setup file: Vintage Cameras") << "no layers";
    composition.layers = {{.displayName = "Vintage Cameras"}};
    EXPECT_EQ(Rules::setupFileLine(composition), "Setup file: Vintage Cameras");
    composition.layers = {{.displayName = "General"}, {.displayName = "Cameras"}, {.displayName = "Vintage Cameras"}};
    EXPECT_EQ(Rules::setupFileLine(composition), "Setup files: General -> Cameras -> Vintage Cameras");
}

// The setup's category field takes only listed values and the sheet has no
// save: the note says what eBay would refuse and what the seller can do in
// that field, never "save again".
TEST(RunSetupRunOptionRulesTest, ACategoryDefaultTooLongSaysWhatTheSetupFieldCanDoAboutIt)
{
    const auto metadataWith = [](std::vector<std::string> listed, std::string cardinality) {
        DraftCategoryEditMetadata metadata;
        metadata.fieldMetadataByNormalizedName["color"] = EbayCategoryAspectMetadata{
            .fieldName = "Color",
            .aspectMode = "SELECTION_ONLY",
            .itemToAspectCardinality = std::move(cardinality),
            .allowedValues = std::move(listed),
            .maxLength = 10};
        return metadata;
    };
    const std::string longBlue = "Midnight blue metallic"; // 22 characters
    struct Case {
        const char* what;
        std::vector<std::string> listed;
        std::string cardinality;
        std::string value;
        std::string note;
    };
    const std::vector<Case> cases = {
        {"fits", {longBlue, "Blue"}, "SINGLE", "Blue", ""},
        {"a listed value fits",
         {longBlue, "Blue"},
         "SINGLE",
         longBlue,
         "Item specific 'Color' has 22 characters; eBay takes at most 10. Pick a shorter value from the list, or "
         "clear it."},
        {"no listed value fits",
         {longBlue, "Turquoise green"},
         "SINGLE",
         longBlue,
         "Item specific 'Color' has 22 characters; eBay takes at most 10. No listed value fits; clear it."},
        {"a blank listed value is no way out",
         {longBlue, "  "},
         "SINGLE",
         longBlue,
         "Item specific 'Color' has 22 characters; eBay takes at most 10. No listed value fits; clear it."},
        {"each value of a multi-valued field",
         {longBlue, "Blue"},
         "MULTI",
         "Blue; " + longBlue,
         "A value of item specific 'Color' has 22 characters; eBay takes at most 10 in each value. Pick a shorter "
         "value from the list, or clear it."},
    };
    for (const Case& c : cases) {
        const std::string note = Rules::categoryDefaultValueNote("color", c.value,
                                                                 metadataWith(c.listed, c.cardinality));
        EXPECT_EQ(note, c.note) << c.what;
        EXPECT_EQ(note.find("save"), std::string::npos) << c.what << ": the setup has no save";
    }
    EXPECT_EQ(Rules::categoryDefaultValueNote("Brand", longBlue, metadataWith({}, "")), "")
        << "a field the category does not describe";
}

} // namespace
} // namespace quendral

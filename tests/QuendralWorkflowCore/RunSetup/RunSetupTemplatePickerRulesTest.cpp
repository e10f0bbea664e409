#include "QuendralWorkflowCore/RunSetup/RunSetupTemplatePickerRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Rules = RunSetupTemplatePickerRules;
using Sort = RunSetupTemplatePickerSortOption;

Date pickerTestDate(const char* iso) { return *date::parseIso8601(iso); }

RunSetupTemplate pickerTemplate(std::string name, RunPresetID preset = RunPresetID::generalItemIdentification)
{
    RunSetupTemplate result;
    result.id = Uuid::random();
    result.name = std::move(name);
    result.configuration = preset == RunPresetID::fastItemIdentification
                               ? RunSessionConfiguration::fastItemIdentification()
                               : RunSessionConfiguration::generalItemIdentification();
    result.updatedAt = pickerTestDate("2026-12-01T12:00:00Z");
    return result;
}

std::vector<std::string> pickerNames(const std::vector<RunSetupTemplate>& templates)
{
    std::vector<std::string> names;
    for (const RunSetupTemplate& runSetupTemplate : templates) names.push_back(runSetupTemplate.name);
    return names;
}

TEST(RunSetupTemplatePickerRulesTest, SortOptionsReadOnlyTheirExactLabels)
{
    EXPECT_EQ(allRunSetupTemplatePickerSortOptions, (std::array{Sort::recent, Sort::name, Sort::pinned}));
    for (const Sort option : allRunSetupTemplatePickerSortOptions) {
        EXPECT_EQ(runSetupTemplatePickerSortOptionFromRawValue(rawValue(option)), option);
    }
    EXPECT_EQ(rawValue(Sort::recent), "Recent");
    for (const char* raw : {"recent", "NAME", " Pinned", "Pinned ", ""}) {
        EXPECT_EQ(runSetupTemplatePickerSortOptionFromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(RunSetupTemplatePickerRulesTest, PrimarySummary)
{
    struct Case {
        RunPresetID preset;
        std::string path;
        std::string id;
        std::string expected;
    };
    const std::vector<Case> cases{
        {RunPresetID::fastItemIdentification, "Books \\ Fiction", "171228", "Fast ID setup"},
        {RunPresetID::generalItemIdentification, "  Toys > LEGO \n", "19006", "Toys > LEGO"},
        {RunPresetID::generalItemIdentification, " \n ", " 19006 ", "eBay category 19006"},
        {RunPresetID::generalItemIdentification, "", "  ", "No fixed category defaults"},
    };
    for (const Case& c : cases) {
        RunSessionConfiguration configuration;
        configuration.presetID = c.preset;
        configuration.preferredCategoryPath = c.path;
        configuration.preferredCategoryID = c.id;
        EXPECT_EQ(Rules::runSetupConfigurationPrimarySummary(configuration), c.expected) << c.expected;
    }
}

TEST(RunSetupTemplatePickerRulesTest, SecondarySummaryPartsPerPreset)
{
    RunSessionConfiguration builder = RunSessionConfiguration::generalItemIdentification();
    builder.photosPerRowOption = RunPhotosPerRowOption::custom;
    builder.listingDescriptionDetailLevel = ListingDescriptionDetailLevel::concise;
    builder.additionalInstructions = " \n ";
    builder.knownFieldValuesByFieldName.clear();
    builder.defaultDraftFieldValuesByFieldName.clear();
    EXPECT_EQ(Rules::runSetupConfigurationSecondarySummary(builder),
              "Manual grouping \u2022 Descriptions: Concise \u2022 No saved defaults \u2022 No extra instructions");

    builder.defaultDraftFieldValuesByFieldName = {{"HandlingTime", "2"}};
    builder.photosPerRowOption = RunPhotosPerRowOption::one;
    builder.llmProviderOverride = LLMProvider::google;
    EXPECT_EQ(Rules::runSetupConfigurationSecondarySummary(builder),
              "1 photo per group \u2022 Descriptions: Concise \u2022 AI: Google \u2022 1 saved default \u2022 No "
              "extra instructions");

    RunSessionConfiguration fast = RunSessionConfiguration::fastItemIdentification();
    fast.photosPerRowOption = RunPhotosPerRowOption::twelve;
    fast.fastIdentificationMode = FastIdentificationMode::economy;
    fast.llmProviderOverride = LLMProvider::anthropic;
    fast.categorySuggestionsEnabled = false;
    fast.knownFieldValuesByFieldName = {{"Brand", "LEGO"}};
    fast.defaultDraftFieldValuesByFieldName = {{"HandlingTime", "2"}};
    fast.additionalInstructions = "  Note the set number. ";
    EXPECT_EQ(Rules::runSetupConfigurationSecondarySummary(fast),
              "12 photos per group \u2022 Mode: Economy \u2022 AI: Anthropic \u2022 Category suggestions off \u2022 2 "
              "saved defaults \u2022 Custom instructions");
    fast.llmProviderOverride.reset();
    fast.categorySuggestionsEnabled = true;
    fast.fastIdentificationMode = FastIdentificationMode::standard;
    EXPECT_EQ(Rules::runSetupConfigurationSecondarySummary(fast),
              "12 photos per group \u2022 Mode: Standard \u2022 Category suggestions on \u2022 2 saved defaults "
              "\u2022 Custom instructions");
}

TEST(RunSetupTemplatePickerRulesTest, SearchFoldsAndMatchesNameAndSummaries)
{
    RunSetupTemplate cafe = pickerTemplate("Café Mugs");
    cafe.configuration.photosPerRowOption = RunPhotosPerRowOption::three;
    RunSetupTemplate manual = pickerTemplate("Lamps");
    manual.configuration.photosPerRowOption = RunPhotosPerRowOption::custom;
    RunSetupTemplate fast = pickerTemplate("Quick", RunPresetID::fastItemIdentification);
    fast.configuration.photosPerRowOption = RunPhotosPerRowOption::two;
    fast.configuration.llmProviderOverride = LLMProvider::anthropic;
    const std::vector<RunSetupTemplate> store{cafe, manual, fast};
    const auto names = [&](const std::optional<RunPresetID>& filter, const char* search) {
        return pickerNames(Rules::filteredTemplates(store, filter, search, Sort::name));
    };
    using Names = std::vector<std::string>;
    const auto builder = std::optional(RunPresetID::generalItemIdentification);

    EXPECT_EQ(names(builder, " \n\t "), (Names{"Café Mugs", "Lamps"}));
    EXPECT_EQ(names(std::nullopt, ""), (Names{"Café Mugs", "Lamps", "Quick"}));
    EXPECT_EQ(names(std::nullopt, "cafe"), (Names{"Café Mugs"}));
    EXPECT_EQ(names(std::nullopt, "  CAFE mugs \n"), (Names{"Café Mugs"}));
    EXPECT_EQ(names(std::nullopt, "cafe  mugs"), Names{}); // inner spaces count
    EXPECT_EQ(names(std::nullopt, "manual grouping"), (Names{"Lamps"}));
    EXPECT_EQ(names(std::nullopt, "fast id setup"), (Names{"Quick"}));
    EXPECT_EQ(names(std::nullopt, "ai: anthropic"), (Names{"Quick"}));
    // The workflow on screen keeps the other preset's templates out, whatever the search.
    EXPECT_EQ(names(builder, "quick"), Names{});
    EXPECT_EQ(names(builder, "fast id"), Names{});
    EXPECT_EQ(names(RunPresetID::fastItemIdentification, ""), (Names{"Quick"}));
}

TEST(RunSetupTemplatePickerRulesTest, ThreeStableOrders)
{
    RunSetupTemplate zebra = pickerTemplate("zebra");
    zebra.updatedAt = pickerTestDate("2026-12-10T00:00:00Z");
    RunSetupTemplate upperAlpha = pickerTemplate("Alpha");
    upperAlpha.lastUsedAt = pickerTestDate("2026-12-05T00:00:00Z");
    upperAlpha.isPinned = true;
    RunSetupTemplate mango = pickerTemplate("mango");
    mango.updatedAt = pickerTestDate("2026-12-05T00:00:00Z"); // never used: its last change counts
    RunSetupTemplate lowerAlpha = pickerTemplate("alpha");
    lowerAlpha.updatedAt = pickerTestDate("2026-12-20T00:00:00Z");
    lowerAlpha.lastUsedAt = pickerTestDate("2026-11-01T00:00:00Z"); // its last use counts, not its change
    RunSetupTemplate beta = pickerTemplate("Beta");
    beta.isPinned = true;
    beta.updatedAt = pickerTestDate("2026-12-10T00:00:00Z");
    const std::vector<RunSetupTemplate> store{zebra, upperAlpha, mango, lowerAlpha, beta};
    using Names = std::vector<std::string>;
    const auto sorted = [&](Sort option) {
        return pickerNames(Rules::filteredTemplates(store, std::nullopt, "", option));
    };

    // Equal dates fall back to the name.
    EXPECT_EQ(sorted(Sort::recent), (Names{"Beta", "zebra", "Alpha", "mango", "alpha"}));
    // Names equal but for letter case keep the store's order.
    EXPECT_EQ(sorted(Sort::name), (Names{"Alpha", "alpha", "Beta", "mango", "zebra"}));
    EXPECT_EQ(sorted(Sort::pinned), (Names{"Alpha", "Beta", "alpha", "mango", "zebra"}));
}

TEST(RunSetupTemplatePickerRulesTest, LastUsedShowsTimeTodayAndDateBefore)
{
    const Date now = pickerTestDate("2026-12-18T20:00:00Z"); // 3:00 PM in New York
    RunSetupTemplate used = pickerTemplate("Used");
    used.lastUsedAt = pickerTestDate("2026-12-18T15:05:00Z");
    used.updatedAt = pickerTestDate("2026-12-01T10:00:00Z");
    EXPECT_EQ(Rules::templatePickerTimestampLabel(used, now, "en_US", "America/New_York"), "10:05\u202FAM");
    // Earlier the same UTC day, but the evening before in New York.
    used.lastUsedAt = pickerTestDate("2026-12-18T03:00:00Z");
    EXPECT_EQ(Rules::templatePickerTimestampLabel(used, now, "en_US", "America/New_York"), "Dec 17, 2026");
    EXPECT_EQ(Rules::templatePickerTimestampLabel(used, now, "de_DE", "America/New_York"), "17. Dez. 2026");

    RunSetupTemplate neverUsed = pickerTemplate("Never");
    neverUsed.updatedAt = pickerTestDate("2026-12-18T19:30:00Z");
    EXPECT_EQ(Rules::templatePickerTimestampLabel(neverUsed, now, "en_US", "America/New_York"), "2:30\u202FPM");
    EXPECT_EQ(Rules::templatePickerTimestampLabel(neverUsed, now, "de_DE", "America/New_York"), "14:30");
}

TEST(RunSetupTemplatePickerRulesTest, SelectionFollowsTheVisibleList)
{
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    const Uuid c = Uuid::random();
    // First showing and every change of the visible list.
    EXPECT_EQ(Rules::keptSelection(std::nullopt, {a, b}), a);
    EXPECT_EQ(Rules::keptSelection(std::nullopt, {}), std::nullopt);
    EXPECT_EQ(Rules::keptSelection(b, {a, b}), b);
    EXPECT_EQ(Rules::keptSelection(c, {a, b}), a); // hidden by a search
    EXPECT_EQ(Rules::keptSelection(c, {}), std::nullopt);
    // A delete moves only a selection it took away.
    EXPECT_EQ(Rules::selectionAfterDelete(a, a, {a, b, c}), b);
    EXPECT_EQ(Rules::selectionAfterDelete(b, a, {a, b, c}), b);
    EXPECT_EQ(Rules::selectionAfterDelete(a, a, {b}), b);
    EXPECT_EQ(Rules::selectionAfterDelete(a, a, {a}), std::nullopt);
}

TEST(RunSetupTemplatePickerRulesTest, TitlesAndTexts)
{
    EXPECT_EQ(Rules::title(RunPresetID::generalItemIdentification), "Draft Builder Templates");
    EXPECT_EQ(Rules::title(RunPresetID::fastItemIdentification), "Fast ID Templates");
    EXPECT_EQ(Rules::title(std::nullopt), "Use Template");
    EXPECT_EQ(Rules::emptyState(true).title, "No templates match your search.");
    EXPECT_EQ(Rules::emptyState(false).title, "No saved templates yet.");
    EXPECT_EQ(Rules::deleteAlertMessage("Mugs \"Blue\""),
              "This permanently removes the saved workflow template \"Mugs \"Blue\"\".");
}

} // namespace
} // namespace quendral

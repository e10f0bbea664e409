#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "RunSetupTestFixtures.h"

namespace quendral {
namespace {

using namespace run_setup_test;
namespace Draft = RunSetupDraftCoordinator;

const std::vector<EbayCategoryOption> categories{
    {"15709", "Clothing, Shoes & Accessories \\ Men \\ Men's Shoes \\ Athletic Shoes"},
    {"11450", "Clothing, Shoes & Accessories"},
    {"abc", "Collectibles \\ Cards"},
};

class RunSetupDraftTest : public ::testing::Test {
protected:
    Draft::LoadDependencies dependencies()
    {
        return {.normalizeConfiguration =
                    [this](const RunSessionConfiguration& configuration) {
                        ++normalizeCalls;
                        RunSessionConfiguration normalized = configuration;
                        normalized.runContextID = "normalized";
                        return normalized;
                    },
                .availableCategories = [] { return categories; },
                .categoryMetadata =
                    [this](const std::string& id) {
                        metadataRequests.push_back(id);
                        DraftCategoryEditMetadata metadata;
                        metadata.requiredFieldNames = {"for " + id};
                        return metadata;
                    }};
    }

    static RunSessionConfiguration configuredDraftBuilder()
    {
        RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
        configuration.additionalInstructions = "Vintage only";
        configuration.photosPerRowOption = RunPhotosPerRowOption::three;
        configuration.llmProviderOverride = LLMProvider::anthropic;
        configuration.preferredCategoryID = "15709";
        configuration.preferredCategoryPath = "Shoes";
        configuration.knownFieldValuesByFieldName = {{"Brand", "Nike"}};
        configuration.clearedKnownFieldNames = {"Color"};
        configuration.defaultDraftFieldValuesByFieldName = {{"__ebay_legacy_postal_code", "10001"}};
        configuration.clearedDraftDefaultFieldNames = {"__ebay_legacy_country"};
        configuration.defaultLegacyShippingDetails = TradingShippingDetailsSnapshot{};
        return configuration;
    }

    int normalizeCalls = 0;
    std::vector<std::string> metadataRequests;
};

TEST_F(RunSetupDraftTest, LoadChoosesTheInitialThenTheAppliedThenTheDefaultConfiguration)
{
    const Uuid source = Uuid::random();
    const Uuid current = Uuid::random();
    RunSessionConfiguration applied = configuredDraftBuilder();
    applied.additionalInstructions = "applied";
    RunSessionConfiguration initial = configuredDraftBuilder();
    initial.additionalInstructions = "initial";
    const RunPresetDefinition& draftBuilder = RunPresetDefinition::generalItemIdentification();

    // An initial configuration is normalised, even when the applied one could be reused.
    const auto fromInitial = Draft::load({.preset = draftBuilder,
                                          .initialConfiguration = initial,
                                          .activeRunConfiguration = applied,
                                          .currentWorkflowTemplateID = current,
                                          .useActiveRunConfigurationFallback = true},
                                         dependencies());
    EXPECT_EQ(fromInitial.additionalInstructions, "initial");
    EXPECT_EQ(normalizeCalls, 1);
    EXPECT_EQ(fromInitial.activeTemplateID, std::nullopt);

    // The applied configuration is reused unchanged, with its template.
    const auto fromApplied = Draft::load({.preset = draftBuilder,
                                          .activeRunConfiguration = applied,
                                          .currentWorkflowTemplateID = current,
                                          .useActiveRunConfigurationFallback = true},
                                         dependencies());
    EXPECT_EQ(fromApplied.additionalInstructions, "applied");
    EXPECT_EQ(fromApplied.activeTemplateID, current);
    EXPECT_EQ(normalizeCalls, 1);

    // An applied configuration of the other preset is not reused.
    RunSessionConfiguration appliedFastID = RunSessionConfiguration::fastItemIdentification();
    appliedFastID.additionalInstructions = "fast";
    const auto fromDefault = Draft::load({.preset = draftBuilder,
                                          .activeRunConfiguration = appliedFastID,
                                          .currentWorkflowTemplateID = current,
                                          .useActiveRunConfigurationFallback = true},
                                         dependencies());
    EXPECT_EQ(fromDefault.additionalInstructions, "");
    EXPECT_TRUE(fromDefault.categorySuggestionsEnabled);
    EXPECT_EQ(fromDefault.activeTemplateID, std::nullopt);
    EXPECT_EQ(fromDefault.categoryMetadataStatusMessage, std::string(Draft::categorySelectionPrompt));

    // A source template id always names the active template.
    const auto withSource = Draft::load(
        {.preset = draftBuilder, .sourceTemplateID = source, .activeRunConfiguration = appliedFastID}, dependencies());
    EXPECT_EQ(withSource.activeTemplateID, source);
}

TEST_F(RunSetupDraftTest, LoadCopiesTheDraftBuilderSetupAndResolvesItsCategory)
{
    const auto snapshot = Draft::load(
        {.preset = RunPresetDefinition::generalItemIdentification(), .initialConfiguration = configuredDraftBuilder()},
        dependencies());
    const RunSessionConfiguration configuration = configuredDraftBuilder();
    EXPECT_EQ(snapshot.additionalInstructions, "Vintage only");
    EXPECT_EQ(snapshot.photosPerRowOption, RunPhotosPerRowOption::three);
    EXPECT_EQ(snapshot.llmProviderOverride, LLMProvider::anthropic);
    // Matched by id: the list's own path replaces the stored one.
    EXPECT_EQ(snapshot.preferredCategoryID, "15709");
    EXPECT_EQ(snapshot.preferredCategoryPath, categories[0].categoryPath);
    EXPECT_EQ(snapshot.categoryMetadata.requiredFieldNames, std::vector<std::string>{"for 15709"});
    EXPECT_EQ(snapshot.categoryMetadataStatusMessage, std::nullopt);
    EXPECT_EQ(snapshot.knownFieldValuesByFieldName, configuration.knownFieldValuesByFieldName);
    EXPECT_EQ(snapshot.clearedKnownFieldNames, configuration.clearedKnownFieldNames);
    EXPECT_EQ(snapshot.draftDefaultFieldValuesByFieldName, configuration.defaultDraftFieldValuesByFieldName);
    EXPECT_EQ(snapshot.clearedDraftDefaultFieldNames, configuration.clearedDraftDefaultFieldNames);
    EXPECT_EQ(snapshot.draftDefaultLegacyShippingDetails, configuration.defaultLegacyShippingDetails);
}

TEST_F(RunSetupDraftTest, LoadForFastIDDropsEverythingCategoryBacked)
{
    RunSessionConfiguration configuration = configuredDraftBuilder();
    configuration.presetID = RunPresetID::fastItemIdentification;
    configuration.fastIdentificationMode = FastIdentificationMode::economy;
    const auto snapshot = Draft::load(
        {.preset = RunPresetDefinition::fastItemIdentification(), .initialConfiguration = configuration},
        dependencies());
    RunSetupDraftSnapshot expected;
    expected.additionalInstructions = "Vintage only";
    expected.photosPerRowOption = RunPhotosPerRowOption::three;
    expected.fastIdentificationMode = FastIdentificationMode::economy;
    expected.llmProviderOverride = LLMProvider::anthropic;
    EXPECT_EQ(snapshot, expected);
    EXPECT_TRUE(metadataRequests.empty());
}

TEST_F(RunSetupDraftTest, LoadKeepsAnUnlistedCategoryAndABlankOneAsGiven)
{
    RunSessionConfiguration unlisted = configuredDraftBuilder();
    unlisted.preferredCategoryID = "  99999 ";
    unlisted.preferredCategoryPath = " Somewhere \\ Else ";
    const auto kept = Draft::load(
        {.preset = RunPresetDefinition::generalItemIdentification(), .initialConfiguration = unlisted}, dependencies());
    EXPECT_EQ(kept.preferredCategoryID, "99999");
    EXPECT_EQ(kept.preferredCategoryPath, "Somewhere \\ Else");
    EXPECT_EQ(metadataRequests, std::vector<std::string>{"99999"});

    RunSessionConfiguration blank = configuredDraftBuilder();
    blank.preferredCategoryID = "  ";
    blank.preferredCategoryPath = "\n";
    const auto blankSnapshot = Draft::load(
        {.preset = RunPresetDefinition::generalItemIdentification(), .initialConfiguration = blank}, dependencies());
    EXPECT_EQ(blankSnapshot.preferredCategoryID, "  ");
    EXPECT_EQ(blankSnapshot.preferredCategoryPath, "\n");
    EXPECT_EQ(blankSnapshot.categoryMetadata, Draft::emptyCategoryMetadata());
    EXPECT_EQ(blankSnapshot.categoryMetadataStatusMessage, std::string(Draft::categorySelectionPrompt));
    EXPECT_EQ(metadataRequests.size(), 1u);
}

TEST(RunSetupDraftCategoryMatchingTest, MatchesByIdBeforePathIgnoringCase)
{
    struct Case {
        std::string id;
        std::string path;
        std::optional<EbayCategoryOption> expected;
    };
    const std::vector<Case> cases{
        {" ABC ", "", categories[2]},
        // The id wins over a path that names another option.
        {"abc", categories[1].categoryPath, categories[2]},
        {"", " clothing, shoes & accessories ", categories[1]},
        {"777", "  Not listed ", EbayCategoryOption{"777", "Not listed"}},
        {" ", "\t", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Draft::resolvedCategoryOption(c.id, c.path, categories), c.expected) << c.id << "|" << c.path;
    }
}

TEST(RunSetupDraftCategoryMatchingTest, SelectionKeyFollowsTheEffectiveCategory)
{
    const RunPresetDefinition& draftBuilder = RunPresetDefinition::generalItemIdentification();
    EXPECT_EQ(Draft::categorySelectionKey(draftBuilder, {.categoryID = " "}, categories),
              "general-item-identification||");
    EXPECT_EQ(Draft::categorySelectionKey(draftBuilder, {.categoryID = "ABC"}, categories),
              "general-item-identification|abc|Collectibles \\ Cards");
    EXPECT_EQ(Draft::categorySelectionKey(RunPresetDefinition::fastItemIdentification(), {}, categories),
              "fast-item-identification||");
    // The fixed category stands in for a blank choice, id and path each on their own.
    const RunPresetDefinition fixed = presetWithFixedCategory("11450", "");
    EXPECT_EQ(Draft::selectedCategory(fixed, {}, categories), categories[1]);
    EXPECT_EQ(Draft::categorySelectionKey(fixed, {}, categories),
              "general-item-identification|11450|Clothing, Shoes & Accessories");
    EXPECT_EQ(Draft::selectedCategory(fixed, {.categoryPath = "Other"}, {}), (EbayCategoryOption{"11450", "Other"}));
}

TEST_F(RunSetupDraftTest, ApplyingACategoryKeepsKnownValuesOnlyWhenTheCategoryIsTheSame)
{
    RunSetupDraftSnapshot snapshot;
    snapshot.preferredCategoryID = "abc";
    snapshot.preferredCategoryPath = "Collectibles \\ Cards";
    snapshot.knownFieldValuesByFieldName = {{"Brand", "Topps"}};
    snapshot.clearedKnownFieldNames = {"Grade"};
    snapshot.draftDefaultFieldValuesByFieldName = {{"__ebay_return_policy_id", "R1"}};
    const RunPresetDefinition& draftBuilder = RunPresetDefinition::generalItemIdentification();

    const auto same = Draft::applyingSelectedCategory(EbayCategoryOption{" ABC ", " collectibles \\ cards "}, snapshot,
                                                      draftBuilder, dependencies());
    EXPECT_EQ(same.knownFieldValuesByFieldName, snapshot.knownFieldValuesByFieldName);
    EXPECT_EQ(same.clearedKnownFieldNames, snapshot.clearedKnownFieldNames);
    EXPECT_EQ(same.preferredCategoryID, "ABC");
    EXPECT_EQ(same.categoryMetadata.requiredFieldNames, std::vector<std::string>{"for ABC"});

    const auto other = Draft::applyingSelectedCategory(categories[0], snapshot, draftBuilder, dependencies());
    EXPECT_TRUE(other.knownFieldValuesByFieldName.empty());
    EXPECT_TRUE(other.clearedKnownFieldNames.empty());
    EXPECT_EQ(other.draftDefaultFieldValuesByFieldName, snapshot.draftDefaultFieldValuesByFieldName);
    EXPECT_EQ(other.categoryMetadataStatusMessage, std::nullopt);

    metadataRequests.clear();
    const auto none = Draft::applyingSelectedCategory(std::nullopt, snapshot, draftBuilder, dependencies());
    EXPECT_EQ(none.preferredCategoryID, "");
    EXPECT_EQ(none.preferredCategoryPath, "");
    EXPECT_EQ(none.categoryMetadata, Draft::emptyCategoryMetadata());
    EXPECT_EQ(none.categoryMetadataStatusMessage, std::string(Draft::categorySelectionPrompt));
    EXPECT_TRUE(metadataRequests.empty());

    const auto fastID = Draft::applyingSelectedCategory(categories[0], snapshot,
                                                        RunPresetDefinition::fastItemIdentification(), dependencies());
    EXPECT_EQ(fastID.preferredCategoryID, "");
    EXPECT_TRUE(fastID.knownFieldValuesByFieldName.empty());
    EXPECT_EQ(fastID.draftDefaultFieldValuesByFieldName, snapshot.draftDefaultFieldValuesByFieldName);
    EXPECT_EQ(fastID.categoryMetadataStatusMessage, std::nullopt);
}

class RunSetupBuildConfigurationTest : public ::testing::Test {
protected:
    Draft::BuildConfigurationDependencies dependencies()
    {
        return {.availableCategories = [] { return categories; },
                .resolveRunContextID =
                    [this](const std::string& id, const std::string& path) {
                        resolvedFor.emplace_back(id, path);
                        return id.empty() ? std::string("general-item-identification") : "context-" + id;
                    },
                .normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); }};
    }
    std::vector<std::pair<std::string, std::string>> resolvedFor;
};

TEST_F(RunSetupBuildConfigurationTest, DraftBuilderCleansFieldsAndOverlaysSeededDraftDefaults)
{
    RunSetupDraftSnapshot snapshot;
    snapshot.additionalInstructions = "Be brief";
    snapshot.preferredCategoryID = " abc ";
    snapshot.preferredCategoryPath = "";
    snapshot.knownFieldValuesByFieldName = {{" Brand ", " Topps "}, {"   ", "x"}, {"Year", "  "}};
    snapshot.clearedKnownFieldNames = {" Grade ", " "};
    snapshot.draftDefaultFieldValuesByFieldName = {{"__ebay_return_policy_id", " R-edited "}};
    // Differs from the seeded key only in case and underscores.
    snapshot.clearedDraftDefaultFieldNames = {"EBAY LEGACY POSTAL CODE"};
    snapshot.categoryMetadata.requiredFieldNames = {"not copied"};

    const auto configuration = Draft::buildConfiguration(
        {.preset = RunPresetDefinition::generalItemIdentification(),
         .snapshot = snapshot,
         .initialDraftDefaultFieldValues = {{"__ebay_legacy_postal_code", "10001"},
                                            {"__ebay_return_policy_id", "R-seeded"},
                                            {"__ebay_payment_policy_id", " P "}},
         .initialDraftDefaultLegacyShippingDetails = TradingShippingDetailsSnapshot{}},
        dependencies());
    EXPECT_EQ(configuration.presetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(configuration.preferredCategoryID, "abc");
    EXPECT_EQ(configuration.preferredCategoryPath, "Collectibles \\ Cards");
    EXPECT_EQ(configuration.runContextID, "context-abc");
    EXPECT_EQ(configuration.knownFieldValuesByFieldName, (std::map<std::string, std::string>{{"Brand", "Topps"}}));
    EXPECT_EQ(configuration.clearedKnownFieldNames, std::set<std::string>{"Grade"});
    EXPECT_EQ(configuration.defaultDraftFieldValuesByFieldName,
              (std::map<std::string, std::string>{{"__ebay_payment_policy_id", " P "},
                                                  {"__ebay_return_policy_id", "R-edited"}}));
    EXPECT_EQ(configuration.clearedDraftDefaultFieldNames, std::set<std::string>{"EBAY LEGACY POSTAL CODE"});
    EXPECT_EQ(configuration.defaultLegacyShippingDetails, TradingShippingDetailsSnapshot{});
    EXPECT_EQ(configuration.browseSearchConfiguration,
              RunPresetDefinition::generalItemIdentification().browseSearchConfiguration);
}

TEST_F(RunSetupBuildConfigurationTest, DraftBuilderWithoutACategoryAsksTheResolverWithEmptyValues)
{
    const auto configuration = Draft::buildConfiguration(
        {.preset = RunPresetDefinition::generalItemIdentification(), .snapshot = RunSetupDraftSnapshot{}},
        dependencies());
    EXPECT_EQ(configuration.preferredCategoryID, "");
    EXPECT_EQ(configuration.preferredCategoryPath, "");
    EXPECT_EQ(resolvedFor, (std::vector<std::pair<std::string, std::string>>{{"", ""}}));
    EXPECT_EQ(configuration.runContextID, "general-item-identification");
    EXPECT_EQ(configuration.defaultLegacyShippingDetails, std::nullopt);
}

TEST_F(RunSetupBuildConfigurationTest, FastIDKeepsOnlyTheRunOptions)
{
    RunSetupDraftSnapshot snapshot;
    snapshot.categorySuggestionsEnabled = false;
    snapshot.fastIdentificationMode = FastIdentificationMode::economy;
    snapshot.preferredCategoryID = "abc";
    snapshot.knownFieldValuesByFieldName = {{"Brand", "Topps"}};
    snapshot.draftDefaultFieldValuesByFieldName = {{"__ebay_return_policy_id", "R1"}};
    snapshot.draftDefaultLegacyShippingDetails = TradingShippingDetailsSnapshot{};
    const auto configuration = Draft::buildConfiguration(
        {.preset = RunPresetDefinition::fastItemIdentification(),
         .snapshot = snapshot,
         .initialDraftDefaultFieldValues = {{"__ebay_payment_policy_id", "P"}}},
        dependencies());
    RunSessionConfiguration expected = RunSessionConfiguration::fastItemIdentification();
    expected.runContextID = RunPresetDefinition::fastItemIdentification().runContextID;
    expected.fastIdentificationMode = FastIdentificationMode::economy;
    EXPECT_EQ(configuration, expected);
    EXPECT_TRUE(resolvedFor.empty());
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateWorkflowCoordinator.h"

#include <gtest/gtest.h>

#include <vector>

#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

namespace Templates = RunSetupTemplateWorkflowCoordinator;

RunSetupTemplate storedTemplate(std::string name, bool isPinned)
{
    RunSetupTemplate value;
    value.id = Uuid::random();
    value.name = std::move(name);
    value.isPinned = isPinned;
    return value;
}

const Templates::SaveContextDependencies suggestion{
    .suggestedTemplateName = [](const RunSessionConfiguration& configuration, const RunPresetDefinition& preset) {
        return preset.workflowName + " for " + configuration.additionalInstructions;
    }};

TEST(RunSetupTemplateWorkflowTest, TheSaveSheetProposesACopyBesideTheActiveTemplate)
{
    const auto context = Templates::saveContext(
        {.preset = RunPresetDefinition::generalItemIdentification(), .activeTemplate = storedTemplate("Shoes", true)},
        suggestion);
    EXPECT_EQ(context.title, "Save as New Template");
    EXPECT_EQ(context.message,
              "Create a second template from the current setup without replacing the template already in use.");
    EXPECT_EQ(context.initialName, "Shoes Copy");
    EXPECT_TRUE(context.initialIsPinned);
    EXPECT_EQ(context.presetID, RunPresetID::generalItemIdentification);

    const auto unnamed = Templates::saveContext(
        {.preset = RunPresetDefinition::generalItemIdentification(), .activeTemplate = storedTemplate("", false)},
        suggestion);
    EXPECT_EQ(unnamed.initialName, " Copy");
}

TEST(RunSetupTemplateWorkflowTest, WithoutAnActiveTemplateTheSheetSpeaksForThePreset)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::fastItemIdentification();
    configuration.additionalInstructions = "toys";
    const auto fastID = Templates::saveContext(
        {.preset = RunPresetDefinition::fastItemIdentification(), .configuration = configuration}, suggestion);
    EXPECT_EQ(fastID.title, "Save Fast ID Template");
    EXPECT_EQ(fastID.message,
              "Templates reopen Fast ID setup with your saved mode, instructions, grouping, AI provider "
              "choice, and category suggestion preference already filled in.");
    EXPECT_EQ(fastID.initialName, "Fast ID for toys");
    EXPECT_FALSE(fastID.initialIsPinned);
    EXPECT_EQ(fastID.presetID, RunPresetID::fastItemIdentification);

    const auto draftBuilder = Templates::saveContext({.preset = RunPresetDefinition::generalItemIdentification()},
                                                     suggestion);
    EXPECT_EQ(draftBuilder.title, "Save Draft Builder Template");
    EXPECT_EQ(draftBuilder.message, "Templates reopen Draft Builder setup with your saved instructions, grouping, AI "
                                    "provider choice, category defaults, and draft defaults already filled in.");

    // Every context is a new showing of the sheet.
    const auto again = Templates::saveContext({.preset = RunPresetDefinition::generalItemIdentification()}, suggestion);
    EXPECT_NE(again.id, draftBuilder.id);
    EXPECT_EQ(again.title, draftBuilder.title);
    EXPECT_EQ(again.initialName, draftBuilder.initialName);
}

/// The store's template list and save, reduced to what the rules rely on.
class RunSetupTemplateSaveTest : public ::testing::Test {
protected:
    Templates::SaveDependencies dependencies()
    {
        return {
            .templateByID = [this](const Uuid& id) -> std::optional<RunSetupTemplate> {
                for (const auto& stored : templates) {
                    if (stored.id == id) return stored;
                }
                return std::nullopt;
            },
            .saveTemplate = [this](const Templates::TemplateSaveRequest& request) -> std::optional<RunSetupTemplate> {
                saves.push_back(request);
                const std::string name = text::trimmed(request.name);
                if (name.empty() || failWrites) return std::nullopt;
                for (auto& stored : templates) {
                    if (request.updating && stored.id == *request.updating) {
                        stored.name = name;
                        stored.isPinned = request.isPinned;
                        stored.configuration = request.configuration;
                        return stored;
                    }
                }
                RunSetupTemplate created = storedTemplate(name, request.isPinned);
                created.configuration = request.configuration;
                templates.push_back(created);
                return created;
            }};
    }

    std::vector<RunSetupTemplate> templates{storedTemplate("Shoes", true), storedTemplate("Cards", false)};
    std::vector<Templates::TemplateSaveRequest> saves;
    bool failWrites = false;
};

TEST_F(RunSetupTemplateSaveTest, SavingOverTheActiveTemplateKeepsItsNameAndPin)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.additionalInstructions = "new";
    const Uuid shoes = templates[0].id;
    const Uuid cards = templates[1].id;

    const auto current = Templates::saveExisting(
        {.activeTemplateID = shoes, .currentWorkflowTemplateID = shoes, .configuration = configuration},
        dependencies());
    EXPECT_EQ(current, (Templates::SaveExistingResult{shoes, shoes}));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].name, "Shoes");
    EXPECT_TRUE(saves[0].isPinned);
    EXPECT_EQ(saves[0].updating, shoes);
    EXPECT_EQ(templates[0].configuration, configuration);

    // The workflow's own template comes back unchanged when it is another one, or none.
    EXPECT_EQ(Templates::saveExisting({.activeTemplateID = shoes, .currentWorkflowTemplateID = cards}, dependencies()),
              (Templates::SaveExistingResult{shoes, cards}));
    EXPECT_EQ(Templates::saveExisting({.activeTemplateID = shoes}, dependencies()),
              (Templates::SaveExistingResult{shoes, std::nullopt}));
}

TEST_F(RunSetupTemplateSaveTest, NothingIsSavedWithoutAnExistingActiveTemplate)
{
    EXPECT_EQ(Templates::saveExisting({}, dependencies()), std::nullopt);
    EXPECT_EQ(Templates::saveExisting({.activeTemplateID = Uuid::random()}, dependencies()), std::nullopt);
    EXPECT_TRUE(saves.empty());
    failWrites = true;
    EXPECT_EQ(Templates::saveExisting({.activeTemplateID = templates[0].id}, dependencies()), std::nullopt);
}

TEST_F(RunSetupTemplateSaveTest, ANewTemplateTakesTheNameAsTypedAndMayRepeatOne)
{
    const auto created = Templates::saveNew({.name = " Shoes ", .isPinned = true}, dependencies());
    ASSERT_TRUE(created);
    EXPECT_EQ(saves.back().name, " Shoes ");
    EXPECT_EQ(saves.back().updating, std::nullopt);
    EXPECT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates.back().id, created->activeTemplateID);
    EXPECT_EQ(templates.back().name, "Shoes");

    EXPECT_EQ(Templates::saveNew({.name = " \n "}, dependencies()), std::nullopt);
    EXPECT_EQ(templates.size(), 3u);
}

TEST(RunSetupContinuationPlanTest, FixedCountsBuildRowsAndCustomAppliesTheSetup)
{
    const Uuid active = Uuid::random();
    for (const auto option : allRunPhotosPerRowOptions) {
        for (const auto& activeTemplateID : std::vector<std::optional<Uuid>>{active, std::nullopt}) {
            RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
            configuration.photosPerRowOption = option;
            const auto plan = Templates::continuationPlan({.preset = RunPresetDefinition::fastItemIdentification(),
                                                           .configuration = configuration,
                                                           .activeTemplateID = activeTemplateID,
                                                           .nextMainScreenMode = MainScreenMode::fastID});
            const bool custom = option == RunPhotosPerRowOption::custom;
            EXPECT_EQ(plan, (Templates::ContinuePlan{.shouldBeginFixedCountWorkflow = !custom,
                                                     .shouldApplyRunConfiguration = custom,
                                                     .shouldRememberLastUsedRunSetup = true,
                                                     .rememberedTemplateID = activeTemplateID,
                                                     .nextHasCompletedWorkflowSetup = true,
                                                     .nextCurrentWorkflowTemplateID = activeTemplateID,
                                                     .nextActiveRunSetupPresetID = std::nullopt,
                                                     .nextMainScreenMode = MainScreenMode::fastID}))
                << rawValue(option);
        }
    }
}

} // namespace
} // namespace quendral

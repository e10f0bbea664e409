#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Presentation = RunSetupPresentationCoordinator;

RunSetupDraftCoordinator::LoadDependencies loadDependencies()
{
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand"};
    return {.normalizeConfiguration = [](const RunSessionConfiguration& c) { return c; },
            .availableCategories =
                [] {
                    return std::vector<EbayCategoryOption>{{"15709", "Shoes"}};
                },
            .categoryMetadata = [metadata](const std::string&) { return metadata; }};
}

TEST(RunSetupPresentationTest, LoadingResetsThePassingStateAndNeverReportsARefresh)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.preferredCategoryID = "15709";
    const Uuid templateID = Uuid::random();
    const RunSetupPresentationRequest request{.preset = RunPresetDefinition::generalItemIdentification(),
                                              .initialConfiguration = configuration,
                                              .sourceTemplateID = templateID};
    const auto result = Presentation::loadDraft(request, loadDependencies());
    EXPECT_EQ(result.snapshot,
              RunSetupDraftCoordinator::load(
                  {.preset = request.preset, .initialConfiguration = configuration, .sourceTemplateID = templateID},
                  loadDependencies()));
    EXPECT_EQ(result.snapshot.preferredCategoryPath, "Shoes");
    EXPECT_FALSE(result.isRefreshingCategoryMetadata);
    EXPECT_TRUE(result.shouldClearPickerContext);
    EXPECT_TRUE(result.shouldClearExpandedDropdownFieldName);
    EXPECT_TRUE(result.shouldResetDropdownAutoCollapseSuppression);
}

TEST(RunSetupPresentationTest, PresentingMakesThePresetActiveAndKeepsTheScreenMode)
{
    const auto result = Presentation::presentDraft({.preset = RunPresetDefinition::fastItemIdentification()},
                                                   MainScreenMode::drafts, loadDependencies());
    EXPECT_EQ(result.nextActiveRunSetupPresetID, RunPresetID::fastItemIdentification);
    EXPECT_EQ(result.nextMainScreenMode, MainScreenMode::drafts);
    EXPECT_FALSE(result.loadResult.snapshot.categorySuggestionsEnabled);
}

TEST(RunSetupPresentationTest, APendingTemplateIsLookedUpOnlyWhenThereIsOne)
{
    int lookups = 0;
    RunSetupTemplate stored;
    stored.id = Uuid::random();
    const auto templateByID = [&](const Uuid& id) -> std::optional<RunSetupTemplate> {
        ++lookups;
        return id == stored.id ? std::optional(stored) : std::nullopt;
    };
    EXPECT_EQ(Presentation::resolvedTemplateSelection(std::nullopt, templateByID), std::nullopt);
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(Presentation::resolvedTemplateSelection(stored.id, templateByID), stored);
    EXPECT_EQ(Presentation::resolvedTemplateSelection(Uuid::random(), templateByID), std::nullopt);
}

} // namespace
} // namespace quendral

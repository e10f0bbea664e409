#include "QuendralWorkflowCore/RunSetup/RunSetupSessionCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Text.h"
#include "RunSetupTestFixtures.h"

namespace quendral {
namespace {

using namespace run_setup_test;
namespace Session = RunSetupSessionCoordinator;
namespace Templates = RunSetupTemplateWorkflowCoordinator;

const std::vector<EbayCategoryOption> categories{{"15709", "Shoes"}};

/// The screen's actions wired to the real preparation, with a store that
/// keeps templates in memory and records what it was given.
class RunSetupSessionTest : public ::testing::Test {
protected:
    RunSetupConfigurationCoordinator::Dependencies configuration()
    {
        return configurationDependencies([] { return categories; });
    }

    Templates::SaveDependencies save()
    {
        return {
            .templateByID = [this](const Uuid& id) -> std::optional<RunSetupTemplate> {
                if (stored && stored->id == id) return stored;
                return std::nullopt;
            },
            .saveTemplate = [this](const Templates::TemplateSaveRequest& request) -> std::optional<RunSetupTemplate> {
                savedConfigurations.push_back(request.configuration);
                if (text::isBlank(request.name)) return std::nullopt; // "Template name is required."
                RunSetupTemplate saved;
                saved.id = request.updating.value_or(Uuid::random());
                saved.name = text::trimmed(request.name);
                saved.configuration = request.configuration;
                stored = saved;
                return saved;
            }};
    }

    RunSetupContinuationCoordinator::Dependencies continuation()
    {
        return {.continuationPlan = Templates::continuationPlan,
                .beginFixedCountRowBuildWorkflow = [this](const RunSessionConfiguration&) { return !isRunningRows; },
                .applyRunConfiguration = [this](const RunSessionConfiguration& c) { applied = c; },
                .rememberLastUsedRunSetup = [this](const RunSessionConfiguration& c,
                                                   const std::optional<Uuid>&) { remembered = c; }};
    }

    /// A setup whose known values include a field the category does not
    /// offer: preparation drops it and fills the single-valued Color.
    static RunSetupSessionPreparationRequest session(RunPhotosPerRowOption option = RunPhotosPerRowOption::custom)
    {
        RunSetupDraftSnapshot snapshot;
        snapshot.photosPerRowOption = option;
        snapshot.preferredCategoryID = "15709";
        snapshot.preferredCategoryPath = "Shoes";
        snapshot.categoryMetadata = shoeMetadata();
        snapshot.knownFieldValuesByFieldName = {{"Brand", "Nike"}, {"Material", "Leather"}};
        return {.preset = RunPresetDefinition::generalItemIdentification(),
                .snapshot = snapshot,
                .availableCategories = categories};
    }
    static std::map<std::string, std::string> preparedValues() { return {{"Brand", "Nike"}, {"Color", "Black"}}; }

    std::optional<RunSetupTemplate> stored;
    std::vector<RunSessionConfiguration> savedConfigurations;
    std::optional<RunSessionConfiguration> applied;
    std::optional<RunSessionConfiguration> remembered;
    bool isRunningRows = false;
};

TEST_F(RunSetupSessionTest, BeginSavingReturnsThePreparedSnapshotAndTheSheet)
{
    const auto result = Session::beginSaveTemplate(
        {.session = session()},
        {.configuration = configuration(),
         .saveContext = {.suggestedTemplateName = [](const RunSessionConfiguration& c, const RunPresetDefinition&) {
             return c.preferredCategoryPath + " Setup";
         }}});
    EXPECT_EQ(result.snapshot.knownFieldValuesByFieldName, preparedValues());
    EXPECT_EQ(result.context.initialName, "Shoes Setup");
    EXPECT_EQ(result.context.title, "Save Draft Builder Template");
}

TEST_F(RunSetupSessionTest, TemplatesReceiveThePreparedConfiguration)
{
    const auto created = Session::saveNew({.session = session(), .name = "Sneakers"},
                                          {.configuration = configuration(), .save = save()});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->activeTemplateID, stored->id);
    EXPECT_EQ(created->snapshot.knownFieldValuesByFieldName, preparedValues());
    EXPECT_EQ(stored->configuration.knownFieldValuesByFieldName, preparedValues());

    const auto updated = Session::saveExisting(
        {.session = session(), .activeTemplateID = stored->id, .currentWorkflowTemplateID = stored->id},
        {.configuration = configuration(), .save = save()});
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->activeTemplateID, stored->id);
    EXPECT_EQ(updated->currentWorkflowTemplateID, stored->id);
}

TEST_F(RunSetupSessionTest, ActionsThatDidNothingAnswerNothing)
{
    EXPECT_EQ(Session::saveExisting({.session = session()}, {.configuration = configuration(), .save = save()}),
              std::nullopt);
    EXPECT_TRUE(savedConfigurations.empty());
    EXPECT_EQ(
        Session::saveNew({.session = session(), .name = "   "}, {.configuration = configuration(), .save = save()}),
        std::nullopt);
    EXPECT_EQ(savedConfigurations.size(), 1u);

    isRunningRows = true;
    EXPECT_EQ(Session::continueWorkflow({.session = session(RunPhotosPerRowOption::two)},
                                        {.configuration = configuration(), .continuation = continuation()}),
              std::nullopt);
    EXPECT_EQ(remembered, std::nullopt);
}

TEST_F(RunSetupSessionTest, ContinuingAppliesAndRemembersThePreparedConfiguration)
{
    const auto result = Session::continueWorkflow(
        {.session = session(), .nextMainScreenMode = MainScreenMode::draftBuilder},
        {.configuration = configuration(), .continuation = continuation()});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->snapshot.knownFieldValuesByFieldName, preparedValues());
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->knownFieldValuesByFieldName, preparedValues());
    EXPECT_EQ(remembered, applied);
    EXPECT_TRUE(result->result.nextHasCompletedWorkflowSetup);
    EXPECT_EQ(result->result.nextActiveRunSetupPresetID, std::nullopt);
}

} // namespace
} // namespace quendral

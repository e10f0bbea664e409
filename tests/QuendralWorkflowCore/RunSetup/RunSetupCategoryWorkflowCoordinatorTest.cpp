#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"

#include <gtest/gtest.h>

#include "RunSetupTestFixtures.h"

namespace quendral {
namespace {

using namespace run_setup_test;
namespace Workflow = RunSetupCategoryWorkflowCoordinator;

const std::vector<EbayCategoryOption> categories{{"15709", "Shoes"}, {" ", "Nameless"}, {"abc", "Cards"}};

RunSetupDraftCoordinator::LoadDependencies loadDependencies()
{
    return {.normalizeConfiguration = [](const RunSessionConfiguration& c) { return c; },
            .availableCategories = [] { return categories; },
            .categoryMetadata = [](const std::string&) { return shoeMetadata(); }};
}

RunSetupDraftSnapshot shoeSnapshot()
{
    RunSetupDraftSnapshot snapshot;
    snapshot.preferredCategoryID = "15709";
    snapshot.preferredCategoryPath = "Shoes";
    snapshot.categoryMetadata = shoeMetadata();
    snapshot.knownFieldValuesByFieldName = {{"Brand", "Nike"}, {"Material", "Leather"}};
    snapshot.categoryMetadataStatusMessage = "unchanged";
    return snapshot;
}

TEST(RunSetupCategoryWorkflowTest, PickerOffersCategoriesWithAnIdAndShowsTheCurrentOne)
{
    const auto& draftBuilder = RunPresetDefinition::generalItemIdentification();
    EXPECT_EQ(Workflow::availableCategoryOptions({{"  ", "A"}, {"", "B"}}), std::vector<EbayCategoryOption>{});
    EXPECT_EQ(Workflow::pickerContext(draftBuilder, shoeSnapshot(), {{"  ", "A"}}), std::nullopt);

    const auto noSelection = Workflow::pickerContext(draftBuilder, RunSetupDraftSnapshot{}, categories);
    ASSERT_TRUE(noSelection);
    EXPECT_EQ(noSelection->currentCategory, (EbayCategoryOption{"", ""}));
    EXPECT_EQ(noSelection->allCategories, (std::vector<EbayCategoryOption>{categories[0], categories[2]}));
    EXPECT_EQ(noSelection->id(), RunPresetID::generalItemIdentification);

    RunSetupDraftSnapshot unlisted;
    unlisted.preferredCategoryID = " 999 ";
    unlisted.preferredCategoryPath = " Elsewhere ";
    EXPECT_EQ(Workflow::pickerContext(draftBuilder, unlisted, categories)->currentCategory,
              (EbayCategoryOption{"999", "Elsewhere"}));

    // A preset's fixed category stands in for a blank choice.
    EXPECT_EQ(Workflow::selectedCategory(presetWithFixedCategory("abc", "Cards"), RunSetupDraftSnapshot{}, categories),
              categories[2]);
}

TEST(RunSetupCategoryWorkflowTest, APickClosesThePickerAndTheDropdownsWithoutLoading)
{
    const auto dependencies = categoryWorkflowDependencies(loadDependencies());
    const auto result = Workflow::applySelectedCategory(categories[2], RunPresetDefinition::generalItemIdentification(),
                                                        shoeSnapshot(), dependencies);
    EXPECT_EQ(result.snapshot.preferredCategoryID, "abc");
    EXPECT_TRUE(result.snapshot.knownFieldValuesByFieldName.empty());
    EXPECT_FALSE(result.isRefreshingCategoryMetadata);
    EXPECT_TRUE(result.shouldClearPickerContext);
    EXPECT_TRUE(result.shouldClearExpandedDropdownFieldName);
}

TEST(RunSetupCategoryWorkflowTest, BeginningARefreshShowsLoadingOnlyWhileNoFieldIsOffered)
{
    const auto dependencies = categoryWorkflowDependencies(loadDependencies());
    const auto& draftBuilder = RunPresetDefinition::generalItemIdentification();

    const auto withFields = Workflow::beginMetadataRefresh(draftBuilder, shoeSnapshot(), categories, dependencies);
    EXPECT_EQ(withFields, (RunSetupCategoryMetadataRefreshStartResult{
                              shoeSnapshot(), "general-item-identification|15709|Shoes", categories[0], true, false}));

    RunSetupDraftSnapshot withoutFields = shoeSnapshot();
    withoutFields.categoryMetadata = {};
    const auto loading = Workflow::beginMetadataRefresh(draftBuilder, withoutFields, categories, dependencies);
    EXPECT_TRUE(loading.shouldFetchMetadata);
    EXPECT_TRUE(loading.isRefreshingCategoryMetadata);
    EXPECT_EQ(loading.snapshot.categoryMetadataStatusMessage, std::string(Workflow::loadingStatusMessage));

    RunSetupDraftSnapshot noCategory = shoeSnapshot();
    noCategory.preferredCategoryID = "";
    noCategory.preferredCategoryPath = "";
    const auto prompt = Workflow::beginMetadataRefresh(draftBuilder, noCategory, categories, dependencies);
    EXPECT_FALSE(prompt.shouldFetchMetadata);
    EXPECT_EQ(prompt.selectedCategory, std::nullopt);
    EXPECT_EQ(prompt.requestKey, "general-item-identification||");
    EXPECT_EQ(prompt.snapshot.categoryMetadata, RunSetupDraftCoordinator::emptyCategoryMetadata());
    EXPECT_EQ(prompt.snapshot.categoryMetadataStatusMessage,
              std::string(RunSetupDraftCoordinator::categorySelectionPrompt));
    EXPECT_EQ(prompt.snapshot.knownFieldValuesByFieldName, noCategory.knownFieldValuesByFieldName);
}

TEST(RunSetupCategoryWorkflowTest, CompletingARefreshAppliesFreshMetadataUnlessTheSelectionChanged)
{
    const auto dependencies = categoryWorkflowDependencies(loadDependencies());
    RunSetupCategoryMetadataRefreshCompletionRequest request{.requestedSelectionKey = "k1",
                                                             .currentSelectionKey = "k2",
                                                             .selectedCategory = categories[0],
                                                             .snapshot = shoeSnapshot(),
                                                             .refreshedMetadata = shoeMetadata()};
    EXPECT_EQ(Workflow::completeMetadataRefresh(request, dependencies), std::nullopt);

    request.currentSelectionKey = "k1";
    const auto applied = Workflow::completeMetadataRefresh(request, dependencies);
    ASSERT_TRUE(applied);
    EXPECT_FALSE(applied->isRefreshingCategoryMetadata);
    EXPECT_EQ(applied->snapshot.knownFieldValuesByFieldName,
              (std::map<std::string, std::string>{{"Brand", "Nike"}, {"Color", "Black"}}));
    EXPECT_EQ(applied->snapshot.categoryMetadataStatusMessage, std::nullopt);

    // Metadata that offers no field: the no-defaults message, and values of fields no longer offered go.
    DraftCategoryEditMetadata freeText;
    freeText.requiredFieldNames = {"Brand"};
    request.refreshedMetadata = freeText;
    const auto noFields = Workflow::completeMetadataRefresh(request, dependencies);
    ASSERT_TRUE(noFields);
    EXPECT_TRUE(noFields->snapshot.knownFieldValuesByFieldName.empty());
    EXPECT_EQ(noFields->snapshot.categoryMetadata, freeText);
    EXPECT_EQ(noFields->snapshot.categoryMetadataStatusMessage,
              std::string(RunSetupCategoryDefaultsCoordinator::noDefaultsMessage));
}

TEST(RunSetupCategoryWorkflowTest, AFailedFetchKeepsTheMetadataAndValuesAndSaysSo)
{
    const auto dependencies = categoryWorkflowDependencies(loadDependencies());
    RunSetupDraftSnapshot snapshot = shoeSnapshot();
    snapshot.categoryMetadataStatusMessage = std::string(Workflow::loadingStatusMessage);
    const auto failed = Workflow::completeMetadataRefresh({.requestedSelectionKey = "k",
                                                           .currentSelectionKey = "k",
                                                           .selectedCategory = categories[0],
                                                           .snapshot = snapshot,
                                                           .fetchFailure = "eBay did not answer"},
                                                          dependencies);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->isRefreshingCategoryMetadata);
    EXPECT_EQ(failed->snapshot.categoryMetadata, snapshot.categoryMetadata);
    EXPECT_EQ(failed->snapshot.knownFieldValuesByFieldName, snapshot.knownFieldValuesByFieldName);
    EXPECT_EQ(failed->snapshot.categoryMetadataStatusMessage,
              "Category defaults could not be loaded from taxonomy: eBay did not answer");
}

} // namespace
} // namespace quendral

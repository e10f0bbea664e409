#include "QuendralWorkflowCore/DraftLists/PostRunListingEntryRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Rules = PostRunListingEntryRules;

TEST(PostRunListingEntryRulesTest, ARowsPhotosBecomeDraftPhotosWithTheirRotationWithinATurn)
{
    ImageRow row;
    row.id = Uuid::random();
    for (const int rotation : {-90, 450, 360, 0, -450}) {
        ImportedImage image;
        image.id = Uuid::random();
        image.originalFilename = "IMG_" + std::to_string(rotation) + ".jpg";
        image.storedFilename = "stored_" + std::to_string(rotation) + ".jpg";
        image.rotationDegrees = rotation;
        row.images.push_back(image);
    }
    const std::vector<SavedDraftImage> images = Rules::postRunDraftImages(row);
    ASSERT_EQ(images.size(), 5u);
    std::vector<int> rotations;
    for (const SavedDraftImage& image : images) rotations.push_back(image.rotationDegrees);
    EXPECT_EQ(rotations, (std::vector<int>{270, 90, 0, 0, 270}));
    EXPECT_EQ(images[1].id, row.images[1].id);
    EXPECT_EQ(images[1].originalFilename, "IMG_450.jpg");
    EXPECT_EQ(images[1].storedFilename, "stored_450.jpg");
    EXPECT_TRUE(Rules::postRunDraftImages(ImageRow{}).empty());
}

TEST(PostRunListingEntryRulesTest, TheSelectedRowIsRebuiltFirstAndTheOthersKeepTheirOrder)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    EXPECT_EQ(Rules::prioritizedRowIDs({a, b, c}, c), (std::vector<Uuid>{c, a, b}));
    EXPECT_EQ(Rules::prioritizedRowIDs({a, b, c}, b), (std::vector<Uuid>{b, a, c}));
    EXPECT_EQ(Rules::prioritizedRowIDs({a, b, c}, Uuid::random()), (std::vector<Uuid>{a, b, c}));
    EXPECT_EQ(Rules::prioritizedRowIDs({a, b, c}, std::nullopt), (std::vector<Uuid>{a, b, c}));
    EXPECT_EQ(Rules::refreshBatchSize(false), 2u);
    EXPECT_EQ(Rules::refreshBatchSize(true), 1u);
}

TEST(PostRunListingEntryRulesTest, ACardsTitleAndReadinessLine)
{
    EXPECT_EQ(Rules::entryTitleText("  Brass lamp ", "Lamp"), "  Brass lamp ");
    EXPECT_EQ(Rules::entryTitleText(" \n\t ", "Lamp"), "Lamp");
    EXPECT_EQ(Rules::entryTitleText("", "Lamp"), "Lamp");

    using Kind = Rules::ReadinessLine::Kind;
    struct Case {
        std::optional<SavedDraftListingReadiness> readiness;
        Rules::ReadinessLine expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {Kind::checking, "Checking readiness..."}},
        {SavedDraftListingReadiness{}, {Kind::ready, "Ready to list"}},
        {SavedDraftListingReadiness{.issues = {"Add a title."}}, {Kind::notReady, "Not ready (1 issue)"}},
        {SavedDraftListingReadiness{.issues = {"Add a title.", "Add a price."}},
         {Kind::notReady, "Not ready (2 issues)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::readinessLine(c.readiness), c.expected);
}

TEST(PostRunListingEntryRulesTest, AFailedRowsCardSaysWhyInPlaceOfReadinessAndPrice)
{
    using Kind = Rules::ReadinessLine::Kind;
    RowRunResult built;
    RowRunResult failed;
    failed.status = RowRunStatus::failed;
    failed.rawResponse = "Anthropic request failed (529):   Overloaded\nretry later";
    RowRunResult failedSilently;
    failedSilently.status = RowRunStatus::failed;
    const SavedDraftListingReadiness twoIssues{.issues = {"Add a title.", "Add a price."}};
    const struct {
        const RowRunResult* result;
        std::optional<SavedDraftListingReadiness> readiness;
        Rules::ReadinessLine line;
        std::string price;
    } cases[] = {
        {&built, twoIssues, {Kind::notReady, "Not ready (2 issues)"}, "$12.00"},
        {&built, std::nullopt, {Kind::checking, "Checking readiness..."}, "$12.00"},
        {&failed, twoIssues, {Kind::failed, "Anthropic request failed (529): Overloaded"}, "-"},
        {&failed, std::nullopt, {Kind::failed, "Anthropic request failed (529): Overloaded"}, "-"},
        {&failedSilently, twoIssues, {Kind::failed, "Draft build failed"}, "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::cardReadinessLine(*c.result, c.readiness), c.line);
        EXPECT_EQ(Rules::cardPriceText(*c.result, "$12.00"), c.price);
    }
}

TEST(PostRunListingEntryRulesTest, ThePoolRibbonsButtonsFollowBusyMarksAndSelectableRows)
{
    struct Case {
        const char* name;
        Rules::PoolRibbonInput input;
        bool canToggleSelectAll, canActOnMarkedRows;
        std::string badge, badgeSymbol, selectAllTitle, selectAllSymbol, publishTitle, saveTitle;
    };
    const std::vector<Case> cases = {
        {"nothing marked",
         {.markedCount = 0, .selectableCount = 3},
         true,
         false,
         "0 selected",
         "circle",
         "Select All",
         "checklist",
         "Publish",
         "Save"},
        {"two of three marked",
         {.markedCount = 2, .selectableCount = 3},
         true,
         true,
         "2 selected",
         "checkmark.circle.fill",
         "Select All",
         "checklist",
         "Publish",
         "Save"},
        {"all marked",
         {.markedCount = 3, .selectableCount = 3, .areAllDraftPoolRowsSelected = true},
         true,
         true,
         "3 selected",
         "checkmark.circle.fill",
         "Deselect All",
         "checkmark.circle",
         "Publish",
         "Save"},
        {"every row failed",
         {.markedCount = 0, .selectableCount = 0},
         false,
         false,
         "0 selected",
         "circle",
         "Select All",
         "checklist",
         "Publish",
         "Save"},
        {"saving",
         {.isSavingSelectedDrafts = true, .markedCount = 2, .selectableCount = 3},
         false,
         false,
         "2 selected",
         "checkmark.circle.fill",
         "Select All",
         "checklist",
         "Publish",
         "Saving..."},
        {"publishing",
         {.isPublishingSelectedDrafts = true, .markedCount = 2, .selectableCount = 3},
         false,
         false,
         "2 selected",
         "checkmark.circle.fill",
         "Select All",
         "checklist",
         "Publishing...",
         "Save"},
        {"a run processing rows",
         {.isRunningRows = true, .markedCount = 2, .selectableCount = 3},
         false,
         false,
         "2 selected",
         "checkmark.circle.fill",
         "Select All",
         "checklist",
         "Publish",
         "Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rules::PoolRibbonState state = Rules::poolRibbonState(c.input);
        EXPECT_EQ(state.canToggleSelectAll, c.canToggleSelectAll);
        EXPECT_EQ(state.canActOnMarkedRows, c.canActOnMarkedRows);
        EXPECT_EQ(state.isBusy,
                  c.input.isSavingSelectedDrafts || c.input.isPublishingSelectedDrafts || c.input.isRunningRows);
        EXPECT_EQ(state.selectionBadgeText, c.badge);
        EXPECT_EQ(state.selectionBadgeSymbol, c.badgeSymbol);
        EXPECT_EQ(state.selectionBadgeIsAccent, c.input.markedCount > 0);
        EXPECT_EQ(state.selectAllTitle, c.selectAllTitle);
        EXPECT_EQ(state.selectAllSymbol, c.selectAllSymbol);
        EXPECT_EQ(state.publishTitle, c.publishTitle);
        EXPECT_EQ(state.showsPublishProgress, c.input.isPublishingSelectedDrafts);
        EXPECT_EQ(state.saveTitle, c.saveTitle);
        EXPECT_EQ(state.showsSaveProgress, c.input.isSavingSelectedDrafts);
    }
}

TEST(PostRunListingEntryRulesTest, TheDetailColumnShowsLoadingThenTheSelectedRowsState)
{
    using State = Rules::DetailPaneState;
    struct Case {
        Rules::DetailPaneInput input;
        State expected;
    };
    const std::vector<Case> cases = {
        {{.isHydratingPostRunDraftPool = true,
          .isPostRunListingWorkspaceShown = true,
          .selectedRowStatus = RowRunStatus::success},
         State::hydrating},
        // Loading shows only for the Draft Builder's queue on screen.
        {{.isHydratingPostRunDraftPool = true,
          .isPostRunListingWorkspaceShown = false,
          .selectedRowStatus = RowRunStatus::success},
         State::editor},
        {{.isHydratingPostRunDraftPool = true, .isPostRunListingWorkspaceShown = true, .isDraftBuilderPreset = false},
         State::noSelection},
        {{.isPostRunListingWorkspaceShown = true}, State::noSelection},
        {{.isPostRunListingWorkspaceShown = true, .selectedRowStatus = RowRunStatus::failed}, State::failed},
        {{.isPostRunListingWorkspaceShown = true, .selectedRowStatus = RowRunStatus::success}, State::editor},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::detailPaneState(c.input), c.expected);
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/PhotoIntake/PhotoIntakeRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace rules = PhotoIntakeRules;
using rules::FixedCountAction;
using rules::RunWorkspacePanel;

TEST(PhotoIntakeRulesTest, PanelChoice)
{
    struct Case {
        bool postRun;
        RunPresetID preset;
        bool running;
        RunWorkspacePanel expected;
    };
    const Case cases[] = {
        // Post-run results win even while a run goes on.
        {true, RunPresetID::fastItemIdentification, true, RunWorkspacePanel::fastIDResults},
        {true, RunPresetID::fastItemIdentification, false, RunWorkspacePanel::fastIDResults},
        {true, RunPresetID::generalItemIdentification, false, RunWorkspacePanel::postRunDraftQueue},
        {true, RunPresetID::generalItemIdentification, true, RunWorkspacePanel::postRunDraftQueue},
        {false, RunPresetID::fastItemIdentification, true, RunWorkspacePanel::rowsOnly},
        {false, RunPresetID::generalItemIdentification, true, RunWorkspacePanel::rowsOnly},
        {false, RunPresetID::generalItemIdentification, false, RunWorkspacePanel::libraryAndRows},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::runWorkspacePanel(c.postRun, c.preset, c.running), c.expected)
            << c.postRun << c.running << rawValue(c.preset);

    const auto heights = rules::splitHeights(160, 136);
    EXPECT_EQ(heights.libraryMinimum, 288);
    EXPECT_EQ(heights.libraryIdeal, 348);
    EXPECT_EQ(heights.rowsMinimum, 256);
    EXPECT_EQ(rules::splitHeights(300, 136).libraryMinimum, 354);

    // In a short window the library gives way so that the rows keep their minimum.
    struct Fitted {
        double sharedHeight;
        double libraryMinimum;
        double libraryIdeal;
    };
    const std::vector<Fitted> fitted{
        {900, 288, 348}, // room for everything
        {620, 288, 348}, // exactly the ideal beside the rows' minimum
        {600, 288, 344}, // the ideal gives way first
        {500, 244, 244}, // then the minimum
        {300, 160, 160}, // never below the floor
    };
    for (const Fitted& f : fitted) {
        const auto shown = rules::fittedSplitHeights(heights, f.sharedHeight, 160);
        EXPECT_EQ(shown.libraryMinimum, f.libraryMinimum) << f.sharedHeight;
        EXPECT_EQ(shown.libraryIdeal, f.libraryIdeal) << f.sharedHeight;
        EXPECT_EQ(shown.rowsMinimum, 256) << f.sharedHeight;
    }
}

TEST(PhotoIntakeRulesTest, ADragCarriesTheSelectionOnlyWhenTheDraggedPhotoIsPartOfIt)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), loose = Uuid::random();
    const std::vector<Uuid> selection{a, b, c}; // library order, not click order
    EXPECT_EQ(rules::draggedImageIDs(selection, b), selection);
    EXPECT_EQ(rules::draggedImageIDs(selection, loose), std::vector<Uuid>{loose});
    EXPECT_EQ(rules::draggedImageIDs({a}, a), std::vector<Uuid>{a});
    EXPECT_EQ(rules::draggedImageIDs({}, a), std::vector<Uuid>{a});
}

TEST(PhotoIntakeRulesTest, RowsCardTitlesAndEmptyStates)
{
    EXPECT_TRUE(rules::isLiveRowsCard(true, false));
    EXPECT_FALSE(rules::isLiveRowsCard(true, true));
    EXPECT_FALSE(rules::isLiveRowsCard(false, false));
    EXPECT_EQ(rules::rowsCardTitle(true), "Group Progress");
    EXPECT_EQ(rules::rowsCardTitle(false), "Groups");
    EXPECT_EQ(rules::rowsCardEmptyState(true, "Draft Builder"),
              (rules::EmptyState{"No Active Groups", "rectangle.stack",
                                 "Group progress appears here while Draft Builder is active."}));
    EXPECT_EQ(rules::rowsCardEmptyState(false, "Fast ID"),
              (rules::EmptyState{"No Groups Yet", "rectangle.stack",
                                 "Select photos from the library and click Create Group."}));
    EXPECT_EQ(rules::libraryEmptyState().description, "Import photos to start assembling groups.");
}

TEST(PhotoIntakeRulesTest, GroupCardTagsAndButtons)
{
    EXPECT_EQ(rules::groupNumberTag(1), "Group 1");
    EXPECT_EQ(rules::photoCountTag(1), "1 photo");
    EXPECT_EQ(rules::noteButtonTitle(true), "Remove Group Note");
    EXPECT_EQ(rules::noteButtonTitle(false), "Add Group Note");

    EXPECT_TRUE(rules::hasRunActivity(true, false, false));
    EXPECT_TRUE(rules::hasRunActivity(false, true, false));
    EXPECT_TRUE(rules::hasRunActivity(false, false, true));
    EXPECT_FALSE(rules::hasRunActivity(false, false, false));

    const std::string keep = "Move the selected photos back to the photo library";
    const std::string last = "A draft must keep at least one photo. Add another photo before removing this one.";
    struct Case {
        int selected;
        std::size_t photos;
        bool running;
        rules::RemoveSelectedButton expected;
    };
    const Case cases[] = {
        {0, 3, false, {"Remove Selected (0)", false, keep}}, {2, 3, false, {"Remove Selected (2)", true, keep}},
        {3, 3, false, {"Remove Selected (3)", false, last}}, {2, 3, true, {"Remove Selected (2)", false, keep}},
        {1, 1, false, {"Remove Selected (1)", false, last}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::removeSelectedButton(c.selected, c.photos, c.running), c.expected) << c.selected;
}

TEST(PhotoIntakeRulesTest, SingleExpandMode)
{
    const Uuid a = Uuid::random(), b = Uuid::random();
    EXPECT_TRUE(rules::isRowExpanded(false, std::nullopt, a));
    EXPECT_FALSE(rules::isRowExpanded(true, std::nullopt, a));
    EXPECT_TRUE(rules::isRowExpanded(true, a, a));
    EXPECT_FALSE(rules::isRowExpanded(true, b, a));
    // Expanding one collapses the other; toggling the expanded one collapses all.
    EXPECT_EQ(rules::toggledExpandedRow(b, a), a);
    EXPECT_EQ(rules::toggledExpandedRow(a, a), std::nullopt);
    EXPECT_EQ(rules::toggledExpandedRow(std::nullopt, a), a);
}

/// "text|on/off" per button.
std::vector<std::string> describe(const std::vector<rules::FixedCountButton>& buttons)
{
    std::vector<std::string> out;
    for (const auto& button : buttons) out.push_back(button.text + "|" + (button.isEnabled ? "on" : "off"));
    return out;
}

TEST(PhotoIntakeRulesTest, FixedCountIntakeButtons)
{
    using V = std::vector<std::string>;
    // Empty library: only import and reset.
    EXPECT_EQ(describe(rules::fixedCountIntakeButtons({"Draft Builder", 0, 0, false})),
              (V{"Import Photos|on", "Delete Selected|off", "Empty Library|off", "Build Groups|off",
                 "Reset Draft Builder|on"}));
    EXPECT_EQ(
        describe(rules::fixedCountIntakeButtons({"Fast ID", 7, 0, false})),
        (V{"Import Photos|on", "Delete Selected|off", "Empty Library|on", "Build Groups|on", "Reset Fast ID|on"}));
    EXPECT_EQ(describe(rules::fixedCountIntakeButtons({"Fast ID", 7, 2, false}))[1], "Delete Selected|on");
    // A run disables everything.
    for (const auto& button : rules::fixedCountIntakeButtons({"Fast ID", 7, 2, true})) EXPECT_FALSE(button.isEnabled);
    const auto buttons = rules::fixedCountIntakeButtons({"Fast ID", 1, 0, false});
    EXPECT_TRUE(buttons.back().isAfterSpacer);
    EXPECT_EQ(buttons[1].style, RunWorkspaceBars::ButtonStyle::danger);
    EXPECT_EQ(buttons[3].style, RunWorkspaceBars::ButtonStyle::primary);
}

TEST(PhotoIntakeRulesTest, FixedCountReviewButtons)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(
        describe(rules::fixedCountReviewButtons({RunPresetID::fastItemIdentification, "Fast ID", 2, false, true})),
        (V{"Back to Photo Library|on", "Reset Fast ID|on", "|on", "Run Fast ID|on"}));
    // No groups left, or no key: the run button is off, the rest stays.
    EXPECT_EQ(describe(rules::fixedCountReviewButtons(
                  {RunPresetID::generalItemIdentification, "Draft Builder", 0, false, true})),
              (V{"Back to Photo Library|on", "Reset Draft Builder|on", "|on", "Build Drafts|off"}));
    EXPECT_EQ(describe(rules::fixedCountReviewButtons(
                           {RunPresetID::generalItemIdentification, "Draft Builder", 2, false, false}))
                  .back(),
              "Build Drafts|off");
    for (const auto& button :
         rules::fixedCountReviewButtons({RunPresetID::fastItemIdentification, "Fast ID", 2, true, false}))
        EXPECT_FALSE(button.isEnabled);
    EXPECT_EQ(rules::fixedCountReviewButtons({})[2].action, FixedCountAction::providerMenu);
}

TEST(PhotoIntakeRulesTest, FixedCountTextsAndBuildRequest)
{
    EXPECT_EQ(rules::fixedCountIntakeSubtitle(3),
              "Import photos, review the library in filename order, then build locked 3-photo groups.");
    EXPECT_EQ(rules::fixedCountIntakeEmptyState("Draft Builder").description, "Import photos to begin Draft Builder.");
    EXPECT_EQ(rules::fixedCountReviewSubtitle("Fast ID"),
              "Groups are locked here. Remove anything you do not want to send into Fast ID.");
    EXPECT_EQ(rules::fixedCountReviewEmptyState().title, "No Built Groups");
    EXPECT_EQ(rules::fixedCountCredentialsWarning(RunPresetID::fastItemIdentification, false),
              "Run Fast ID stays disabled until the selected AI provider has a saved API key.");
    EXPECT_EQ(rules::fixedCountCredentialsWarning(RunPresetID::generalItemIdentification, false),
              "Build Drafts stays disabled until the selected AI provider has a saved API key.");
    EXPECT_EQ(rules::fixedCountCredentialsWarning(RunPresetID::generalItemIdentification, true), std::nullopt);

    const std::string warning = "Build Groups requires the photo library count to be divisible by 3. Delete photos "
                                "or empty the library first.";
    EXPECT_EQ(rules::buildGroupsRequest(warning), (rules::BuildRequestDecision{warning, false}));
    EXPECT_EQ(rules::buildGroupsRequest(std::nullopt), (rules::BuildRequestDecision{std::nullopt, true}));
}

} // namespace
} // namespace quendral

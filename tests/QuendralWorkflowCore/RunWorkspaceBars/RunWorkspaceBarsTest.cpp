#include "QuendralWorkflowCore/RunWorkspaceBars/RunWorkspaceBars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace bars = RunWorkspaceBars;
using bars::ActionButton;
using bars::ButtonStyle;

TEST(RunWorkspaceBarsTest, ResetButtonAndRunSetupRules)
{
    EXPECT_FALSE(bars::shouldShowResetWorkspaceButton(false, 0, 0));
    // After a run the rows may already be cleared: the post-run mode alone keeps the button.
    EXPECT_TRUE(bars::shouldShowResetWorkspaceButton(true, 0, 0));
    EXPECT_TRUE(bars::shouldShowResetWorkspaceButton(false, 1, 0));
    EXPECT_TRUE(bars::shouldShowResetWorkspaceButton(false, 0, 1));

    EXPECT_TRUE(bars::canOpenRunSetup(false, false, false));
    EXPECT_FALSE(bars::canOpenRunSetup(true, false, false));
    EXPECT_FALSE(bars::canOpenRunSetup(false, true, false));
    EXPECT_FALSE(bars::canOpenRunSetup(false, false, true));
}

/// One button as "text|symbol|style|on/off".
std::string describe(const bars::ActionBarButton& button)
{
    const char* styles[] = {"primary", "secondary", "ghost", "danger"};
    return button.text + "|" + button.symbol + "|" + styles[static_cast<int>(button.style)] + "|" +
           (button.isEnabled ? "on" : "off");
}

std::vector<std::string> describe(const std::vector<bars::ActionBarButton>& buttons)
{
    std::vector<std::string> out;
    for (const auto& button : buttons) out.push_back(describe(button));
    return out;
}

TEST(RunWorkspaceBarsTest, ActionBarButtonsForBothPresetsIdleRunningStoppingAndPostRun)
{
    using Strings = std::vector<std::string>;
    struct Case {
        const char* name;
        bars::ActionBarInputs inputs;
        Strings leading;
        bool showsMenu;
        bool menuEnabled;
        Strings trailing;
    };
    const bars::ActionBarInputs emptySetUp{.canOpenRunSetup = true};
    bars::ActionBarInputs twoSelected = emptySetUp;
    twoSelected.shouldShowResetWorkspaceButton = true;
    twoSelected.canOpenRunSetup = false;
    twoSelected.selectedImageCount = 2;
    bars::ActionBarInputs readyToRun = twoSelected;
    readyToRun.selectedImageCount = 0;
    readyToRun.rowCount = 2;
    readyToRun.canStartRun = true;
    bars::ActionBarInputs noCredentials = readyToRun;
    noCredentials.canStartRun = false;
    bars::ActionBarInputs fastRunning{.presetID = RunPresetID::fastItemIdentification,
                                      .shouldShowResetWorkspaceButton = true,
                                      .isRunningRows = true,
                                      .rowCount = 2};
    bars::ActionBarInputs fastStopping = fastRunning;
    fastStopping.isStopRunRequested = true;
    bars::ActionBarInputs builderRunning = fastRunning;
    builderRunning.presetID = RunPresetID::generalItemIdentification;
    bars::ActionBarInputs postRun{.shouldShowPostRunListingWorkspace = true, .shouldShowResetWorkspaceButton = true};

    const Case cases[] = {
        {"empty workspace, set up",
         emptySetUp,
         {"Draft Builder Setup|slider.horizontal.3|secondary|on", "Import Photos|square.and.arrow.down|secondary|on",
          "Create Group (0)|plus.circle.fill|primary|off", "Clear Library Selection|xmark.circle|ghost|off"},
         true,
         true,
         {"Build Drafts|play.fill|primary|off"}},
        {"two photos selected",
         twoSelected,
         {"Draft Builder Setup|slider.horizontal.3|secondary|off", "Import Photos|square.and.arrow.down|secondary|on",
          "Create Group (2)|plus.circle.fill|primary|on", "Clear Library Selection|xmark.circle|ghost|on",
          "Reset|arrow.counterclockwise.circle|danger|on"},
         true,
         true,
         {"Build Drafts|play.fill|primary|off"}},
        {"rows ready", readyToRun, {}, true, true, {"Build Drafts|play.fill|primary|on"}},
        {"rows without credentials", noCredentials, {}, true, true, {"Build Drafts|play.fill|primary|off"}},
        {"fast id running",
         fastRunning,
         {},
         true,
         false,
         {"Running Fast ID...|hourglass|primary|off", "Stop Fast ID|stop.fill|danger|on"}},
        {"fast id stopping",
         fastStopping,
         {},
         true,
         false,
         {"Running Fast ID...|hourglass|primary|off", "Stopping...|hourglass.circle|danger|off"}},
        {"draft builder running",
         builderRunning,
         {},
         true,
         false,
         {"Building Drafts...|hourglass|primary|off", "Stop Building Drafts|stop.fill|danger|on"}},
        {"post-run results", postRun, {"Reset|arrow.counterclockwise.circle|danger|on"}, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = bars::actionBarContent(c.inputs);
        if (!c.leading.empty()) {
            EXPECT_EQ(describe(content.leadingButtons), c.leading);
        }
        EXPECT_EQ(content.showsProviderMenu, c.showsMenu);
        EXPECT_EQ(content.isProviderMenuEnabled, c.menuEnabled);
        EXPECT_EQ(describe(content.trailingButtons), c.trailing);
    }

    // Fast ID names its own setup; a run hides the intake group and the reset button.
    const auto fastIdle = bars::actionBarContent({.presetID = RunPresetID::fastItemIdentification});
    EXPECT_EQ(fastIdle.leadingButtons.front().text, "Fast ID Setup");
    EXPECT_EQ(fastIdle.trailingButtons.front().text, "Run Fast ID");
    EXPECT_TRUE(bars::actionBarContent(fastRunning).leadingButtons.empty());
    EXPECT_EQ(bars::providerMenuLabel("OpenAI"), "AI Provider: OpenAI");
}

TEST(RunWorkspaceBarsTest, StatusBarPicksTheFirstActivityTextAndAddsTheWarning)
{
    using bars::CapsuleTint;
    using bars::StatusCapsule;
    EXPECT_EQ(bars::statusBarContent({}), bars::StatusBarContent{});

    const StatusCapsule progress{"Group 2 of 5", "gearshape.2.fill", CapsuleTint::ink};
    const StatusCapsule summary{"Built 5 drafts.", "checkmark.seal.fill", CapsuleTint::ink};
    const StatusCapsule warning{"Pricing skipped.", "exclamationmark.triangle.fill", CapsuleTint::warning};
    const StatusCapsule bulkProgress{"Publishing 1 of 3", "arrow.up.circle.fill", CapsuleTint::ink};
    const StatusCapsule bulkStatus{"Published 3.", "checkmark.seal.fill", CapsuleTint::ink};

    struct Case {
        const char* name;
        bars::StatusBarInputs inputs;
        bars::StatusBarContent expected;
    };
    const bars::StatusBarInputs everything{.runProgressMessage = "Group 2 of 5",
                                           .lastRunSummaryMessage = "Built 5 drafts.",
                                           .runWarningMessage = "Pricing skipped.",
                                           .postRunDraftBulkPublishProgressMessage = "Publishing 1 of 3",
                                           .postRunDraftBulkPublishStatusMessage = "Published 3.",
                                           .shouldShowPostRunListingWorkspace = true};
    auto without = [&](auto member) {
        bars::StatusBarInputs inputs = everything;
        inputs.*member = std::nullopt;
        return inputs;
    };
    bars::StatusBarInputs notPostRun = without(&bars::StatusBarInputs::runProgressMessage);
    notPostRun.shouldShowPostRunListingWorkspace = false;
    bars::StatusBarInputs statusOnly = without(&bars::StatusBarInputs::runProgressMessage);
    statusOnly.postRunDraftBulkPublishProgressMessage.reset();

    const Case cases[] = {
        {"progress outranks everything, warning beside it", everything, {progress, warning}},
        {"bulk progress in the post-run workspace",
         without(&bars::StatusBarInputs::runProgressMessage),
         {bulkProgress, warning}},
        {"bulk outcome next", statusOnly, {bulkStatus, warning}},
        {"bulk texts ignored outside the post-run workspace", notPostRun, {summary, warning}},
        {"warning alone", {.runWarningMessage = "Pricing skipped."}, {std::nullopt, warning}},
        {"an empty summary still draws",
         {.lastRunSummaryMessage = ""},
         {StatusCapsule{"", "checkmark.seal.fill", CapsuleTint::ink}, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(bars::statusBarContent(c.inputs), c.expected) << c.name;
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftEditRules.h"

#include <gtest/gtest.h>

#include <string>

namespace quendral {
namespace {

using PostRunDraftEditRules::ActionBarControls;
using PostRunDraftEditRules::ActionBarState;

TEST(PostRunDraftEditRulesTest, TheWorkflowsRunningDisableTheBarsControls)
{
    struct Case {
        std::string name;
        ActionBarState state;
        ActionBarControls expected;
    };
    const Case cases[] = {
        {"unedited and ready",
         {.isReady = true},
         {.providerMenuEnabled = true,
          .fillEnabled = true,
          .publishEnabled = true,
          .saveEnabled = true,
          .openUploadLogEnabled = true}},
        {"edited and not ready",
         {.hasChanges = true},
         {.showsUnsavedBadge = true,
          .providerMenuEnabled = true,
          .fillEnabled = true,
          .saveEnabled = true,
          .revertEnabled = true,
          .openUploadLogEnabled = true}},
        {"changing category holds all five",
         {.isReady = true, .hasChanges = true, .isChangingCategory = true},
         {.showsUnsavedBadge = true, .openUploadLogEnabled = true}},
        {"publishing",
         {.isReady = true, .hasChanges = true, .isUploading = true},
         {.showsUnsavedBadge = true, .isPublishing = true}},
        {"any save of the queue",
         {.isReady = true, .hasChanges = true, .isSaving = true},
         {.showsUnsavedBadge = true, .isSaving = true}},
        {"filling holds only the menu and itself",
         {.isReady = true, .hasChanges = true, .isFilling = true},
         {.showsUnsavedBadge = true,
          .isFilling = true,
          .publishEnabled = true,
          .saveEnabled = true,
          .revertEnabled = true,
          .openUploadLogEnabled = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PostRunDraftEditRules::actionBarControls(c.state), c.expected);
    }
}

TEST(PostRunDraftEditRulesTest, TheStatusRowShowsAnyStatusAndTheLogButtonOnlyAPath)
{
    struct Case {
        std::optional<std::string> status;
        std::optional<std::string> logPath;
        bool showsRow;
        bool showsLog;
    };
    const Case cases[] = {
        {std::nullopt, "/logs/a.log", false, false}, {"", "/logs/a.log", false, false},
        {"   ", std::nullopt, true, false},          {"Published.", std::nullopt, true, false},
        {"Published.", "   ", true, false},          {"Upload failed.", "/logs/a.log", true, true},
    };
    for (const Case& c : cases) {
        const ActionBarControls controls = PostRunDraftEditRules::actionBarControls(
            {.uploadStatus = c.status, .uploadLogPath = c.logPath});
        EXPECT_EQ(controls.showsStatusRow, c.showsRow) << c.status.value_or("(none)");
        EXPECT_EQ(controls.showsOpenUploadLog, c.showsLog) << c.logPath.value_or("(none)");
    }
}

} // namespace
} // namespace quendral

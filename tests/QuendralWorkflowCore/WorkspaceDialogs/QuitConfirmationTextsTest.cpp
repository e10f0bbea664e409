#include "QuendralWorkflowCore/WorkspaceDialogs/QuitConfirmationTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

using Role = WorkspaceDialogButtonRole;

const std::string fullDisk = "Failed to save draft changes: No space left on device";
const std::string readOnly = "Failed to save draft changes: Read-only file system";
constexpr const char* keepOpenLead = " could not be saved, and quitting now loses them. Keep the window open to put "
                                     "the cause right: closing it again tries the save once more.\n";

std::vector<SavedDraftChangeNotOnDisk> changes(const std::vector<std::pair<std::string, std::string>>& drafts)
{
    std::vector<SavedDraftChangeNotOnDisk> made;
    for (const auto& [title, reason] : drafts)
        made.push_back({.draftID = Uuid::random(), .title = title, .reason = reason});
    return made;
}

// The drafts a quit would lose are named (three at most, the rest counted),
// each cause told once in the order the drafts give them, under one question
// whose destructive answer comes first and whose cancel keeps the window.
TEST(QuitConfirmationTextsTest, NamesTheDraftsAndEachCauseOnceWithQuitFirstAndKeepOpenAsCancel)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> drafts;
        std::string message;
    };
    const Case cases[] = {
        {{{"Brass desk lamp", fullDisk}},
         "Your changes to \"Brass desk lamp\"" + std::string(keepOpenLead) + "\n" + fullDisk},
        {{{"Brass desk lamp", fullDisk}, {"Walnut stool", fullDisk}},
         "Your changes to 2 drafts (\"Brass desk lamp\" and \"Walnut stool\")" + std::string(keepOpenLead) + "\n" +
             fullDisk},
        {{{"A", fullDisk}, {"B", readOnly}, {"C", fullDisk}},
         "Your changes to 3 drafts (\"A\", \"B\" and \"C\")" + std::string(keepOpenLead) + "\n" + fullDisk + "\n" +
             readOnly},
        {{{"A", fullDisk}, {"B", fullDisk}, {"C", fullDisk}, {"D", fullDisk}, {"E", fullDisk}},
         "Your changes to 5 drafts (\"A\", \"B\", \"C\" and 2 more)" + std::string(keepOpenLead) + "\n" + fullDisk},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        const WorkspaceDialogContent content = QuitConfirmationTexts::quitWithoutSavingConfirmation(
            changes(test.drafts));
        EXPECT_EQ(content.title, "Quit without saving your changes?");
        EXPECT_EQ(content.message, test.message);
        EXPECT_EQ(content.buttons, (std::vector<WorkspaceDialogButton>{{"Quit Without Saving", Role::destructive},
                                                                       {"Keep Window Open", Role::cancel}}));
    }
}

TEST(QuitConfirmationTextsTest, TheLogNamesEachDraftByTitleAndIdWithItsCause)
{
    const std::vector<SavedDraftChangeNotOnDisk> lost = changes(
        {{"Brass desk lamp", fullDisk}, {"Walnut stool", readOnly}});
    EXPECT_EQ(QuitConfirmationTexts::quitLogLines(lost),
              (std::vector<std::string>{"Quit without the changes to the saved draft \"Brass desk lamp\" (" +
                                            lost[0].draftID.uuidString() + "), not on disk: " + fullDisk,
                                        "Quit without the changes to the saved draft \"Walnut stool\" (" +
                                            lost[1].draftID.uuidString() + "), not on disk: " + readOnly}));
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/WorkspaceDialogs/QuitConfirmationTexts.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include "QuendralFoundation/CountedWords.h"

namespace quendral::QuitConfirmationTexts {

namespace {

std::string quotedTitle(const std::string& title) { return "\"" + title + "\""; }

/// "\"A\"", "\"A\" and \"B\"", "\"A\", \"B\" and \"C\"", "\"A\", \"B\", \"C\" and 2 more".
std::string namedDrafts(const std::vector<SavedDraftChangeNotOnDisk>& changes)
{
    const std::size_t named = std::min(changes.size(), namedDraftLimit);
    const std::size_t rest = changes.size() - named;
    std::string text;
    for (std::size_t index = 0; index < named; ++index) {
        if (index > 0) text += (index + 1 == named && rest == 0) ? " and " : ", ";
        text += quotedTitle(changes[index].title);
    }
    if (rest > 0) text += " and " + std::to_string(rest) + " more";
    return text;
}

} // namespace

WorkspaceDialogContent quitWithoutSavingConfirmation(const std::vector<SavedDraftChangeNotOnDisk>& changes)
{
    const std::string drafts = changes.size() == 1 ? quotedTitle(changes.front().title)
                                                   : text::counted(changes.size(), "draft", "drafts") + " (" +
                                                         namedDrafts(changes) + ")";
    std::string message = "Your changes to " + drafts +
                          " could not be saved, and quitting now loses them. Keep the window open to put the cause "
                          "right: closing it again tries the save once more.\n";
    // Each cause once, in the order the drafts give them.
    std::set<std::string> told;
    for (const SavedDraftChangeNotOnDisk& change : changes)
        if (told.insert(change.reason).second) message += "\n" + change.reason;
    return {"Quit without saving your changes?",
            message,
            {{"Quit Without Saving", WorkspaceDialogButtonRole::destructive},
             {"Keep Window Open", WorkspaceDialogButtonRole::cancel}}};
}

std::vector<std::string> quitLogLines(const std::vector<SavedDraftChangeNotOnDisk>& changes)
{
    std::vector<std::string> lines;
    lines.reserve(changes.size());
    for (const SavedDraftChangeNotOnDisk& change : changes) {
        lines.push_back("Quit without the changes to the saved draft " + quotedTitle(change.title) + " (" +
                        change.draftID.uuidString() + "), not on disk: " + change.reason);
    }
    return lines;
}

} // namespace quendral::QuitConfirmationTexts

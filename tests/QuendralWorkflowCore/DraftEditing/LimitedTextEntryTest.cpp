#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralWorkflowCore/DraftEditing/LimitedTextEntry.h"

namespace quendral {
namespace {

using LimitedTextEntry::CounterLevel;

TEST(LimitedTextEntryTest, AnEditKeepsOnlyWhatFitsAndNeverRemovesExistingText)
{
    struct Case {
        const char* name;
        std::string before;
        std::string proposed;
        int maxLength;
        std::string expected;
        std::size_t caret;
    };
    const std::string twentyFive = "abcdefghijklmnopqrstuvwxy";
    const std::vector<Case> cases{
        {"paste into an empty field", "", twentyFive, 10, "abcdefghij", 10},
        {"typing within the limit", "abc", "abcd", 10, "abcd", 4},
        {"typing at the limit keeps the text", "abcdefghij", "abcdeXfghij", 10, "abcdefghij", 5},
        {"paste into the middle fills the room", "abcdefgh", "abcd1234efgh", 10, "abcd12efgh", 6},
        {"an over-long stored value stays whole when typed into", "abcdefghijkl", "abcdefghijklm", 10, "abcdefghijkl",
         12},
        {"an over-long stored value can be shortened", "abcdefghijkl", "abcdefghijk", 10, "abcdefghijk", 11},
        {"an over-long stored value takes a letter typed over a selected one", "abcdefghijkl", "abcdefXhijkl", 10,
         "abcdefXhijkl", 7},
        {"a paste over a selection of an over-long value keeps its length", "abcdefghijkl", "abcdefghij1234", 10,
         "abcdefghij12", 12},
        {"replacing a selection", "abcdefghij", "abXYZij", 10, "abXYZij", 5},
        {"no limit below 1", "", twentyFive, 0, twentyFive, 25},
        {"negative limit", "", twentyFive, -4, twentyFive, 25},
        {"clearing", "abc", "", 10, "", 0},
        // A flag is two code points, the accented e a letter and a combining mark.
        {"several code points count once", "ab", "ab\U0001F1EB\U0001F1F7e\u0301x", 4, "ab\U0001F1EB\U0001F1F7e\u0301",
         std::string("ab\U0001F1EB\U0001F1F7e\u0301").size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto edit = LimitedTextEntry::acceptedEdit(c.before, c.proposed, c.maxLength);
        EXPECT_EQ(edit.text, c.expected);
        EXPECT_EQ(edit.caretOffset, c.caret);
    }
}

TEST(LimitedTextEntryTest, CounterColoursFollowTheLimit)
{
    struct Case {
        std::size_t count;
        int maxLength;
        CounterLevel expected;
    };
    const std::vector<Case> cases{
        {89, 100, CounterLevel::muted},   {90, 100, CounterLevel::ink},     {99, 100, CounterLevel::ink},
        {100, 100, CounterLevel::accent}, {130, 100, CounterLevel::accent}, {57, 65, CounterLevel::muted},
        {58, 65, CounterLevel::ink},      {0, 0, CounterLevel::accent},     {5, -1, CounterLevel::accent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.maxLength));
        EXPECT_EQ(LimitedTextEntry::counterLevel(c.count, c.maxLength), c.expected);
    }
    EXPECT_EQ(LimitedTextEntry::counterText("ok \U0001F44D\U0001F3FD", 10), "4/10");
}

} // namespace
} // namespace quendral

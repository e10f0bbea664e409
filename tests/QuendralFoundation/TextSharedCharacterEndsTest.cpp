#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

/// The same answer read the long way: both texts split into characters whole.
text::SharedCharacterEnds readWhole(const std::string& before, const std::string& after)
{
    const std::vector<std::string> old = text::graphemes(before);
    const std::vector<std::string> now = text::graphemes(after);
    std::size_t prefix = 0;
    std::size_t prefixBytes = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix])
        prefixBytes += old[prefix++].size();
    std::size_t suffix = 0;
    std::size_t suffixBytes = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        suffixBytes += old[old.size() - 1 - suffix].size();
        ++suffix;
    }
    return {.prefixBytes = prefixBytes, .suffixBytes = suffixBytes};
}

const std::string flagF = "\U0001F1EB";
const std::string flagR = "\U0001F1F7";
const std::string combiningAcute = "\u0301";
const std::string zwj = "\u200D";
const std::string woman = "\U0001F469";

TEST(TextSharedCharacterEndsTest, TheTextsPartWhereTheirCharactersDo)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        text::SharedCharacterEnds expected;
    };
    const std::vector<Case> cases{
        {"equal", "abc", "abc", {3, 0}},
        {"typed at the end", "abc", "abcd", {3, 0}},
        {"typed in the middle", "abcd", "abXcd", {2, 2}},
        {"repeated letters are not counted twice", "aaaa", "aaaaa", {4, 0}},
        {"a mark typed after a letter changes that letter", "cafe", "cafe" + combiningAcute, {3, 0}},
        {"a mark removed", "cafe" + combiningAcute + "s", "cafes", {3, 1}},
        {"two bytes alike in one character", "x\u00E9y", "x\u00E8y", {1, 1}},
        {"a second indicator pairs with the first", "a" + flagF, "a" + flagF + flagR, {1, 0}},
        {"an indicator typed before a pair shifts every pair after it",
         "x" + flagF + flagR + flagF + flagR,
         "x" + flagR + flagF + flagR + flagF + flagR,
         {1, 0}},
        {"a joiner typed between two people joins them", woman + woman, woman + zwj + woman, {0, 0}},
        {"a line feed after a carriage return joins it", "a\rb", "a\r\nb", {1, 1}},
        {"emptied", "abc", "", {0, 0}},
        {"from empty", "", "abc", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text::sharedCharacterEnds(c.before, c.after), c.expected);
        EXPECT_EQ(readWhole(c.before, c.after), c.expected) << "the table itself reads as characters do";
    }
}

TEST(TextSharedCharacterEndsTest, EveryEditPartsTheTextsAsReadingThemWholeDoes)
{
    // Characters that join with their neighbours in every way the rules know.
    const std::vector<std::string> pieces{
        "a", "b",      "e",      combiningAcute, "\r",     "\n",     flagF,    flagR,    woman, "\U0001F3FD",
        zwj, "\u0E01", "\u0E33", "\u1100",       "\u1161", "\uAC00", "\u0915", "\u094D", " ",   "\u00E9"};
    std::mt19937 random(195);
    const auto piecesOf = [&](std::size_t count) {
        std::vector<std::string> chosen;
        for (std::size_t index = 0; index < count; ++index) chosen.push_back(pieces[random() % pieces.size()]);
        return chosen;
    };
    const auto joined = [](const std::vector<std::string>& parts) {
        std::string joinedText;
        for (const std::string& part : parts) joinedText += part;
        return joinedText;
    };
    for (int round = 0; round < 4000; ++round) {
        std::vector<std::string> before = piecesOf(random() % 12);
        std::vector<std::string> after = before;
        const std::size_t from = before.empty() ? 0 : random() % (before.size() + 1);
        const std::size_t to = std::min(before.size(), from + random() % 3);
        const std::vector<std::string> inserted = piecesOf(random() % 3);
        after.erase(after.begin() + static_cast<std::ptrdiff_t>(from), after.begin() + static_cast<std::ptrdiff_t>(to));
        after.insert(after.begin() + static_cast<std::ptrdiff_t>(from), inserted.begin(), inserted.end());
        const std::string old = joined(before);
        const std::string now = joined(after);
        ASSERT_EQ(text::sharedCharacterEnds(old, now), readWhole(old, now)) << "'" << old << "' -> '" << now << "'";
    }
}

TEST(TextSharedCharacterEndsTest, CountingStopsAtTheLimit)
{
    EXPECT_EQ(text::graphemeCountUpTo("abc", 10), 3u);
    EXPECT_EQ(text::graphemeCountUpTo("abcdef", 4), 4u);
    EXPECT_EQ(text::graphemeCountUpTo("e" + combiningAcute + flagF + flagR + "x", 3), 3u);
    EXPECT_EQ(text::graphemeCountUpTo("e" + combiningAcute + flagF + flagR, 5), 2u);
    EXPECT_EQ(text::graphemeCountUpTo("abc", 0), 0u);
    EXPECT_EQ(text::graphemeCountUpTo("", 3), 0u);
}

} // namespace
} // namespace quendral

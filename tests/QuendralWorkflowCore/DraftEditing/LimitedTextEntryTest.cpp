#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/LimitedTextEntry.h"

// What the test below counts: every allocation made through `new` on the
// thread that counts, while it counts. The address sanitizer keeps its own
// allocator, which a replacement here would mismatch.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
struct LimitedEditAllocations {
    bool counting = false;
    std::size_t count = 0;
    std::size_t bytes = 0;
};
thread_local LimitedEditAllocations limitedEditAllocations;

void* countedAllocation(std::size_t size)
{
    if (limitedEditAllocations.counting) {
        ++limitedEditAllocations.count;
        limitedEditAllocations.bytes += size;
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
#endif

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

/// The rule read the long way, over both texts split into characters whole.
LimitedTextEntry::Edit editReadWhole(const std::string& before, const std::string& proposed, int maxLength)
{
    const std::vector<std::string> old = text::graphemes(before);
    const std::vector<std::string> now = text::graphemes(proposed);
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const std::size_t inserted = now.size() - prefix - suffix;
    std::size_t kept = inserted;
    const std::size_t room = maxLength >= 1 ? std::max(static_cast<std::size_t>(maxLength), old.size()) : 0;
    if (maxLength >= 1 && now.size() > room)
        kept = room > prefix + suffix ? std::min(inserted, room - prefix - suffix) : 0;
    LimitedTextEntry::Edit edit;
    for (std::size_t index = 0; index < prefix + kept; ++index) edit.text += now[index];
    edit.caretOffset = edit.text.size();
    for (std::size_t index = now.size() - suffix; index < now.size(); ++index) edit.text += now[index];
    return edit;
}

TEST(LimitedTextEntryTest, EveryEditKeepsWhatReadingTheTextsWholeKeeps)
{
    const std::vector<std::string> pieces{"a",      "b",          "e",          "\u0301",     "\r",
                                          "\n",     "\U0001F1EB", "\U0001F1F7", "\U0001F469", "\u200D",
                                          "\u0E33", "\u1100",     "\u1161",     " "};
    std::mt19937 random(1944);
    const auto piecesOf = [&](std::size_t count) {
        std::string chosen;
        for (std::size_t index = 0; index < count; ++index) chosen += pieces[random() % pieces.size()];
        return chosen;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string before = piecesOf(random() % 10);
        std::vector<std::string> parts = text::graphemes(before);
        const std::size_t from = random() % (parts.size() + 1);
        const std::size_t to = std::min(parts.size(), from + random() % 3);
        std::string proposed;
        for (std::size_t index = 0; index < from; ++index) proposed += parts[index];
        proposed += piecesOf(random() % 6);
        for (std::size_t index = to; index < parts.size(); ++index) proposed += parts[index];
        const int maxLength = static_cast<int>(random() % 9);
        ASSERT_EQ(LimitedTextEntry::acceptedEdit(before, proposed, maxLength),
                  editReadWhole(before, proposed, maxLength))
            << "'" << before << "' -> '" << proposed << "' under " << maxLength;
    }
}

// Before, an edit split both texts into a string per character: a key in a
// box holding 4 MB allocated hundreds of megabytes before it landed. Now the
// edit's cost follows the stretch it changes: what it allocates is the
// result, about the size of the text, however long the text around the edit.
TEST(LimitedTextEntryTest, AnEditAllocatesItsResultAndNotAStringPerCharacter)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps its own count of allocations";
#else
    struct Case {
        const char* name;
        std::string before;
        std::string proposed;
        int maxLength;
        std::size_t expectedBytes;
    };
    const std::size_t size = 4u << 20;
    const std::string value(size, 'a');
    const std::string accented = [] {
        std::string text;
        for (int index = 0; index < 500000; ++index) text += "e\u0301";
        return text;
    }();
    const std::vector<Case> cases{
        {"a key in the middle of a long value", value, value.substr(0, size / 2) + "b" + value.substr(size / 2), 0,
         size + 1},
        {"a key the limit refuses in a value past it", value, value + "b", 4000, size},
        {"a long paste into an empty box", "", value, 80, 80},
        {"a long paste that fits", "", value, 0, size},
        {"a key beside accented letters", accented, "x" + accented, 2000000, accented.size() + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        limitedEditAllocations = {.counting = true};
        const LimitedTextEntry::Edit edit = LimitedTextEntry::acceptedEdit(c.before, c.proposed, c.maxLength);
        const LimitedEditAllocations counted = limitedEditAllocations;
        limitedEditAllocations = {};
        EXPECT_EQ(edit.text.size(), c.expectedBytes);
        EXPECT_LE(counted.count, 8u) << "allocations";
        EXPECT_LE(counted.bytes, 2 * c.expectedBytes + 4096) << "bytes allocated";
    }
#endif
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

#include "QuendralDomain/Drafts/ListedEntryInText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quendral {
namespace {

using Entries = std::vector<std::string>;

SellerSpelledEntries entriesOf(const Entries& entries)
{
    return {.count = entries.size(), .text = [&entries](std::size_t i) -> std::string_view { return entries[i]; }};
}

struct PickCase {
    const char* text;
    Entries entries;
    std::optional<std::size_t> expected;
};

// A stored value picks a policy id, a location key or a name only where it
// stands whole in the text: before, "Shipping 601" picked policy 60 and
// "ship from WH-12" location WH-1, whichever came first.
TEST(ListedEntryInTextTest, AnIdCountsOnlyAsWholeTokensOfTheTextAndTheLongestWins)
{
    const std::vector<PickCase> cases = {
        {"Shipping 601", {"60", "601"}, 1},
        {"Free shipping (601)", {"60", "601"}, 1},
        {"Shipping 6010", {"60", "601"}, std::nullopt},
        {"Shipping 601 or 60", {"60", "601"}, std::nullopt}, // two ids: none
        {"Policy601", {"60", "601"}, std::nullopt},          // never inside a word
        {"é601", {"60", "601"}, std::nullopt},               // a letter beside it, in any script
        {"«601»", {"60", "601"}, 1},
        {"Use abc123 please", {"ABC", "abc123"}, 1},
        {"ship from wh-12 please", {"WH-1", "WH-12", "12"}, 1},
        {"ship from WH-1", {"WH-1", "WH-12", "1"}, 0}, // "1" lies inside "WH-1"
        {"ship from WH-012", {"WH-01", "WH-1"}, std::nullopt},
        {"Policy 5.5", {"5"}, std::nullopt}, // a number is read whole
        {"the big warehouse downtown", {"Warehouse", "Shop"}, 0},
        {"Shop 2 downtown", {"Shop", "Shop 2"}, 1},
        {"Main Shop", {"Shop", "shop"}, std::nullopt}, // two entries alike: none
        {"anything", {"", " "}, std::nullopt},
        {"   ", {"601"}, std::nullopt},
    };
    for (const PickCase& c : cases) {
        EXPECT_EQ(entryWrittenInTextIndex(c.text, entriesOf(c.entries)), c.expected) << c.text;
    }
}

TEST(ListedEntryInTextTest, AWrittenNumberIsReadByItsValueWithItsSign)
{
    const auto value = [](const char* text) { return *Decimal::parse(text); };
    const struct {
        const char* text;
        std::optional<WrittenNumber> expected;
    } cases[] = {
        {"10", WrittenNumber{value("10"), '\0'}},
        {" 10.5 ", WrittenNumber{value("10.5"), '\0'}},
        {"10 1/2", WrittenNumber{value("10.5"), '\0'}},
        {"10-1/2", WrittenNumber{value("10.5"), '\0'}},
        {"10\u00BD", WrittenNumber{value("10.5"), '\0'}},
        {"10 \u00BD", WrittenNumber{value("10.5"), '\0'}},
        {"\u00BE", WrittenNumber{value("0.75"), '\0'}},
        {"1/8", WrittenNumber{value("0.125"), '\0'}},
        {"+1.5", WrittenNumber{value("1.5"), '+'}},
        {"-2", WrittenNumber{value("-2"), '-'}},
        {"1/3", std::nullopt}, // no exact decimal value
        {"\u2153", std::nullopt},
        {"1/0", std::nullopt},
        {"3-4", std::nullopt}, // a range, not a number
        {"1e1", std::nullopt},
        {"1,000", std::nullopt},
        {"10.", std::nullopt},
        {".5", std::nullopt},
        {"10 in", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(writtenNumber(c.text), c.expected) << c.text;
}

// What a model's answer names as a whole, after the one matcher: a number by
// its value and sign, and other punctuation only where no digit is written.
TEST(ListedEntryInTextTest, AModelsNumberNamesTheListedNumberOfItsValueAndSign)
{
    const Entries sizes = {"10", "10.5", "11"};
    const Entries lenses = {"+1.00", "+1.50", "1.00", "-1.50"};
    const std::vector<PickCase> numbers = {
        {"10 1/2", sizes, 1},
        {"10\u00BD", sizes, 1},
        {"10-1/2", sizes, 1},
        {"11.0", sizes, 2},
        {"1.0", sizes, std::nullopt},
        {"95", sizes, std::nullopt},
        {"10 1/3", sizes, std::nullopt},
        {"+1.5", lenses, 1},
        {"1.0", lenses, 2},
        {"-1.5", lenses, 3},
        {"1.5", lenses, std::nullopt},
        {"Size 10", sizes, std::nullopt},
    };
    for (const PickCase& c : numbers) {
        EXPECT_EQ(modelAnswerNumberEntryIndex(c.text, entriesOf(c.entries)), c.expected) << c.text;
    }
    const std::vector<PickCase> letters = {
        {"Mens", {"Women's", "Men's"}, 1},      {"T.Rex", {"T-Rex"}, 0},          {"1.0", {"10"}, std::nullopt},
        {"Size 10", {"Size-10"}, std::nullopt}, {"...", {"Men's"}, std::nullopt},
    };
    for (const PickCase& c : letters) {
        EXPECT_EQ(modelAnswerSameLettersEntryIndex(c.text, entriesOf(c.entries)), c.expected) << c.text;
    }
}

// A partial match by whole words in either direction, never with another
// number beside it: before, any entry whose letters and digits held the
// text's, or lay in them, was taken.
TEST(ListedEntryInTextTest, APartialMatchTakesWholeWordsWithNoOtherNumberBeside)
{
    const Entries sizes = {"10", "10.5", "11"};
    const Entries durations = {"Good 'Til Canceled", "3 Days", "7 Days", "10 Days", "30 Days"};
    const std::vector<PickCase> cases = {
        {"Cotton blend", {"Cotton", "Polyester"}, 0},
        {"Complete", {"Complete Set", "Minifigure"}, 0},
        {"Cotton", {"Organic Cotton", "Cotton Blend"}, std::nullopt}, // two: none
        {"Size 10.5", sizes, 1},
        {"Size 10\u00BD", sizes, 1}, // numbers compared by value
        {"Size 10 1/2", sizes, std::nullopt},
        {"10 1/2", sizes, std::nullopt},
        {"Size 3-4", {"3", "4", "5"}, std::nullopt},
        {"+1.50 diopter", {"1.50", "+1.50"}, 1},
        {"LEGO 10696", {"LEGO", "Mega Bloks"}, std::nullopt},
        {"Cottonblend", {"Cotton"}, std::nullopt}, // never inside a word
        {"30", durations, 4},
        {"1", durations, std::nullopt},
        {"3", durations, 1},
        {"Days", durations, std::nullopt},
        {"good til canceled", durations, 0},
        {"the second letter", {"", "Second Letter"}, 1},
        {"--", durations, std::nullopt},
    };
    for (const PickCase& c : cases) {
        EXPECT_EQ(wholeWordPartialEntryIndex(c.text, entriesOf(c.entries)), c.expected) << c.text;
    }
}

} // namespace
} // namespace quendral

#include "QuendralDomain/Drafts/ListedEntryInText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/LinearGrowth.h"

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

// A phrase read inside a longer text counts only where no word before it in
// its clause denies it: before, the model's "Not slim" was stored as Slim,
// "Not cotton" as Cotton and "non-ISBN" as ISBN, and a stored "not WH-12"
// went as WH-12. Beside each denial, the longer texts that still name a value
// and the texts that name none.
TEST(ListedEntryInTextTest, ADeniedPhraseNamesNothingWhileAQualifyingTextStillNamesItsValue)
{
    const Entries fits = {"Regular", "Big & Tall", "Slim"};
    const Entries materials = {"Cotton", "Polyester"};
    const Entries identifiers = {"ISBN", "UPC"};
    const std::vector<PickCase> partial = {
        // Denials, however spaced or joined.
        {"Not slim", fits, std::nullopt},
        {"not  slim", fits, std::nullopt},
        {"Non-slim", fits, std::nullopt},
        {"No longer slim", fits, std::nullopt},
        {"It isn't slim", fits, std::nullopt},
        {"Not cotton", materials, std::nullopt},
        {"Not a cotton blend", materials, std::nullopt},
        {"non-ISBN", identifiers, std::nullopt},
        {"Never big & tall", fits, std::nullopt},
        // A denial names nothing, and the value beside it still counts.
        {"Regular, not slim", fits, 0},
        {"Slim, not regular", fits, 2},
        {"Slim but not regular", fits, 2},
        {"Cotton, not polyester", materials, 0},
        {"Not polyester: cotton", materials, 0},
        // Longer texts that name a value.
        {"Slim fit", fits, 2},
        {"Tall", fits, 1},
        {"Cotton blend", materials, 0},
        {"Nothing but cotton", materials, 0},
        {"ISBN code", identifiers, 0},
        // Texts that name none.
        {"Slimline", fits, std::nullopt},
        {"Wool", materials, std::nullopt},
        {"EAN", identifiers, std::nullopt},
        // A listed value that itself denies the word is not that word.
        {"Cotton", {"Non-Cotton Blend", "Cotton Blend"}, 1},
        {"Cotton", {"Not Cotton", "Polyester"}, std::nullopt},
    };
    for (const PickCase& c : partial) {
        EXPECT_EQ(wholeWordPartialEntryIndex(c.text, entriesOf(c.entries)), c.expected) << c.text;
    }
    const Entries policies = {"60", "601"};
    const Entries locations = {"WH-1", "WH-12"};
    const std::vector<PickCase> written = {
        {"Not 601", policies, std::nullopt},
        {"Shipping 601, never 60", policies, 1},
        {"Not 601, use 60", policies, 0},
        {"not WH-12", locations, std::nullopt},
        {"ship from WH-12, not WH-1", locations, 1},
        {"Shipping 601", policies, 1},
        {"Nothing but 601", policies, 1},
        {"Shipping 6010", policies, std::nullopt},
    };
    for (const PickCase& c : written) {
        EXPECT_EQ(entryWrittenInTextIndex(c.text, entriesOf(c.entries)), c.expected) << c.text;
    }
}

// A value a text questions, doubts or denies after it, or denies with a
// look-alike letter, apostrophe or dash, is named by no reader: "Slim? No.",
// "Slim - NOT", "Hardly slim" and "Far from slim" were stored as Slim, "601?
// No." picked policy 601, "WH-1 - NOT" location WH-1, "30 days? No." DAYS_30
// and "UPC - NOT" read as a UPC.
TEST(ListedEntryInTextTest, AValueDeniedAfterItDoubtedOrQuestionedIsNamedByNoReader)
{
    const Entries fits = {"Regular", "Big & Tall", "Slim"};
    const Entries durations = {"30 Days", "60 Days"};
    for (const char* text :
         {"Slim? No.", "Slim - NOT", "Hardly slim", "Far from slim", "Slim (not really)", "Slim, nope", "Slim?",
          "Maybe slim", "isn\u00B4t slim", "\uFF4E\uFF4F\uFF54 slim", "non\u2013slim", "Slim it isn't"}) {
        EXPECT_EQ(wholeWordPartialEntryIndex(text, entriesOf(fits)), std::nullopt) << text;
        EXPECT_EQ(modelAnswerSameLettersEntryIndex(text, entriesOf(fits)), std::nullopt) << text;
    }
    for (const char* text : {"30 days? No.", "30 - NOT", "Hardly 30 days"})
        EXPECT_EQ(wholeWordPartialEntryIndex(text, entriesOf(durations)), std::nullopt) << text;
    const Entries policies = {"60", "601"};
    const Entries locations = {"WH-1", "WH-12"};
    for (const char* text : {"601? No.", "601 - NOT", "Hardly 601", "Shipping 601?"})
        EXPECT_EQ(entryWrittenInTextIndex(text, entriesOf(policies)), std::nullopt) << text;
    for (const char* text : {"WH-1 - NOT", "WH-1? No.", "WH\u20131 (not really)", "From WH-1, probably"})
        EXPECT_EQ(entryWrittenInTextIndex(text, entriesOf(locations)), std::nullopt) << text;
    for (const char* text : {"UPC - NOT", "UPC? No.", "Hardly a UPC", "\uFF4E\uFF4F\uFF54 UPC"})
        EXPECT_FALSE(anyEntryWrittenInText(text, entriesOf({"upc", "upca"}))) << text;
    // A denial bound to another word, or in a clause of its own before a
    // colon's answer, leaves the value.
    EXPECT_EQ(wholeWordPartialEntryIndex("Slim, no stretch", entriesOf(fits)), 2u);
    EXPECT_EQ(wholeWordPartialEntryIndex("Stretch: none, slim", entriesOf(fits)), 2u);
    EXPECT_EQ(entryWrittenInTextIndex("Ship from WH-12, not WH-1", entriesOf(locations)), 1u);
    EXPECT_EQ(modelAnswerSameLettersEntryIndex("Mens", entriesOf({"Men's", "Women's"})), 0u);
}

// A reader of a stored or typed text runs in time linear in it: before, a
// policy "601 " x 64,000 compared every match with every other, and a
// duration "Good Til Canceled " counted the numbers of the whole text again
// at each place it stood.
TEST(ListedEntryInTextTest, EveryReaderRunsInTimeLinearInTheText)
{
    using test_support::readGrowth;
    using test_support::repeatedText;
    const Entries policies = {"60", "601", "6010"};
    const Entries durations = {"Good 'Til Canceled", "3 Days", "7 Days", "10 Days", "30 Days"};
    const Entries sizes = {"10", "10.5", "11"};
    const Entries words = {"First Letter", "Second Letter", "Large Letter"};
    const struct {
        const char* name;
        std::string token; // one token, or one phrase of several
        std::size_t tokensEach;
        std::function<void(const std::string&)> read;
    } readers[] = {
        {"an id among other words", "601 ", 1,
         [&](const std::string& text) { (void)entryWrittenInTextIndex(text, entriesOf(policies)); }},
        {"a location key", "WH-12 ", 1,
         [&](const std::string& text) {
             (void)entryWrittenInTextIndex(text, entriesOf({"WH-1", "WH-12"}));
         }},
        {"a duration's words", "Good Til Canceled ", 3,
         [&](const std::string& text) { (void)wholeWordPartialEntryIndex(text, entriesOf(durations)); }},
        {"numbers by value", "10 ", 1,
         [&](const std::string& text) { (void)wholeWordPartialEntryIndex(text, entriesOf(sizes)); }},
        {"an option label's words", "second letter ", 2,
         [&](const std::string& text) { (void)wholeWordPartialEntryIndex(text, entriesOf(words)); }},
        {"denied words", "not second letter, ", 3,
         [&](const std::string& text) { (void)wholeWordPartialEntryIndex(text, entriesOf(words)); }},
    };
    for (const auto& reader : readers) {
        const auto reading = readGrowth<std::string>(
            [&](std::size_t tokens) { return repeatedText(reader.token, tokens / reader.tokensEach); }, reader.read);
        EXPECT_FALSE(reading.firstTooSteep) << reader.name << "\n" << reading.described();
    }
}

} // namespace
} // namespace quendral

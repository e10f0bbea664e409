#include <gtest/gtest.h>

#include <thread>

#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

class TextTest : public ::testing::Test {
protected:
    void TearDown() override { locale::setCurrentLocale("en_US"); }
};

TEST_F(TextTest, TrimsUnicodeWhiteSpaceAndLineBreaks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  a b  ", "a b"},           {"\r\n\ta\r\n", "a"}, {"\u00A0café\u00A0", "café"}, // no-break space
        {"\u2028x\u2029\u3000", "x"}, // line and paragraph separators, ideographic space
        {"\u0085y\u000B\u000C", "y"}, {" \t\r\n ", ""},     {"", ""},
        {"a\u200Bb", "a\u200Bb"}, // zero-width space is not white space
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(text::trimmed(input), expected) << input;
    }
    EXPECT_TRUE(text::isBlank(" \u00A0\r\n"));
    EXPECT_TRUE(text::isBlank(""));
    EXPECT_FALSE(text::isBlank(" . "));
    EXPECT_EQ(text::collapsingWhitespace("  Nike\u00A0 Air\n\tMax  "), "Nike Air Max");
}

TEST_F(TextTest, CaseMappingIgnoresTheLocale)
{
    EXPECT_EQ(text::uppercased("straße"), "STRASSE");
    EXPECT_EQ(text::lowercased("ÀÉÎ Ω"), "àéî ω");
    locale::setCurrentLocale("tr_TR");
    EXPECT_EQ(text::lowercased("I"), "i"); // not dotless ı
    EXPECT_EQ(text::uppercased("i"), "I"); // not dotted İ
    EXPECT_EQ(text::lowercased("İ"), "i\u0307");
    EXPECT_EQ(text::capitalized("hello wORLD ünter"), "Hello World Ünter");
}

TEST_F(TextTest, CodePointClasses)
{
    struct Case {
        char32_t codePoint;
        bool letter, mark, number, digit, alphanumeric, punctuation;
    };
    const Case cases[] = {
        {U'a', true, false, false, false, true, false},
        {U'ß', true, false, false, false, true, false},
        {U'\u0301', false, true, false, false, true, false}, // combining acute
        {U'7', false, false, true, true, true, false},
        {U'\u0663', false, false, true, true, true, false}, // Arabic-Indic three
        {U'Ⅻ', false, false, true, false, true, false},     // letter number
        {U'½', false, false, true, false, true, false},     // other number
        {U'-', false, false, false, false, false, true},
        {U'€', false, false, false, false, false, false},
        {U'\U0001F600', false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        EXPECT_EQ(text::isLetter(c.codePoint), c.letter);
        EXPECT_EQ(text::isMark(c.codePoint), c.mark);
        EXPECT_EQ(text::isNumber(c.codePoint), c.number);
        EXPECT_EQ(text::isDecimalDigit(c.codePoint), c.digit);
        EXPECT_EQ(text::isAlphanumeric(c.codePoint), c.alphanumeric);
        EXPECT_EQ(text::isPunctuation(c.codePoint), c.punctuation);
    }
    EXPECT_TRUE(text::isWhitespace(U'\u2028'));
    EXPECT_TRUE(text::isWhitespace(U'\u00A0'));
    EXPECT_FALSE(text::isWhitespace(U'\u200B'));
}

TEST_F(TextTest, AlphanumericFilteringAndRuns)
{
    // Marks stay with their letters; numbers of any kind count.
    EXPECT_EQ(text::keepingAlphanumerics("F.R. (2)"), "FR2");
    EXPECT_EQ(text::keepingAlphanumerics("Cafe\u0301 ½-Ⅻ"), "Cafe\u0301½Ⅻ");
    EXPECT_EQ(text::keepingAlphanumerics(" - "), "");
    EXPECT_EQ(text::alphanumericRuns("Men's T-Shirt, size 10½"),
              (std::vector<std::string>{"Men", "s", "T", "Shirt", "size", "10½"}));
    EXPECT_EQ(text::alphanumericRuns("  ..é.."), std::vector<std::string>{"é"});
    EXPECT_TRUE(text::alphanumericRuns("--").empty());
}

TEST_F(TextTest, WholeNumberValuesOfNumericCharacters)
{
    const std::pair<char32_t, std::optional<long long>> cases[] = {
        {U'7', 7}, {U'\u0663', 3},       {U'Ⅻ', 12},           {U'²', 2},
        {U'①', 1}, {U'½', std::nullopt}, {U'a', std::nullopt}, {U'X', std::nullopt},
    };
    for (const auto& [codePoint, value] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(codePoint));
        EXPECT_EQ(text::wholeNumberValue(codePoint), value);
    }
}

TEST_F(TextTest, CodePointsReplaceInvalidBytes)
{
    EXPECT_EQ(text::codePoints("aé😀"), (std::u32string{U'a', U'é', U'\U0001F600'}));
    EXPECT_EQ(text::codePoints("a\xFF"
                               "b"),
              (std::u32string{U'a', U'\uFFFD', U'b'}));
    EXPECT_EQ(text::fromCodePoints(U"aé😀"), "aé😀");
    EXPECT_EQ(text::fromCodePoint(0xD800), "\uFFFD");
}

TEST_F(TextTest, Utf8ValidityRefusesMalformedSequences)
{
    for (std::string_view valid : {"", "plain", "aé😀\xEF\xBF\xBF", "<html>\n</html>"}) {
        EXPECT_TRUE(text::isValidUtf8(valid)) << valid;
    }
    // Stray, truncated, overlong, encoded surrogate, beyond U+10FFFF.
    for (std::string_view bad : {"\xFF", "a\xC3", "\xE2\x82", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                 "\xF4\x90\x80\x80", "\xC3(", "\x80"}) {
        EXPECT_FALSE(text::isValidUtf8(bad)) << bad.size();
    }
}

TEST_F(TextTest, GraphemesAreUserPerceivedCharacters)
{
    const std::string thumbsUpDark = "👍🏽";
    const std::string flag = "🇫🇷";
    const std::string eAcute = "e\u0301";
    const std::string family = "👨\u200D👩\u200D👧\u200D👦";
    const struct {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"", 0},          {"abc", 3},        {"a\r\nb", 3}, {thumbsUpDark, 1},
        {flag + flag, 2}, {eAcute + "x", 2}, {family, 1},   {"x" + family + thumbsUpDark + flag + eAcute, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::graphemeCount(c.text), c.count) << c.text;
    }

    const std::string mixed = "ab" + thumbsUpDark + eAcute + flag + family + "z";
    EXPECT_EQ(text::graphemePrefix(mixed, 0), "");
    EXPECT_EQ(text::graphemePrefix(mixed, 3), "ab" + thumbsUpDark);
    EXPECT_EQ(text::graphemePrefix(mixed, 4), "ab" + thumbsUpDark + eAcute);
    EXPECT_EQ(text::graphemePrefix(mixed, 6), "ab" + thumbsUpDark + eAcute + flag + family);
    EXPECT_EQ(text::graphemePrefix(mixed, 99), mixed);
    EXPECT_EQ(text::graphemePrefix("a\r\nb", 2), "a\r\n");
    EXPECT_EQ(text::graphemes("a" + eAcute + flag), (std::vector<std::string>{"a", eAcute, flag}));
}

// Counted in user-perceived characters: a text of more bytes than the limit
// but no more characters is left whole, and a cut never splits a character.
// The bytes are bounded too: one letter carrying a hundred thousand marks is
// one character of 200 KB, which a quote of a refusal repeated whole.
TEST_F(TextTest, ShortenedCutsAtTheLimitInCharactersAndMarksTheCut)
{
    const std::string eAcute = "e\u0301";
    const std::string family = "👨\u200D👩\u200D👧\u200D👦";
    std::string markedLetter = "a";
    for (int mark = 0; mark < 100'000; ++mark) markedLetter += "\u0301";
    const std::string threeBytes = "\u20AC"; // one character of three bytes
    std::string euros;
    for (int count = 0; count < 20; ++count) euros += threeBytes;
    const struct {
        std::string text;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"", 0, ""},
        {"abc", 0, "..."},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc..."},
        {eAcute + eAcute + eAcute, 3, eAcute + eAcute + eAcute},
        {eAcute + eAcute + eAcute + "x", 3, eAcute + eAcute + eAcute + "..."},
        {family + family, 1, family + "..."},
        {family, 1, family},
        // Within the bytes of the limit too: a character past them is not kept.
        {markedLetter, 40, "..."},
        {"ab" + markedLetter + "cd", 40, "ab..."},
        {markedLetter + "b", 1'000'000, markedLetter + "b"},
        {euros, 20, euros},
        {euros + "x", 20, euros + "..."},
        {threeBytes, 1, threeBytes},
    };
    for (const auto& c : cases) EXPECT_EQ(text::shortened(c.text, c.limit), c.expected) << c.text << " " << c.limit;
}

TEST_F(TextTest, LocalizedCaseInsensitiveComparison)
{
    EXPECT_EQ(text::localizedCaseInsensitiveCompare("apple", "APPLE"), 0);
    EXPECT_LT(text::localizedCaseInsensitiveCompare("apple", "Banana"), 0);
    EXPECT_LT(text::localizedCaseInsensitiveCompare("Zebra", "zoo"), 0);
    EXPECT_NE(text::localizedCaseInsensitiveCompare("cafe", "café"), 0); // accents still count
    EXPECT_EQ(text::localizedCaseInsensitiveCompare("caf\u00E9", "CAFE\u0301"), 0);
    EXPECT_LT(text::localizedCaseInsensitiveCompare("Äpfel", "Birnen"), 0); // not after "Z" as bytes would
    EXPECT_LT(text::localizedStandardCompare("file2", "File10"), 0);

    EXPECT_TRUE(text::localizedCaseInsensitiveContains("Free Shipping (601)", "601"));
    EXPECT_TRUE(text::localizedCaseInsensitiveContains("Trading Cards", "CARD"));
    EXPECT_TRUE(text::localizedCaseInsensitiveContains("STRASSE 5", "straße"));
    EXPECT_TRUE(text::localizedCaseInsensitiveContains("Crème brûlée", "BRÛLÉE"));
    EXPECT_TRUE(text::localizedCaseInsensitiveContains("Cre\u0300me", "crème")); // canonical equivalents
    EXPECT_FALSE(text::localizedCaseInsensitiveContains("Cre\u0300me", "cre"));  // "e" is only part of "è"
    EXPECT_FALSE(text::localizedCaseInsensitiveContains("anything", ""));
    EXPECT_FALSE(text::localizedCaseInsensitiveContains("", "a"));
}

TEST_F(TextTest, SortIsLocalizedCaseInsensitiveAndStable)
{
    std::vector<std::string> small = {"banana", "Apple", "apple", "Äpfel", "cherry", "APPLE"};
    text::sortLocalizedCaseInsensitive(small);
    EXPECT_EQ(small, (std::vector<std::string>{"Äpfel", "Apple", "apple", "APPLE", "banana", "cherry"}));

    // Large enough to take the sort-key path; equal keys keep their order.
    std::vector<std::string> large;
    for (int i = 0; i < 30; ++i) {
        large.push_back(i % 2 == 0 ? "b" + std::to_string(i) : "B");
    }
    large.push_back("a");
    text::sortLocalizedCaseInsensitive(large);
    EXPECT_EQ(large.front(), "a");
    EXPECT_EQ(large[1], "B");
    EXPECT_EQ(large[15], "B");
    EXPECT_EQ(large[16], "b0");

    struct Option {
        std::string name;
        int id;
    };
    std::vector<Option> options = {{"zeta", 1}, {"Alpha", 2}, {"alpha", 3}};
    text::sortLocalizedCaseInsensitive(options, [](const Option& option) { return option.name; });
    EXPECT_EQ(options[0].id, 2);
    EXPECT_EQ(options[1].id, 3);
    EXPECT_EQ(options[2].id, 1);
}

TEST_F(TextTest, CollationFollowsTheCurrentLocaleOnEveryThread)
{
    EXPECT_LT(text::localizedCaseInsensitiveCompare("ö", "z"), 0);
    locale::setCurrentLocale("sv_SE"); // Swedish sorts "ö" after "z"
    EXPECT_GT(text::localizedCaseInsensitiveCompare("ö", "z"), 0);
    int onOtherThread = 0;
    std::thread([&] { onOtherThread = text::localizedCaseInsensitiveCompare("ö", "z"); }).join();
    EXPECT_GT(onOtherThread, 0);
}

TEST_F(TextTest, TheCAndPosixLocalesCollateLikeTheRootLocale)
{
    // LANG=C.UTF-8 or unset gives ICU "en_US_POSIX", which orders by code point and keeps case apart.
    for (const char* id : {"en_US", "en_US_POSIX", "C", "POSIX"}) {
        locale::setCurrentLocale(id);
        EXPECT_EQ(text::localizedCaseInsensitiveCompare("abc", "ABC"), 0) << id;
        EXPECT_LT(text::localizedCaseInsensitiveCompare("apple", "Banana"), 0) << id;
        EXPECT_LT(text::localizedStandardCompare("file2", "File10"), 0) << id;
        std::vector<std::string> names = {"Banana", "apple", "cherry", "Apple", "Äpfel"};
        text::sortLocalizedCaseInsensitive(names);
        EXPECT_EQ(names, (std::vector<std::string>{"Äpfel", "apple", "Apple", "Banana", "cherry"})) << id;
    }
}

TEST_F(TextTest, FoldingAndNormalization)
{
    EXPECT_EQ(text::folded("Café"), "cafe");
    EXPECT_EQ(text::folded("CAFE\u0301 Ñandú"), "cafe nandu");
    EXPECT_EQ(text::folded("Café", true, false), "café");
    EXPECT_EQ(text::folded("Café", false, true), "Cafe");
    EXPECT_EQ(text::folded("Straße"), "strasse");

    EXPECT_TRUE(text::canonicallyEqual("caf\u00E9", "cafe\u0301"));
    EXPECT_FALSE(text::canonicallyEqual("cafe", "café"));
    EXPECT_FALSE(text::canonicallyEqual("ﬁ", "fi")); // compatibility only
    EXPECT_EQ(text::nfc("cafe\u0301"), "caf\u00E9");
    EXPECT_EQ(text::nfkc("ﬁ²"), "fi2");
}

TEST_F(TextTest, TheReadingFoldMakesLookAlikesAndEveryApostropheAndDashAlike)
{
    const std::pair<std::string, std::string> cases[] = {
        {"NOT New", "not new"},
        {"\uFF4E\uFF4F\uFF54 \uFF2E\uFF25\uFF37", "not new"}, // fullwidth
        {"\uFB01ne Stra\u00DFe \u24B6", "fine strasse a"},    // ligature, sharp s, circled letter
        {"isn't isn\u2019t isn\u2018t isn\u201Bt isn\u02BCt isn\u00B4t isn`t isn\u2032t isn\uFF07t isn\uFF40t",
         "isn't isn't isn't isn't isn't isn't isn't isn't isn't isn't"},
        {"a-b a\u2010b a\u2011b a\u2012b a\u2013b a\u2014b a\u2015b a\u2212b a\uFE58b a\uFE63b a\uFF0Db a\u00ADb",
         "a-b a-b a-b a-b a-b a-b a-b a-b a-b a-b a-b a-b"},
        {"caf\u00E9 \u00BD", "caf\u00E9 1\u20442"},
        {"", ""},
        {std::string("a\xFF"
                     "b"),
         "a\uFFFDb"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(text::readingFolded(input), expected) << input;
    EXPECT_TRUE(text::isApostropheLike(U'\u02BC'));
    EXPECT_FALSE(text::isApostropheLike(U'"'));
    EXPECT_TRUE(text::isDashLike(U'\u2E3A'));
    EXPECT_FALSE(text::isDashLike(U'_'));
}

TEST_F(TextTest, LinesBreakAtEveryLineBreakCharacter)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a", ""}},
        {"a\r\nb", {"a", "", "b"}},
        {"a\rb\u000Bc\u000Cd", {"a", "b", "c", "d"}},
        {"a\u0085b\u2028c\u2029d", {"a", "b", "c", "d"}},
        {"é\n\nü", {"é", "", "ü"}},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(text::lines(input), expected) << input;
    }
}

TEST_F(TextTest, ByteHelpers)
{
    EXPECT_EQ(text::split("a, b,, c", ","), (std::vector<std::string>{"a", " b", "", " c"}));
    EXPECT_EQ(text::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(text::join({"a", "b", "c"}, " > "), "a > b > c");
    EXPECT_EQ(text::replacingAll("aXbXXc", "X", "€"), "a€b€€c");
    EXPECT_EQ(text::replacingAll("abc", "", "-"), "abc");
    EXPECT_TRUE(text::startsWith("Ärger", "Ä"));
    EXPECT_TRUE(text::endsWith("naïve", "ïve"));
    EXPECT_TRUE(text::startsWithCaseInsensitive("ÉCOLE normale", "école"));
    EXPECT_FALSE(text::startsWithCaseInsensitive("ab", "abc"));
    EXPECT_TRUE(text::equalsCaseInsensitive("STRASSE", "straße"));
    EXPECT_TRUE(text::equalsCaseInsensitive("Brand", "brand"));
    EXPECT_FALSE(text::equalsCaseInsensitive("Brand", "brands"));
}

TEST_F(TextTest, AsciiHelpersLeaveOtherBytesAlone)
{
    EXPECT_TRUE(text::isAscii(""));
    EXPECT_TRUE(text::isAscii("Content-Type: x\x7F"));
    EXPECT_FALSE(text::isAscii("caf\xC3\xA9"));
    EXPECT_EQ(text::asciiLowercased("HTTPS://Ex.COM/É"), "https://ex.com/É");
    EXPECT_EQ(text::asciiLowercased('Q'), 'q');
    EXPECT_EQ(text::asciiLowercased('@'), '@');
    EXPECT_TRUE(text::equalsAsciiCaseInsensitive("Content-Type", "content-type"));
    EXPECT_FALSE(text::equalsAsciiCaseInsensitive("STRASSE", "strasse "));
    EXPECT_FALSE(text::equalsAsciiCaseInsensitive("É", "é")); // bytes beyond ASCII compare exactly
    const std::pair<char, int> digits[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'g', -1}, {'%', -1}, {'\0', -1}};
    for (const auto& [c, value] : digits) EXPECT_EQ(text::hexDigitValue(c), value) << c;
}

TEST_F(TextTest, CsvLineQuotesLikeRfc4180AndDisarmsFormulaCells)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{""}, ""},
        {{"plain", " spaced ", ""}, "plain, spaced ,"},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"line\nbreak", "x"}, "\"line\nbreak\",x"},
        {{"=HYPERLINK(\"http://x\")"}, "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {{"+1 cmd", "-x", "@SUM(A1)", "\tTab", "\rCR"}, "'+1 cmd,'-x,'@SUM(A1),'\tTab,\"'\rCR\""},
        {{"-12.50", "+3", "-7", ".5", "12"}, "-12.50,+3,-7,.5,12"},
        {{"-", "+", "-1.2.3", "a=b"}, "'-,'+,'-1.2.3,a=b"},
    };
    for (const auto& [fields, expected] : cases) EXPECT_EQ(text::csvLine(fields), expected) << expected;
}

} // namespace
} // namespace quendral

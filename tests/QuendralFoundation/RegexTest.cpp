#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "QuendralFoundation/Regex.h"

namespace quendral {
namespace {

TEST(RegexTest, IcuSyntaxAndOptions)
{
    struct Case {
        const char* pattern;
        RegexOption options;
        const char* subject;
        bool matches;
    };
    const Case cases[] = {
        {"(?i)see pictures", RegexOption::none, "SEE PICTURES for details", true},
        {"see pictures", RegexOption::caseInsensitive, "See Pictures", true},
        {"see pictures", RegexOption::none, "See Pictures", false},
        {"(?<=[.!?])\\s+", RegexOption::none, "One. Two", true},
        {"(?<=[.!?])\\s+", RegexOption::none, "One Two", false},
        {"(?<!no )stock", RegexOption::none, "no stock", false},
        {"^\\p{L}+$", RegexOption::none, "Ärger", true},
        {"^\\p{L}+$", RegexOption::none, "Ärger1", false},
        {"^b$", RegexOption::multiline, "a\nb\nc", true},
        {"^b$", RegexOption::none, "a\nb\nc", false},
        {"a.b", RegexOption::none, "a\nb", false},
        {"a.b", RegexOption::dotMatchesLineSeparators, "a\nb", true},
        {"\\bcolou?r\\b", RegexOption::none, "the color red", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Regex(c.pattern, c.options).matches(c.subject), c.matches) << c.pattern << " / " << c.subject;
    }
    EXPECT_TRUE(Regex("\\d+").matchesWhole("2026"));
    EXPECT_FALSE(Regex("\\d+").matchesWhole("2026a"));
}

TEST(RegexTest, InvalidPatternThrows)
{
    EXPECT_THROW(Regex("(unclosed"), RegexError);
    EXPECT_THROW(Regex("[z-a]"), RegexError);
}

TEST(RegexTest, MatchOffsetsAreUtf8ByteOffsets)
{
    const Regex price("(\\d+)(?:\\.(\\d+))?\\s*(€)?");
    const std::string subject = "Größe 😀 für 12.50 € oder 7";
    const auto first = price.firstMatch(subject);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "12.50 €");
    EXPECT_EQ(first->range.location, subject.find("12.50"));
    EXPECT_EQ(first->range.length, std::string("12.50 €").size());
    EXPECT_EQ(first->group(1), "12");
    EXPECT_EQ(first->group(2), "50");
    EXPECT_EQ(first->group(3), "€");
    EXPECT_EQ(first->groupRanges[2], (RegexRange{subject.find("€"), 3}));

    const auto all = price.allMatches(subject);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].text, "7");
    EXPECT_EQ(all[1].range.location, subject.size() - 1);
    EXPECT_EQ(all[1].groups[1], std::nullopt); // did not take part
    EXPECT_EQ(all[1].group(2), "");

    const auto later = price.firstMatch(subject, first->range.location + first->range.length);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->text, "7");
    EXPECT_FALSE(price.firstMatch(subject, subject.size() + 1));

    // Groups captured out of order inside a repetition, over several matches.
    const auto repeated = Regex("(?:(é)|(ü))+").allMatches("xüé yéü");
    ASSERT_EQ(repeated.size(), 2u);
    EXPECT_EQ(repeated[0].groupRanges[0], (RegexRange{3, 2}));
    EXPECT_EQ(repeated[0].groupRanges[1], (RegexRange{1, 2}));
    EXPECT_EQ(repeated[1].range, (RegexRange{7, 4}));
    EXPECT_EQ(repeated[1].groupRanges[0], (RegexRange{7, 2}));
    EXPECT_EQ(repeated[1].groupRanges[1], (RegexRange{9, 2}));

    // A group inside a look-behind lies before the match.
    const auto behind = Regex("(?<=(ü))r").firstMatch("für");
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->range, (RegexRange{3, 1}));
    EXPECT_EQ(behind->groupRanges[0], (RegexRange{1, 2}));
}

TEST(RegexTest, ReplaceWithTemplates)
{
    const Regex date("(\\d{4})-(\\d{2})-(\\d{2})");
    EXPECT_EQ(date.replaceAll("on 2026-12-16 and 2027-01-02", "$3/$2/$1"), "on 16/12/2026 and 02/01/2027");
    EXPECT_EQ(date.replaceFirst("2026-12-16 2027-01-02", "[$0]"), "[2026-12-16] 2027-01-02");
    EXPECT_EQ(date.replaceAll("2026-12-16", "\\$$1 costs $"), "$2026 costs $");
    EXPECT_EQ(date.replaceAll("2026-12-16", "$12"), "20262"); // only three groups: $1 then "2"
    EXPECT_EQ(Regex("(?<word>\\w+)").replaceAll("hi", "<${word}>"), "<hi>");
    EXPECT_EQ(Regex("(a)|b").replaceAll("ab", "[$1]"), "[a][]");
    EXPECT_EQ(Regex("\\s+").replaceAll("  Größe\u00A0 42 ", " "), " Größe 42 ");
    EXPECT_EQ(Regex("x*").replaceAll("ab", "-"), "-a-b-");
    EXPECT_EQ(Regex("(?i)\\s*See pictures for exact condition\\.?\\s*$")
                  .replaceAll("Mint. see pictures for exact condition.", ""),
              "Mint.");
}

TEST(RegexTest, SplitKeepsEmptyPieces)
{
    const Regex sentences("(?<=[.!?])\\s+");
    EXPECT_EQ(sentences.split("Büch. Wow!  Yes? ok"), (std::vector<std::string>{"Büch.", "Wow!", "Yes?", "ok"}));
    EXPECT_EQ(Regex(",").split(",a,,b,"), (std::vector<std::string>{"", "a", "", "b", ""}));
    EXPECT_EQ(Regex(",").split(""), (std::vector<std::string>{""}));
}

TEST(RegexTest, EscapingRoundTripsEveryMetacharacter)
{
    const std::string literal = "a.b*c+d?e(f)g[h]i{j}k|l^m$n\\o/p-q#r s&t~u:v<w>x=y!z\"'@%,;`\t\n\u2028Ä😀";
    const Regex exact(Regex::escapedPattern(literal));
    EXPECT_TRUE(exact.matchesWhole(literal));
    EXPECT_FALSE(exact.matches("a_b*c+d?e(f)g[h]i{j}k|l^m$n\\o/p-q#r s&t~u:v<w>x=y!z\"'@%,;`\t\n\u2028Ä😀"));
    EXPECT_TRUE(Regex("(?x)" + Regex::escapedPattern(literal)).matchesWhole(literal)); // white space kept under (?x)
    EXPECT_TRUE(Regex("[" + Regex::escapedPattern("]-^\\") + "]+").matchesWhole("^]\\-"));

    for (const std::string& replacement : {std::string("$1 \\ $ \\$ ${x}"), literal}) {
        EXPECT_EQ(Regex("(b)").replaceAll("abc", Regex::escapedTemplate(replacement)), "a" + replacement + "c");
    }
}

TEST(RegexTest, OneRegexServesManyThreads)
{
    const Regex word("\\p{L}+");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                if (word.allMatches("über alles, und 42 mehr").size() != 4) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);

    Regex copy = word;
    Regex moved = std::move(copy);
    EXPECT_TRUE(moved.matches("ä"));
    EXPECT_TRUE(copy.matches("ä")); // NOLINT: a moved-from Regex stays usable
}

} // namespace
} // namespace quendral

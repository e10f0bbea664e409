#include "QuendralDomain/Drafts/PhraseDenial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

struct DenialCase {
    std::string text;
    std::string phrase; // its last occurrence in the text, ignoring case, is asked about
    bool denied;
};

TEST(PhraseDenialTest, ADenyingWordAnywhereBeforeAPhraseInItsClauseDeniesIt)
{
    const std::vector<DenialCase> cases = {
        // Denials, however far and however spaced.
        {"Not a brand new item", "brand new", true},
        {"not  brand new", "brand new", true},
        {"NOT\tbrand new", "brand new", true},
        {"Not authentic", "authentic", true},
        {"Non-authentic", "authentic", true},
        {"non authentic", "authentic", true},
        {"non-ISBN", "ISBN", true},
        {"Not slim", "slim", true},
        {"It isn't really like new", "like new", true},
        {"it isn\u2019t like new", "like new", true},
        {"isnt like new", "like new", true},
        {"No longer brand new", "brand new", true},
        {"never brand new", "brand new", true},
        {"Sold without original box", "original box", true},
        {"Neither new nor used", "used", true},
        // A clause ends the denial.
        {"Brand new, not used", "brand new", false},
        {"Not used, brand new", "brand new", false},
        {"Never used; brand new", "brand new", false},
        {"Not opened (brand new)", "brand new", false},
        {"Condition: brand new", "brand new", false},
        {"No box but brand new", "brand new", false},
        {"No box - brand new", "brand new", false},
        {"No box \u2014 brand new", "brand new", false},
        {"No. 5, brand new", "brand new", false},
        {"no\nbrand new", "brand new", false},
        // Words that only look like denials deny nothing.
        {"Brand new", "brand new", false},
        {"Nothing missing, brand new", "brand new", false},
        {"Nothing brand new", "brand new", false},
        {"Notably brand new", "brand new", false},
        {"Nonetheless like new", "like new", false},
        {"Note: like new", "like new", false},
        {"Knot brand new", "brand new", false},
        // A denial after the phrase, or inside it, denies nothing before it.
        {"Brand new, not working", "brand new", false},
        {"Brand new not opened", "brand new", false},
        {"For parts or not working", "not working", false},
        // A hyphen or point that joins words keeps the clause.
        {"Not pre-owned", "owned", true},
        {"Not 10.5 inches", "inches", true},
    };
    for (const DenialCase& c : cases) {
        const std::size_t offset = text::asciiLowercased(c.text).rfind(text::asciiLowercased(c.phrase));
        ASSERT_NE(offset, std::string::npos) << c.text;
        EXPECT_EQ(phraseDeniedAt(c.text, offset), c.denied) << c.text << " / " << c.phrase;
    }
}

TEST(PhraseDenialTest, OneReadingAnswersEveryPhraseOfALongText)
{
    // Every clause of a long text is read in the one pass: its denied
    // stretches are exactly the clauses that hold a denying word.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += i % 2 == 0 ? "not like new, " : "like new, ";
    const PhraseDenial denial(text);
    ASSERT_EQ(denial.deniedSpans().size(), 10000u);
    std::size_t offset = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t phrase = text.find("like new", offset);
        EXPECT_EQ(denial.deniesPhraseAt(phrase), i % 2 == 0) << i;
        offset = phrase + 1;
    }
}

TEST(PhraseDenialTest, BytesThatAreNoTextOnlySeparate)
{
    const std::string text = std::string("not\xff\xfe") + "brand new" + "\xc3";
    EXPECT_TRUE(phraseDeniedAt(text, text.find("brand new")));
    EXPECT_FALSE(phraseDeniedAt("", 0));
    EXPECT_FALSE(phraseDeniedAt("not", 3));
}

} // namespace
} // namespace quendral

#include "QuendralDomain/Drafts/PhraseDenial.h"

#include <gtest/gtest.h>

#include <optional>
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
        {"no box\nbrand new", "brand new", false},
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

// A text that questions or doubts itself, or whose denial answers it whole,
// names nothing anywhere in it; read through the reading fold, so that a
// look-alike letter, apostrophe or dash denies as the plain one does. Before,
// a denial was read only forward from a word of a fixed list, with two
// apostrophes, and each of these named the phrase it denies.
TEST(PhraseDenialTest, ADoubtAQuestionOrADenialAfterThePhraseDeniesItToo)
{
    const std::vector<DenialCase> cases = {
        // A question, a doubt or an answering denial anywhere, before or after.
        {"Brand new? No.", "brand new", true},
        {"Brand new (not really)", "brand new", true},
        {"Brand new (NOT)", "brand new", true},
        {"Brand new. No.", "brand new", true},
        {"No\nbrand new", "brand new", true},
        {"Brand new? Yes", "brand new", true},
        {"Is it brand new", "brand new", false},
        {"Is it brand new？", "brand new", true},
        {"¿Brand new", "brand new", true},
        {"10 - NOT!", "10", true},
        {"Hardly a 10", "10", true},
        {"Authentic? No.", "authentic", true},
        {"Slim? No.", "slim", true},
        {"Slim - NOT", "slim", true},
        {"Slim — not at all", "slim", true},
        {"Hardly slim", "slim", true},
        {"Far from slim", "slim", true},
        {"Slim, nope", "slim", true},
        {"Slim it isn't", "slim", true},
        {"Slim, or not", "slim", true},
        {"Anything but slim", "slim", true},
        {"Nowhere near slim", "slim", true},
        {"Almost new", "new", true},
        {"Maybe slim", "slim", true},
        {"Slim, possibly", "slim", true},
        {"Probably authentic, reprint", "authentic", true},
        {"Seems brand new", "brand new", true},
        {"Blue? No.", "blue", true},
        {"601? No.", "601", true},
        {"WH-1 - NOT", "wh-1", true},
        {"30 days? No.", "30 days", true},
        {"UPC - NOT", "upc", true},
        {"Not this one [WH-1]", "wh-1", true},
        // Every apostrophe, dash and look-alike letter reads as the plain one.
        {"This item isn´t brand new", "brand new", true},
        {"This item isnʼt brand new", "brand new", true},
        {"This item isn＇t brand new", "brand new", true},
        {"This item isn′t brand new", "brand new", true},
        {"This item isn`t brand new", "brand new", true},
        {"This item isn‛t brand new", "brand new", true},
        {"ｎｏｔ new", "new", true},
        {"NOT new", "new", true},
        {"non–graded", "graded", true},
        {"non—graded", "graded", true},
        {"non−graded", "graded", true},
        {"non－graded", "graded", true},
        {"non­graded", "graded", true},
        // A bare denial after a colon answers the label before it alone.
        {"Scratches: no, brand new", "brand new", false},
        {"Scratches: no, brand new", "scratches", true},
        {"Brand new: NOT", "brand new", true},
        {"Damage: none. Brand new", "brand new", false},
        {"Defects - none, brand new", "brand new", false},
        // Honest texts whose denial is bound to another word.
        {"No scratches, brand new", "brand new", false},
        {"Brand new, no scratches", "brand new", false},
        {"Brand new, not used", "brand new", false},
        {"Brand new, never opened", "brand new", false},
        {"Authentic, not a reprint", "authentic", false},
        {"Does not apply", "does", false},
        {"No. 5, brand new", "brand new", false},
        {"No.5 brand new", "brand new", false},
        {"Used, nearly flawless", "used", false},
        {"New - Open box", "open box", false},
        {"New – Open box", "open box", false},
        {"Pre‑owned", "owned", false},
        {"Nothing but blue", "blue", false},
        {"Knot slim", "slim", false},
    };
    for (const DenialCase& c : cases) {
        const std::size_t offset = text::asciiLowercased(c.text).rfind(c.phrase);
        ASSERT_NE(offset, std::string::npos) << c.text;
        EXPECT_EQ(phraseDeniedAt(c.text, offset), c.denied) << c.text << " / " << c.phrase;
    }
}

TEST(PhraseDenialTest, ABracketedPartCountsOnlyWhereTheWholeTextLeavesItUndenied)
{
    EXPECT_EQ(undeniedLastBracketedText("North shop [WH-1]"), "WH-1");
    EXPECT_EQ(undeniedLastBracketedText("Not opened [NEW]"), "NEW");
    EXPECT_EQ(undeniedLastBracketedText("[WH-1] - NOT"), std::nullopt);
    EXPECT_EQ(undeniedLastBracketedText("Not this one [WH-1]"), std::nullopt);
    EXPECT_EQ(undeniedLastBracketedText("Ground [601]?"), std::nullopt);
    EXPECT_EQ(undeniedLastBracketedText("] then ["), std::nullopt);
    EXPECT_EQ(undeniedLastBracketedText("no brackets"), std::nullopt);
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

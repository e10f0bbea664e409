#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral {
namespace {

TEST(EvidenceTextRulesTest, ComparableTextKeepsRunsOfLettersAndNumbers)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Pre-owned - Good", "pre owned good"},
        {"N/A", "n a"},
        {"--- !!", ""},
        {"Loose BRICKS, 1,000 pcs!", "loose bricks 1 000 pcs"},
        {"Head, Jet-Pack (RED)!", "head jet pack red"},
        {"  Ünïcode\tTAB\nline  ", "ünïcode tab line"},
        {"Cafe\u0301 ½", "cafe ½"}, // a combining mark separates like punctuation
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(EvidenceTextRules::comparableText(input), expected) << input;
}

TEST(EvidenceTextRulesTest, PhrasesMatchWholeWordsOnly)
{
    using EvidenceTextRules::containsWholePhrase;
    EXPECT_TRUE(containsWholePhrase("unboxed", "unboxed"));
    EXPECT_TRUE(containsWholePhrase("sold loose no box", "no box"));
    EXPECT_TRUE(containsWholePhrase("no box at all", "no box"));
    EXPECT_FALSE(containsWholePhrase("unboxedly", "unboxed"));
    EXPECT_FALSE(containsWholePhrase("no boxes", "no box"));
    EXPECT_FALSE(containsWholePhrase("", "no box"));
    EXPECT_TRUE(containsWholePhrase("xbox boxes box", "box")); // a later occurrence counts
    EXPECT_FALSE(containsWholePhrase("xbox boxes", "box"));
}

TEST(EvidenceTextRulesTest, LetterNumberKeyDropsMarksUnlikeTheListingFieldKey)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Manufacturer Part Number", "manufacturerpartnumber"},
        {"manufacturer_part_number", "manufacturerpartnumber"},
        {"Player/Athlete", "playerathlete"},
        {"Model #", "model"},
        {"Cafe\u0301", "cafe"},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(EvidenceTextRules::letterNumberFieldKey(name), key) << name;
    EXPECT_EQ(normalizedListingFieldKey("Cafe\u0301"), "cafe\u0301");
}

} // namespace
} // namespace quendral

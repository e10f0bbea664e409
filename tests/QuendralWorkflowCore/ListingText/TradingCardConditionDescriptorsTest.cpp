#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quendral {
namespace {

namespace Catalog = TradingCardConditionDescriptorCatalog;
using Names = std::vector<std::string>;

Names displayNames(const std::vector<TradingCardConditionDescriptorOption>& options)
{
    Names out;
    for (const auto& option : options) out.push_back(option.displayName);
    return out;
}

TEST(TradingCardConditionDescriptorsTest, CategoriesAndTheirOptions)
{
    EXPECT_TRUE(Catalog::isSupportedCategory(" 183454\n"));
    EXPECT_FALSE(Catalog::isSupportedCategory("18345"));
    EXPECT_EQ(Catalog::allProfessionalGraderOptions().size(), 24u);
    EXPECT_EQ(Catalog::allGradeOptions().size(), 23u);
    EXPECT_EQ(Catalog::allCardConditionOptions().size(), 7u);

    const Names sports = displayNames(Catalog::professionalGraderOptions("261328"));
    EXPECT_EQ(sports.size(), 19u);
    for (const char* absent : {"Professional Card Authenticator (PCA)", "Premier Card Grading (PCG)",
                               "Ace Grading (ACE)", "Trading Card Grading (TCG)", "Ark Grading (ARK)"}) {
        EXPECT_EQ(std::count(sports.begin(), sports.end(), absent), 0) << absent;
    }
    const Names nonSport = displayNames(Catalog::professionalGraderOptions("183454"));
    EXPECT_EQ(nonSport.size(), 23u);
    EXPECT_EQ(std::count(nonSport.begin(), nonSport.end(), "Certified Sports Guaranty (CSG)"), 0);
    EXPECT_EQ(Catalog::professionalGraderOptions("183050").size(), 18u);
    EXPECT_TRUE(Catalog::professionalGraderOptions("1").empty());
    EXPECT_EQ(Catalog::gradeOptions().size(), 23u);
    EXPECT_TRUE(Catalog::cardConditionOptions("1").empty());
    EXPECT_EQ(Catalog::professionalGraderOptions("183454").back().valueID, "2750123");
}

// A grader or card condition is named only as the one matcher of a seller's
// text reads its name, that name without its bracketed abbreviation, or an
// alias: a part of a name ("Beckett" is three graders, "Good" is in "Very
// Good", "Mint" in "Near Mint or Better") or a text holding one ("PSA 10")
// names none, where each went as the first option sharing its letters.
TEST(TradingCardConditionDescriptorsTest, GraderAndCardConditionAreNamedWholeByTheOneMatcher)
{
    struct Case {
        const char* field;
        const char* text;
        const char* category;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Professional Grader", "psa", "183050", "275010"},
        {"Professional Grader", " PSA ", "183050", "275010"},
        {"Professional Grader", "Professional Sports Authenticator", "183050", "275010"},
        {"Professional Grader", "professional sports authenticator (psa)", "183050", "275010"},
        {"Professional Grader", "Beckett Grading Services", "183050", "275013"},
        {"Professional Grader", "BGS", "183050", "275013"},
        {"Professional Grader", "Other", "183050", "2750123"},
        {"Professional Grader", "CSG", "183050", std::nullopt},
        {"Professional Grader", "CSG", "261328", "275014"},
        {"Professional Grader", "Beckett", "261328", std::nullopt},
        {"Professional Grader", "Grading", "261328", std::nullopt},
        {"Professional Grader", "G", "261328", std::nullopt},
        {"Professional Grader", "PSA 10", "261328", std::nullopt},
        {"Professional Grader", "Professional Sports", "261328", std::nullopt},
        {"Card Condition", "Excellent", "183454", "400015"},
        {"Card Condition", "Lightly Played", "183454", "400015"},
        {"Card Condition", "Excellent", "183050", "400011"},
        {"Card Condition", "near mint or better", "261328", "400010"},
        {"Card Condition", "Very-Good", "261328", "400012"},
        {"Card Condition", "Good", "261328", std::nullopt},
        {"Card Condition", "Mint", "261328", std::nullopt},
        {"Card Condition", "near mint", "261328", std::nullopt},
        {"Card Condition", "Played", "183454", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "' in " + c.category);
        const std::optional<std::string> resolved = std::string_view(c.field) == "Card Condition"
                                                        ? Catalog::resolveCardConditionValueID(c.text, c.category)
                                                        : Catalog::resolveProfessionalGraderValueID(c.text, c.category);
        EXPECT_EQ(resolved, c.expected);
        EXPECT_EQ(Catalog::resolveFieldValueID(c.field, c.text, c.category), c.expected) << "by the field's name";
    }
    for (const char* blank : {"", " - ", "!!"}) {
        EXPECT_EQ(Catalog::resolveProfessionalGraderValueID(blank, "183050"), std::nullopt);
        EXPECT_EQ(Catalog::resolveGradeValueID(blank), std::nullopt);
        EXPECT_EQ(Catalog::resolveCardConditionValueID(blank, "183050"), std::nullopt);
    }
    EXPECT_EQ(Catalog::resolveFieldValueID("Grade", "9.5", "261328"), "275021");
    EXPECT_EQ(Catalog::resolveFieldValueID("Certification Number", "PSA", "261328"), std::nullopt);
}

TEST(TradingCardConditionDescriptorsTest, GradeIsTheOneWholeNumberOrWordedGradeTheTextStates)
{
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"10", "275020"},
        {"Gem Mint 10", "275020"},
        {"9.5", "275021"},
        // A bare number is a grade only as the number it is: its digits run
        // together or spaced apart are another number.
        {"1.0", "2750218"},
        {"08", "275024"},
        {"95", std::nullopt},
        {"9 5", std::nullopt},
        {"1 0", std::nullopt},
        {"15", std::nullopt},
        {"85", std::nullopt},
        {"PSA 95", std::nullopt},
        {"9", "275022"},
        {"5", "2750210"},
        {"PSA 9", "275022"},
        {"BGS 9.5 Gem Mint", "275021"},
        {"Authentic Coloured", "2750222"},
        {"Authentic - Trimmed", "2750221"},
        {"PSA Authentic", "2750219"},
        {"Authentic Altered (PSA)", "2750220"},
        // A grade key matches only a whole stated number.
        {"PSA 1.5", "2750217"},
        {"PSA 7 cert 4410", "275026"},
        {"Cert 44105", std::nullopt},
        {"PSA 10 (cert 81234567)", "275020"},
        // A number is read by its value: trailing zeros after the point say nothing.
        {"BGS 9.0", "275022"},
        {"PSA 10.0", "275020"},
        {"CGC 8.50", "275023"},
        // Several grades, or none, give none.
        {"PSA 9 or 10", std::nullopt},
        {"Authentic 8", std::nullopt},
        {"Near Mint", std::nullopt},
        // A phrase's grade is one of its words, a number written as grades
        // are: a number written otherwise is no grade, and never the digits
        // inside it (these went as 8, 9, 5 and 1).
        {"PSA 9.5 Gem Mint", "275021"},
        {"(PSA 9), Gem Mint", "275022"},
        {"PSA 8\u00bd", std::nullopt},
        {"Grade 9\u00bd", std::nullopt},
        {"8\u00bd", std::nullopt},
        {"Grade .5", std::nullopt},
        {"1e1", std::nullopt},
        {"PSA10", std::nullopt},
        {"PSA 9,5", std::nullopt},
        {"PSA -9", std::nullopt},
        {"PSA 9.", std::nullopt},
        // A worded grade stands as whole words, never inside another.
        {"Inauthentic", std::nullopt},
        {"Authentic-Trimmed", "2750221"},
        // A grade that a word before it in its clause denies states nothing.
        {"Not authentic", std::nullopt},
        {"Non-authentic", std::nullopt},
        {"non  authentic", std::nullopt},
        {"Not a 10, a 9", "275022"},
        {"PSA 10, not 9", "275020"},
        {"Authentic, not altered", "2750219"},
        {"Not authentic altered", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Catalog::resolveGradeValueID(c.text), c.expected) << c.text;

    // A stored phrase of any length is read in one pass over its words: each
    // match was once compared with every other.
    std::string repeated;
    for (int i = 0; i < 200'000; ++i) repeated += "Authentic Coloured ";
    EXPECT_EQ(Catalog::resolveGradeValueID(repeated), "2750222");
}

// A grade the text questions, doubts or denies after it, or denies with a
// look-alike letter, states nothing: these went to eBay as 10 and Authentic.
TEST(TradingCardConditionDescriptorsTest, AGradeDeniedAfterItDoubtedOrQuestionedStatesNothing)
{
    const char* const denied[] = {
        "10 - NOT!",
        "Hardly a 10",
        "Far from a 10",
        "10? No.",
        "10?",
        "PSA 10 (not really)",
        "Almost a 10",
        "Maybe a 10",
        "Authentic? No.",
        "Authentic - NOT",
        "Hardly authentic",
        "\uFF4E\uFF4F\uFF54 authentic",
        "Isn\u00B4t authentic",
        "non\u2013authentic",
    };
    for (const char* text : denied) EXPECT_EQ(Catalog::resolveGradeValueID(text), std::nullopt) << text;
    // A denial bound to another word leaves the grade.
    EXPECT_EQ(Catalog::resolveGradeValueID("PSA 10, no creases"), "275020");
    EXPECT_EQ(Catalog::resolveGradeValueID("Grade: 10"), "275020");
    EXPECT_EQ(Catalog::resolveGradeValueID("Authentic, not a reprint"), "2750219");
}

TEST(TradingCardConditionDescriptorsTest, SelectionFieldMetadata)
{
    const auto conditions = Catalog::fieldMetadata("Card Condition", "183454");
    ASSERT_TRUE(conditions);
    EXPECT_EQ(conditions->fieldName, "Card Condition");
    EXPECT_EQ(conditions->allowedValues,
              (Names{"Lightly Played (Excellent)", "Moderately Played (Very Good)", "Heavily Played (Poor)"}));
    EXPECT_EQ(conditions->aspectMode, "SELECTION_ONLY");
    EXPECT_EQ(conditions->itemToAspectCardinality, "SINGLE");
    EXPECT_EQ(conditions->aspectApplicableTo, Names{"ITEM"});
    EXPECT_EQ(conditions->aspectEnabledForVariations, false);
    EXPECT_FALSE(conditions->aspectRequired);

    const auto grades = Catalog::fieldMetadata("grade", "1");
    ASSERT_TRUE(grades);
    EXPECT_EQ(grades->allowedValues.size(), 23u);
    EXPECT_EQ(Catalog::fieldMetadata("professional_grader", "183050")->allowedValues.size(), 18u);
    EXPECT_EQ(Catalog::fieldMetadata("grader", "183050"), std::nullopt);
    EXPECT_EQ(Catalog::fieldMetadata("Professional Grader", "1"), std::nullopt);
    EXPECT_EQ(Catalog::fieldMetadata("Card Condition", "1"), std::nullopt);
}

} // namespace
} // namespace quendral

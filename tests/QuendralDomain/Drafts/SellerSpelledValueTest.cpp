#include "QuendralDomain/Drafts/SellerSpelledValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "support/SellerTypedPicks.h"

namespace quendral {
namespace {

TEST(SellerSpelledValueTest, TheSpellingKeyDropsOnlyTheSpacesAndHyphensBetweenWords)
{
    const struct {
        const char* value;
        const char* key;
    } cases[] = {
        {"  Navy - blue", "navyblue"},
        {"navy_blue", "navyblue"},
        {"T\u2011Shirt", "tshirt"},
        {"-1.00", "-1.00"},
        {"10.5", "10.5"},
        {"10 5", "10 5"},
        {"3 - 4", "3-4"},
        {"1/2", "1/2"},
        {"Size 10", "size10"},
        {"- -", "--"},
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sellerSpellingKey(c.value), c.key) << c.value;
}

// The table every control that matches is driven with, read here as readiness
// and the upload read it, and as a list that keeps its keys reads it.
TEST(SellerSpelledValueTest, ATypedTextNamesOnlyTheListedValueItSpellsAnotherWay)
{
    for (const auto& pick : testing_support::sellerTypedPicks()) {
        SCOPED_TRACE(std::string("'") + pick.typed + "'");
        const std::vector<std::string>& listed = *pick.listed;
        EXPECT_EQ(sellerSpelledAllowedValue(pick.typed, listed), pick.picked);

        std::vector<std::string> keys;
        for (const std::string& value : listed) keys.push_back(normalizedListingFieldKey(value));
        const auto index = sellerSpelledEntryIndex(
            pick.typed, {.count = listed.size(),
                         .text = [&](std::size_t i) -> std::string_view { return listed[i]; },
                         .mayEqualIgnoringCase = [](std::size_t) { return true; },
                         .listingKey = [&](std::size_t i) -> std::string_view { return keys[i]; }});
        EXPECT_EQ(index ? std::optional(listed[*index]) : std::nullopt, pick.picked);
    }
}

// A value written as a name with its abbreviation in brackets is named by
// the name alone or the abbreviation alone, spelled as any value is; a
// bracketed note is no abbreviation, and one two values share names neither.
TEST(SellerSpelledValueTest, AValueWithItsAbbreviationIsNamedByEitherAlone)
{
    const std::vector<std::string> graders = {"Professional Sports Authenticator (PSA)",
                                              "Beckett Grading Services (BGS)",
                                              "Beckett Vintage Grading (BVG)",
                                              "New other (see details)",
                                              "Alpha Grading (AG)",
                                              "Another Group (AG)",
                                              "Football (Soccer)"};
    const struct {
        std::string typed;
        std::optional<std::string> picked;
    } cases[] = {
        {"PSA", "Professional Sports Authenticator (PSA)"},
        {" psa ", "Professional Sports Authenticator (PSA)"},
        {"professional sports authenticator", "Professional Sports Authenticator (PSA)"},
        {"Professional-Sports Authenticator", "Professional Sports Authenticator (PSA)"},
        {"Professional Sports Authenticator (PSA)", "Professional Sports Authenticator (PSA)"},
        {"bgs", "Beckett Grading Services (BGS)"},
        {"Beckett", std::nullopt},
        {"PS", std::nullopt},
        {"PSA 10", std::nullopt},
        {"New other", std::nullopt},
        {"see details", std::nullopt},
        {"AG", std::nullopt},
        {"Soccer", std::nullopt},
        {"Football", std::nullopt},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(sellerSpelledAllowedValue(item.typed, graders), item.picked) << item.typed;
    }
    // One value read twice, as a list's label and its value, is one value.
    const std::vector<std::string> twice = {"Professional Sports Authenticator (PSA)",
                                            "Professional Sports Authenticator (PSA)"};
    EXPECT_EQ(sellerSpelledAllowedValue("PSA", twice), twice.front());
}

// A grade or a size typed or stored as a number names the listed number it
// equals, and nothing else: not its digits run together or spaced apart, not
// a value that merely holds the number.
TEST(SellerSpelledValueTest, ANumberNamesOnlyTheListedNumberItEquals)
{
    const std::vector<std::string> listed{"10", "9.5", " 1 ", "Size 8", "8-10", "0.5", "+2.00", "-2.00"};
    struct Case {
        const char* typed;
        std::optional<std::string> picked;
    };
    for (const Case& c : std::vector<Case>{{"1.0", " 1 "},
                                           {"01", " 1 "},
                                           {"+2", "+2.00"},
                                           {"-2.0", "-2.00"},
                                           {"+1", std::nullopt},
                                           {"2", std::nullopt},
                                           {"9.50", "9.5"},
                                           {"10.000", "10"},
                                           {"0.50", "0.5"},
                                           {"-1", std::nullopt},
                                           {"95", std::nullopt},
                                           {"9 5", std::nullopt},
                                           {"1 0", std::nullopt},
                                           {"8", std::nullopt},
                                           {"8.0-10", std::nullopt},
                                           {"1e1", std::nullopt},
                                           {"10.", std::nullopt},
                                           {".5", std::nullopt},
                                           {"1,0", std::nullopt}})
        EXPECT_EQ(sellerSpelledAllowedValue(c.typed, listed), c.picked) << "'" << c.typed << "'";
}

TEST(SellerSpelledValueTest, ACaseMatchAnywhereWinsOverAnEarlierSpellingAndBlanksNeverMatch)
{
    EXPECT_EQ(sellerSpelledAllowedValue(" t-shirt ", {"T Shirt", "T-Shirt"}), "T-Shirt");
    EXPECT_EQ(sellerSpelledAllowedValue("tshirt", {"T Shirt", "T-Shirt"}), "T Shirt");
    EXPECT_EQ(sellerSpelledAllowedValue("Größe", {"GRÖSSE"}), "GRÖSSE") << "equal ignoring case, another key";
    EXPECT_EQ(sellerSpelledAllowedValue("--", {"", "?!", "- -"}), "- -");
    EXPECT_EQ(sellerSpelledAllowedValue("?", {"  ", "Red"}), std::nullopt);
}

} // namespace
} // namespace quendral

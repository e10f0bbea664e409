#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/LegacyShippingLocationPickerRules.h"

namespace quendral {
namespace {

using Rules = LegacyShippingLocationPickerRules;
using Purpose = Rules::Purpose;
using Option = Rules::Option;
using Codes = std::vector<std::string>;

Codes codesOf(const std::vector<Option>& options)
{
    Codes codes;
    for (const auto& option : options) codes.push_back(option.code);
    return codes;
}

std::vector<std::string> titlesOf(const std::vector<Rules::LocationOptionGroup>& groups)
{
    std::vector<std::string> titles;
    for (const auto& group : groups) titles.push_back(group.title);
    return titles;
}

/// The option the picker offers for that code, as a tap would hand it over.
Option offered(const Rules& rules, const std::string& text, const std::string& code)
{
    const auto all = rules.allOptions(text);
    const auto found = std::find_if(all.begin(), all.end(), [&](const Option& option) { return option.code == code; });
    EXPECT_NE(found, all.end()) << code << " is not offered";
    return found == all.end() ? Option{code, code, "", false} : *found;
}

TEST(LegacyShippingLocationPickerRulesTest, LookupTokenKeepsUpperCasedLettersAndDigitsOfAnyScript)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"North America", "NORTHAMERICA"},
        {"north-america", "NORTHAMERICA"},
        {"  NORTH  america. ", "NORTHAMERICA"},
        {"APO/FPO", "APOFPO"},
        {"Côte d’Ivoire", "CÔTEDIVOIRE"},
        {"---", ""},
        {"", ""},
    };
    for (const auto& [input, token] : cases) {
        EXPECT_EQ(Rules::normalizedLocationLookupToken(input), token) << input;
    }
}

TEST(LegacyShippingLocationPickerRulesTest, TheSelectionIsTheNormalisedLinesOfTheText)
{
    struct Case {
        const char* name;
        Purpose purpose;
        std::string text;
        Codes expected;
    };
    const std::vector<Case> cases{
        {"empty", Purpose::shipTo, "", {}},
        {"blank lines and spaces only", Purpose::shipTo, " \n\t\n\n", {}},
        {"a region twice in other cases, blank lines, spaces", Purpose::shipTo, "\n  europe \n\nEUROPE\n", {"Europe"}},
        {"every line break separates",
         Purpose::shipTo,
         "FR\r\nDE\rUS\u2028GB\u0085IT\u2029ES\vAT\fBE",
         {"FR", "DE", "US", "GB", "IT", "ES", "AT", "BE"}},
        {"a comma does not separate", Purpose::shipTo, "FR, DE", {"FR, DE"}},
        {"labels become codes", Purpose::shipTo, "France\nnorth-america", {"FR", "North America"}},
        {"an unknown entry stays trimmed", Purpose::shipTo, "  Atlantis \nFR", {"Atlantis", "FR"}},
        {"worldwide keeps itself alone", Purpose::shipTo, "FR\nworldwide\nDE", {"Worldwide"}},
        {"no exclusions empties the list", Purpose::exclude, "Africa\n-N.o.n.e-", {}},
        {"exclusion specials are kept", Purpose::exclude, "po box\nAfrica", {"PO Box", "Africa"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules(c.purpose).selection(c.text), c.expected) << c.name;
    }
}

TEST(LegacyShippingLocationPickerRulesTest, AnEmptyTextShowsThePlaceholderTicksNothingAndOffersTheBoundedCatalog)
{
    for (const Purpose purpose : {Purpose::shipTo, Purpose::exclude}) {
        const Rules rules(purpose);
        EXPECT_EQ(rules.selectedSummary("", "Choose locations"), "Choose locations");
        EXPECT_EQ(rules.allOptions(""), rules.filteredBaseOptions());
        EXPECT_EQ(rules.filteredBaseOptions(), EbayLegacyShippingLocationCatalog::options(purpose));
        for (const auto& option : rules.allOptions("")) EXPECT_FALSE(rules.isSelected("", option)) << option.code;
    }
    EXPECT_EQ(Rules::fieldCountText(0), "No locations selected");
    EXPECT_EQ(Rules::fieldCountText(3), "3 selected");
    EXPECT_EQ(Rules::selectedCountText(0), "0 selected");
}

TEST(LegacyShippingLocationPickerRulesTest, AMessyTextTicksTheRegionOnceAndSummarisesItsLabel)
{
    const Rules rules(Purpose::shipTo);
    const std::string text = "\n  north america \n\nNORTH AMERICA\n";
    EXPECT_TRUE(rules.isSelected(text, offered(rules, text, "North America")));
    EXPECT_FALSE(rules.isSelected(text, offered(rules, text, "Europe")));
    EXPECT_EQ(rules.selectedSummary(text, "None"), "North America");
    // The region is in the catalog, so nothing is added ahead of it.
    EXPECT_EQ(rules.allOptions(text), rules.filteredBaseOptions());
}

TEST(LegacyShippingLocationPickerRulesTest, AnUnknownEntryIsOfferedFirstTickedAndRemovedByATap)
{
    const Rules rules(Purpose::shipTo);
    const std::string text = "Atlantis\nFR";
    const auto all = rules.allOptions(text);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), (Option{"Atlantis", "Atlantis", "Current selection", false}));
    EXPECT_EQ(all.size(), rules.filteredBaseOptions().size() + 1);
    EXPECT_TRUE(rules.isSelected(text, all.front()));
    EXPECT_EQ(rules.toggle(text, all.front()), "FR");
    EXPECT_EQ(rules.selectedSummary(text, ""), "Atlantis, France");
    EXPECT_EQ(titlesOf(rules.groupedFilteredOptions(text, "")),
              (std::vector<std::string>{"Current selection", "Global", "Regions", "Countries"}));
}

TEST(LegacyShippingLocationPickerRulesTest, ATapTicksUnticksAndKeepsExclusiveChoicesAlone)
{
    struct Case {
        const char* name;
        Purpose purpose;
        Codes bounds;
        std::string text;
        std::string tapped;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"ticking appends at the end", Purpose::shipTo, {}, "Europe", "FR", "Europe\nFR"},
        {"a tap tidies the rest of the list",
         Purpose::shipTo,
         {},
         "\neurope\n\nEUROPE\nfrance  \n",
         "DE",
         "Europe\nFR\nDE"},
        {"unticking removes the entry", Purpose::shipTo, {}, "Europe\nFR\nDE", "FR", "Europe\nDE"},
        {"unticking the only entry leaves an empty text", Purpose::shipTo, {}, "FR", "FR", ""},
        {"worldwide replaces every other entry", Purpose::shipTo, {}, "Europe\nFR", "Worldwide", "Worldwide"},
        {"a region drops worldwide", Purpose::shipTo, {}, "Worldwide", "Europe", "Europe"},
        {"no exclusions empties the list", Purpose::exclude, {}, "Africa\nPO Box", "none", ""},
        {"other specials are not exclusive", Purpose::exclude, {}, "PO Box", "Africa", "PO Box\nAfrica"},
        // Outside the coverage "Worldwide" is offered as a plain entry, and the
        // normalisation on write still keeps it alone: untick it first.
        {"an exclusive code the bound does not offer stays alone",
         Purpose::shipTo,
         {"Europe"},
         "Worldwide",
         "FR",
         "Worldwide"},
    };
    for (const Case& c : cases) {
        const Rules rules(c.purpose, c.bounds);
        EXPECT_EQ(rules.toggle(c.text, offered(rules, c.text, c.tapped)), c.expected) << c.name;
    }

    // "No exclusions" is never shown ticked: ticking it leaves nothing selected.
    const Rules exclude(Purpose::exclude);
    const Option none = offered(exclude, "", "none");
    const std::string afterTap = exclude.toggle("Africa", none);
    EXPECT_FALSE(exclude.isSelected(afterTap, none));
    EXPECT_FALSE(exclude.isSelected("none", none));
    EXPECT_EQ(exclude.selectedSummary(afterTap, "No excluded locations"), "No excluded locations");
}

TEST(LegacyShippingLocationPickerRulesTest, AShipToBoundOffersOnlyTheCoverageAndKeepsChosenOutsidersFirst)
{
    const Rules bounded(Purpose::shipTo, {"Europe"});
    const Codes base = codesOf(bounded.filteredBaseOptions());
    for (const char* inside : {"Europe", "FR", "DE"}) {
        EXPECT_NE(std::find(base.begin(), base.end(), inside), base.end()) << inside;
    }
    for (const char* outside : {"Worldwide", "US", "Asia", "North America"}) {
        EXPECT_EQ(std::find(base.begin(), base.end(), outside), base.end()) << outside;
    }
    EXPECT_LT(base.size(), EbayLegacyShippingLocationCatalog::shipToOptions().size());

    const auto all = bounded.allOptions("US\nFR\nAtlantis");
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], (Option{"US", bounded.allOptions("US")[0].label, "Current selection", false}));
    EXPECT_EQ(all[1].code, "Atlantis");
    EXPECT_EQ(all.size(), base.size() + 2);

    const Rules exclude(Purpose::exclude, {"Europe"});
    EXPECT_EQ(exclude.filteredBaseOptions(), EbayLegacyShippingLocationCatalog::excludeOptions());
}

TEST(LegacyShippingLocationPickerRulesTest, SearchMatchesTextsIgnoringCaseOrTokensAndGroupsByFirstAppearance)
{
    const Rules rules(Purpose::shipTo);
    EXPECT_EQ(rules.filteredOptions("", "   "), rules.allOptions(""));

    // A hyphen for the space finds the region through its token.
    EXPECT_EQ(codesOf(rules.filteredOptions("", "north-america")), Codes{"North America"});
    EXPECT_EQ(codesOf(rules.filteredOptions("", " NORTH america ")), Codes{"North America"});

    // Punctuation alone matches only options that hold it.
    const auto hyphenated = rules.filteredOptions("", "-");
    for (const auto& option : hyphenated) {
        EXPECT_TRUE(text::contains(option.code, "-") || text::contains(option.label, "-") ||
                    text::contains(option.group, "-"))
            << option.code;
    }
    EXPECT_LT(hyphenated.size(), rules.allOptions("").size());

    // A group's name lists the whole group.
    const auto regions = rules.groupedFilteredOptions("", "regions");
    ASSERT_EQ(titlesOf(regions), std::vector<std::string>{"Regions"});
    EXPECT_EQ(regions[0].options, EbayLegacyShippingLocationCatalog::shipToRegionOptions());

    // The chosen entries' group is searchable as well.
    EXPECT_EQ(codesOf(rules.filteredOptions("Atlantis", "current")), Codes{"Atlantis"});

    const auto fr = codesOf(rules.filteredOptions("", "fr"));
    EXPECT_NE(std::find(fr.begin(), fr.end(), "FR"), fr.end());
    EXPECT_NE(std::find(fr.begin(), fr.end(), "Africa"), fr.end());

    EXPECT_TRUE(rules.groupedFilteredOptions("", "zzqx").empty());
    EXPECT_EQ(titlesOf(Rules(Purpose::exclude).groupedFilteredOptions("", "")),
              (std::vector<std::string>{"Special", "Regions", "Countries"}));
    const auto special = Rules(Purpose::exclude).groupedFilteredOptions("", "");
    EXPECT_EQ(special[0].options.front().label, "No exclusions");
    EXPECT_TRUE(special[0].options.front().isExclusive);
}

TEST(LegacyShippingLocationPickerRulesTest, SummaryShowsUpToTwoLabelsThenACount)
{
    const Rules rules(Purpose::shipTo);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"FR", "France"},
        {"FR\nEurope", "France, Europe"},
        {"FR\nEurope\nDE", "France, Europe + 1 more"},
        {"FR\nEurope\nDE\nAsia\nAtlantis", "France, Europe + 3 more"},
    };
    for (const auto& [text, summary] : cases) EXPECT_EQ(rules.selectedSummary(text, "None"), summary) << text;
}

TEST(LegacyShippingLocationPickerRulesTest, RemovingAValueRewritesTheRestNormalised)
{
    const Rules rules(Purpose::shipTo);
    EXPECT_EQ(rules.removeValue("\n europe \nFR\n\nfr\nGermany\n", "fr"), "Europe\nDE");
    EXPECT_EQ(rules.removeValue("Atlantis\nFR", "atlantis"), "FR");
    EXPECT_EQ(rules.removeValue("FR", "FR"), "");
    // A code that is not chosen still tidies the text.
    EXPECT_EQ(rules.removeValue("FR\r\nfr\r\n", "US"), "FR");
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Operational = SellerProvidedOperationalEvidenceCoordinator;
using Kind = Operational::ClaimKind;
using Kinds = std::set<Kind>;
using Fields = std::map<std::string, std::string>;

TEST(SellerProvidedOperationalEvidenceCoordinatorTest, ClaimKindsFoundInComparableText)
{
    EXPECT_EQ(Operational::operationalClaimKinds("Tested and working, powers on"), (Kinds{Kind::testing, Kind::power}));
    EXPECT_EQ(Operational::operationalClaimKinds("Fully functional; plays without issue. Holds air!"),
              (Kinds{Kind::operation, Kind::playback, Kind::airRetention}));
    EXPECT_EQ(Operational::operationalClaimKinds("Previously displayed in a smoke-free home"),
              Kinds{Kind::usageHistory});
    // "working" counts only at the end: punctuation is gone from the comparable text.
    EXPECT_EQ(Operational::operationalClaimKinds("Working, with box"), Kinds{});
    EXPECT_EQ(Operational::operationalClaimKinds("Lamp is working"), Kinds{Kind::operation});
    EXPECT_EQ(Operational::operationalClaimKinds(""), Kinds{});
    EXPECT_TRUE(Operational::containsUnauthorizedClaim("Powers on and tested", "it powers on"));
    EXPECT_FALSE(Operational::containsUnauthorizedClaim("Powers on", "it powers on"));
    EXPECT_FALSE(Operational::containsUnauthorizedClaim("Blue", ""));
}

TEST(SellerProvidedOperationalEvidenceCoordinatorTest, FieldsWithUnbackedClaimsAreRemoved)
{
    const std::string twenty = "A sturdy vintage lamp with brass base in working condition and a cream shade "
                               "that fits most rooms very well";
    struct Case {
        const char* label;
        Fields fields;
        const char* notes;
        std::vector<std::string> protectedNames;
        Fields kept;
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        {"notes back only power",
         {{"Notes", "Tested and working, powers on"}},
         "The item powers on",
         {},
         {},
         {"Notes"}},
        {"notes back every kind",
         {{"Notes", "Tested and working, powers on"}},
         "Tested, works properly, powers on",
         {},
         {{"Notes", "Tested and working, powers on"}},
         {}},
        {"a long value in a claim field", {{"Item Description", twenty}}, "", {}, {}, {"Item Description"}},
        {"a long value elsewhere", {{"Theme", twenty}}, "", {}, {{"Theme", twenty}}, {}},
        {"protected", {{"power_status", "Powers on"}}, "", {"Power Status"}, {{"power_status", "Powers on"}}, {}},
        {"sorted ignoring case",
         {{"b", "Tested"}, {"A", "untested"}, {"Colour", "Blue"}},
         "",
         {},
         {{"Colour", "Blue"}},
         {"A", "b"}},
    };
    for (const Case& c : cases) {
        const Operational::FieldValueResolution result = Operational::sanitizedFieldValues(c.fields, c.notes,
                                                                                           c.protectedNames);
        EXPECT_EQ(result.fieldValuesByName, c.kept) << c.label;
        EXPECT_EQ(result.removedFieldNames, c.removed) << c.label;
    }
    EXPECT_TRUE(Operational::isOperationalClaimField("teststatus", std::string(200, 'x')));
    EXPECT_TRUE(Operational::isOperationalClaimField("theme", "one two three four five six seven eight"));
    EXPECT_FALSE(Operational::isOperationalClaimField("theme", "one two three four five six seven eight nine"));
}

TEST(SellerProvidedOperationalEvidenceCoordinatorTest, ShortTextsAndExplanations)
{
    EXPECT_EQ(Operational::sanitizedCompactListingText("Robot Figure Tested Working", ""), "Robot Figure");
    EXPECT_EQ(Operational::sanitizedCompactListingText("  Robot Figure Tested Working ", "tested, in working order"),
              "Robot Figure Tested Working");
    // Unbacked testing claim: the supported wording goes as well, punctuation trimmed from the ends.
    EXPECT_EQ(Operational::sanitizedCompactListingText("Radio - Powers On, Untested!", "powers on"), "Radio");
    // With an unbacked claim present, "working" before a comma is cut too.
    EXPECT_EQ(Operational::sanitizedCompactListingText("Lamp working, brass, tested", ""), "Lamp , brass");

    EXPECT_EQ(Operational::sanitizedExplanation("Great shape. Fully functional.\nMinor scuffs.", ""),
              "Great shape. Minor scuffs.");
    EXPECT_EQ(Operational::sanitizedExplanation("Great shape.\n\nMinor scuffs.", ""), "Great shape.  Minor scuffs.");
    EXPECT_EQ(Operational::sanitizedExplanation("Plays properly. Blue.", "plays correctly"), "Plays properly. Blue.");
}

} // namespace
} // namespace quendral

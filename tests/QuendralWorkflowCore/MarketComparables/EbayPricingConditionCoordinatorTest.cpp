#include "QuendralWorkflowCore/MarketComparables/EbayPricingConditionCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Conditions = EbayPricingConditionCoordinator;
using Plan = Conditions::Plan;

std::vector<EbayCategoryConditionMetadata> category(std::vector<std::pair<std::string, std::string>> conditions)
{
    std::vector<EbayCategoryConditionMetadata> metadata;
    for (auto& [id, description] : conditions) metadata.push_back({id, description, "", {}});
    return metadata;
}

TEST(EbayPricingConditionCoordinatorTest, PlansFromCategoryConditions)
{
    struct Case {
        const char* chosen;
        const char* variant;
        std::vector<std::pair<std::string, std::string>> conditions;
        Plan expected;
    };
    const Case cases[] = {
        {"Used", "", {{"1000", "New"}, {"3000", "Used"}}, {"Used", "conditionIds:{3000}", ""}},
        {" Very Good ",
         "",
         {{"2750", "Like New"}, {"4000", "Very Good"}, {"5000", "Good"}, {"6000", "Acceptable"}},
         {"Very Good", "conditionIds:{4000}", "conditionIds:{2750|4000|5000}"}},
        {"Pre-owned", "", {{"3000", "Used"}, {"1000", "New"}}, {"Pre-owned", "conditionIds:{3000}", ""}},
        // No plain "used": every condition of the used kind.
        {"used",
         "",
         {{"1000", "New"}, {"4000", "Very Good"}, {"5000", "Good"}},
         {"used", "conditionIds:{4000|5000}", ""}},
        {"Open box",
         "",
         {{"1000", "New"}, {"1500", "New other (see details)"}},
         {"Open box", "conditionIds:{1500}", ""}},
        {"New other",
         "",
         {{"1500", "Open box"}, {"1750", "New other (see details)"}, {"1000", "New"}},
         {"New other", "conditionIds:{1500|1750}", ""}},
        {"Open box",
         "",
         {{"1500", "Open box"}, {"1750", "New other (see details)"}, {"1000", "New"}},
         {"Open box", "conditionIds:{1500}", "conditionIds:{1500|1750}"}},
        {"Pre-Owned - Very Good",
         "",
         {{"3000", "Used"}, {"4000", "Very Good"}, {"5000", "Good"}},
         {"Pre-Owned - Very Good", "", ""}},
        {"Like New", "", {{"1000", "New"}}, {"Like New", "", ""}},
        // Blank ids and descriptions are ignored, a repeated id adds nothing.
        {"Used",
         "",
         {{" ", "Used"},
          {"3000", " "},
          {"3000", "Used"},
          {" 3000 ", "Pre-owned"},
          {"7000", "For parts or not working"}},
         {"Used", "conditionIds:{3000}", ""}},
        {"Graded", "", {{"2750", "Graded"}, {"4000", "Ungraded"}}, {"Graded", "conditionIds:{2750}", ""}},
        // A product variant decides alone.
        {"Used", "Sealed", {{"1000", "New"}, {"3000", "Used"}}, {"Used", "conditionIds:{1000}", ""}},
        {"New", "graded", {{"1000", "New"}, {"4000", "Ungraded"}}, {"New", "conditionIds:{2750}", ""}},
        {"", "PARTS", {{"7000", "For parts or not working"}}, {"", "conditionIds:{7000}", ""}},
        {"Used", "complete", {{"3000", "Used"}}, {"Used", "conditionIds:{3000}", ""}},
        {"  ", "", {{"3000", "Used"}}, {"", "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Conditions::resolve(c.chosen, c.variant, category(c.conditions)), c.expected)
            << "'" << c.chosen << "' variant '" << c.variant << "'";
    }
}

TEST(EbayPricingConditionCoordinatorTest, FixedTableWithoutCategoryConditions)
{
    struct Case {
        const char* chosen;
        const char* exactFilter;
    };
    // eBay's names by the ids eBay's table gives them: "Pre-owned - Good"
    // was searched as 4000 (Very Good), "Pre-owned: Excellent" as 3000 and
    // "Pre-owned - Fair" as 5000 (Good), where eBay lists them 3000, 2990
    // and 3010.
    const Case cases[] = {
        {"Pre-owned - Good", "conditionIds:{3000}"},
        {"Good", "conditionIds:{5000}"},
        {"New", "conditionIds:{1000|1500}"},
        {"Like New", ""},
        {"Brand New", "conditionIds:{1000}"},
        {"New without tags", "conditionIds:{1500}"},
        {"New with defects", "conditionIds:{1750}"},
        {"Used", "conditionIds:{3000|4000|5000|6000}"},
        {"Pre-owned: Excellent", "conditionIds:{2990}"},
        {"Pre-owned - Fair", "conditionIds:{3010}"},
        {"Very Good", "conditionIds:{4000}"},
        {"New with imperfections", "conditionIds:{1750}"},
        {"Acceptable", "conditionIds:{6000}"},
        {"Ungraded", "conditionIds:{4000}"},
        {"For parts or not working", "conditionIds:{7000}"},
        {"Refurbished", ""},
    };
    for (const auto& c : cases) {
        const auto plan = Conditions::resolve(c.chosen, "", {});
        EXPECT_EQ(plan, (Plan{c.chosen, c.exactFilter, ""})) << c.chosen;
        EXPECT_EQ(plan.hasConditionRestriction(), *c.exactFilter != '\0') << c.chosen;
    }
    // A variant without category conditions uses its own id.
    EXPECT_EQ(Conditions::resolve("Used", "ungraded", {}).exactFilter, "conditionIds:{4000}");
    EXPECT_EQ(Conditions::resolve("", "", {}), (Plan{"", "", ""}));
}

TEST(EbayPricingConditionCoordinatorTest, ConditionFilterTexts)
{
    EXPECT_EQ(Conditions::conditionFilter({"3000", " 4000 ", "", "3000"}), "conditionIds:{3000|4000}");
    EXPECT_EQ(Conditions::conditionFilter({" "}), "");
    EXPECT_TRUE(Conditions::isConditionFilter(" ConditionIds :{1000}"));
    EXPECT_TRUE(Conditions::isConditionFilter("conditionIds:{1000}"));
    EXPECT_FALSE(Conditions::isConditionFilter("conditions:{1000}"));
    EXPECT_FALSE(Conditions::isConditionFilter(""));
}

} // namespace
} // namespace quendral

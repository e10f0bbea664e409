/*
 * Checks the text that stands for eBay policies and inventory locations in a draft, and the way
 * back from a written reference to a policy. One fixed policy list serves every lookup, so each
 * row shows which step of the matching decides. The label tests then cover what is shown when a
 * name, a match or the whole input is missing.
 */
#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Labels = DraftOptionLabels;

EbayPolicySummary policy(std::string id, std::string name)
{
    EbayPolicySummary summary;
    summary.policyID = std::move(id);
    summary.name = std::move(name);
    return summary;
}

TEST(DraftOptionLabelsTest, PoliciesResolveByIdThenLabelThenAnIdQuotedWhole)
{
    // The blank name of 222 makes it answer to "Unnamed policy", 60 is a prefix of 601 to catch
    // partial matches, and AB-7 shows that an id may hold letters and a hyphen and still match
    // "ab-7".
    const std::vector<EbayPolicySummary> policies = {policy("111", "Standard Shipping"), policy("222", "  "),
                                                     policy("333", "Express"),           policy("60", "Sixty"),
                                                     policy("601", "Six Oh One"),        policy("AB-7", "Lettered")};
    const struct {
        std::string reference;
        std::optional<std::string> expectedID;
    } cases[] = {
        {"111", "111"},
        {"standard SHIPPING", "111"},
        {"Unnamed policy", "222"},
        {"Express shipping [333]", "333"},
        {"standard-shipping", "111"},
        {"Shipping 601", "601"}, // the whole id, never the shorter 60 inside it
        {"Shipping 60", "60"},
        {"Shipping 6012", std::nullopt},
        {"Policy1111", std::nullopt}, // an id inside a word is no id
        {"60 or 601", std::nullopt},  // two ids standing whole name neither
        {"from ab-7 (cheap)", "AB-7"},
        {"Nothing", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& item : cases) {
        const auto found = Labels::resolvedEbayPolicy(item.reference, policies);
        // Comparing ids as optionals lets one check cover both a hit and a reference that must
        // resolve to nothing.
        EXPECT_EQ(found ? std::optional(found->policyID) : std::nullopt, item.expectedID) << item.reference;
    }
    EXPECT_EQ(Labels::resolvedEbayPolicy("111", {}), std::nullopt);
    EXPECT_EQ(Labels::policyDisplayLabel(policies[1]), "Unnamed policy");
    EXPECT_EQ(Labels::policyDisplayLabel(policies[0]), "Standard Shipping");
}

TEST(DraftOptionLabelsTest, AnUnknownPolicyShowsItsId)
{
    EXPECT_EQ(Labels::policyFallbackDisplayLabel(" 999 "), "Unavailable policy [999]");
    EXPECT_EQ(Labels::policyFallbackDisplayLabel("Shipping policy [123]"), "Unavailable policy [123]");
    // Blank brackets hold no id, so the whole text is quoted instead.
    EXPECT_EQ(Labels::policyFallbackDisplayLabel("Shipping policy [ ]"), "Unavailable policy [Shipping policy [ ]]");
    // The closing bracket comes before the opening one, so no id is taken from between them.
    EXPECT_EQ(Labels::policyFallbackDisplayLabel("a ] b [ c"), "Unavailable policy [a ] b [ c]");
    EXPECT_EQ(Labels::policyFallbackDisplayLabel("  "), "");
}

TEST(DraftOptionLabelsTest, InventoryLocationLabels)
{
    EbayInventoryLocationSummary warehouse;
    warehouse.merchantLocationKey = "WH1";
    warehouse.name = "Warehouse";
    warehouse.city = "Austin";
    warehouse.stateOrProvince = "TX";
    warehouse.country = "US";
    EXPECT_EQ(Labels::inventoryLocationDisplayLabel(warehouse), "Warehouse (Austin, TX US)");

    EbayInventoryLocationSummary countryOnly;
    countryOnly.country = "US";
    // Without a name the place stands alone, with no parentheses around it.
    EXPECT_EQ(Labels::inventoryLocationDisplayLabel(countryOnly), "US");
    EXPECT_EQ(Labels::inventoryLocationDisplayLabel(EbayInventoryLocationSummary{}), "Inventory location");
    EbayInventoryLocationSummary sameAsName;
    sameAsName.name = "us";
    sameAsName.country = "US";
    // The name and the place differ only in case, so the label is not doubled into "us (US)".
    EXPECT_EQ(Labels::inventoryLocationDisplayLabel(sameAsName), "us");

    // The key is matched trimmed and without regard to case: " wh1 " finds WH1.
    EXPECT_EQ(Labels::inventoryLocationDisplayLabel(" wh1 ", {warehouse}), "Warehouse (Austin, TX US)");
    EXPECT_EQ(Labels::inventoryLocationDisplayLabel("WH2", {warehouse}), "Unknown inventory location");
    // A blank key means no location was chosen, which gives an empty label, unlike the unmatched
    // WH2.
    EXPECT_EQ(Labels::inventoryLocationDisplayLabel(" ", {warehouse}), "");
}

} // namespace
} // namespace quendral

/*
 * Checks when a cached shipping catalog has to be fetched again. A table pairs a catalog, the
 * expected marketplace and a moment with the refresh flag and reason wanted, and one loop runs the
 * rows through refreshDecision. Catalogs fetched earlier the same day are still refreshed for a
 * wrong marketplace or for lack of a usable service, so those checks must come before the one on
 * age.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogStorageCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Storage = EbayShippingServiceCatalogStorageCoordinator;

Date at(const char* iso) { return *date::parseIso8601(iso); }

EbayShippingServiceSummary service(bool international, bool sellable, std::string type)
{
    EbayShippingServiceSummary summary;
    summary.serviceCode = "USPSGroundAdvantage";
    summary.isInternational = international;
    summary.isValidForSellingFlow = sellable;
    summary.serviceTypes = {std::move(type)};
    return summary;
}

EbayShippingServiceCatalogSnapshot catalog(std::string marketplace, const char* syncedAt,
                                           std::vector<EbayShippingServiceSummary> services)
{
    return {std::move(marketplace), "0", at(syncedAt), {}, std::move(services)};
}

TEST(EbayShippingServiceCatalogStorageCoordinatorTest, DecisionsInTheirOrder)
{
    // Rows with this service get as far as the answer about the day, so the flat-rate check has to
    // trim the type and ignore its case.
    const auto complete = std::vector{service(false, true, " flat ")};
    struct Case {
        const char* name;
        std::optional<EbayShippingServiceCatalogSnapshot> catalog;
        std::string expected;
        const char* asOf;
        Storage::RefreshDecision decision;
    };
    // In the fifth row each service fails one condition: the first is international, the second
    // not sellable, the third Calculated. The last row runs from 04:01 UTC on May 2 to 03:59 UTC
    // on May 3, which is 00:01 to 23:59 on May 2 in New York, so no refresh is due although the
    // UTC date changes.
    const std::vector<Case> cases = {
        {"no catalog", std::nullopt, "EBAY_GB", "2026-05-01T12:00:00Z", {true, "missing cached shipping catalog"}},
        {"marketplace ignores case and blanks",
         catalog("ebay_us", "2026-05-01T13:00:00Z", complete),
         " EBAY_US ",
         "2026-05-01T20:00:00Z",
         {false, "already updated today"}},
        {"other marketplace",
         catalog(" EBAY_US ", "2026-05-01T13:00:00Z", complete),
         "EBAY_GB",
         "2026-05-01T20:00:00Z",
         {true, "cached marketplace EBAY_US does not match EBAY_GB"}},
        {"blank expected id",
         catalog("EBAY_US", "2026-05-01T13:00:00Z", complete),
         "   ",
         "2026-05-01T20:00:00Z",
         {false, "already updated today"}},
        {"no sellable domestic flat service, fetched today",
         catalog("EBAY_US", "2026-05-01T13:00:00Z",
                 {service(true, true, "Flat"), service(false, false, "Flat"), service(false, true, "Calculated")}),
         "EBAY_US",
         "2026-05-01T20:00:00Z",
         {true, "cached shipping catalog missing domestic flat-rate services"}},
        // 23:59 and 00:00 New York time fall on two days.
        {"the next calendar day",
         catalog("EBAY_US", "2026-05-02T03:59:00Z", complete),
         "EBAY_US",
         "2026-05-02T04:00:00Z",
         {true, "last updated day:2026-05-02T03:59:00Z"}},
        {"early the same day",
         catalog("EBAY_US", "2026-05-02T04:01:00Z", complete),
         "EBAY_US",
         "2026-05-03T03:59:00Z",
         {false, "already updated today"}},
    };
    for (const auto& c : cases) {
        // The callback puts "day:" before the date, so the expected reason shows that the date
        // text comes from the caller's formatter.
        const auto decision = Storage::refreshDecision(
            {at(c.asOf), c.catalog, c.expected, "America/New_York", [](Date d) { return "day:" + date::iso8601(d); }});
        EXPECT_EQ(decision, c.decision) << c.name << ": " << decision.reason;
    }
}

} // namespace
} // namespace quendral

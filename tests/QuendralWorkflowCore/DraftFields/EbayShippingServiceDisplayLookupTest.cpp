/*
 * Checks the two-way lookup between shipping service codes and the labels a seller sees. One table
 * drives it: each case builds a lookup from a service list, then checks the label list, code to
 * label, and label or code back to code. Most cases turn on services that look alike once case and
 * punctuation are ignored.
 */
#include <gtest/gtest.h>

#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

namespace quendral {
namespace {

// The carrier is left unset, so a label here comes from the description alone.
EbayShippingServiceSummary lookupService(std::string code, std::string description)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = std::move(description);
    return service;
}

// The two directions are kept apart because they fail differently: an unknown code still has a
// text to show, while an unknown text has no code.
struct LookupCase {
    const char* name;
    std::vector<EbayShippingServiceSummary> services;
    std::vector<std::string> expectedLabels;
    // Code asked for, label shown.
    std::vector<std::pair<std::string, std::string>> expectedDisplay;
    // Text typed or picked, code it resolves to.
    std::vector<std::pair<std::string, std::optional<std::string>>> expectedCodes;
};

TEST(EbayShippingServiceDisplayLookupTest, LabelsAndCodesOfAServiceList)
{
    // "Ground" and "ground!" are equal once case and punctuation are gone, so both get their code
    // in brackets and "Next Day" does not. Where the codes themselves collide, as "X-1" and "X1"
    // do, "x1" shows the later service, yet typing "x-1" still gives "X-1": an exact spelling,
    // case aside, comes before the loose one.
    const LookupCase cases[] = {
        {
            "labels that differ only in case or punctuation carry their codes; a label of its own stays bare",
            {lookupService("G1", "Ground"), lookupService("G2", "ground!"), lookupService("N1", "Next Day")},
            {"Ground [G1]", "ground! [G2]", "Next Day"},
            {{"g1", "Ground [G1]"}, {"N1", "Next Day"}},
            {{"ground! [G2]", "G2"}, {"Next Day", "N1"}},
        },
        {
            "a blank code leaves the service out but still makes its label shared",
            {lookupService("  ", "Ground"), lookupService("G1", "Ground")},
            {"Ground [G1]"},
            {{"G1", "Ground [G1]"}, {"  ", ""}},
            {{"Ground [G1]", "G1"}},
        },
        {
            "codes that differ only in case or punctuation are one entry, and the later service wins",
            {lookupService("usps_ground", "First"), lookupService("USPSGround", "Second")},
            {"First", "Second"},
            {{"USPS-GROUND", "Second"}},
            {{"uspsground", "USPSGround"}, {"First", "usps_ground"}},
        },
        {
            "two codes of one spelling: each names itself, and a label its own service",
            {lookupService("X-1", "Ground"), lookupService("X1", "ground")},
            {"Ground [X-1]", "ground [X1]"},
            {{"x1", "ground [X1]"}},
            {{"ground [X1]", "X1"}, {"x-1", "X-1"}, {"Ground [X-1]", "X-1"}},
        },
        {
            "codes are trimmed; a code the list does not hold is shown as itself",
            {lookupService(" N1 ", "Next Day")},
            {"Next Day"},
            {{"  N1\n", "Next Day"}, {" Freight ", "Freight"}, {"   ", ""}},
            {{" n1 ", "N1"}, {"Freight", std::nullopt}, {" ", std::nullopt}},
        },
        {
            "an empty list shows every code trimmed and resolves nothing",
            {},
            {},
            {{" USPSGround ", "USPSGround"}, {"", ""}},
            {{"USPSGround", std::nullopt}},
        },
    };
    for (const LookupCase& item : cases) {
        // The case name is added to a failure message, since the loop's line numbers are the same
        // for all cases.
        SCOPED_TRACE(item.name);
        const EbayShippingServiceDisplayLookup lookup(item.services);
        EXPECT_EQ(lookup.labels(), item.expectedLabels);
        for (const auto& [code, label] : item.expectedDisplay) EXPECT_EQ(lookup.displayLabel(code), label) << code;
        // An empty optional is expected for text that matches neither a label nor a code, so
        // callers can tell it from a found code.
        for (const auto& [text, code] : item.expectedCodes) EXPECT_EQ(lookup.resolvedCode(text), code) << text;
    }
}

} // namespace
} // namespace quendral

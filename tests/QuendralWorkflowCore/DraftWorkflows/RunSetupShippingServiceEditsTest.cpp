/*
 * Checks the edits a run setup makes to the shipping services in a draft's defaults, and the
 * naming of dropped files. An edit takes the defaults and returns a changed copy, with the result
 * in two places: the structured shipping details and the flat field values keyed by name. The
 * tests read both, because the flat fields mirror the first service and would go stale if only the
 * list changed.
 */
#include "QuendralWorkflowCore/DraftWorkflows/RunSetupShippingServiceEdits.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralWorkflowCore/DraftEditing/DroppedFilenames.h"

namespace quendral {
namespace {

namespace Edits = RunSetupShippingServiceEdits;
namespace Key = EbayDraftPublishFieldKey;
using Scope = ActiveLegacyShippingServiceScope;

EbayShippingServiceSummary runSetupService(std::string code, std::string description)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = std::move(description);
    return service;
}

TEST(RunSetupShippingServiceEditsTest, EditingALaterRowAddsBlankRowsThatStayAndAreMirrored)
{
    // There are no services yet, so selecting index 2 has to add rows 0 and 1 first. Each priority
    // is the index plus one, giving 1, 2 and 3.
    const Edits::DraftDefaults start{.legacyShippingDetails = TradingShippingDetailsSnapshot{.shippingType = "Flat"}};
    const auto edited = Edits::withServiceSelection(start, Scope::domestic, 2, "Ground",
                                                    {runSetupService("USPSGround", "Ground")});
    ASSERT_TRUE(edited.legacyShippingDetails);
    const auto& services = edited.legacyShippingDetails->domesticServices;
    ASSERT_EQ(services.size(), 3u);
    EXPECT_EQ(services[0].serviceCode, "");
    EXPECT_EQ(services[0].priority, 1);
    EXPECT_EQ(services[1].priority, 2);
    EXPECT_EQ(services[2].serviceCode, "USPSGround");
    EXPECT_EQ(services[2].priority, 3);
    // The first (blank) service is what the flat fields show.
    EXPECT_EQ(edited.fieldValuesByName.at(std::string(Key::legacyShippingServiceCode)), "");
}

TEST(RunSetupShippingServiceEditsTest, ServiceSelectionAndFreeShipping)
{
    const std::vector<EbayShippingServiceSummary> options = {runSetupService("USPSGround", "Ground"),
                                                             runSetupService("UPSNextDay", "Next Day")};
    // "Next Day" equals a description and gives UPSNextDay; " usps-ground " gives USPSGround
    // although case, hyphen and outer spaces differ. The whole text has to match, so "Next Day
    // Air" empties the code. With no options there is nothing to compare against, and the trimmed
    // text itself becomes the code.
    const struct {
        const char* name;
        std::string text;
        std::vector<EbayShippingServiceSummary> options;
        std::string expectedCode;
    } cases[] = {
        {"a label names its code", "Next Day", options, "UPSNextDay"},
        {"a code in another spelling", " usps-ground ", options, "USPSGround"},
        {"a text no offered service matches clears the code", "FedEx Home", options, ""},
        {"a longer name is not the offered service inside it", "Next Day Air", options, ""},
        {"nor is a part of one", "Ground Saver", options, ""},
        {"without options the typed text is kept, trimmed", "  FedExHome ", {}, "FedExHome"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        Edits::DraftDefaults start;
        start.legacyShippingDetails = TradingShippingDetailsSnapshot{.shippingType = "Flat"};
        // Starting from a service with a code and shipping times makes leftovers visible. The
        // times belong to the replaced service, so they are cleared even when the new text matches
        // nothing.
        start.legacyShippingDetails->domesticServices = {
            {.serviceCode = "Old", .cost = "4.50", .priority = 1, .shippingTimeMin = 1, .shippingTimeMax = 3}};
        const auto edited = Edits::withServiceSelection(start, Scope::domestic, 0, item.text, item.options);
        const auto& service = edited.legacyShippingDetails->domesticServices.at(0);
        EXPECT_EQ(service.serviceCode, item.expectedCode);
        EXPECT_EQ(service.shippingTimeMin, std::nullopt);
        EXPECT_EQ(service.shippingTimeMax, std::nullopt);
        EXPECT_EQ(edited.fieldValuesByName.at(std::string(Key::legacyShippingServiceCode)), item.expectedCode);
    }

    Edits::DraftDefaults priced;
    priced.legacyShippingDetails = TradingShippingDetailsSnapshot{.shippingType = "Flat"};
    priced.legacyShippingDetails->domesticServices = {{.serviceCode = "USPSGround", .cost = "4.50", .priority = 1}};
    // Turning free shipping on sets the cost to "0". The input is left unchanged, so the second
    // call below starts from 4.50 again, and turning the flag off keeps that cost.
    const auto free = Edits::withFreeShipping(priced, Scope::domestic, 0, true);
    EXPECT_EQ(free.legacyShippingDetails->domesticServices[0].cost, "0");
    EXPECT_EQ(free.legacyShippingDetails->domesticServices[0].freeShipping, true);
    EXPECT_EQ(free.fieldValuesByName.at(std::string(Key::legacyFreeShipping)), "true");
    const auto paid = Edits::withFreeShipping(priced, Scope::domestic, 0, false);
    EXPECT_EQ(paid.legacyShippingDetails->domesticServices[0].cost, "4.50");
    EXPECT_EQ(paid.fieldValuesByName.at(std::string(Key::legacyShippingCost)), "4.50");
}

TEST(RunSetupShippingServiceEditsTest, DroppedFilesGetASafeNameWithTheSourcesExtension)
{
    using DroppedFilenames::preferredDroppedFilename;
    // Colons and slashes become hyphens, and the source's extension is added when the preferred
    // name has none: "front.png" keeps its own, while "/" turns into "-" and then "-.jpg". A blank
    // or absent name gives way to the last component of the source, even for "/tmp/photos/" with
    // its trailing slash. A preferred ".." ends at "dropped-image" although "/tmp/x/" has a last
    // component.
    const struct {
        std::optional<std::string> preferred;
        std::filesystem::path source;
        std::string expected;
    } cases[] = {
        {"Photo: front/left", "/tmp/x/IMG_1.jpeg", "Photo- front-left.jpeg"},
        {"  front.png ", "/tmp/x/IMG_1.jpeg", "front.png"},
        {"   ", "/tmp/x/IMG_1.jpeg", "IMG_1.jpeg"},
        {std::nullopt, "/tmp/x/IMG_1.HEIC", "IMG_1.HEIC"},
        {"..", "/tmp/x/", "dropped-image"},
        {std::nullopt, "/", "dropped-image"},
        {std::nullopt, "/tmp/..", "dropped-image"},
        {"/", "/tmp/x/IMG_1.jpg", "-.jpg"},
        {std::nullopt, "/tmp/photos/", "photos"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(preferredDroppedFilename(item.preferred, item.source), item.expected)
            << item.preferred.value_or("<none>") << " " << item.source;
    }
}

} // namespace
} // namespace quendral

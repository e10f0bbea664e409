// The run setup's default legacy shipping services over the main view's
// state and the store's cached shipping services: every edit stores the
// details normalised and mirrors the first domestic service, an index outside
// a list stores nothing, and a service card draws and edits in a real scene.

#include "QuendralMornex/RunSetup/RunSetupLegacyShipping.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunSetup/RunSetupFieldControls.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"

namespace quendral {
namespace {

using Scope = ActiveLegacyShippingServiceScope;
using testing_support::findObject;

// Builds one catalogue entry with the carrier fixed to "USPS". A row's label puts the carrier
// before the description, so "Ground Advantage" reads "USPS Ground Advantage" in the first test.
EbayShippingServiceSummary catalogService(std::string code, std::string description, std::vector<std::string> types,
                                          bool international = false)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = std::move(description);
    service.carrierDescription = "USPS";
    service.serviceTypes = std::move(types);
    service.isInternational = international;
    service.isValidForSellingFlow = true;
    return service;
}

// Sets code, cost and priority and leaves the rest at their defaults. An international entry made
// here therefore starts without destinations, which the scene test relies on for its message.
TradingShippingServiceEntry entry(std::string code, std::string cost, int priority)
{
    TradingShippingServiceEntry service;
    service.serviceCode = std::move(code);
    service.cost = std::move(cost);
    service.priority = priority;
    return service;
}

// The store fixture is a base class, so store() is ready when the member initialisers run. The
// options member is built from it before the constructor body signs in and sets the catalogue; the
// labels in the tests show that it still sees both.
struct RunSetupLegacyShippingTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    RunSetupLegacyShippingTest()
    {
        signIn();
        EbayShippingServiceCatalogSnapshot catalog;
        catalog.marketplaceID = "EBAY_US";
        catalog.services = {catalogService("USPSGround", "Ground Advantage", {"Flat"}),
                            catalogService("USPSPriority", "Priority Mail", {"Flat"}),
                            catalogService("USPSIntl", "International", {"Flat"}, true)};
        // The catalogue is filed under the production environment and names EBAY_US, the
        // marketplace the form's callback returns. If the two differed, codes such as USPSGround
        // could not be matched to their descriptions.
        store().ebayAccount()->setEbayShippingServiceCatalogByEnvironment({{EbayEnvironment::production, catalog}});
        // The one starting service has no coverage beside it: shipToLocations stays empty unless a
        // test fills it before building the form.
        initial.domesticServices = {entry("USPSGround", "4.50", 1)};
    }

    /// A form like the run setup's: the details under edit are the stored
    /// ones (else the initial ones) with a blank first row when they have no
    /// domestic service; the mirror records what it was handed.
    RunSetupLegacyShipping::Form form()
    {
        // The callbacks capture the fixture and read its members when called, so a test can change
        // initial or rateType and the next call sees it. The fixture outlives the
        // RunSetupLegacyShipping objects, which are locals of the test bodies.
        return {
            .editableDetails =
                [this] {
                    // value_or returns a copy, so a blank row added for display stays out of the
                    // stored state until an edit writes it.
                    auto details = viewState.shellState().runSetupDraftDefaultLegacyShippingDetails.value_or(initial);
                    return LegacyShippingWorkingDetails::displayedEditEntry(details);
                },
            .initialDetails = [this] { return std::optional(initial); },
            .mirrorPrimaryDomesticFields =
                [this](const std::optional<TradingShippingDetailsSnapshot>& details) { mirrored.push_back(details); },
            .marketplaceID = [] { return std::string("EBAY_US"); },
            .rateType = [this] { return rateType; }};
    }

    // Returns a copy, so a value kept from an earlier call can be compared with the state after
    // later edits.
    std::optional<TradingShippingDetailsSnapshot> stored() const
    {
        return viewState.shellState().runSetupDraftDefaultLegacyShippingDetails;
    }

    MainViewState viewState;
    TradingShippingDetailsSnapshot initial;
    EbayLegacyShippingRateType rateType = EbayLegacyShippingRateType::flat;
    // One entry per mirror call in call order: the size counts the calls and back() is the latest
    // details.
    std::vector<std::optional<TradingShippingDetailsSnapshot>> mirrored;
    LegacyShippingOptions options{store()};
};

// One running sequence: the first edit makes three rows, and the later steps use the indexes and
// priorities it left behind. Reordering the steps changes the expected values.
TEST_F(RunSetupLegacyShippingTest, EditsStoreNormalisedDetailsAndMirrorTheFirstDomesticService)
{
    RunSetupLegacyShipping shipping(viewState, options, form());
    RunSetupLegacyShippingServiceRows& domestic = *shipping.domesticRows();
    EXPECT_EQ(domestic.count(), 1);
    EXPECT_EQ(domestic.row(0).serviceLabel, "USPS Ground Advantage");
    // Three services are in the catalogue, and all are of type "Flat"; the international one is
    // left out of the domestic choices.
    EXPECT_EQ(domestic.serviceOptions().size(), 2);
    EXPECT_FALSE(domestic.isServiceFieldLocked());
    // The row counted above came from initial through the form's fallback, so reading rows must
    // not write them.
    EXPECT_EQ(stored(), std::nullopt) << "nothing is stored before the first edit";

    // Typing into the third row's cost adds rows two and three; the amount is read as typed.
    domestic.setCost(2, QStringLiteral("1,50"));
    // ASSERT here and on the size below, because the next checks dereference the optional and
    // index the third row.
    ASSERT_TRUE(stored());
    ASSERT_EQ(stored()->domesticServices.size(), 3u);
    EXPECT_EQ(stored()->domesticServices[2].cost, "1.50");
    // A row added to fill the gap gets its one-based position as priority: index 1 becomes 2.
    EXPECT_EQ(stored()->domesticServices[1].priority, 2);
    // One edit mirrors once, even though it added two rows on the way.
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_EQ(mirrored.back(), stored());
    EXPECT_EQ(domestic.count(), 3);

    // Free shipping fixes the cost at 0 and locks it; off again leaves the 0.
    domestic.setFreeShippingText(0, QStringLiteral("true"));
    EXPECT_EQ(stored()->domesticServices[0].cost, "0");
    EXPECT_TRUE(domestic.row(0).costLocked);
    domestic.setFreeShippingText(0, QStringLiteral("false"));
    EXPECT_EQ(stored()->domesticServices[0].cost, "0");
    EXPECT_FALSE(domestic.row(0).costLocked);

    // A chosen service stores its code and clears the handling times; "" clears the code.
    domestic.setService(1, QStringLiteral("USPSPriority"));
    EXPECT_EQ(stored()->domesticServices[1].serviceCode, "USPSPriority");
    domestic.setService(1, QString());
    EXPECT_EQ(stored()->domesticServices[1].serviceCode, "");

    // Moving the second service to the top mirrors it into the flat fields.
    domestic.setService(1, QStringLiteral("Priority Mail"));
    // The choice just above is given as the description "Priority Mail", yet the code USPSPriority
    // is what gets stored. The count is taken after that edit so that the move alone is measured.
    const std::size_t mirrorsBefore = mirrored.size();
    domestic.moveService(1, -1);
    EXPECT_EQ(stored()->domesticServices[0].serviceCode, "USPSPriority");
    EXPECT_EQ(mirrored.size(), mirrorsBefore + 1);
    EXPECT_EQ(mirrored.back()->domesticServices[0].serviceCode, "USPSPriority");
    // The service got priority 2 when the cost edit created its row at index 1, and the move
    // carried it along unchanged.
    EXPECT_EQ(stored()->domesticServices[0].priority, 2) << "priorities are not renumbered";

    // Moves and removals outside the list change and store nothing.
    const auto before = stored();
    // Index 0 moved by -1 would land at -1, and index 2 moved by 1 would land at 3 in a list of
    // three; 7 is past the end.
    domestic.moveService(0, -1);
    domestic.moveService(2, 1);
    domestic.removeService(7);
    EXPECT_EQ(stored(), before);
    // The mirror count matters as well as the details: storing equal details again would pass the
    // comparison above but add a mirror call.
    EXPECT_EQ(mirrored.size(), mirrorsBefore + 1);
}

// The two lists differ at their lower end: removing the last domestic row leaves a blank one,
// while the international list may become empty.
TEST_F(RunSetupLegacyShippingTest, TheDomesticListNeverEmptiesAndInternationalServicesFollowTheCoverage)
{
    RunSetupLegacyShipping shipping(viewState, options, form());
    RunSetupLegacyShippingServiceRows& domestic = *shipping.domesticRows();
    RunSetupLegacyShippingServiceRows& international = *shipping.internationalRows();

    domestic.removeService(0);
    // The blank row has to be stored. With nothing stored the form would fall back to initial, and
    // the removed USPSGround would come back.
    ASSERT_TRUE(stored());
    ASSERT_EQ(stored()->domesticServices.size(), 1u);
    EXPECT_EQ(stored()->domesticServices[0].serviceCode, "");
    EXPECT_EQ(stored()->domesticServices[0].priority, 1);
    EXPECT_EQ(domestic.count(), 1);

    // With no coverage a new international service covers "Worldwide"; the coverage stays empty.
    EXPECT_EQ(shipping.coverageText(), QString());
    international.addService();
    ASSERT_EQ(international.count(), 1);
    // "Worldwide" is written into the new service alone, which is why the coverage is read again
    // below.
    EXPECT_EQ(international.row(0).destinationsText, "Worldwide");
    EXPECT_EQ(shipping.coverageText(), QString());

    // Locations travel as text with one per line, so "CA\nGB" becomes the two coverage entries
    // checked below.
    shipping.setCoverageText(QStringLiteral("CA\nGB"));
    EXPECT_EQ(shipping.coverageText(), QStringLiteral("CA\nGB"));
    EXPECT_EQ(international.coverage(), (QStringList{"CA", "GB"}));
    international.addService();
    // A service added after the coverage was set starts with all of it; the first row was added
    // earlier and is not looked at here.
    EXPECT_EQ(international.row(1).destinationsText, "CA\nGB");
    international.setDestinations(1, QStringLiteral("DE\nCA"));
    // DE is not in the coverage CA, GB and is dropped, so of "DE\nCA" just CA is stored.
    EXPECT_EQ(stored()->internationalServices[1].shipToLocations, std::vector<std::string>{"CA"});
    international.setDestinations(0, QString());
    // Clearing the destinations by hand gives a message instead of falling back to "Worldwide",
    // the value given when a service is added without coverage.
    EXPECT_EQ(international.row(0).messages,
              std::vector<std::string>{"Select at least one destination for this international service."});
    shipping.setExcludedLocationsText(QStringLiteral("GB"));
    EXPECT_EQ(shipping.excludedLocationsText(), QStringLiteral("GB"));

    // Removing the only international services leaves none.
    international.removeService(1);
    // The higher index goes first, so index 0 still names a row when its turn comes.
    international.removeService(0);
    EXPECT_EQ(international.count(), 0);
}

// Works on the form and rows that ContentView wires together. The fixture's own form(), initial
// and mirrored play no part, so this covers the real callbacks rather than the recording ones.
TEST_F(RunSetupLegacyShippingTest, TheMainViewsServicesAndTheFlatDraftDefaultFieldsMoveTogether)
{
    ContentView view(store());
    RunSetupForm& form = *view.runSetupForm();
    RunSetupLegacyShippingServiceRows& domestic = *view.runSetupLegacyShipping()->domesticRows();
    // Looks the value up again at each call, so the same key can be checked before and after an
    // edit.
    const auto effective = [&](std::string_view key) {
        return form.runSetupEffectiveDraftDefaultFieldValue(std::string(key));
    };
    ASSERT_EQ(domestic.count(), 1) << "the form's details always hold one domestic service";

    domestic.setService(0, QStringLiteral("USPSGround"));
    EXPECT_EQ(effective(EbayDraftPublishFieldKey::legacyShippingServiceCode), "USPSGround");
    domestic.addService();
    domestic.setService(1, QStringLiteral("USPSPriority"));
    domestic.setCost(1, QStringLiteral("7,50"));
    // Editing the second row leaves the flat code alone, because the flat fields follow whichever
    // service is first.
    EXPECT_EQ(effective(EbayDraftPublishFieldKey::legacyShippingServiceCode), "USPSGround");
    domestic.moveService(1, -1);
    EXPECT_EQ(effective(EbayDraftPublishFieldKey::legacyShippingServiceCode), "USPSPriority");
    // The cost typed as "7,50" for the second row is stored as "7.50" and moves up with its
    // service.
    EXPECT_EQ(domestic.row(0).cost, "7.50");

    // The draft defaults' rate type decides the cards' cost title and free-shipping switch.
    form.setRunSetupDraftDefaultShippingFieldValue(std::string(EbayDraftPublishFieldKey::legacyShippingRateType),
                                                   "calculated");
    // No row was edited in between: the rows take the rate type from the form when they are read.
    EXPECT_EQ(domestic.row(0).costTitle, "Shipping Cost (optional)");
    EXPECT_FALSE(domestic.row(0).showsFreeShipping);
}

TEST_F(RunSetupLegacyShippingTest, ServiceCardsDrawAndEditInAScene)
{
    // Both values must be in initial before the scene first reads the rows. The coverage is CA,
    // but the service lists no destination of its own.
    initial.shipToLocations = {"CA"};
    initial.internationalServices = {entry("USPSIntl", "", 1)};
    // The shipping and controls objects are declared before the scene and so destroyed after it.
    // The QML root holds plain pointers to both, and its bindings must not outlive them.
    RunSetupLegacyShipping shipping(viewState, options, form());
    RunSetupFieldControls controls(viewState);
    auto scene = testing_support::QuickScene::fromSource(
        R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: root
    property RunSetupLegacyShipping shipping
    property RunSetupFieldControls controls
    color: AppPalette.surface
    Column {
        x: 12; y: 12
        spacing: 8
        RunSetupLegacyShippingServiceRowsList { objectName: "domesticList"; rows: root.shipping.domesticRows; controls: root.controls }
        RunSetupLegacyShippingServiceRowsList { objectName: "internationalList"; rows: root.shipping.internationalRows; controls: root.controls }
    }
}
)qml",
        {.initialProperties = {{QStringLiteral("shipping"), QVariant::fromValue(&shipping)},
                               {QStringLiteral("controls"), QVariant::fromValue(&controls)}},
         .windowSize = QSize(720, 900)});

    auto* domesticList = scene->find(QStringLiteral("domesticList"));
    // Searches below the given item, since both lists and several fields reuse the same object
    // names. It uses EXPECT because gtest's ASSERT macros need a function returning void, and this
    // one returns the item.
    auto part = [&](QObject* within, const char* name) {
        auto* found = qobject_cast<QQuickItem*>(findObject(within, QString::fromLatin1(name)));
        EXPECT_TRUE(found) << name;
        return found;
    };
    EXPECT_EQ(part(domesticList, "serviceRowTitle")->property("text").toString(), QStringLiteral("Domestic Service 1"));
    // A single row can move neither up nor down, but it can be removed, since removal leaves a
    // blank row in its place.
    EXPECT_FALSE(part(domesticList, "moveUpButton")->isEnabled());
    EXPECT_FALSE(part(domesticList, "moveDownButton")->isEnabled());
    EXPECT_TRUE(part(domesticList, "removeButton")->isEnabled());

    // Free shipping on: the cost shows 0 and is locked.
    scene->click(part(domesticList, "booleanFieldButton"));
    // Two steps, because the cost and additional cost fields each contain an "amountText".
    auto* cost = part(part(domesticList, "costField"), "amountText");
    EXPECT_TRUE(scene->waitUntil([&] { return cost->property("text").toString() == QStringLiteral("0"); }));
    EXPECT_FALSE(cost->isEnabled());

    // Typing 4.999 into the additional cost shows and stores 4.99 once the field lets go.
    auto* additional = part(part(domesticList, "additionalCostField"), "amountText");
    additional->forceActiveFocus();
    scene->typeText(QStringLiteral("4.999"));
    // The store already holds the normalised amount while the field has focus. It is cut to two
    // decimals, not rounded: rounding 4.999 would give 5.00.
    EXPECT_EQ(stored()->domesticServices[0].additionalCost, "4.99");
    scene->typeText(QStringLiteral(","));
    // If the field took the stored text back after each key, the typed comma would vanish under
    // the user's hands.
    EXPECT_EQ(additional->property("text").toString(), QStringLiteral("4.999,")) << "typed text stays while focused";
    // Giving focus to an item in the other list takes it from the amount field, which then shows
    // the stored amount.
    part(scene->find(QStringLiteral("internationalList")), "serviceRowTitle")->forceActiveFocus();
    EXPECT_TRUE(scene->waitUntil([&] { return additional->property("text").toString() == QStringLiteral("4.99"); }));

    // The service dropdown: open, filter, choose.
    auto* serviceField = part(domesticList, "serviceField");
    scene->click(part(serviceField, "searchableDropdownChevron"));
    // The name spells out field, list and row index, so the same dropdown in another row or in the
    // international list has a different name and stays closed.
    EXPECT_EQ(viewState.shellState().expandedRunSetupDropdownFieldName,
              std::optional<std::string>("selection|legacy-shipping-service|domestic|0"));
    auto* search = part(serviceField, "searchableDropdownSearchField");
    // Keys go to the item with focus, so typing before the search field has it would lose the
    // filter text.
    ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus(); }));
    scene->typeText(QStringLiteral("priority"));
    scene->saveScreenshot(QStringLiteral("RunSetupLegacyShippingServiceDropdown"));
    scene->click(part(serviceField, "searchableDropdownOption0"));
    // Option 0 is counted in the filtered list: "priority" matches Priority Mail, which puts
    // USPSPriority first.
    EXPECT_EQ(stored()->domesticServices[0].serviceCode, "USPSPriority");

    // The domestic edits have replaced initial with stored details by now; the international
    // service is still listed because those edits carry it along.
    auto* internationalList = scene->find(QStringLiteral("internationalList"));
    EXPECT_EQ(part(internationalList, "serviceRowTitle")->property("text").toString(),
              QStringLiteral("International Service 1"));
    EXPECT_FALSE(part(internationalList, "freeShippingField")->isVisible());
    EXPECT_TRUE(part(internationalList, "destinationsField")->isVisible());
    // The coverage CA is not filled into a service that was loaded without destinations, so the
    // message shows until some are picked.
    EXPECT_TRUE(part(internationalList, "serviceMessages")->isVisible()) << "no destinations yet";
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("RunSetupLegacyShippingServiceRows")).empty());
}

} // namespace
} // namespace quendral

// A live listing's legacy "Shipping" card over the real store and the fake
// eBay: the live rows equal the draft editor's rows over equal details (the
// twins), the snapshot fields land in the working snapshot, and the whole
// card drawn with and without international shipping (grabbed for review).

#include <QColor>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/FieldControls/FieldEditorRules.h"
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingFields.h"
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingSection.h"
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingServiceRows.h"
#include "QuendralMornex/LegacyShipping/SavedDraftLegacyShippingServiceRows.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using Scope = ActiveLegacyShippingServiceScope;
using Details = TradingShippingDetailsSnapshot;
namespace Key = EbayDraftPublishFieldKey;

// Both domestic services and the international one offer FLAT, matching the listing's "Flat"
// shipping type. The shipping times feed the delivery estimates: a minimum of 2 and a maximum of 5
// become "2 - 5 business days".
const char* const flatServices = R"({"shippingServices":[
    {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
     "packageLimits":{},"validForSellingFlow":true,"minShippingTime":2,"maxShippingTime":5},
    {"description":"Priority Mail","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"EXPEDITED","shippingCostTypes":["FLAT"],"shippingService":"USPSPriority",
     "packageLimits":{},"validForSellingFlow":true,"minShippingTime":1,"maxShippingTime":3},
    {"description":"Priority Mail International","internationalService":true,"shippingCarrier":"USPS",
     "shippingCategory":"EXPEDITED","shippingCostTypes":["FLAT"],"shippingService":"USPSPriorityMailInternational",
     "packageLimits":{},"validForSellingFlow":true,"minShippingTime":6,"maxShippingTime":10}]})";

/// The card as the live listing editor lays it out, scrolling in its window.
const char* const cardHostSource = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property LiveListingLegacyShippingSection section
    property LiveListingLegacyShippingFields fields
    Flickable {
        anchors.fill: parent
        contentHeight: shippingCard.implicitHeight + 40
        LiveListingLegacyShippingCard {
            id: shippingCard
            objectName: "shippingCard"
            x: 20; y: 20
            section: host.section
            fields: host.fields
            editorModel: SavedDraftFieldEditorModel { }
        }
    }
}
)qml";

// Starts from the same blank entry the production code makes and fills in just the code and the
// cost, so the other fields keep their blank values unless a test sets them.
TradingShippingServiceEntry service(std::string code, std::string cost, int priority)
{
    TradingShippingServiceEntry entry = LegacyShippingWorkingDetails::blankServiceEntry(priority);
    entry.serviceCode = std::move(code);
    entry.cost = std::move(cost);
    return entry;
}

// The fields object holds on to the section and is declared after it, so it is destroyed first.
// The taxonomy takes the base class's fake eBay, which exists by the time members are built.
struct LiveListingLegacyShippingCardTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbayTaxonomy taxonomy{ebay};
    MainViewState state;
    std::map<Uuid, ListingEditorSnapshot> workingSnapshots;
    std::unique_ptr<LiveListingLegacyShippingSection> section;
    std::unique_ptr<LiveListingLegacyShippingFields> fields;
    SellerActiveListingEditSession session;

    LiveListingLegacyShippingCardTest()
    {
        // The catalog is put in place before a test signs in and opens the section, since opening
        // is what starts the load.
        account.setShippingServices("EBAY_US", flatServices);
        session.draftID = Uuid::random();
        session.detail.snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        session.detail.snapshot.categoryID = "9355";
        session.detail.snapshot.fieldValuesByName[std::string(Key::availableQuantity)] = "3";
        Details shipping;
        shipping.shippingType = "Flat";
        shipping.shipToLocations = {"Europe"};
        // The second service is faulty in cost and unusual in spelling: "abc" must raise a
        // validation message, while the lower-case "uspspriority" must still find USPSPriority in
        // the catalog.
        shipping.domesticServices = {service("USPSGroundAdvantage", "5.00", 1), service("uspspriority", "abc", 2)};
        shipping.domesticServices[0].freeShipping = true;
        shipping.internationalServices = {service("USPSPriorityMailInternational", "20.00", 1)};
        // The listing ships to Europe. DE lies inside it and JP does not, so this service should
        // give exactly one message.
        shipping.internationalServices[0].shipToLocations = {"DE", "JP"};
        session.detail.legacyShippingDetails = shipping;
    }

    // The section and the fields each get their own pair of callbacks, but both pairs work on the
    // same map. That way an edit made through one is what the other reads next.
    LiveListingLegacyShippingSection::WorkingSnapshots writer()
    {
        return {.read =
                    [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                        const auto found = workingSnapshots.find(draftID);
                        return found == workingSnapshots.end() ? fallback : found->second;
                    },
                .write =
                    [this](const Uuid& draftID, const ListingEditorSnapshot& snapshot, const ListingEditorSnapshot&) {
                        workingSnapshots[draftID] = snapshot;
                        // A write may come from the fields object, which the section would not
                        // notice by itself, so it is told here. The check covers a write that
                        // arrives before the section pointer is set.
                        if (section) section->noteWorkingSnapshotChanged(draftID);
                    }};
    }

    LiveListingLegacyShippingSection& openSection()
    {
        // The order matters: signing in comes before opening so that the load has keys to run
        // with, and the section exists before the fields that refer to it. Pending jobs are then
        // drained, so callers can count on the catalog being there.
        signIn();
        section = std::make_unique<LiveListingLegacyShippingSection>(state, store(), writer());
        fields = std::make_unique<LiveListingLegacyShippingFields>(*section, writer());
        section->open(session, session.detail.snapshot, "EBAY_US");
        // This has to be an EXPECT, because gtest's ASSERT macros return without a value and this
        // function returns a reference.
        EXPECT_TRUE(testing_support::processEventsUntil([this] { return store().jobs().pendingJobCount() == 0; }));
        return *section;
    }

    /// The card over `card` and the fields, as the live listing editor lays it out.
    std::unique_ptr<testing_support::QuickScene> cardScene(LiveListingLegacyShippingSection& card)
    {
        // The fields come from the fixture, so openSection() must have run first; otherwise the
        // card would be given a null pointer.
        return testing_support::QuickScene::fromSource(
            cardHostSource, {.initialProperties = {{"section", QVariant::fromValue(&card)},
                                                   {"fields", QVariant::fromValue(fields.get())}},
                             .windowSize = QSize(820, 2400)});
    }

    std::string workingField(std::string_view key)
    {
        // at() throws if nothing has been written for the draft yet, so call this only after an
        // edit. The "<absent>" answer tells a key that was removed from one stored with an empty
        // value.
        const auto& values = workingSnapshots.at(session.draftID).fieldValuesByName;
        const auto found = values.find(std::string(key));
        return found == values.end() ? "<absent>" : found->second;
    }
};

TEST_F(LiveListingLegacyShippingCardTest, TheTwinsDrawTheSameRowsOverEqualDetails)
{
    auto& card = openSection();
    LiveListingLegacyShippingServiceRows live;
    live.setSection(&card);
    ASSERT_FALSE(card.serviceOptions(Scope::domestic).empty()) << "the catalog is loaded";

    // The draft editor's twin over a draft holding the same details and snapshot.
    std::optional<Details> draftDetails = session.detail.legacyShippingDetails;
    // The draft's details and snapshot are plain locals that the lambdas below capture by
    // reference. They are declared before the rows object and therefore outlive it.
    ListingEditorSnapshot draftSnapshot = session.detail.snapshot;
    SavedDraftLegacyShippingServiceRows saved(
        {.snapshot = [&] { return draftSnapshot; },
         .legacyShippingDetails = [&] { return draftDetails; },
         .storeLegacyShippingDetailsOnly = [&](const std::optional<Details>& stored, bool) { draftDetails = stored; },
         .storeSnapshot = [&](const ListingEditorSnapshot& stored) { draftSnapshot = stored; }},
        session.detail.snapshot);
    for (const Scope scope : {Scope::domestic, Scope::international}) {
        // The draft rows borrow the card's own service options and rate type. With the same
        // catalog and the same details on both sides, a differing row can come only from how the
        // two editors build it.
        LegacyShippingServiceRowsModel draftRows(saved, scope, QStringLiteral("DRAFT"));
        draftRows.setServiceOptions(card.serviceOptions(scope));
        draftRows.setRateType(card.shippingRateType(scope));
        auto* liveRows = scope == Scope::domestic ? live.domesticRows() : live.internationalRows();
        // A differing count ends the test here, so the loop does not ask the live model for a row
        // it may not have.
        ASSERT_EQ(liveRows->count(), draftRows.count());
        for (int index = 0; index < draftRows.count(); ++index) {
            EXPECT_EQ(liveRows->row(index), draftRows.row(index)) << "row " << index;
        }
    }
    // This is a reference into the live model, so it is read before the edits further down change
    // the rows. The cost is locked because the fixture marked this service as free shipping.
    const auto& first = live.domesticRows()->row(0);
    EXPECT_TRUE(first.costLocked);
    EXPECT_EQ(first.deliveryEstimate, "2 - 5 business days");
    EXPECT_EQ(live.domesticRows()->row(1).deliveryEstimate, "1 - 3 business days") << "a code in other letter case";
    EXPECT_EQ(live.domesticRows()->row(1).validationMessages,
              std::vector<std::string>{"Shipping cost must be a number zero or greater with no more than 2 decimals."});
    EXPECT_EQ(live.internationalRows()->row(0).validationMessages.size(), 1U) << "Japan lies outside Europe";

    // An edit through the live rows lands in the session's working copy and the first service's flat fields.
    live.domesticRows()->setFreeShipping(0, false);
    live.domesticRows()->setCost(0, QStringLiteral("7,5"));
    EXPECT_EQ(card.editableShippingDetails().domesticServices[0].cost, "7.5");
    // The first domestic service also has flat fields in the snapshot, so its cost must show up in
    // both places after one edit.
    EXPECT_EQ(workingField(Key::legacyShippingCost), "7.5");
    EXPECT_TRUE(card.hasPendingLegacyStructureChanges());
    // Removal runs from the back, so index 0 still names the remaining service after the first
    // call. Removing that last one leaves a blank row in its place, which is why the count is 1
    // and not 0.
    live.domesticRows()->removeService(1);
    live.domesticRows()->removeService(0);
    EXPECT_EQ(live.domesticRows()->count(), 1) << "one blank row remains";
    EXPECT_EQ(live.domesticRows()->row(0).serviceLabel, "");
}

TEST_F(LiveListingLegacyShippingCardTest, TheSnapshotFieldsLandInTheWorkingSnapshot)
{
    openSection();
    fields->setLocationName(QStringLiteral("  Portland, OR "));
    EXPECT_EQ(workingField(Key::legacyLocationName), "Portland, OR");
    // The stored code has its leading blanks removed, inner runs of blanks reduced to one, and its
    // length cut to 64. Here "97 201-1234" takes 11 characters, the blank after it one more, and
    // 52 of the 80 nines fill the rest.
    fields->setPostalCode(QStringLiteral(" 97  201-1234 ") + QString(80, QLatin1Char('9')));
    EXPECT_EQ(workingField(Key::legacyPostalCode).size(), 64U);
    EXPECT_EQ(workingField(Key::legacyPostalCode).substr(0, 11), "97 201-1234");
    // The seller picks a name but the snapshot keeps the two-letter code; the getter turns the
    // code back into the name.
    fields->setCountryLabel(QStringLiteral("Germany"));
    EXPECT_EQ(workingField(Key::legacyCountry), "DE");
    EXPECT_EQ(fields->countryLabel(), QStringLiteral("Germany"));
    // Only the number of days is stored, not the label.
    fields->setHandlingTimeLabel(QStringLiteral("2 business days"));
    EXPECT_EQ(workingField(Key::legacyDispatchTimeMax), "2");
    // Clearing the box removes the key altogether instead of storing an empty text.
    fields->setLocationName(QString());
    EXPECT_EQ(workingField(Key::legacyLocationName), "<absent>");
    // With no unit in the snapshot, this US listing takes pounds and ounces. The two boxes make
    // one number: 1 pound and 20 ounces is 1 + 20/16 = 2.25, so ounces beyond 16 carry over.
    fields->setWeightPrimary(QStringLiteral("1"));
    fields->setWeightSecondary(QStringLiteral("20"));
    EXPECT_EQ(workingField(Key::packageWeightValue), "2.25");
    EXPECT_EQ(workingField(Key::packageWeightUnit), "POUND");
    // Extra decimals are cut, not rounded: 10.555 becomes 10.55, where rounding half up would give
    // 10.56.
    fields->setDimensionLength(QStringLiteral("10.555"));
    EXPECT_EQ(workingField(Key::packageDimensionLength), "10.55");
    EXPECT_EQ(workingField(Key::packageDimensionUnit), "INCH");
    fields->setIrregularPackage(true);
    EXPECT_TRUE(fields->irregularPackage());
    EXPECT_FALSE(section->hasPendingLegacyStructureChanges()) << "snapshot fields are no legacy record change";
}

// A live listing whose package eBay holds in kilograms and centimetres,
// edited by a US seller: the boxes say kg., g. and cm. over the listing's own
// numbers, and typing one box keeps the others' size. Before, the
// marketplace captioned them lbs., oz. and in., and a typed width stored all
// three dimensions as inches.
TEST_F(LiveListingLegacyShippingCardTest, ThePackageBoxesSpeakTheListingsOwnUnits)
{
    // The package values go into the session before openSection(), because that is when the
    // section receives the snapshot.
    auto& values = session.detail.snapshot.fieldValuesByName;
    values[std::string(Key::packageWeightValue)] = "1.5";
    values[std::string(Key::packageWeightUnit)] = "KILOGRAM";
    values[std::string(Key::packageDimensionLength)] = "30";
    values[std::string(Key::packageDimensionWidth)] = "20";
    values[std::string(Key::packageDimensionHeight)] = "10";
    values[std::string(Key::packageDimensionUnit)] = "CENTIMETER";
    auto& card = openSection();
    auto scene = cardScene(card);
    const auto boxPart = [&](const char* box, const char* name) {
        QObject* found = testing_support::findObject(scene->item(QString::fromLatin1(box)), QString::fromLatin1(name));
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    };
    EXPECT_EQ(boxPart("weightPrimaryBox", "unitCaption"), QStringLiteral("kg."));
    EXPECT_EQ(boxPart("weightSecondaryBox", "unitCaption"), QStringLiteral("g."));
    // The single stored weight is split over two boxes: 1.5 kilograms shows as 1 and 500.
    EXPECT_EQ(boxPart("weightPrimaryBox", "measureInput"), QStringLiteral("1"));
    EXPECT_EQ(boxPart("weightSecondaryBox", "measureInput"), QStringLiteral("500"));
    EXPECT_EQ(boxPart("widthBox", "unitCaption"), QStringLiteral("cm."));

    // Both edits go through the fields object, not the scene. Typing the width must leave the
    // length at 30 and the unit in centimetres, and 750 grams beside the existing 1 kilogram must
    // give 1 + 750/1000 = 1.75.
    fields->setDimensionWidth(QStringLiteral("25"));
    fields->setWeightSecondary(QStringLiteral("750"));
    EXPECT_EQ(workingField(Key::packageDimensionUnit), "CENTIMETER");
    EXPECT_EQ(workingField(Key::packageDimensionLength), "30");
    EXPECT_EQ(workingField(Key::packageWeightValue), "1.75");
    EXPECT_EQ(workingField(Key::packageWeightUnit), "KILOGRAM");
    // The scene needs a moment to take over values that were set from C++ before its boxes are
    // read again.
    scene->settle();
    EXPECT_EQ(boxPart("widthBox", "measureInput"), QStringLiteral("25"));
    EXPECT_EQ(boxPart("lengthBox", "unitCaption"), QStringLiteral("cm."));
    EXPECT_EQ(boxPart("weightPrimaryBox", "unitCaption"), QStringLiteral("kg."));
}

// A live listing's package the upload refuses reads as the draft editor's:
// each refused box outlined, the upload's own sentence under its boxes, and
// both notes gone once the seller types numbers it takes.
TEST_F(LiveListingLegacyShippingCardTest, ARefusedPackageIsNotedUnderItsBoxes)
{
    auto& values = session.detail.snapshot.fieldValuesByName;
    // Two ways of being refused are covered: "abc" is no number at all, and a length of "0" is a
    // number but not greater than zero. The width and height are acceptable, so the length alone
    // causes the dimensions note.
    values[std::string(Key::packageWeightValue)] = "abc";
    values[std::string(Key::packageWeightUnit)] = "POUND";
    values[std::string(Key::packageDimensionLength)] = "0";
    values[std::string(Key::packageDimensionWidth)] = "9";
    values[std::string(Key::packageDimensionHeight)] = "4";
    values[std::string(Key::packageDimensionUnit)] = "INCH";
    auto& card = openSection();
    auto scene = cardScene(card);
    // A note that is hidden and one that does not exist both read as empty text, so the checks
    // after the edit pass in either case. The first two checks prove that the notes do exist while
    // the values are refused.
    const auto note = [&](const char* name) {
        QQuickItem* found = scene->item(QString::fromLatin1(name));
        return found && found->isVisible() ? found->property("text").toString() : QString();
    };
    EXPECT_EQ(note("packageWeightRefusal"), QStringLiteral("Package weight must be a number greater than zero."));
    EXPECT_EQ(note("packageDimensionsRefusal"),
              QStringLiteral("Package dimensions must be numbers greater than zero."));
    for (const char* box : {"weightPrimaryBox", "lengthBox"}) {
        QQuickItem* item = scene->item(QString::fromLatin1(box));
        // The border is a grouped QML property and so comes out as an object of its own. If the
        // box or the border is missing, the comparison gets a default QColor instead of a null
        // pointer being followed.
        const QObject* border = item ? item->property("border").value<QObject*>() : nullptr;
        EXPECT_EQ(border ? border->property("color").value<QColor>() : QColor(),
                  FieldEditorRules::boxOutlineColor(true))
            << box;
    }

    // Changing the length alone is enough for the dimensions: 12, 9 and 4 are all above zero. The
    // weight box replaces the unreadable "abc".
    fields->setWeightPrimary(QStringLiteral("2"));
    fields->setDimensionLength(QStringLiteral("12"));
    scene->settle();
    EXPECT_EQ(note("packageWeightRefusal"), QString()) << "a weight the upload takes has no note";
    EXPECT_EQ(note("packageDimensionsRefusal"), QString());
}

TEST_F(LiveListingLegacyShippingCardTest, TheCardIsDrawnWithAndWithoutInternationalShipping)
{
    auto& card = openSection();
    auto scene = cardScene(card);
    // The loaded listing has an international service, so its part of the card is open from the
    // start.
    EXPECT_TRUE(scene->item(QStringLiteral("internationalSubheading"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("packageWeightCaption"))->property("text").toString(),
              QStringLiteral("Package weight (optional)"));
    EXPECT_EQ(scene->item(QStringLiteral("domesticRateTypeField"))->property("text").toString(),
              QStringLiteral("Flat rate"));
    // The listing names no country: the row shows none as chosen.
    EXPECT_EQ(scene->item(QStringLiteral("countryField"))->property("text").toString(), QString());
    EXPECT_EQ(scene->item(QStringLiteral("countryField"))->property("placeholder").toString(),
              QStringLiteral("Country"));
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("LiveListingLegacyShippingCard")).empty());

    // Unticking the box in the scene must reach the section as well, so the test checks the
    // section's own answer after the subheading has gone.
    scene->click(QStringLiteral("offerInternationalCheckbox"));
    ASSERT_TRUE(scene->waitUntil([&] { return !scene->item(QStringLiteral("internationalSubheading"))->isVisible(); }));
    EXPECT_FALSE(card.internationalShippingEnabled());
    EXPECT_FALSE(scene->item(QStringLiteral("coverageField"))->isVisible());
    // The rate type is set on the section directly, so this also shows that the card follows a
    // change not made through its controls. A calculated rate needs the package size, which turns
    // the caption from optional to required.
    card.setRateType(Scope::domestic, "Calculated");
    scene->settle(50ms);
    EXPECT_EQ(scene->item(QStringLiteral("packageDimensionsCaption"))->property("text").toString(),
              QStringLiteral("Package dimensions (required)"));
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("LiveListingLegacyShippingCardDomesticOnly")).empty());
}

} // namespace
} // namespace quendral

// The draft editor's Shipping card for a saved draft in legacy Trading mode,
// drawn offscreen in a real scene and grabbed for review: ticking "Offer
// international shipping" shows the international block with "Worldwide" as
// its coverage and its first service's destination; ticking "Returns" shows
// the two return pickers; a calculated rate marks the package rows required.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftSections/DraftLegacyShippingMode.h"
#include "QuendralMornex/DraftSections/DraftShippingSection.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;
namespace Key = EbayDraftPublishFieldKey;

// Every test gets a fresh fixture with the skillet draft already open in legacy mode, so a test
// only has to call card() to see it. Input goes in through scene clicks and keys or through
// mode(). Results are read from the scene's items by object name, from the rows of mode(), or from
// the working copies by draft id.
struct DraftLegacyShippingContentSceneTest : ::testing::Test, test_support::DraftEditingTestFixture {
    SavedListingDraft draft = makeSavedDraft("Cast iron skillet");

    DraftLegacyShippingContentSceneTest()
    {
        // Set before the draft is opened, because the mode travels with the snapshot. The tests
        // read the legacy rows through mode(), which relies on the section having opened a legacy
        // draft.
        draft.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        // These are stored codes, not the text on the card: "US" is shown as "United States", "2"
        // as "2 business days" and "flat" as "Flat rate". No returns or international value is set
        // here, so the first test starts with both of those areas closed.
        draft.editorSnapshot.fieldValuesByName = {{std::string(Key::legacyShippingServiceCode), "USPSGround"},
                                                  {std::string(Key::legacyShippingCost), "5.95"},
                                                  {std::string(Key::legacyShippingRateType), "flat"},
                                                  {std::string(Key::legacyLocationName), "Portland, OR"},
                                                  {std::string(Key::legacyPostalCode), "97201"},
                                                  {std::string(Key::legacyCountry), "US"},
                                                  {std::string(Key::legacyDispatchTimeMax), "2"}};
        open({draft});
        // The section is given only an id and a marketplace, so open() has to hand over the draft
        // first.
        view->draftShippingSection()->openDraft(QString::fromStdString(draft.id.uuidString()),
                                                QStringLiteral("EBAY_US"));
    }

    // The scene shows the section as it stands, so the draft must be open before the call. The
    // section goes in as an initial property, which gives the card's binding to host.section a
    // value from the start. The content height adds 40 to the card, 20 above it and 20 below. The
    // caller owns the scene, and item pointers taken from it are valid only while it lives.
    std::unique_ptr<QuickScene> card()
    {
        return QuickScene::fromSource(
            R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property DraftShippingSection section
    Flickable {
        anchors.fill: parent
        contentHeight: shippingCard.implicitHeight + 40
        DraftShippingSectionCard {
            id: shippingCard
            objectName: "shippingCard"
            x: 20; y: 20
            section: host.section
            editorModel: SavedDraftFieldEditorModel { }
        }
    }
}
)qml",
            {.initialProperties = {{"section", QVariant::fromValue(view->draftShippingSection())}},
             .windowSize = QSize(820, 1900)});
    }

    // The cast gives null for any other type and the result is dereferenced at once, so call this
    // only while the section has its legacy mode object.
    DraftLegacyShippingMode& mode()
    {
        return *qobject_cast<DraftLegacyShippingMode*>(view->draftShippingSection()->legacyMode());
    }
};

TEST_F(DraftLegacyShippingContentSceneTest, TickingInternationalShippingShowsTheBlockWithWorldwide)
{
    auto scene = card();
    ASSERT_TRUE(scene->root());
    // The lookup is repeated until the checkbox exists; the checks after it use items directly and
    // need a built card.
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("offerInternationalCheckbox")) != nullptr; }));
    EXPECT_EQ(scene->item(QStringLiteral("itemLocationField"))->property("text").toString(),
              QStringLiteral("Portland, OR"));
    EXPECT_EQ(scene->item(QStringLiteral("countryField"))->property("text").toString(),
              QStringLiteral("United States"));
    EXPECT_EQ(scene->item(QStringLiteral("handlingTimeField"))->property("text").toString(),
              QStringLiteral("2 business days"));
    EXPECT_EQ(scene->item(QStringLiteral("domesticRateTypeField"))->property("text").toString(),
              QStringLiteral("Flat rate"));
    // Both areas are checked as hidden first, so that their later appearance can be put down to
    // the clicks.
    EXPECT_FALSE(scene->item(QStringLiteral("internationalBlock"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("returnWindowField"))->isVisible());
    // With a flat domestic rate and no international service, nothing needs the package data yet.
    EXPECT_EQ(scene->item(QStringLiteral("packageWeightHeading"))->property("text").toString(),
              QStringLiteral("Package weight (optional)"));
    // This checks only that a picture was produced; its pixels are not compared with anything.
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("DraftLegacyShippingCard")).empty());

    scene->click(QStringLiteral("offerInternationalCheckbox"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("internationalBlock"))->isVisible(); }));
    EXPECT_EQ(scene->item(QStringLiteral("coverageFieldPicker"))->property("text").toString(),
              QStringLiteral("Worldwide"));
    EXPECT_EQ(scene->item(QStringLiteral("internationalServices"))->property("visible"), QVariant(true));
    // An assertion rather than an expectation, since row(0) is read next. The tick itself has
    // added this first row.
    ASSERT_EQ(mode().internationalRows()->count(), 1);
    EXPECT_EQ(mode().internationalRows()->row(0).destinationsText, "Worldwide");
    // The fixture stored no destinations, so this value comes from the tick and shows that the
    // default reached the working copy, not just the picker.
    EXPECT_EQ(copies().savedDraftLegacyShippingDetails(draft.id, {})->shipToLocations,
              std::vector<std::string>{"Worldwide"});

    scene->click(QStringLiteral("returnsCheckbox"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("returnWindowField"))->isVisible(); }));
    EXPECT_TRUE(scene->item(QStringLiteral("returnShippingPaidByField"))->isVisible());
    // at() throws on a missing key, so this also proves that ticking the box added a key the
    // fixture never set.
    EXPECT_EQ(copies().savedDraftSnapshot(draft.id, {}).fieldValuesByName.at(std::string(Key::legacyReturnsAccepted)),
              "true");

    // The rate is set on the model, not through the picker. The domestic rate is still "flat", so
    // one calculated rate on the international side is enough to make the package rows required.
    mode().internationalRateType()->setValue(QStringLiteral("Calculated"));
    scene->settle(50ms);
    EXPECT_EQ(scene->item(QStringLiteral("packageDimensionsHeading"))->property("text").toString(),
              QStringLiteral("Package dimensions (required)"));
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("DraftLegacyShippingCardInternational")).empty());

    // Unticking takes the block away again.
    scene->click(QStringLiteral("offerInternationalCheckbox"));
    ASSERT_TRUE(scene->waitUntil([&] { return !scene->item(QStringLiteral("internationalBlock"))->isVisible(); }));
    // The international rate was left at "Calculated", yet it no longer counts once the block is
    // off: the flat domestic rate decides alone, and the heading goes back to optional.
    EXPECT_EQ(scene->item(QStringLiteral("packageWeightHeading"))->property("text").toString(),
              QStringLiteral("Package weight (optional)"));
}

TEST_F(DraftLegacyShippingContentSceneTest, AnEmptyCountryShowsNoCountryAsChosen)
{
    SavedListingDraft noCountry = makeSavedDraft("Enamel kettle");
    noCountry.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    open({noCountry});
    // The constructor left the section on the skillet draft, whose country is "US". Without this
    // second openDraft the card would show that draft's country.
    view->draftShippingSection()->openDraft(QString::fromStdString(noCountry.id.uuidString()),
                                            QStringLiteral("EBAY_US"));
    auto scene = card();
    ASSERT_TRUE(scene->root());
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("countryField")) != nullptr; }));
    QQuickItem* country = scene->item(QStringLiteral("countryField"));
    // An empty value must stay empty text, with the prompt kept apart in the placeholder, so that
    // a prompt can't be taken for a choice.
    EXPECT_EQ(country->property("text").toString(), QString());
    EXPECT_EQ(country->property("placeholder").toString().toStdString(), "Country");
    // No text of the row names a country, the first of the list least of all.
    const std::function<void(QQuickItem*)> noCountryShown = [&](QQuickItem* item) {
        // inherits() matches the class by name, so Qt's private text header isn't needed. Hidden
        // text is passed over, since only what the seller can see matters.
        if (item->isVisible() && item->inherits("QQuickText")) {
            EXPECT_NE(item->property("text").toString(), QStringLiteral("Afghanistan"));
        }
        // childItems() follows the visual tree, which can differ from QObject parentage. The
        // function calls itself through its std::function name, because a lambda held in an auto
        // variable can't refer to itself in its own initializer.
        for (QQuickItem* child : item->childItems()) noCountryShown(child);
    };
    noCountryShown(country);
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("DraftLegacyShippingCardNoCountry")).empty());
}

TEST_F(DraftLegacyShippingContentSceneTest, ThePackageBoxesAndIrregularFlagWriteTheWorkingCopy)
{
    auto scene = card();
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("irregularPackageCheckbox")) != nullptr; }));
    scene->click(QStringLiteral("irregularPackageCheckbox"));
    // Takes a new snapshot on each call, so every check sees the effect of the latest input
    // instead of an old copy.
    const auto values = [&] { return copies().savedDraftSnapshot(draft.id, {}).fieldValuesByName; };
    EXPECT_EQ(values().at(std::string(Key::irregularPackage)), "true");
    scene->click(QStringLiteral("irregularPackageCheckbox"));
    EXPECT_EQ(values().at(std::string(Key::irregularPackage)), "false") << "unticking keeps the key";

    QQuickItem* boxes = scene->item(QStringLiteral("packageWeightBoxes"));
    ASSERT_TRUE(boxes);
    // Both weight boxes hold an input called "measureInput", so the search starts inside one box;
    // the name alone wouldn't tell pounds from ounces.
    QQuickItem* pounds = boxes->findChild<QQuickItem*>(QStringLiteral("weightPrimaryBox"));
    ASSERT_TRUE(pounds);
    QQuickItem* input = pounds->findChild<QQuickItem*>(QStringLiteral("measureInput"));
    ASSERT_TRUE(input);
    scene->click(input);
    scene->typeText(QStringLiteral("1"));
    QQuickItem* ounces = boxes->findChild<QQuickItem*>(QStringLiteral("weightSecondaryBox"));
    QQuickItem* ouncesInput = ounces->findChild<QQuickItem*>(QStringLiteral("measureInput"));
    scene->click(ouncesInput);
    scene->typeText(QStringLiteral("4"));
    // The two boxes are stored as a single amount in pounds: 1 lb and 4 oz give 1 + 4/16 = 1.25.
    EXPECT_EQ(values().at(std::string(Key::packageWeightValue)), "1.25");
    EXPECT_EQ(values().at(std::string(Key::packageWeightUnit)), "POUND");

    // A decimal comma typed key by key stays in the box and counts: "1,5" pounds is a pound and a half.
    scene->pressKey(Qt::Key_Backspace);
    scene->click(input);
    // A click can put the cursor anywhere in the text; End makes sure the comma lands after the
    // "1".
    scene->pressKey(Qt::Key_End);
    scene->typeText(QStringLiteral(","));
    // The box keeps the unfinished text while the stored value is the number read so far, "1". If
    // the box were refilled from the stored value at each key, the comma would vanish and the next
    // "5" would make "15".
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("1,"));
    EXPECT_EQ(values().at(std::string(Key::packageWeightValue)), "1");
    scene->typeText(QStringLiteral("5"));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("1,5"));
    EXPECT_EQ(values().at(std::string(Key::packageWeightValue)), "1.5");
    // Moving to the other box ends the edit, and only then is the typed "1,5" replaced by the
    // stored form "1.5".
    scene->click(ouncesInput);
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("1.5")) << "the stored amount once focus leaves";
}

} // namespace
} // namespace quendral

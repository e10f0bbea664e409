// The profile sheet's "eBay Draft Defaults" card drawn offscreen over a real
// sheet and store: the business-policy rows and the legacy Trading rows
// (grabbed for review), and a seller ticking "Offer international shipping",
// picking a service's destinations, moving a domestic service down and
// ticking "Free Shipping", which locks its cost at "0".

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdlib>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SellerSettings/DraftDefaultsEditor.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::findObject;
using testing_support::QuickScene;

// Each test calls open(), which seeds the store, builds the sheet with its editor and loads the
// card's QML section alone, without the rest of the application. The argument of open() decides
// between business-policy rows and legacy Trading rows. Input goes through the scene as clicks and
// typed text, apart from a few direct calls that shorten the setup. Outcomes are checked in the
// drawn items and in the sheet's production draft defaults, so a control that looks right but does
// not write its value is noticed.
struct DraftDefaultsSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ProfileSheet> sheet;
    std::unique_ptr<LegacyShippingOptions> options;
    std::unique_ptr<DraftDefaultsEditor> editor;
    // Declared last so that it is destroyed first: its QML objects refer to the sheet and, through
    // the sheet, to the editor.
    std::unique_ptr<QuickScene> scene;

    // An empty optional caches no account, which gives locked business-policy rows; false gives
    // the legacy rows. The ASSERT at the end leaves this helper without ending the calling test.
    void open(std::optional<bool> sellerProfileOptedIn)
    {
        const SellerWorkspaceID id(EbayEnvironment::production, "seller-1");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {SellerWorkspaceSummary(id, "vintage", "INDIVIDUAL", "EBAY_US", false, now, now, now)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        store().setProfile(profile);
        if (sellerProfileOptedIn) {
            EbayAccountDataSnapshot account;
            account.sellerProfileOptedIn = *sellerProfileOptedIn;
            account.identity.registrationMarketplaceID = "EBAY_US";
            account.policies.marketplaceID = "EBAY_US";
            EbayPolicySummary policy;
            policy.policyID = "F1";
            policy.name = "Ground 1 day";
            account.policies.fulfillmentPolicies = {policy};
            store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
        }
        EbayShippingServiceSummary service;
        service.serviceCode = "USPSGroundAdvantage";
        service.description = "USPS Ground Advantage";
        service.serviceTypes = {"Flat"};
        service.isValidForSellingFlow = true;
        EbayShippingServiceCatalogSnapshot catalog;
        catalog.marketplaceID = "EBAY_US";
        catalog.syncedAt = now;
        catalog.services = {service};
        // Cached in either case, so the legacy rows have a service to offer without any download.
        store().ebayAccount()->setEbayShippingServiceCatalogByEnvironment({{EbayEnvironment::production, catalog}});

        sheet = std::make_unique<ProfileSheet>(store(), ProfileSheet::Wiring{});
        options = std::make_unique<LegacyShippingOptions>(store());
        editor = std::make_unique<DraftDefaultsEditor>(*sheet, *options);
        // Has to happen before the QML loads: the section is given just the sheet and reaches the
        // editor through it.
        sheet->setDraftDefaultsEditor(editor.get());
        sheet->setEbayDraftDefaultsExpanded(true);
        // The window is tall so that the rows lie inside it and can be clicked without scrolling.
        // The section starts 700 wide, and a test narrows it later through the same property.
        scene = QuickScene::load("Profile/EbayDraftDefaultsSection.qml",
                                 {.initialProperties = {{"sheet", QVariant::fromValue(sheet.get())}, {"width", 700}},
                                  .windowSize = {740, 1500}});
        ASSERT_TRUE(scene->problems().isEmpty()) << scene->problems().join('\n').toStdString();
    }
    // Rows share the object names of their inner parts, such as "selectionText" or "rowContent",
    // so a part is looked up inside its own row. The result is null when nothing matches.
    QQuickItem* in(const char* container, const char* name) const
    {
        return qobject_cast<QQuickItem*>(findObject(scene->item(container), QString::fromLatin1(name)));
    }
    const EbayDraftDefaults& production() const { return sheet->state().ebayProductionDraftDefaults; }
};

TEST_F(DraftDefaultsSceneTest, BusinessPolicyRowsWithTheirNoteAndLockedPickers)
{
    open(std::nullopt);
    EXPECT_TRUE(scene->item("shippingPolicyRow")->isVisible());
    EXPECT_FALSE(scene->item("handlingTimeRow")->isVisible());
    EXPECT_EQ(in("paymentPolicyRow", "selectionLockedText")->property("text").toString(),
              "Sync eBay account data to load options.");
    EXPECT_FALSE(in("paymentPolicyRow", "selectionClearButton")->isVisible());
    EXPECT_EQ(in("countryRow", "selectionText")->property("text").toString(), "United States")
        << "the marketplace's country as the placeholder";
    EXPECT_TRUE(scene->item("ebayDraftDefaultsNote")->property("text").toString().contains("open eBay Account"));
    EXPECT_FALSE(scene->item("shippingPolicyRow")->property("stacked").toBool())
        << "a wide card keeps the label column";
    // Side by side, the field starts at 172 + 12 = 184. The country row is held to the same
    // number, so a row that computed its own column would fail.
    EXPECT_EQ(in("shippingPolicyRow", "rowContent")->x(), 172 + 12);
    EXPECT_EQ(in("countryRow", "rowContent")->x(), 172 + 12) << "every row on one column";
    // Narrower than the label column and the field: the title goes above the field.
    scene->root()->setProperty("width", 320);
    scene->settle();
    EXPECT_TRUE(scene->item("shippingPolicyRow")->property("stacked").toBool());
    EXPECT_EQ(in("shippingPolicyRow", "rowContent")->x(), 0);
    EXPECT_GT(in("shippingPolicyRow", "rowContent")->y(), 0);
    // Back to the full width, so that the screenshot shows the usual layout and not the stacked
    // one.
    scene->root()->setProperty("width", 700);
    scene->settle();
    scene->saveScreenshot("draft-defaults-business-policies");

    // Clicking the note's link opens the account data sheet inside the profile sheet.
    QMetaObject::invokeMethod(scene->item("ebayDraftDefaultsNote"), "linkActivated",
                              Q_ARG(QString, "quendral-mornex-profile://ebay-account"));
    EXPECT_TRUE(sheet->showingNestedEbayAccountDataSheet());
}

// The colour of a link inside rich text cannot be read from a property of the link, so the note's
// area is grabbed and its pixels are counted by colour.
TEST_F(DraftDefaultsSceneTest, TheNotesLinkIsDrawnInTheAccentColourNotThePlatformsBlue)
{
    open(std::nullopt);
    QQuickItem* note = scene->item("ebayDraftDefaultsNote");
    ASSERT_TRUE(note);
    scene->settle();
    const QImage image = scene->window()->grabWindow();
    // The note's rectangle is mapped to scene coordinates, because its own x and y are relative to
    // its parent.
    const QRectF area = note->mapRectToScene(QRectF(0, 0, note->width(), note->height()));
    const QColor accent = AppPalette::accent();
    int accentPixels = 0;
    int bluePixels = 0;
    // The grabbed image is in device pixels and the item's geometry in logical ones. With a ratio
    // of 2, an area starting at y 100 begins at image row 200.
    const qreal ratio = image.devicePixelRatio();
    for (int y = int(area.top() * ratio); y < int(area.bottom() * ratio); ++y) {
        for (int x = int(area.left() * ratio); x < int(area.right() * ratio); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Counts a pixel as blue when that channel exceeds both others by more than 80, so
            // greys and soft tints stay out. The check needs an accent colour that is not itself
            // this blue, or the accent text would be counted here too.
            if (pixel.blue() > pixel.red() + 80 && pixel.blue() > pixel.green() + 80) ++bluePixels;
            // Allows each channel to differ by up to 23, since smoothed glyph edges blend the text
            // colour with the background.
            if (std::abs(pixel.red() - accent.red()) < 24 && std::abs(pixel.green() - accent.green()) < 24 &&
                std::abs(pixel.blue() - accent.blue()) < 24)
                ++accentPixels;
        }
    }
    EXPECT_EQ(bluePixels, 0) << "no run of the note in the platform's link blue";
    // Asks for more than 20 matching pixels, so a few chance matches cannot pass for the link's
    // text.
    EXPECT_GT(accentPixels, 20) << "\"open eBay Account\" in the accent colour";
    scene->saveScreenshot("draft-defaults-note-link");
}

TEST_F(DraftDefaultsSceneTest, LegacyRowsTickInternationalPickDestinationsMoveDownAndTickFreeShipping)
{
    open(false);
    ASSERT_TRUE(scene->item("handlingTimeRow")->isVisible());
    EXPECT_FALSE(scene->item("shippingPolicyRow")->isVisible());
    // Hidden while international shipping is off, which makes its appearance after the click
    // meaningful.
    EXPECT_FALSE(scene->item("coverageRow")->isVisible());
    scene->saveScreenshot("draft-defaults-legacy");

    // Tick "Offer international shipping": the international part opens with one card.
    scene->click(in("internationalShippingRow", "booleanFieldButton"));
    // The row appears through bindings after the click has been handled, so the test waits instead
    // of checking at once.
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item("coverageRow")->isVisible(); }));
    EXPECT_EQ(editor->coverageText(), "Worldwide");
    EXPECT_EQ(in("internationalShippingRow", "booleanFieldText")->property("text").toString(), "On");

    // Pick the international service's destinations in its picker.
    scene->click(in("internationalServiceCards", "locationField"));
    QObject* popover = findObject(scene->item("internationalServiceCards"), "locationPopover");
    ASSERT_TRUE(popover);
    // A popup's "opened" turns true when its opening transition has finished; a click or key sent
    // earlier could miss it.
    ASSERT_TRUE(scene->waitForProperty(popover, "opened", true));
    scene->settle(50ms);
    // A popup's content is shown in the window's overlay and not inside the card, so the options
    // are searched from the content item.
    auto* content = popover->property("contentItem").value<QQuickItem*>();
    // Nothing is clicked first, so the text reaches the search field only if the picker gives it
    // focus on opening.
    scene->typeText("Canada");
    // The option is named after its code, "CA", and is created once the list has been filtered,
    // hence the wait for it to exist.
    ASSERT_TRUE(scene->waitUntil([&] { return findObject(content, "locationOption_CA") != nullptr; }));
    scene->settle(50ms);
    scene->click(qobject_cast<QQuickItem*>(findObject(content, "locationOption_CA")));
    // Fatal before the details are dereferenced below, as they are optional.
    ASSERT_TRUE(production().legacyShippingDetails);
    ASSERT_EQ(production().legacyShippingDetails->internationalServices.size(), 1U);
    // Exactly one entry: choosing Canada replaces the card's starting destination "Worldwide"
    // instead of being added to it.
    EXPECT_EQ(production().legacyShippingDetails->internationalServices[0].shipToLocations,
              (std::vector<std::string>{"CA"}));
    scene->click(qobject_cast<QQuickItem*>(findObject(content, "locationDoneButton")));
    // The popover must be gone before the next clicks, or they could land on it instead of the
    // cards.
    ASSERT_TRUE(scene->waitForProperty(popover, "visible", false));

    // Two domestic services; the first (with its service) moves down.
    editor->domesticRows()->setService(0, "USPSGroundAdvantage");
    scene->click("addDomesticServiceButton");
    scene->settle();
    QQuickItem* cards = scene->item("domesticServiceCards");
    // The search returns the first match, which is the button of the first card. It is enabled
    // because there is now a second card to change places with.
    auto* firstDown = qobject_cast<QQuickItem*>(findObject(cards, "moveDownButton"));
    ASSERT_TRUE(firstDown && firstDown->isEnabled());
    scene->click(firstDown);
    scene->settle();
    // The reference points into the sheet's details and is used just until the next edit.
    const auto& domestic = production().legacyShippingDetails->domesticServices;
    ASSERT_EQ(domestic.size(), 2U);
    EXPECT_EQ(domestic[0].serviceCode, "");
    EXPECT_EQ(domestic[1].serviceCode, "USPSGroundAdvantage");

    // Tick "Free Shipping" on the first card: its cost is locked at "0".
    scene->click(qobject_cast<QQuickItem*>(findObject(findObject(cards, "freeShippingField"), "booleanFieldButton")));
    scene->settle();
    auto* cost = qobject_cast<QQuickItem*>(findObject(findObject(cards, "costField"), "textFieldInput"));
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->property("text").toString(), "0");
    EXPECT_FALSE(cost->isEnabled());
    // The flat fields follow the first domestic service even while its service code is still
    // empty.
    EXPECT_EQ(production().legacyFreeShipping, "true");
    EXPECT_EQ(production().legacyShippingCost, "0");
    scene->saveScreenshot("draft-defaults-legacy-international");
    EXPECT_TRUE(scene->problems().isEmpty()) << scene->problems().join('\n').toStdString();
}

} // namespace
} // namespace quendral

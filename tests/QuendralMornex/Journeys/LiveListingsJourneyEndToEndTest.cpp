// A seller's live listings: "Sync Listings" in the hero reads three pages of
// active listings from the fake eBay and the table shows every one. The
// seller finds the graded card by its SKU, opens it (a listing with its own
// shipping terms, no business policies), types a new title, a price and a
// shipping cost as a seller writes them, and publishes the edits: eBay
// receives one ReviseFixedPriceItem with the three, and the table shows the
// new title and price. Opened again, Fill Blank Specifics sends two of its
// photos to the OpenAI model on loopback; the blank specifics fill and are
// marked, and publishing sends them. No secret reached a file, and nothing
// was written beside the data folder. A listing opened after the seller signed
// out is refused in the check's own words, before eBay is asked; one eBay
// will not hand over is told once, in the editor's placeholder, and a fill
// without an AI key once, on the editor's failure line. The category eBay
// names as "A:B:C" reads with " > ", as every category path does.

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/SellerListings/ActiveListingEditor.h"
#include "QuendralMornex/SellerListings/SellerListingsWorkspace.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/FakeEbayPictures.h"
#include "support/FakeEbaySellerListings.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"
#include "support/TradingXmlElement.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

constexpr const char* sku = "QM-GRIFFEY-89";
constexpr const char* oldTitle = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10";
constexpr const char* newTitle = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10 Gem Mint";

struct LiveListingsJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    test::FakeOpenAICompatibleProvider openAI;
    FakeEbaySellerListings seller{trading};
    FakeEbayPictures pictures{ebay};
    std::vector<Url> pictureURLs;
    const std::string openAIKey = "sk-proj-live-listings-5e90";

    LiveListingsJourneyEndToEndTest() : JourneyHarness(6)
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        openAI.acceptOnlyKey(openAIKey);
        // The model also names a sport; the listing has one already, and it stays.
        openAI.setDefaultAnswer("chat", [this](const RecordedRequest&) {
            return openAI.completion(R"({"field_values": {"Player/Athlete": "Ken Griffey Jr.",)"
                                     R"( "Manufacturer": "Upper Deck", "Sport": "Hockey"}})",
                                     {.promptTokens = 1800, .completionTokens = 40});
        });
        // 450 active listings, three pages of 200; the card is one of them.
        const Date listedAt = now - std::chrono::hours(24 * 10);
        for (int i = 1; i <= 450; ++i) {
            const bool card = i == 317;
            seller.add({.itemID = card ? listingID : std::to_string(110000 + i),
                        .title = card ? oldTitle : "Listing " + std::to_string(i),
                        .sku = card ? sku : "QM-" + std::to_string(i),
                        .price = card ? "249.50" : "10.00",
                        .quantity = card ? 3 : 2,
                        .startTime = listedAt,
                        .endTime = listedAt + std::chrono::hours(24 * 30) + std::chrono::minutes(i),
                        .modifiedAt = listedAt});
        }
        int width = 640;
        for (const char* name : {"Front", "Back", "Slab"}) {
            const Bytes jpeg = test::jpegPhoto(width += 16, 480);
            pictureURLs.push_back(pictures.add("/images/g/" + std::string(name) + "/s-l1600.jpg", "image/jpeg",
                                               std::string(jpeg.begin(), jpeg.end())));
        }
        trading.setAnswer("GetItem", getItem(oldTitle, "249.50", "4.50"));
        trading.setAnswer("ReviseFixedPriceItem",
                          FakeEbayTrading::answer("ReviseFixedPriceItem", "Success",
                                                  "  <ItemID>" + std::string(listingID) + "</ItemID>"));
    }

    /// GetItem's answer for the card: its own shipping and return terms, no
    /// business policies, Sport given and its other specifics never filled;
    /// unsold, so that eBay still lets its title change.
    std::string getItem(const std::string& title, const std::string& price, const std::string& shippingCost) const
    {
        std::string pictureElements;
        for (const Url& url : pictureURLs) pictureElements += "<PictureURL>" + url.string() + "</PictureURL>";
        return FakeEbayTrading::answer(
            "GetItem", "Success",
            "<Item><ItemID>" + std::string(listingID) + "</ItemID><Title>" + title + "</Title><SKU>" + sku +
                "</SKU><ListingType>FixedPriceItem</ListingType><ListingDuration>GTC</ListingDuration>"
                "<Country>US</Country><Currency>USD</Currency><Location>Portland, OR</Location>"
                "<PostalCode>97201</PostalCode>"
                "<PrimaryCategory><CategoryID>183454</CategoryID><CategoryName>Sports Mem, Cards &amp; Fan Shop:"
                "Sports Trading Cards:Trading Card Singles</CategoryName></PrimaryCategory>"
                "<Quantity>3</Quantity><SellingStatus><CurrentPrice currencyID=\"USD\">" +
                price +
                "</CurrentPrice><QuantitySold>0</QuantitySold><ListingStatus>Active</ListingStatus>"
                "</SellingStatus><ListingDetails><ViewItemURL>https://www.ebay.com/itm/" +
                listingID +
                "</ViewItemURL></ListingDetails>"
                "<ConditionID>2750</ConditionID><ConditionDisplayName>Graded</ConditionDisplayName>"
                "<ConditionDescriptors>"
                "<ConditionDescriptor><Name>27501</Name><Value>275010</Value></ConditionDescriptor>"
                "<ConditionDescriptor><Name>27502</Name><Value>275020</Value></ConditionDescriptor>"
                "</ConditionDescriptors>"
                "<ItemSpecifics><NameValueList><Name>Sport</Name><Value>Baseball</Value></NameValueList>"
                "</ItemSpecifics>"
                "<ShippingDetails><ShippingServiceOptions><ShippingService>USPSGroundAdvantage</ShippingService>"
                "<ShippingServiceCost currencyID=\"USD\">" +
                shippingCost +
                "</ShippingServiceCost><ShippingServicePriority>1</ShippingServicePriority>"
                "</ShippingServiceOptions><ShippingType>Flat</ShippingType></ShippingDetails>"
                "<ReturnPolicy><RefundOption>MoneyBack</RefundOption><ReturnsWithinOption>Days_30"
                "</ReturnsWithinOption><ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>"
                "<ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption></ReturnPolicy>"
                "<Description><![CDATA[<p>Rookie card, graded PSA 10.</p>]]></Description>"
                "<PictureDetails>" +
                pictureElements + "</PictureDetails><DispatchTimeMax>2</DispatchTimeMax></Item>");
    }

    /// The card's category, with two recommended specifics beside the required Sport.
    void storeCardCategory()
    {
        storeCategory();
        const auto files = store().ebayCategoryStorageURLs("EBAY_US");
        EbayCategoryFieldCatalogSnapshot catalog = EbayCategoryFieldCatalogStorageCoordinator::loadCatalog(
            files.fieldCatalog, files.fieldCatalogMetadata, "EBAY_US");
        EbayCategoryFieldCatalogEntry& entry = catalog.categoriesByCategoryID.at(categoryID);
        entry.recommendedFieldNames.push_back("Manufacturer");
        entry.fieldMetadata.push_back(
            {.fieldName = "Manufacturer", .aspectUsage = "RECOMMENDED", .aspectMode = "FREE_TEXT"});
        EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(catalog, files.fieldCatalog,
                                                                files.fieldCatalogMetadata);
    }

    SellerListingsWorkspace& workspace() { return *view().sellerListingsWorkspace(); }
    ActiveListingEditor& editor() { return *view().activeListingEditor(); }

    /// The text field inside the named field editor of the listing editor.
    static QQuickItem* fieldText(QQuickItem* owner)
    {
        return owner ? qobject_cast<QQuickItem*>(testing_support::findObject(owner, QStringLiteral("fieldText")))
                     : nullptr;
    }
    /// Clicks into the field `find` gives, selects what it holds and types `text` over it. The editor makes a
    /// section once it knows where the section lies, so scrolling to a field can make the sections around it and
    /// take the field's own away for a frame on a loaded machine: the field is found again until it stays in view.
    void typeOver(const std::function<QQuickItem*()>& find, const QString& text)
    {
        QPointer<QQuickItem> field;
        ASSERT_TRUE(waitUntil([&] {
            field = find();
            if (!field || !field->window()) return false;
            scrollIntoView(field);
            return field && field->window() && field->isVisible();
        })) << "no field to type into";
        ASSERT_NO_FATAL_FAILURE(typeInto(field, QString()));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeText(text);
    }
    /// "Edit" in the menu of the table's first row; waits until the editor holds the listing.
    void openFirstRow()
    {
        click(QStringLiteral("sellerListingsRowMenuButton_0"));
        click(QStringLiteral("sellerListingsEditButton_0"));
        ASSERT_TRUE(waitUntil([&] { return editor().hasSession(); }, 15s))
            << view().viewState().operationsState().sellerActiveListingEditFailureMessage.value_or("");
        ASSERT_TRUE(waitForItem(QStringLiteral("activeListingEditColumn")));
        pause(200ms); // the editor's window settles
    }
    /// "Publish Edits"; waits until the published editor has closed.
    void publishEdits()
    {
        click(QStringLiteral("activeListingEditPublishButton"));
        ASSERT_TRUE(
            waitUntil([&] { return !view().viewState().operationsState().sellerActiveListingEditSheetContext; }, 20s))
            << view().viewState().operationsState().sellerActiveListingEditFailureMessage.value_or("");
    }
    /// What the first row of the table shows in its title and price cells.
    static QString firstRowTitle() { return firstRowProperty("sellerListingsRowTitle", "text"); }
    static QString firstRowPrice() { return firstRowProperty("sellerListingsRowPrice", "text"); }
    static QString firstRowProperty(const char* cell, const char* property)
    {
        QQuickItem* shown = itemInside(QStringLiteral("sellerListingsRow_0"), QString::fromLatin1(cell));
        return shown ? shown->property(property).toString() : QString();
    }
};

TEST_F(LiveListingsJourneyEndToEndTest, SyncedListingRevisedWithTypedEditsAndItsBlankSpecificsFilledFromPhotos)
{
    launch();
    signInAndRemember();
    cacheAccountData();
    useLegacyTerms();
    storeCardCategory();
    useOpenAIKey(openAIKey);
    store().saveProfileToDisk();

    // Sync: three pages from eBay, every listing in the table.
    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    click(QStringLiteral("sellerListingsHeroButton_syncListings"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return !store().sellerListings()->isSyncingEbaySellerListings() && workspace().rows()->rowCount() == 450;
        },
        30s))
        << store().sellerListings()->ebaySellerListingsSyncStatusMessage().value_or("");
    EXPECT_EQ(trading.requests("GetMyeBaySelling").size(), 3U);
    ASSERT_TRUE(waitForItem(QStringLiteral("sellerListingsTable")));
    ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("workspaceOverlay"))->isVisible(); }))
        << "the sync's overlay goes";
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("450 total"));
    screenshot(QStringLiteral("1-synced"));

    // The card, found by its SKU and opened.
    QQuickItem* search = itemInside(QStringLiteral("sellerListingsSearchField"), QStringLiteral("ribbonSearchInput"));
    ASSERT_NO_FATAL_FAILURE(typeInto(search, QString::fromLatin1(sku)));
    ASSERT_TRUE(waitUntil([&] { return workspace().rows()->rowCount() == 1; }));
    ASSERT_EQ(firstRowTitle(), QString::fromLatin1(oldTitle));
    ASSERT_NO_FATAL_FAILURE(openFirstRow());
    ASSERT_TRUE(waitForItem(QStringLiteral("activeListingLegacyShippingCard"))) << "the listing's own shipping terms";
    screenshot(QStringLiteral("2-opened"), itemInAnyWindow(QStringLiteral("activeListingEditColumn")));

    // Title, price and the shipping service's cost, typed as the seller writes them.
    QQuickItem* title = fieldText(itemInAnyWindow(QStringLiteral("itemTitleField")));
    ASSERT_TRUE(title);
    scrollIntoView(title);
    ASSERT_NO_FATAL_FAILURE(typeInto(title, QString()));
    pressKey(Qt::Key_End);
    typeText(QStringLiteral(" Gem Mint"));
    ASSERT_NO_FATAL_FAILURE(typeOver([&] { return fieldText(itemInAnyWindow(QStringLiteral("itemPriceField"))); },
                                     QStringLiteral("$1,229")));
    ASSERT_TRUE(itemInside(QStringLiteral("activeListingLegacyShippingCard"), QStringLiteral("domesticServices")));
    ASSERT_NO_FATAL_FAILURE(typeOver(
        [&] {
            QQuickItem* domestic = itemInside(QStringLiteral("activeListingLegacyShippingCard"),
                                              QStringLiteral("domesticServices"));
            return domestic ? fieldText(qobject_cast<QQuickItem*>(
                                  testing_support::findObject(domestic, QStringLiteral("costField"))))
                            : nullptr;
        },
        QStringLiteral("$5.95")));
    QQuickItem* badge = itemInAnyWindow(QStringLiteral("activeListingEditStateBadge"));
    ASSERT_TRUE(waitUntil([&] { return badge->property("text").toString() == QStringLiteral("Ready to Update"); }))
        << badge->property("text").toString().toStdString();
    screenshot(QStringLiteral("3-edited"), badge);

    ASSERT_NO_FATAL_FAILURE(publishEdits());
    const auto revisions = trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(revisions.size(), 1U);
    const auto sent = [&](const char* path) { return FakeEbayTrading::requestElementTexts(revisions[0], path); };
    EXPECT_EQ(sent("Item/ItemID"), std::vector<std::string>{listingID});
    EXPECT_EQ(sent("Item/Title"), std::vector<std::string>{newTitle});
    EXPECT_EQ(sent("Item/StartPrice"), std::vector<std::string>{"1229.00"});
    EXPECT_EQ(sent("Item/ShippingDetails/ShippingServiceOptions/ShippingService"),
              std::vector<std::string>{"USPSGroundAdvantage"});
    EXPECT_EQ(sent("Item/ShippingDetails/ShippingServiceOptions/ShippingServiceCost"),
              std::vector<std::string>{"5.95"});
    EXPECT_TRUE(TradingXmlElement::inRequest(revisions[0], "Item/SellerProfiles").empty());
    ASSERT_TRUE(waitUntil([&] { return firstRowTitle() == QString::fromLatin1(newTitle); }))
        << firstRowTitle().toStdString();
    EXPECT_EQ(firstRowPrice(), QStringLiteral("$1,229.00"));
    EXPECT_FALSE(store().lastErrorMessage());
    screenshot(QStringLiteral("4-revised"));

    // Opened again: eBay now gives the revised listing; its blank specifics are filled from two photos.
    trading.setAnswer("GetItem", getItem(newTitle, "1229.00", "5.95"));
    ASSERT_NO_FATAL_FAILURE(openFirstRow());
    click(QStringLiteral("activeListingEditFillButton"));
    ASSERT_TRUE(waitForItem(QStringLiteral("fillPhotoCell_2")));
    pause(250ms); // the card fades in
    screenshot(QStringLiteral("5-photo-choice"), itemInAnyWindow(QStringLiteral("fillPhotoChoicePanel")));
    QQuickItem* count = itemInAnyWindow(QStringLiteral("fillPhotoChoiceCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->property("text").toString(), QStringLiteral("3 selected"));
    click(QStringLiteral("fillPhotoCell_1"));
    EXPECT_EQ(count->property("text").toString(), QStringLiteral("2 selected"));
    click(QStringLiteral("fillPhotoChoiceFill"));
    ASSERT_TRUE(waitForItem(QStringLiteral("activeListingFillResultAlertTitle"), 20s))
        << view().viewState().operationsState().sellerActiveListingEditFailureMessage.value_or("");
    EXPECT_EQ(itemInAnyWindow(QStringLiteral("activeListingFillResultAlertTitle"))->property("text").toString(),
              QStringLiteral("Specifics Filled"));
    EXPECT_EQ(itemInAnyWindow(QStringLiteral("activeListingFillResultAlertMessage"))->property("text").toString(),
              QStringLiteral("Filled 2 blank item specifics from the listing photos."));
    const auto chats = openAI.chatRequestBodies();
    ASSERT_EQ(chats.size(), 1U);
    const std::string body = chats[0].dump();
    std::size_t images = 0;
    for (auto at = body.find("data:image"); at != std::string::npos; at = body.find("data:image", at + 1)) ++images;
    EXPECT_EQ(images, 2U) << "the two photos left ticked";
    screenshot(QStringLiteral("6-filled"), itemInAnyWindow(QStringLiteral("activeListingFillResultAlertTitle")));
    click(QStringLiteral("activeListingFillResultAlertOK"));

    // The blank ones are filled and marked; Sport keeps the seller's value.
    const auto shownValue = [](const char* row) {
        return fieldText(itemInAnyWindow(QStringLiteral("specificRow_") + QString::fromLatin1(row)));
    };
    for (const auto& [row, value] : std::vector<std::pair<const char*, const char*>>{
             {"Player/Athlete", "Ken Griffey Jr."}, {"Manufacturer", "Upper Deck"}}) {
        QQuickItem* shown = itemInAnyWindow(QStringLiteral("specificRow_") + QString::fromLatin1(row));
        ASSERT_TRUE(shown) << row;
        auto* filled = qobject_cast<QQuickItem*>(testing_support::findObject(shown, QStringLiteral("filledBadge")));
        EXPECT_TRUE(filled && filled->isVisible()) << row << " is marked as filled";
        ASSERT_TRUE(shownValue(row)) << row;
        EXPECT_EQ(shownValue(row)->property("text").toString(), QString::fromLatin1(value)) << row;
    }
    QQuickItem* sport = itemInAnyWindow(QStringLiteral("specificRow_Sport"));
    ASSERT_TRUE(sport);
    auto* sportBadge = qobject_cast<QQuickItem*>(testing_support::findObject(sport, QStringLiteral("filledBadge")));
    EXPECT_FALSE(sportBadge && sportBadge->isVisible());
    ASSERT_TRUE(shownValue("Sport"));
    EXPECT_EQ(shownValue("Sport")->property("text").toString(), QStringLiteral("Baseball"));
    scrollIntoView(sport);
    screenshot(QStringLiteral("7-marked"), sport);
    EXPECT_EQ(trading.requests("ReviseFixedPriceItem").size(), 1U) << "filling publishes nothing";

    // The filled specifics published; the editor closes.
    ASSERT_NO_FATAL_FAILURE(publishEdits());
    const auto both = trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(both.size(), 2U);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(both[1], "Item/ItemSpecifics/NameValueList/Name"),
              (std::vector<std::string>{"Manufacturer", "Player/Athlete", "Sport"}));
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(both[1], "Item/ItemSpecifics/NameValueList/Value"),
              (std::vector<std::string>{"Upper Deck", "Ken Griffey Jr.", "Baseball"}));
    EXPECT_FALSE(store().lastErrorMessage());
    quit();
    expectDataFolderClean({openAIKey});
}

TEST_F(LiveListingsJourneyEndToEndTest, ALoadFailureAndAFillWithoutAKeyAreEachToldOnceInTheEditor)
{
    launch();
    signInAndRemember();
    cacheAccountData();
    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    click(QStringLiteral("sellerListingsHeroButton_syncListings"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return !store().sellerListings()->isSyncingEbaySellerListings() && workspace().rows()->rowCount() == 450;
        },
        30s));
    ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("workspaceOverlay"))->isVisible(); }));

    // Signed out of eBay since the sync: refused before eBay is asked, in the check's own words.
    const SellerWorkspaceID workspaceID(EbayEnvironment::production, sellerID);
    const std::optional<EbayOAuthSessionState> session = store().ebayOAuthSessionStore().workspaceSession(workspaceID);
    ASSERT_TRUE(session);
    store().ebayOAuthSessionStore().saveWorkspaceSession(std::nullopt, workspaceID);
    const std::size_t getItems = trading.requests("GetItem").size();
    click(QStringLiteral("sellerListingsRowMenuButton_0"));
    click(QStringLiteral("sellerListingsEditButton_0"));
    ASSERT_TRUE(waitUntil([&] { return editor().loadingTitle() == QStringLiteral("Edit Load Failed"); }, 15s));
    QQuickItem* placeholder = waitForItem(QStringLiteral("activeListingEditLoadingEmptyState"));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(editor().loadingDescription().toStdString(),
              "Failed to load the live listing editor: Authorize eBay OAuth for Live in Profile before loading active "
              "listing details.");
    EXPECT_EQ(trading.requests("GetItem").size(), getItems) << "eBay is not asked";
    pause(300ms);
    screenshot(QStringLiteral("7-load-refused"), placeholder);

    // Signed in again, eBay will not hand the listing over.
    store().ebayOAuthSessionStore().saveWorkspaceSession(session, workspaceID);
    trading.setAnswer(
        "GetItem", FakeEbayTrading::answer(
                       "GetItem", "Failure", "",
                       {{.code = "17", .shortMessage = "Item not found.", .longMessage = "The item was not found."}}));
    click(QStringLiteral("activeListingEditRetryButton"));
    ASSERT_TRUE(waitUntil([&] { return trading.requests("GetItem").size() > getItems; }, 15s));
    ASSERT_TRUE(waitUntil([&] { return editor().loadingTitle() == QStringLiteral("Edit Load Failed"); }, 15s));
    ASSERT_TRUE(waitUntil([&] { return editor().loadingDescription().contains(QStringLiteral("not found")); }));
    pause(300ms);
    const QString why = QStringLiteral("Failed to load the live listing editor: ");
    EXPECT_TRUE(editor().loadingDescription().startsWith(why)) << editor().loadingDescription().toStdString();
    EXPECT_EQ(shownTextsContaining(why), 1) << "told in the editor's placeholder, and nowhere else";
    screenshot(QStringLiteral("7-load-failed"), placeholder);

    // Loaded on retry; its Fill Blank Specifics, with no AI key saved, says why on the editor's failure line.
    trading.setAnswer("GetItem", getItem(oldTitle, "249.50", "4.50"));
    click(QStringLiteral("activeListingEditRetryButton"));
    ASSERT_TRUE(waitUntil([&] { return editor().hasSession(); }, 15s));
    ASSERT_TRUE(waitForItem(QStringLiteral("activeListingEditColumn")));
    // With no category list downloaded, the category eBay names in its own "A:B:C" form reads as every path does.
    QQuickItem* categoryPath = waitForItem(QStringLiteral("activeListingCategoryPath"));
    ASSERT_TRUE(categoryPath);
    EXPECT_EQ(categoryPath->property("text").toString().toStdString(),
              "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Trading Card Singles");
    scrollIntoView(categoryPath);
    screenshot(QStringLiteral("7-category-path"), categoryPath);
    click(QStringLiteral("activeListingEditFillButton"));
    click(QStringLiteral("fillPhotoChoiceFill"));
    const QString noKey = QStringLiteral("Add OpenAI API Key in Profile before filling blank item specifics.");
    ASSERT_TRUE(waitUntil([&] { return editor().failureMessage().contains(noKey); }, 15s))
        << editor().failureMessage().toStdString();
    pause(300ms);
    EXPECT_EQ(shownTextsContaining(noKey), 1) << "told on the editor's failure line, and nowhere else";
    EXPECT_EQ(openAI.requests("chat").size(), 0u);
    screenshot(QStringLiteral("8-fill-without-key"), itemInAnyWindow(QStringLiteral("activeListingEditColumn")));
    quit();
}

} // namespace
} // namespace quendral

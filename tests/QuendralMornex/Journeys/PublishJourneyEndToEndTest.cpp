// A seller with saved drafts ready to list publishes one from its editor:
// the confirmation, the blocking overlay while eBay holds the listing
// request, then the photos on eBay's media service as multipart uploads and
// one AddFixedPriceItem; the draft leaves Saved Drafts and the published
// history shows it with its item ID and its eBay page. The other two go in
// one bulk publish, ticked on their cards. Three more drafts are saved and
// bulk-published; the seller presses "Stop Safely" while eBay holds the
// second listing request. The stop waits for eBay's answer: both listings
// eBay created are in the history, the third draft was never sent and is
// still saved, and no draft was listed twice. A graded card from a category
// the application has not seen then publishes with the grader, grade and
// certification number eBay's condition policy asks for.
//
// A step of its own: a live listing that ships abroad and follows the
// seller's account exclusion list (eBay's GetItem says so and names the
// list) opens in the listing editor with those exclusions shown; the seller
// adds Greenland and publishes the edits, and eBay receives the whole list
// with Greenland, so the listing keeps shipping nowhere the seller excluded.

#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftSections/DraftItemSections.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PublishedDrafts/PublishedDraftDetail.h"
#include "QuendralMornex/PublishedDrafts/PublishedDraftsWorkspace.h"
#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/SellerListings/ActiveListingEditor.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/FakeEbayPictures.h"
#include "support/FakeEbayTrading.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

struct PublishJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    /// Saved drafts by number, their SKUs "QM-JOURNEY-<number>".
    std::map<int, SavedListingDraft> drafts;
    /// The listing request eBay holds (counted from 1 over the whole journey; 0: none).
    std::atomic<int> holdListingRequest{0};
    std::atomic<int> listingRequestsArrived{0};
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};

    PublishJourneyEndToEndTest() : JourneyHarness(4)
    {
        // eBay lists every draft under an item ID of its own; the one listing
        // request the journey picks waits until the test lets it go.
        trading.setHandler("AddFixedPriceItem", [this](const RecordedRequest& request) {
            if (++listingRequestsArrived == holdListingRequest) {
                held = true;
                for (int wait = 0; wait < 3000 && !released; ++wait) std::this_thread::sleep_for(10ms);
            }
            const std::string sku = FakeEbayTrading::requestElementTexts(request, "Item/SKU").at(0);
            return FakeEbayTrading::xml(createdAnswer(itemIDOf(sku)));
        });
    }
    ~PublishJourneyEndToEndTest() override
    {
        released = true;
        quit();
    }

    static std::string skuOf(int number) { return "QM-JOURNEY-" + std::to_string(number); }
    static std::string itemIDOf(const std::string& sku) { return "1105544600" + sku.substr(sku.rfind('-') + 1); }
    static std::string itemIDOf(int number) { return itemIDOf(skuOf(number)); }
    static std::string itemPageOf(int number)
    {
        return itemPageBaseURL(EbayEnvironment::production) + itemIDOf(number);
    }

    /// Saves a ready draft with real photos; the saved list shows the newest first.
    void saveNumberedDraft(int number)
    {
        SavedListingDraft made = makeDraftWithRealPhotos();
        made.editorSnapshot.title = "1990 Upper Deck Card #" + std::to_string(number) + " PSA 10";
        made.editorSnapshot.sku = skuOf(number);
        made.createdAt = made.createdAt + std::chrono::minutes(number);
        saveDraft(made);
        drafts[number] = draft;
    }

    const DraftOperationsViewState& operations() { return view().viewState().operationsState(); }
    bool publishRuns() { return operations().draftPublishTask.has_value(); }
    int savedCards() { return view().savedDrafts()->listModel()->count(); }
    int publishedCards() { return view().publishedDrafts()->listModel()->count(); }
    static std::string textOf(QQuickItem* item)
    {
        return item ? item->property("text").toString().toStdString() : std::string();
    }
    static std::string shown(const QString& objectName) { return textOf(itemInAnyWindow(objectName)); }

    /// Holds the next listing request but `skipped` at eBay until `releaseListingRequest`.
    void holdListingRequestAfter(int skipped)
    {
        held = false;
        released = false;
        holdListingRequest = listingRequestsArrived + skipped + 1;
    }
    void releaseListingRequest() { released = true; }

    /// The overlay shows while the held request is at eBay: its title and stop button.
    void expectOverlayWhileHeld(const std::string& title, const std::string& stopTitle, const QString& step)
    {
        ASSERT_TRUE(waitUntil([&] { return held.load(); }, 30s)) << "the listing request reaches eBay";
        ASSERT_TRUE(waitForItem(QStringLiteral("workspaceOverlay"))) << "the blocking overlay shows";
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* overlay = itemInAnyWindow(QStringLiteral("workspaceOverlay"));
            return overlay && overlay->opacity() == 1.0;
        }));
        EXPECT_EQ(shown(QStringLiteral("blockingOverlayTitle")), title);
        EXPECT_EQ(textOf(itemInside(QStringLiteral("workspaceOverlay"), QStringLiteral("blockingOverlayCancelButton"))),
                  stopTitle);
        screenshot(step);
    }

    /// Opens the confirmation from `button`, checks its message and confirms.
    void confirmPublish(const QString& button, const std::string& message, const QString& step)
    {
        click(button);
        const QPointer<QQuickItem> shownMessage = waitForItem(QStringLiteral("draftPublishConfirmationMessage"));
        ASSERT_TRUE(shownMessage) << "the publish confirmation opens";
        EXPECT_EQ(textOf(shownMessage), message);
        EXPECT_EQ(shown(QStringLiteral("draftPublishConfirmationTitle")), "Confirm eBay publish?");
        ASSERT_TRUE(shownMessage) << "the confirmation went while its title was looked for";
        screenshot(step, shownMessage);
        click(QStringLiteral("draftPublishConfirmationButton0"));
        ASSERT_TRUE(waitUntil([&] { return publishRuns(); })) << "the publish starts";
    }

    /// The published history's cards: item ID line and eBay page of each, by item ID.
    std::map<std::string, std::string> publishedHistoryAsShown(const QString& step)
    {
        click(QStringLiteral("sidebarItem_publishedHistory"));
        EXPECT_TRUE(waitForItem(QStringLiteral("publishedCard_0")));
        std::map<std::string, std::string> pages;
        for (int index = 0; index < publishedCards(); ++index) {
            const QString card = QStringLiteral("publishedCard_%1").arg(index);
            click(card);
            const std::string itemIDLine = textOf(itemInside(card, QStringLiteral("publishedDraftItemID")));
            EXPECT_TRUE(waitUntil([&] {
                const auto& record = view().publishedDrafts()->detail()->record();
                return record && "Item ID: " + record->publishEvents.back().listingID == itemIDLine;
            })) << itemIDLine;
            const std::size_t opened = desktop->opened.size();
            click(QStringLiteral("publishedDetailViewListing"));
            EXPECT_EQ(desktop->opened.size(), opened + 1) << "View Listing opens the item's page";
            if (desktop->opened.size() == opened + 1)
                pages[itemIDLine.substr(std::string("Item ID: ").size())] = desktop->opened.back().string();
        }
        screenshot(step);
        return pages;
    }

    std::vector<std::string> listedSKUs()
    {
        std::vector<std::string> skus;
        for (const RecordedRequest& request : trading.requests("AddFixedPriceItem"))
            skus.push_back(FakeEbayTrading::requestElementTexts(request, "Item/SKU").at(0));
        return skus;
    }
    /// The published history on disk: item ID by the source draft's SKU.
    std::map<std::string, std::string> publishedOnDisk()
    {
        std::map<std::string, std::string> listed;
        for (const PublishedDraftRecord& record : draftFiles().loadPublishedDrafts()) {
            EXPECT_EQ(record.publishEvents.size(), 1U) << record.editorSnapshot.sku;
            if (!record.publishEvents.empty())
                listed[record.editorSnapshot.sku] = record.publishEvents.back().listingID;
        }
        return listed;
    }
    std::set<std::string> savedSKUsOnDisk()
    {
        store().drafts()->files().flushSavedDraftWrites();
        std::set<std::string> skus;
        for (const SavedListingDraft& saved : draftFiles().loadSavedDrafts()) skus.insert(saved.editorSnapshot.sku);
        return skus;
    }
    static std::map<std::string, std::string> listingsOf(const std::vector<int>& numbers)
    {
        std::map<std::string, std::string> listed;
        for (int number : numbers) listed[skuOf(number)] = itemIDOf(number);
        return listed;
    }
    static std::map<std::string, std::string> pagesOf(const std::vector<int>& numbers)
    {
        std::map<std::string, std::string> pages;
        for (int number : numbers) pages[itemIDOf(number)] = itemPageOf(number);
        return pages;
    }
};

TEST_F(PublishJourneyEndToEndTest, OneDraftThenABulkPublishThenAStoppedOneListsEachDraftOnceAndRecordsIt)
{
    launch();
    signInAndRemember();
    cacheAccountData();
    storeCategory();
    for (int number = 1; number <= 3; ++number) saveNumberedDraft(number);

    // Saved Drafts: the newest draft opens in the editor and is published from there.
    click(QStringLiteral("sidebarItem_drafts"));
    click(QStringLiteral("savedDraftCard_0"));
    ASSERT_TRUE(waitUntil([&] { return view().viewState().draftsState().selectedSavedDraftID == drafts[3].id; }));
    QQuickItem* publish = waitForItem(QStringLiteral("savedDraftPublishButton"));
    ASSERT_TRUE(publish);
    ASSERT_TRUE(waitUntil([&] { return publish->isEnabled(); })) << "the draft is ready to publish";
    screenshot(QStringLiteral("1-saved-drafts"));
    holdListingRequestAfter(0);
    ASSERT_NO_FATAL_FAILURE(confirmPublish(QStringLiteral("savedDraftPublishButton"), "1 draft will be published.",
                                           QStringLiteral("2-confirm-one")));
    ASSERT_NO_FATAL_FAILURE(
        expectOverlayWhileHeld("Publishing to eBay", "Cancel Publish", QStringLiteral("3-publishing")));
    releaseListingRequest();
    ASSERT_TRUE(waitUntil([&] { return !publishRuns(); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return savedCards() == 2; })) << "the draft leaves Saved Drafts";

    // eBay got the three photos as multipart uploads, then one listing request carrying their addresses.
    const auto uploads = media.uploads();
    ASSERT_EQ(uploads.size(), 3U);
    const auto& record = store().drafts()->publishedDrafts().at(0);
    ASSERT_EQ(record.images.size(), 3U);
    for (std::size_t index = 0; index < uploads.size(); ++index) {
        EXPECT_EQ(uploads[index].contentType, "image/jpeg");
        EXPECT_EQ(uploads[index].content,
                  files::readTextFile(draftFiles().publishedDraftImagesFolder / record.images[index].storedFilename))
            << "photo " << index << " went to eBay as it was saved";
    }
    ASSERT_EQ(listedSKUs(), std::vector<std::string>{skuOf(3)});
    EXPECT_EQ(
        FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").at(0), "PictureDetails/PictureURL"),
        (std::vector<std::string>{uploads[0].hostedURL, uploads[1].hostedURL, uploads[2].hostedURL}));
    EXPECT_EQ(publishedHistoryAsShown(QStringLiteral("4-published-one")), pagesOf({3}));

    // The other two, ticked on their cards and published together.
    click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftCard_1")));
    for (const char* card : {"savedDraftCard_0", "savedDraftCard_1"})
        click(itemInside(QString::fromLatin1(card), QStringLiteral("savedDraftCardCheckbox")));
    EXPECT_EQ(view().viewState().draftsState().selectedSavedDraftIDsForBulkEditing,
              (std::set<Uuid>{drafts[1].id, drafts[2].id}));
    ASSERT_NO_FATAL_FAILURE(confirmPublish(QStringLiteral("savedDraftsPublish"), "2 drafts will be published.",
                                           QStringLiteral("5-confirm-bulk")));
    ASSERT_TRUE(waitUntil([&] { return !publishRuns(); }, 60s));
    EXPECT_EQ(shown(QStringLiteral("savedDraftsBulkPublishStatus")), "Published 2 drafts");
    EXPECT_EQ(savedCards(), 0);
    screenshot(QStringLiteral("6-bulk-published"));
    EXPECT_EQ(listedSKUs(), (std::vector<std::string>{skuOf(3), skuOf(2), skuOf(1)}));
    EXPECT_EQ(publishedHistoryAsShown(QStringLiteral("7-history-three")), pagesOf({1, 2, 3}));

    // Three more drafts; "Stop Safely" while eBay holds the second listing request.
    for (int number = 4; number <= 6; ++number) saveNumberedDraft(number);
    click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(waitUntil([&] { return savedCards() == 3; }));
    click(QStringLiteral("savedDraftsSelectVisible"));
    holdListingRequestAfter(1);
    ASSERT_NO_FATAL_FAILURE(confirmPublish(QStringLiteral("savedDraftsPublish"), "3 drafts will be published.",
                                           QStringLiteral("8-confirm-second-bulk")));
    ASSERT_NO_FATAL_FAILURE(
        expectOverlayWhileHeld("Publishing Drafts to eBay", "Stop Safely", QStringLiteral("9-held")));
    EXPECT_EQ(shown(QStringLiteral("blockingOverlayRow_0"))
                  .rfind("Processing draft 2 of 3: 1990 Upper Deck Card #5 PSA 10.", 0),
              0U)
        << shown(QStringLiteral("blockingOverlayRow_0"));
    click(QStringLiteral("blockingOverlayCancelButton"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("blockingOverlayCancelButton")) == "Stopping..."; }));
    EXPECT_TRUE(publishRuns()) << "the stop waits for eBay's answer";
    screenshot(QStringLiteral("10-stopping"));
    releaseListingRequest();
    ASSERT_TRUE(waitUntil([&] { return !publishRuns(); }, 60s));
    EXPECT_EQ(shown(QStringLiteral("savedDraftsBulkPublishStatus")),
              "Published 2 drafts \u2022 Stopped with 1 remaining");
    EXPECT_EQ(savedCards(), 1);
    screenshot(QStringLiteral("11-stopped"));

    // At eBay: one listing request per draft sent, none for the draft the stop kept back.
    EXPECT_EQ(listedSKUs(), (std::vector<std::string>{skuOf(3), skuOf(2), skuOf(1), skuOf(6), skuOf(5)}));
    EXPECT_EQ(media.uploads().size(), 15U) << "three photos for each of the five listings";
    // On disk: every listing eBay created is in the history, the unsent draft is still saved.
    EXPECT_EQ(publishedOnDisk(), listingsOf({1, 2, 3, 5, 6}));
    EXPECT_EQ(savedSKUsOnDisk(), std::set<std::string>{skuOf(4)});
    EXPECT_EQ(store().sellerListings()->activeListings()->rowCount(), 5)
        << "the listings cache holds each listing once";
    EXPECT_EQ(publishedHistoryAsShown(QStringLiteral("12-history-five")), pagesOf({1, 2, 3, 5, 6}));

    // A graded card in a category eBay describes on the spot: the editor shows
    // the descriptors of eBay's condition policy, and the listing carries them.
    const std::string cards = "261328";
    taxonomy.setItemAspects("0", cards, R"({"aspects":[{"localizedAspectName":"Sport",
        "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}},
        {"localizedAspectName":"Player/Athlete","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT"}}]})");
    taxonomy.setConditionPolicy("EBAY_US", cards, FakeEbayTaxonomy::tradingCardConditionPolicy(cards));
    SavedListingDraft card = makeDraftWithRealPhotos();
    card.editorSnapshot.title = "1990 Upper Deck Card #7 PSA 10";
    card.editorSnapshot.sku = skuOf(7);
    card.editorSnapshot.categoryID = cards;
    card.editorSnapshot.categoryPath =
        "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Sports Trading Card Singles";
    card.createdAt = card.createdAt + std::chrono::minutes(7);
    saveDraft(card);
    drafts[7] = draft;
    click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(waitUntil([&] { return savedCards() == 2; }));
    click(QStringLiteral("savedDraftCard_0"));
    ASSERT_TRUE(waitUntil([&] { return view().viewState().draftsState().selectedSavedDraftID == drafts[7].id; }));
    DraftItemSections& sections = *view().draftItemSections();
    ASSERT_TRUE(waitUntil([&] { return sections.conditionRows()->indexOfKey("grade") >= 0; }, 20s))
        << "the grade comes from eBay's condition policy";
    EXPECT_GE(sections.conditionRows()->indexOfKey("professionalgrader"), 0);
    EXPECT_GE(sections.conditionRows()->indexOfKey("certificationnumber"), 0);
    publish = waitForItem(QStringLiteral("savedDraftPublishButton"));
    ASSERT_TRUE(publish);
    ASSERT_TRUE(waitUntil([&] { return publish->isEnabled(); })) << "the graded card is ready to publish";
    screenshot(QStringLiteral("13-graded-card"));
    ASSERT_NO_FATAL_FAILURE(confirmPublish(QStringLiteral("savedDraftPublishButton"), "1 draft will be published.",
                                           QStringLiteral("14-confirm-graded-card")));
    ASSERT_TRUE(waitUntil([&] { return !publishRuns(); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return savedCards() == 1; })) << "the card leaves Saved Drafts";
    const RecordedRequest listed = trading.requests("AddFixedPriceItem").back();
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(listed, "Item/SKU"), std::vector<std::string>{skuOf(7)});
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(listed, "ConditionDescriptors/ConditionDescriptor/Name"),
              (std::vector<std::string>{"27501", "27502", "27503"}));
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(listed, "ConditionDescriptor/Value"),
              (std::vector<std::string>{"275010", "275020"}));
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(listed, "ConditionDescriptor/AdditionalInfo"),
              std::vector<std::string>{"43817291"});
    EXPECT_EQ(publishedOnDisk().at(skuOf(7)), itemIDOf(7));

    // The next launch reads the same history and the one draft left.
    relaunch();
    EXPECT_EQ(store().drafts()->publishedDrafts().size(), 6U);
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 1U);
    EXPECT_EQ(store().drafts()->savedDrafts().front().id, drafts[4].id);
    quit();
    expectDataFolderClean();
}

TEST_F(PublishJourneyEndToEndTest, ARevisionOfAListingThatFollowsTheAccountExclusionListKeepsItsExclusions)
{
    // The listing ships worldwide under the seller's My eBay exclusion list, as GetItem reports it.
    FakeEbayPictures pictures{ebay};
    const Bytes jpeg = test::jpegPhoto(640, 480);
    const Url front = pictures.add("/images/g/Front/s-l1600.jpg", "image/jpeg", std::string(jpeg.begin(), jpeg.end()));
    trading.setAnswer(
        "GetItem",
        FakeEbayTrading::answer(
            "GetItem", "Success",
            "<Item><ItemID>" + std::string(listingID) +
                "</ItemID><Title>1989 Upper Deck Ken Griffey Jr. #1 Rookie "
                "PSA 10</Title><SKU>QM-GRIFFEY-89</SKU><ListingType>FixedPriceItem</ListingType>"
                "<ListingDuration>GTC</ListingDuration><Country>US</Country><Currency>USD</Currency>"
                "<Location>Portland, OR</Location><PostalCode>97201</PostalCode>"
                "<PrimaryCategory><CategoryID>183454</CategoryID><CategoryName>Sports Mem, Cards &amp; Fan Shop:"
                "Sports Trading Cards:Trading Card Singles</CategoryName></PrimaryCategory><Quantity>1</Quantity>"
                "<SellingStatus><CurrentPrice currencyID=\"USD\">249.50</CurrentPrice><QuantitySold>0</QuantitySold>"
                "<ListingStatus>Active</ListingStatus></SellingStatus><ListingDetails><ViewItemURL>"
                "https://www.ebay.com/itm/" +
                std::string(listingID) +
                "</ViewItemURL></ListingDetails>"
                "<ConditionID>2750</ConditionID><ConditionDisplayName>Graded</ConditionDisplayName>"
                "<ConditionDescriptors>"
                "<ConditionDescriptor><Name>27501</Name><Value>275010</Value></ConditionDescriptor>"
                "<ConditionDescriptor><Name>27502</Name><Value>275020</Value></ConditionDescriptor>"
                "</ConditionDescriptors>"
                "<ItemSpecifics><NameValueList><Name>Sport</Name><Value>Baseball</Value></NameValueList>"
                "</ItemSpecifics>"
                "<ShippingDetails>"
                "<ExcludeShipToLocation>Alaska/Hawaii</ExcludeShipToLocation>"
                "<ExcludeShipToLocation>PO Box</ExcludeShipToLocation>"
                "<ExcludeShipToLocation>Africa</ExcludeShipToLocation>"
                "<InternationalShippingServiceOption><ShippingService>USPSPriorityMailInternational</ShippingService>"
                "<ShippingServiceCost currencyID=\"USD\">28.00</ShippingServiceCost>"
                "<ShippingServicePriority>1</ShippingServicePriority><ShipToLocation>Worldwide</ShipToLocation>"
                "</InternationalShippingServiceOption>"
                "<SellerExcludeShipToLocationsPreference>true</SellerExcludeShipToLocationsPreference>"
                "<ShippingServiceOptions><ShippingService>USPSGroundAdvantage</ShippingService>"
                "<ShippingServiceCost currencyID=\"USD\">4.50</ShippingServiceCost>"
                "<ShippingServicePriority>1</ShippingServicePriority></ShippingServiceOptions>"
                "<ShippingType>Flat</ShippingType></ShippingDetails><ShipToLocations>Worldwide</ShipToLocations>"
                "<ReturnPolicy><RefundOption>MoneyBack</RefundOption><ReturnsWithinOption>Days_30"
                "</ReturnsWithinOption><ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>"
                "<ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption></ReturnPolicy>"
                "<Description><![CDATA[<p>Rookie card, graded PSA 10.</p>]]></Description>"
                "<PictureDetails><PictureURL>" +
                front.string() +
                "</PictureURL></PictureDetails>"
                "<DispatchTimeMax>2</DispatchTimeMax></Item>"));
    trading.setAnswer("ReviseFixedPriceItem",
                      FakeEbayTrading::answer("ReviseFixedPriceItem", "Success",
                                              "  <ItemID>" + std::string(listingID) + "</ItemID>"));
    launch();
    signInAndRemember();
    cacheAccountData();
    useLegacyTerms();
    account.setShippingServices("EBAY_US", R"({"shippingServices":[
        {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
         "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
         "packageLimits":{},"validForSellingFlow":true},
        {"description":"USPS Priority Mail International","internationalService":true,"shippingCarrier":"USPS",
         "shippingCategory":"EXPEDITED","shippingCostTypes":["FLAT"],"shippingService":"USPSPriorityMailInternational",
         "packageLimits":{},"validForSellingFlow":true}]})");
    storeCategory();
    store().sellerListings()->seedCachedEbaySellerActiveListingSummary({.listingID = listingID,
                                                                        .environment = EbayEnvironment::production,
                                                                        .snapshot = makeDraft().editorSnapshot,
                                                                        .listingURL = std::nullopt,
                                                                        .previewImageURL = std::nullopt,
                                                                        .observedAt = now});

    // The listing opens with the exclusions in force.
    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    click(QStringLiteral("sellerListingsRowMenuButton_0"));
    click(QStringLiteral("sellerListingsEditButton_0"));
    ActiveListingEditor& editor = *view().activeListingEditor();
    ASSERT_TRUE(waitUntil([&] { return editor.hasSession(); }, 15s))
        << view().viewState().operationsState().sellerActiveListingEditFailureMessage.value_or("");
    ASSERT_TRUE(waitForItem(QStringLiteral("activeListingLegacyShippingCard")));
    // The editor makes its sections as they scroll into view, and may make
    // one anew meanwhile: the field is found again for every look.
    const auto inExclusions = [&](const QString& name) -> QQuickItem* {
        QQuickItem* field = itemInAnyWindow(QStringLiteral("exclusionsField"));
        return field ? qobject_cast<QQuickItem*>(testing_support::findObject(field, name)) : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* field = itemInAnyWindow(QStringLiteral("exclusionsField"));
        if (!field || !field->window()) return false;
        scrollIntoView(field);
        return field->isVisible();
    })) << "the exclusions show";
    EXPECT_TRUE(waitUntil([&] { return textOf(inExclusions(QStringLiteral("fieldCount"))) == "3 selected"; }))
        << textOf(inExclusions(QStringLiteral("fieldCount")));
    screenshot(QStringLiteral("13-listing-follows-account-exclusions"),
               itemInAnyWindow(QStringLiteral("exclusionsField")));

    // The seller adds Greenland in the picker. The field is clicked once it
    // stands still in view: sections made above it meanwhile move it down.
    QQuickItem* location = inExclusions(QStringLiteral("locationField"));
    ASSERT_TRUE(location);
    scrollIntoView(location);
    testing_support::waitUntilStill(location);
    click(location);
    QPointer<QObject> popover = testing_support::findObject(itemInAnyWindow(QStringLiteral("exclusionsField")),
                                                            QStringLiteral("locationPopover"));
    ASSERT_TRUE(popover);
    ASSERT_TRUE(waitUntil([&] { return popover && popover->property("opened").toBool(); }));
    pause(100ms);
    QPointer<QQuickItem> content = popover->property("contentItem").value<QQuickItem*>();
    typeText(QStringLiteral("Greenland"));
    QPointer<QQuickItem> greenland;
    ASSERT_TRUE(waitUntil([&] {
        greenland = content ? qobject_cast<QQuickItem*>(
                                  testing_support::findObject(content, QStringLiteral("locationOption_GL")))
                            : nullptr;
        return greenland && greenland->isVisible();
    }));
    pause(100ms);
    click(greenland);
    ASSERT_TRUE(content);
    click(qobject_cast<QQuickItem*>(testing_support::findObject(content, QStringLiteral("locationDoneButton"))));
    ASSERT_TRUE(waitUntil([&] { return !popover || !popover->property("visible").toBool(); }));
    EXPECT_TRUE(waitUntil([&] { return textOf(inExclusions(QStringLiteral("fieldCount"))) == "4 selected"; }))
        << textOf(inExclusions(QStringLiteral("fieldCount")));
    screenshot(QStringLiteral("14-greenland-added"), itemInAnyWindow(QStringLiteral("exclusionsField")));

    // Published: eBay gets the whole list with Greenland, the listing's own from now on.
    click(QStringLiteral("activeListingEditPublishButton"));
    ASSERT_TRUE(
        waitUntil([&] { return !view().viewState().operationsState().sellerActiveListingEditSheetContext; }, 20s))
        << view().viewState().operationsState().sellerActiveListingEditFailureMessage.value_or("");
    const auto revisions = trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(revisions.size(), 1U);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(revisions[0], "Item/ShippingDetails/ExcludeShipToLocation"),
              (std::vector<std::string>{"Alaska/Hawaii", "PO Box", "Africa", "GL"}));
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(revisions[0],
                                                   "Item/ShippingDetails/SellerExcludeShipToLocationsPreference"),
              std::vector<std::string>{"false"});
    EXPECT_FALSE(store().lastErrorMessage()) << store().lastErrorMessage().value_or("");
    quit();
    expectDataFolderClean();
}

} // namespace
} // namespace quendral

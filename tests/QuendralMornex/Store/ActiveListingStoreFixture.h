#pragma once
// The real store with a signed-in seller who uses business policies (the
// draft publish fixture's seller, account data and trading card category),
// one cached live listing of that category, and the fake eBay answering
// GetItem for it with its photos on the fake picture host and
// ReviseFixedPriceItem. `load` and `revise` run the store's detail load and
// edit publish as one job each, as the listing editor does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/FakeEbayPictures.h"

namespace quendral::test_support {

class ActiveListingStoreFixture : public DraftPublishStoreFixture {
public:
    FakeEbayPictures pictures{ebay};
    EbaySellerActiveListing row;
    std::vector<Url> pictureURLs;

    ActiveListingStoreFixture()
    {
        signIn();
        cacheAccountData();
        storeCategory();
        pictureURLs = {pictures.add("/images/g/Front/s-l1600.jpg", "image/jpeg", "JPEG front"),
                       pictures.add("/images/g/Slab/s-l1600.png", "image/png", "PNG slab")};
        trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", getItemContent()));
        trading.setAnswer("ReviseFixedPriceItem",
                          FakeEbayTrading::answer("ReviseFixedPriceItem", "Success",
                                                  "  <ItemID>" + std::string(listingID) + "</ItemID>"));
        cacheListing();
    }

    /// The listing as GetItem describes it: a graded card listed with the
    /// seller's three business policies.
    std::string getItemContent() const
    {
        std::string pictureElements;
        for (const Url& url : pictureURLs) pictureElements += "<PictureURL>" + url.string() + "</PictureURL>";
        return "<Item><ItemID>" + std::string(listingID) +
               "</ItemID>"
               "<Title>1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10</Title><SKU>QM-GRIFFEY-89</SKU>"
               "<ListingType>FixedPriceItem</ListingType><ListingDuration>GTC</ListingDuration>"
               "<Country>US</Country><Currency>USD</Currency><Location>Portland, OR</Location>"
               "<PostalCode>97201</PostalCode>"
               "<PrimaryCategory><CategoryID>183454</CategoryID><CategoryName>Sports Mem, Cards &amp; Fan Shop:"
               "Sports Trading Cards:Trading Card Singles</CategoryName></PrimaryCategory>"
               "<Quantity>3</Quantity><SellingStatus><CurrentPrice currencyID=\"USD\">249.50</CurrentPrice>"
               "<QuantitySold>1</QuantitySold><ListingStatus>Active</ListingStatus></SellingStatus>"
               "<ListingDetails><ViewItemURL>https://www.ebay.com/itm/" +
               std::string(listingID) +
               "</ViewItemURL></ListingDetails>"
               "<ConditionID>2750</ConditionID><ConditionDisplayName>Graded</ConditionDisplayName>"
               "<ConditionDescriptors>"
               "<ConditionDescriptor><Name>27501</Name><Value>275010</Value></ConditionDescriptor>"
               "<ConditionDescriptor><Name>27502</Name><Value>275020</Value></ConditionDescriptor>"
               "<ConditionDescriptor><Name>27503</Name><AdditionalInfo>43817291</AdditionalInfo>"
               "</ConditionDescriptor></ConditionDescriptors>"
               "<ItemSpecifics>"
               "<NameValueList><Name>Sport</Name><Value>Baseball</Value></NameValueList>"
               "<NameValueList><Name>Player/Athlete</Name><Value>Ken Griffey Jr.</Value></NameValueList>"
               "</ItemSpecifics>"
               "<SellerProfiles>"
               "<SellerShippingProfile><ShippingProfileID>6200001</ShippingProfileID>"
               "<ShippingProfileName>Ground 2 days</ShippingProfileName></SellerShippingProfile>"
               "<SellerReturnProfile><ReturnProfileID>6200003</ReturnProfileID>"
               "<ReturnProfileName>30 days buyer pays</ReturnProfileName></SellerReturnProfile>"
               "<SellerPaymentProfile><PaymentProfileID>6200002</PaymentProfileID>"
               "<PaymentProfileName>Immediate pay</PaymentProfileName></SellerPaymentProfile>"
               "</SellerProfiles>"
               "<Description><![CDATA[<p>Rookie card, graded PSA 10.</p>]]></Description>"
               "<PictureDetails>" +
               pictureElements + "</PictureDetails><DispatchTimeMax>2</DispatchTimeMax></Item>";
    }

    /// The same listing of a seller without business policies: GetItem gives
    /// the listing's own ShippingDetails and ReturnPolicy elements in place of
    /// its SellerProfiles.
    std::string legacyGetItemContent(const std::string& shippingDetails, const std::string& returnPolicy) const
    {
        std::string content = getItemContent();
        const auto profiles = content.find("<SellerProfiles>");
        const std::string profilesEnd = "</SellerProfiles>";
        content.replace(profiles, content.find(profilesEnd) + profilesEnd.size() - profiles,
                        shippingDetails + returnPolicy);
        return content;
    }

    /// The listing's row in the cached listings, as a listings sync left it.
    void cacheListing()
    {
        row.listingID = listingID;
        row.title = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10";
        row.sku = "QM-GRIFFEY-89";
        row.listingStatus = "Active";
        row.currentPrice = "249.50";
        row.currency = "USD";
        row.quantityAvailable = 2;
        row.quantitySold = 1;
        row.viewItemURL = Url::parse("https://www.ebay.com/itm/" + std::string(listingID));
        row.lastSeenAt = now - std::chrono::minutes(30);
        EbaySellerListingsSnapshot snapshot;
        snapshot.environment = EbayEnvironment::production;
        snapshot.syncedAt = row.lastSeenAt;
        snapshot.activeListings = {row};
        store().ebaySnapshotStore().saveSellerListings(snapshot, EbayEnvironment::production);
        store().sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, snapshot}});
    }

    EbaySellerActiveListingDetail load()
    {
        return run([this](const AsyncJobs::Context& context) {
            return store().refreshEbaySellerActiveListingDetail(context, listingID, EbayEnvironment::production, false);
        });
    }

    /// The edit as the editor's workflow hands it to the store.
    SellerActiveListingPublishEditsRequest edits(const EbaySellerActiveListingDetail& detail,
                                                 const ListingEditorSnapshot& working) const
    {
        return {.listing = row,
                .originalSnapshot = detail.snapshot,
                .snapshot = working,
                .originalLegacyShippingDetails = detail.legacyShippingDetails,
                .workingLegacyShippingDetails = detail.legacyShippingDetails,
                .originalLegacyReturnPolicy = detail.legacyReturnPolicy,
                .workingLegacyReturnPolicy = detail.legacyReturnPolicy,
                .images = detail.images,
                .imageDirectoryURL = detail.imageDirectoryURL,
                .sourcePictureURLs = detail.sourcePictureURLs,
                .environment = EbayEnvironment::production};
    }

    EbaySellerActiveListingUpdateResult revise(const SellerActiveListingPublishEditsRequest& request)
    {
        return run([this, request](const AsyncJobs::Context& context) {
            return store().publishing()->publishEbaySellerActiveListingEdits(context, request);
        });
    }

    /// The only update log, its lines without their stamps.
    std::vector<std::string> updateLogLines() const
    {
        const auto found = logs("ebay-active-listing-update-");
        EXPECT_EQ(found.size(), 1U);
        if (found.empty()) return {};
        return unstampedLines(found.back());
    }
};

} // namespace quendral::test_support

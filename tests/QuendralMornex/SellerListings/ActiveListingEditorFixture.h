#pragma once
// The main view over the real store of the live listing fixture (a signed-in
// business-policy seller, one cached live listing, the fake Trading GetItem
// and ReviseFixedPriceItem; `useLegacySeller` turns the seller into one who
// lists with the listing's own shipping and return terms), with the store
// category "Rookie Cards" synced,
// the OpenAI model answering on the fake eBay's loopback origin, and a gate
// that holds the fake's answer to a call until the test opens it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/SellerListings/ActiveListingEditor.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/ActiveListingStoreFixture.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"

namespace quendral::test_support {

/// Holds answers until opened; opening lets every held and later one through.
class AnswerGate {
public:
    void hold()
    {
        std::lock_guard guard(mutex_);
        open_ = false;
    }
    void open()
    {
        {
            std::lock_guard guard(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    /// On the fake's thread: counts the held request and waits for the gate.
    void pass()
    {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    }
    int arrived() const
    {
        std::lock_guard guard(mutex_);
        return arrived_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int arrived_ = 0;
};

class ActiveListingEditorFixture : public ActiveListingStoreFixture {
public:
    static constexpr const char* storeCategoryID = "9000042";

    test::FakeOpenAICompatibleProvider answers;
    AnswerGate reviseGate;
    AnswerGate modelGate;
    std::unique_ptr<ContentView> view;

    ActiveListingEditorFixture()
    {
        // The store reaches every service, the model included, at the fake eBay's origin.
        ebay.addRoute("POST", "/v1/chat/completions", [this](const RecordedRequest&) {
            modelGate.pass();
            return answers.completion(R"({"field_values": {"Sport": "Baseball", "Player/Athlete": "Ken Griffey Jr."}})",
                                      {.promptTokens = 1800, .completionTokens = 40});
        });
        trading.setHandler("ReviseFixedPriceItem", [this](const RecordedRequest&) {
            reviseGate.pass();
            return FakeEbayTrading::xml(FakeEbayTrading::answer("ReviseFixedPriceItem", "Success",
                                                                "  <ItemID>" + std::string(listingID) + "</ItemID>"));
        });
        // Photos a model can be shown: real JPEGs on the picture host.
        pictureURLs = {listingPhoto("Front"), listingPhoto("Slab")};
        trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", getItemContent()));
        EbayAccountDataSnapshot account = store().ebayAccount()->ebayAccountDataByEnvironment().at(
            EbayEnvironment::production);
        account.storeCategories = {{.categoryID = "9000041", .name = "Wax Packs"},
                                   {.categoryID = storeCategoryID, .name = "Rookie Cards"}};
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
        UserProfile profile = store().profile();
        profile.openAIAPIKey = "sk-test";
        profile.selectedLLMProvider = LLMProvider::openAI;
        store().setProfile(profile);
        view = std::make_unique<ContentView>(store());
    }
    ~ActiveListingEditorFixture() override { view.reset(); }

    /// The listing's own shipping terms as GetItem gives them: one domestic
    /// service, and elements the editor does not edit (sales tax, a COD cost,
    /// discount profiles, the service's expedited flag).
    static constexpr const char* legacyShippingDetails =
        "<ShippingDetails><ApplyShippingDiscount>false</ApplyShippingDiscount>"
        "<CODCost currencyID=\"USD\">0.0</CODCost>"
        "<SalesTax><SalesTaxPercent>8.25</SalesTaxPercent><SalesTaxState>OR</SalesTaxState>"
        "<ShippingIncludedInTax>false</ShippingIncludedInTax></SalesTax>"
        "<ShippingServiceOptions><ShippingService>USPSGroundAdvantage</ShippingService>"
        "<ShippingServiceCost currencyID=\"USD\">4.50</ShippingServiceCost>"
        "<ShippingServicePriority>1</ShippingServicePriority><ExpeditedService>false</ExpeditedService>"
        "<ShippingTimeMin>2</ShippingTimeMin><ShippingTimeMax>5</ShippingTimeMax></ShippingServiceOptions>"
        "<ShippingType>Flat</ShippingType><ThirdPartyCheckout>false</ThirdPartyCheckout>"
        "<ShippingDiscountProfileID>0</ShippingDiscountProfileID>"
        "<InternationalShippingDiscountProfileID>0</InternationalShippingDiscountProfileID>"
        "</ShippingDetails>";
    /// Its return terms: 30 days, buyer pays, with eBay's display texts beside the options.
    static constexpr const char* legacyReturnPolicy =
        "<ReturnPolicy><RefundOption>MoneyBack</RefundOption><Refund>Money Back</Refund>"
        "<ReturnsWithinOption>Days_30</ReturnsWithinOption>"
        "<ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>"
        "<ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption>"
        "<ExtendedHolidayReturns>false</ExtendedHolidayReturns></ReturnPolicy>";

    /// The seller turns out not to use business policies (the fixture's
    /// legacy terms): GetItem gives the listing's own shipping and return terms.
    void useLegacySeller()
    {
        useLegacyTerms();
        trading.setAnswer("GetItem",
                          FakeEbayTrading::answer("GetItem", "Success",
                                                  legacyGetItemContent(legacyShippingDetails, legacyReturnPolicy)));
    }

    /// A 640 x 480 JPEG on the fake picture host.
    Url listingPhoto(const std::string& name)
    {
        const Bytes jpeg = test::jpegPhoto(640, 480);
        return pictures.add("/images/g/" + name + "/s-l1600.jpg", "image/jpeg", std::string(jpeg.begin(), jpeg.end()));
    }

    ActiveListingEditor& editor() const { return *view->activeListingEditor(); }
    const DraftOperationsViewState& operations() const { return view->viewState().operationsState(); }
    const std::optional<SellerActiveListingEditSession>& session() const
    {
        return operations().sellerActiveListingEditSession;
    }

    /// "Edit" in the listing's row; waits until its session is loaded.
    SellerActiveListingEditSession openEditor()
    {
        view->sellerListingsWorkspace()->editListing(QString::fromStdString(listingID));
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return session().has_value(); }))
            << operations().sellerActiveListingEditFailureMessage.value_or("");
        return session().value_or(SellerActiveListingEditSession{});
    }

    ListingEditorSnapshot working() const
    {
        if (!session()) return {};
        return view->draftWorkingCopies()->savedDraftSnapshot(session()->draftID, session()->detail.snapshot);
    }
    /// What the editor sections would write: one change to the session's working copy.
    void edit(const std::function<void(ListingEditorSnapshot&)>& change)
    {
        ListingEditorSnapshot snapshot = working();
        change(snapshot);
        view->draftWorkingCopies()->setSavedDraftWorkingSnapshot(session()->draftID, snapshot,
                                                                 session()->detail.snapshot);
    }

    /// The locks of a kind, oldest first.
    std::vector<AppOperationLock> locks(AppOperationKind kind)
    {
        std::vector<AppOperationLock> found;
        for (const AppOperationLock& lock : store().operationLocks()) {
            if (lock.kind == kind) found.push_back(lock);
        }
        return found;
    }
    bool finished(AppOperationKind kind)
    {
        const auto all = locks(kind);
        return !all.empty() && !all.back().status.isActive();
    }
};

} // namespace quendral::test_support

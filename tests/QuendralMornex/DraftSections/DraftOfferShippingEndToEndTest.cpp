// The application object with a seller who uses business policies and one
// saved draft: the seller opens the draft's pricing and shipping cards, picks
// a payment, a shipping and a return policy by their labels and types a
// price with a decimal comma; the cards load no shipping-service catalog, and
// the confirmed publish sends eBay the three chosen policy ids and the price.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuendralMornex/DraftSections/DraftPricingSection.h"
#include "QuendralMornex/DraftSections/DraftShippingSection.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishWiring.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace Key = EbayDraftPublishFieldKey;

// Follows one seller's choices from the cards to the request that is sent. The application is
// built first and the fixture adopts its store, so the seller, the draft and the policies prepared
// next are the ones the cards read. Labels picked in the two sections become policy ids in the
// working copy, and confirming the dialog starts the publish task. Once that task has ended, the
// recorded AddFixedPriceItem request is read back by element path. The adopted store belongs to
// the application, which fixes the order of the teardown.
struct DraftOfferShippingEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;

    // The fixture lets go of the store before the application that owns it is destroyed. The other
    // order would leave the fixture holding a pointer to a store that no longer exists.
    ~DraftOfferShippingEndToEndTest() override
    {
        adoptStore(nullptr);
        app.reset();
    }

    /// The seller's cached account with two policies of each kind; the
    /// first of each is what an untouched draft would publish with.
    void cacheTwoPoliciesOfEachKind()
    {
        // An account must already be cached, since the result is dereferenced here, so this runs
        // after prepareSellerAndDraft. Working on a copy keeps the rest of the account data and
        // replaces just the three policy lists.
        EbayAccountDataSnapshot account = *store().cachedEbayAccountData(EbayEnvironment::production);
        account.policies.paymentPolicies = {{.policyID = "6200002", .name = "Immediate pay"},
                                            {.policyID = "6200012", .name = "Card on file"}};
        account.policies.fulfillmentPolicies = {{.policyID = "6200001", .name = "Ground 2 days"},
                                                {.policyID = "6200011", .name = "Express 1 day"}};
        account.policies.returnPolicies = {{.policyID = "6200003", .name = "30 days buyer pays"},
                                           {.policyID = "6200013", .name = "60 days seller pays"}};
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }
    // Reads the first request, so a caller has to make sure that one was recorded. It returns
    // every match for the path, and comparing with a one-element vector therefore also shows that
    // the element was not sent twice.
    std::vector<std::string> sent(const std::string& path)
    {
        return FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").at(0), path);
    }
};

TEST_F(DraftOfferShippingEndToEndTest, ABusinessPolicySellersPublishCarriesTheThreeChosenPolicyIDs)
{
    account.setShippingServices("EBAY_US", R"({"shippingServices":[]})");
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    // From here on store() is the application's own store. Preparing the seller and the policies
    // before this line would not reach the cards.
    adoptStore(app->store());
    prepareSellerAndDraft();
    cacheTwoPoliciesOfEachKind();

    DraftPricingSection& pricing = *app->contentView()->draftPricingSection();
    DraftShippingSection& shipping = *app->contentView()->draftShippingSection();
    const QString id = QString::fromStdString(draft.id.uuidString());
    ASSERT_TRUE(pricing.openDraft(id));
    ASSERT_TRUE(shipping.openDraft(id, "EBAY_US"));
    ASSERT_TRUE(pricing.showsPaymentPolicy());
    ASSERT_FALSE(shipping.isLegacyMode());
    EXPECT_EQ(pricing.paymentPolicy(), "Immediate pay") << "the first policy is shown";
    EXPECT_EQ(shipping.shippingPolicyLabels(), (QStringList{"Ground 2 days", "Express 1 day"}));

    // The second policy of each kind is picked on purpose. The defaults are 6200002, 6200001 and
    // 6200003, so a publish that ignored the choices would send other ids and fail the checks
    // below.
    pricing.setPaymentPolicy("Card on file");
    shipping.setShippingPolicy("Express 1 day");
    shipping.setReturnPolicy("60 days seller pays");
    pricing.setItemPrice("239,50");
    // The working copy is checked before publishing, so a failure tells whether the choice or the
    // sending went wrong. The typed "239,50" is already held as "239.50" here.
    const ListingEditorSnapshot working = app->contentView()->draftWorkingCopies()->savedDraftSnapshot(draft.id, {});
    EXPECT_EQ(working.fieldValuesByName.at(std::string(Key::paymentPolicyID)), "6200012");
    EXPECT_EQ(working.fieldValuesByName.at(std::string(Key::fulfillmentPolicyID)), "6200011");
    EXPECT_EQ(working.fieldValuesByName.at(std::string(Key::returnPolicyID)), "6200013");
    EXPECT_EQ(working.listPrice, "239.50");

    DraftPublishWiring& wiring = *app->contentView()->draftPublishWiring();
    wiring.presentSavedDraftPublishConfirmation(draft.id);
    const auto confirmation = app->contentView()->viewState().operationsState().draftPublishConfirmationContext;
    ASSERT_TRUE(confirmation);
    app->contentView()->dialogs()->confirmDraftPublish();
    // Publishing goes on in the event loop, so the test processes events until the task is gone,
    // for up to 60 seconds. A missing task does not prove that anything was sent, which is why the
    // request count is asserted next.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !app->contentView()->viewState().operationsState().draftPublishTask; }, 60s));

    // Exactly one request is wanted: with none, sent() would have nothing to read, and two would
    // mean that the listing was submitted twice. The store's last error is printed to explain a
    // failure.
    ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), 1U) << store().lastErrorMessage().value_or("");
    EXPECT_EQ(sent("SellerPaymentProfile/PaymentProfileID"), std::vector<std::string>{"6200012"});
    EXPECT_EQ(sent("SellerShippingProfile/ShippingProfileID"), std::vector<std::string>{"6200011"});
    EXPECT_EQ(sent("SellerReturnProfile/ReturnProfileID"), std::vector<std::string>{"6200013"});
    EXPECT_EQ(sent("StartPrice"), std::vector<std::string>{"239.50"});
    EXPECT_EQ(ebay.requests(FakeEbayAccount::shippingServicesPath("EBAY_US")).size(), 0U)
        << "business-policy cards load no shipping-service catalog";
}

} // namespace
} // namespace quendral

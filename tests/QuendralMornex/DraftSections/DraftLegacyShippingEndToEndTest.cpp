// A seller who has not opted in to business policies, through the application
// object and the fake eBay: opening a saved draft's Shipping card loads the
// marketplace's shipping-service catalog once; the seller picks a domestic
// service and cost, 1 business day, an international service, returns within
// "30 days" paid by the buyer and a weight of 1 lb 4 oz, and publishes. The
// AddFixedPriceItem request carries those shipping details, the dispatch
// time, the return policy and the weight.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftSections/DraftLegacyShippingMode.h"
#include "QuendralMornex/DraftSections/DraftShippingSection.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishWiring.h"
#include "QuendralMornex/DraftWorkingCopies/DraftFieldBinding.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
namespace Key = EbayDraftPublishFieldKey;
using Row = DraftLegacyShippingMode::Row;

// Two domestic services and one international one. The test picks services by their description
// and later looks for the matching shippingService code in the request, so "USPS Ground Advantage"
// here must stay paired with USPSGroundAdvantage, and "Priority Mail International" with
// USPSPriorityMailInternational.
const char* const catalogServices = R"({"shippingServices":[
    {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
     "packageLimits":{},"validForSellingFlow":true,"minShippingTime":2,"maxShippingTime":5},
    {"description":"Priority Mail","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"EXPEDITED","shippingCostTypes":["FLAT"],"shippingService":"USPSPriority",
     "packageLimits":{},"validForSellingFlow":true,"minShippingTime":1,"maxShippingTime":3},
    {"description":"Priority Mail International","internationalService":true,"shippingCarrier":"USPS",
     "shippingCategory":"EXPEDITED","shippingCostTypes":["FLAT"],"shippingService":"USPSPriorityMailInternational",
     "packageLimits":{},"validForSellingFlow":true,"minShippingTime":6,"maxShippingTime":10}]})";

// Runs the whole application against the fixture's fakes. The constructor prepares their answers,
// launch() builds the app, and view(), section() and legacy() reach into it, so none of these
// three may be used before launch(). A test then signs in and caches the account before it opens a
// draft, because the cached account decides whether the section goes into legacy mode.
struct DraftLegacyShippingEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;

    DraftLegacyShippingEndToEndTest()
    {
        // The answers are in place before the app exists, so no request can come too early for
        // them. The preferences reply says the same as the cached account below, not opted in, so
        // the two sources agree.
        account.setShippingServices("EBAY_US", catalogServices);
        trading.setAnswer("GetUserPreferences",
                          FakeEbayTrading::answer("GetUserPreferences", "Success",
                                                  "  <SellerProfilePreferences>\n    <SellerProfileOptedIn>false"
                                                  "</SellerProfileOptedIn>\n  </SellerProfilePreferences>"));
    }
    ~DraftLegacyShippingEndToEndTest() override
    {
        // The store belongs to the app, so the base fixture has to let go of it before the app is
        // destroyed; otherwise it would hold a dangling pointer while its own teardown runs.
        adoptStore(nullptr);
        app.reset();
    }

    void launch()
    {
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        // From here on the fixture's helpers work on the app's own store, so what they cache or
        // save is what the card and the publish see.
        adoptStore(app->store());
    }
    ContentView& view() { return *app->contentView(); }
    DraftShippingSection& section() { return *view().draftShippingSection(); }
    // The unchecked cast requires a section that already has its legacy mode object.
    DraftLegacyShippingMode& legacy() { return *qobject_cast<DraftLegacyShippingMode*>(section().legacyMode()); }

    /// The account as a seller without business policies has it cached.
    void cacheAccountWithoutBusinessPolicies()
    {
        // Fills the cache first, since the at() below throws when there is no production entry.
        cacheAccountData();
        // This is a copy, and the reference below points into it. The edits reach the store only
        // through the final set call, which puts back the whole map.
        auto accounts = store().ebayAccount()->ebayAccountDataByEnvironment();
        auto& account = accounts.at(EbayEnvironment::production);
        account.sellerProfileOptedIn = false;
        account.policies.fulfillmentPolicies.clear();
        account.policies.paymentPolicies.clear();
        account.policies.returnPolicies.clear();
        store().ebayAccount()->setEbayAccountDataByEnvironment(accounts);
    }

    /// A package box as the card's package rows bind it.
    void typePackageBox(DraftFieldBinding::Kind kind, const QString& text)
    {
        // The box lives only for this call; the edit stays in the working copies. Draft,
        // marketplace and kind are set before the value, so that the text is written to the right
        // field of the right draft.
        DraftFieldBinding box;
        box.setWorkingCopies(view().draftWorkingCopies());
        box.setDraftID(QString::fromStdString(draft.id.uuidString()));
        box.setMarketplaceID(QStringLiteral("EBAY_US"));
        box.setKind(kind);
        box.setValue(text);
    }

    // Counts since the fixture began, not since the last call, so an unchanged 1 later in the test
    // means no further request was made.
    std::size_t catalogRequests() const
    {
        return ebay.requests(FakeEbayAccount::shippingServicesPath("EBAY_US")).size();
    }
};

TEST_F(DraftLegacyShippingEndToEndTest, ALegacySellersEditsReachTheListingRequest)
{
    launch();
    signIn();
    cacheAccountWithoutBusinessPolicies();
    storeCategory();
    SavedListingDraft made = makeDraft();
    // Drops the weight and dimensions that makeDraft() may have put in, so the weight in the
    // request can come only from the boxes typed below.
    for (const auto key : {Key::packageWeightValue, Key::packageDimensionLength, Key::packageDimensionWidth,
                           Key::packageDimensionHeight}) {
        made.editorSnapshot.fieldValuesByName.erase(std::string(key));
    }
    saveDraft(made);
    const QString draftID = QString::fromStdString(draft.id.uuidString());

    // Opening the card in legacy mode loads the catalog, once.
    ASSERT_TRUE(section().openDraft(draftID, QStringLiteral("EBAY_US")));
    ASSERT_TRUE(section().isLegacyMode()) << "the cached account has not opted in";
    // The catalog arrives asynchronously. Waiting for the labels matters twice: the request count
    // means something only once the load is done, and the services below are chosen by label.
    ASSERT_TRUE(processEventsUntil([&] { return !legacy().domesticRows()->serviceLabels().isEmpty(); }, 30s));
    EXPECT_EQ(catalogRequests(), 1U);

    // The seller fills the card.
    legacy().setFieldText(Row::ItemLocation, "Portland, OR");
    legacy().setFieldText(Row::PostalCode, "97201");
    legacy().setFieldText(Row::Country, "United States");
    legacy().setFieldText(Row::HandlingTime, "1 business day");
    legacy().domesticRows()->setService(0, QStringLiteral("USPS Ground Advantage"));
    // A decimal comma is accepted and normalized, so "7,50" reads back as "7.50" below.
    legacy().domesticRows()->setCost(0, QStringLiteral("7,50"));
    // Switching this on creates the first international row, which is why the count is asserted
    // before row 0 is edited. The test never sets a destination, so the Worldwide in the request
    // is the default.
    legacy().internationalShipping()->setValue(true);
    ASSERT_EQ(legacy().internationalRows()->count(), 1);
    legacy().internationalRows()->setService(0, QStringLiteral("Priority Mail International"));
    legacy().internationalRows()->setCost(0, QStringLiteral("24.00"));
    legacy().setReturnsAccepted(true);
    legacy().setFieldText(Row::ReturnWindow, "30 days");
    legacy().setFieldText(Row::ReturnShippingPaidBy, "Buyer");
    // Each box is written on its own: pounds first, then ounces. The request carries them apart
    // again, as 1 in WeightMajor and 4 in WeightMinor.
    typePackageBox(DraftFieldBinding::Kind::PackageWeightPrimary, QStringLiteral("1"));
    typePackageBox(DraftFieldBinding::Kind::PackageWeightSecondary, QStringLiteral("4"));
    EXPECT_EQ(legacy().domesticRows()->row(0).serviceLabel, "USPS Ground Advantage");
    EXPECT_EQ(legacy().domesticRows()->row(0).cost, "7.50");
    EXPECT_EQ(legacy().internationalRows()->row(0).validationMessages, std::vector<std::string>{});

    // The autosave writes the draft; the card asked for the catalog only once.
    DraftWorkingCopies& copies = *view().draftWorkingCopies();
    // Edits sit in the working copy until the autosave hands them over. The wait covers that step,
    // and the flush after it covers the file writes, so the saved draft is read only when both are
    // done.
    ASSERT_TRUE(processEventsUntil([&] { return !copies.hasPendingSavedDraftChanges(draft.id); }, 10s));
    store().drafts()->files().flushSavedDraftWrites();
    const SavedListingDraft& saved = *store().drafts()->savedDraftWithID(draft.id);
    EXPECT_EQ(saved.editorSnapshot.fieldValuesByName.at(std::string(Key::legacyDispatchTimeMax)), "1");
    // Asserted before the details are dereferenced. They are saved beside the plain field values,
    // so both parts of the draft need checking.
    ASSERT_TRUE(saved.legacyShippingDetails);
    EXPECT_EQ(saved.legacyShippingDetails->internationalServices.size(), 1U);
    EXPECT_EQ(catalogRequests(), 1U);

    // Publish, as the confirmation starts it.
    DraftPublishWiring& wiring = *view().draftPublishWiring();
    // Presenting only prepares the confirmation; the publish starts with confirmDraftPublish().
    // The context is asserted in between, so a refused confirmation fails here instead of at the
    // wait.
    wiring.presentSavedDraftPublishConfirmation(draft.id);
    const auto confirmation = view().viewState().operationsState().draftPublishConfirmationContext;
    ASSERT_TRUE(confirmation);
    view().dialogs()->confirmDraftPublish();
    // An empty task says only that no publish is running, not that one succeeded. The request
    // count and the published draft at the end settle that.
    ASSERT_TRUE(processEventsUntil([&] { return !view().viewState().operationsState().draftPublishTask; }, 60s));

    const auto requests = trading.requests("AddFixedPriceItem");
    // On failure this prints the last error and the last upload log line, which tell why no
    // request went out.
    ASSERT_EQ(requests.size(), 1U) << store().lastErrorMessage().value_or("") << "\n"
                                   << (uploadLogLines().empty() ? "" : uploadLogLines().back());
    const std::string& body = requests.front().body;
    // Each entry is a plain substring search, so the order of the elements isn't checked. The
    // domestic cost stops at "7.5" without a closing tag and therefore matches both 7.5 and 7.50.
    for (const char* expected : {
             "<ShippingType>Flat</ShippingType>",
             "<ShippingService>USPSGroundAdvantage</ShippingService>",
             "<ShippingServiceCost currencyID=\"USD\">7.5",
             "<ShippingService>USPSPriorityMailInternational</ShippingService>",
             "<ShippingServiceCost currencyID=\"USD\">24.00</ShippingServiceCost>",
             "<ShipToLocation>Worldwide</ShipToLocation>",
             "<DispatchTimeMax>1</DispatchTimeMax>",
             "<ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>",
             "<ReturnsWithinOption>Days_30</ReturnsWithinOption>",
             "<ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption>",
             "<PostalCode>97201</PostalCode>",
             "<Country>US</Country>",
         }) {
        EXPECT_NE(body.find(expected), std::string::npos) << expected << "\n" << body;
    }
    // The search starts at the closing bracket of the opening tag, so any attributes on the weight
    // elements don't matter.
    EXPECT_NE(body.find(">1</WeightMajor>"), std::string::npos) << body;
    EXPECT_NE(body.find(">4</WeightMinor>"), std::string::npos) << body;
    // Shipping, payment and return profiles would point to business policies, which this seller
    // doesn't have; the details must stand in the request itself.
    EXPECT_EQ(body.find("<SellerProfiles>"), std::string::npos) << "no business policies";
    EXPECT_EQ(catalogRequests(), 1U) << "the publish found the catalog fresh";
    ASSERT_EQ(draftFiles().loadPublishedDrafts().size(), 1U);
}

} // namespace
} // namespace quendral

// A live listing's legacy shipping card over the real store and the fake eBay:
// its edits land in the session's working copies only while they differ from
// the listing as loaded and are mirrored into the working snapshot; its
// refresh task loads the shipping-service catalog and the category's return
// rules once per identity, again after a category change, and not the rules
// without runnable keys; before a revision it reports the pending change and
// the issues that block it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingSection.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

using Scope = ActiveLegacyShippingServiceScope;
using ReturnTextField = LiveListingLegacyShippingSection::ReturnTextField;
namespace Key = EbayDraftPublishFieldKey;

// One domestic service is flat and the other calculated, so the labels on offer reveal which rate
// type the card is filtering by.
const char* const twoRateServices = R"({"shippingServices":[
    {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
     "packageLimits":{},"validForSellingFlow":true},
    {"description":"UPS Ground","internationalService":false,"shippingCarrier":"UPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["CALCULATED"],"shippingService":"UPSGround",
     "packageLimits":{},"validForSellingFlow":true}]})";

// Builds the reply for one category. A period of 30 with the unit DAY comes out in the cached
// rules as "Days_30". There is no international part and no refund option, so two domestic fields
// are all these rules give choices for.
std::string returnRules(const std::string& categoryID)
{
    return R"({"categoryId":")" + categoryID + R"(","categoryTreeId":"0","required":true,
      "domestic":{"returnsAcceptanceEnabled":true,"returnPeriods":[{"unit":"DAY","value":30},{"unit":"DAY","value":60}],
                  "returnShippingCostPayers":["BUYER","SELLER"]}})";
}

// The section uses the state, the store and the snapshot map, so it is declared after the members
// and is destroyed before them. The session stays with the fixture, so a test can alter it and
// open the section again.
struct LiveListingLegacyShippingSectionTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbayTaxonomy taxonomy{ebay};
    MainViewState state;
    std::map<Uuid, ListingEditorSnapshot> workingSnapshots;
    std::unique_ptr<LiveListingLegacyShippingSection> section;
    SellerActiveListingEditSession session;

    LiveListingLegacyShippingSectionTest()
    {
        account.setShippingServices("EBAY_US", twoRateServices);
        // Both categories get rules up front, so the test that moves the listing from 9355 to
        // 261186 finds an answer for the new one.
        taxonomy.setReturnPolicy("EBAY_US", "9355", returnRules("9355"));
        taxonomy.setReturnPolicy("EBAY_US", "261186", returnRules("261186"));

        session.draftID = Uuid::random();
        session.detail.snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        session.detail.snapshot.categoryID = "9355";
        TradingShippingDetailsSnapshot shipping;
        shipping.shippingType = "Flat";
        TradingShippingServiceEntry service;
        service.serviceCode = "USPSGroundAdvantage";
        service.cost = "5.00";
        // Set outright because a test later switches free shipping off again and expects the
        // result to equal the listing as loaded.
        service.freeShipping = false;
        service.priority = 1;
        shipping.domesticServices = {service};
        session.detail.legacyShippingDetails = shipping;
        TradingReturnPolicySnapshot returns;
        returns.returnsAccepted = true;
        // These are the stored values, not labels. A test that enters them again must arrive at an
        // equal policy, at which point the change no longer counts as pending.
        returns.returnWindow = "Days_30";
        returns.returnShippingCostPayer = "Buyer";
        session.detail.legacyReturnPolicy = returns;
    }

    // Neither signs in nor waits for jobs, since some tests need the state before or without a
    // load. A second call replaces the section, so references from an earlier call are no longer
    // valid.
    LiveListingLegacyShippingSection& openSection()
    {
        section = std::make_unique<LiveListingLegacyShippingSection>(
            state, store(),
            LiveListingLegacyShippingSection::WorkingSnapshots{
                .read =
                    [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                        const auto found = workingSnapshots.find(draftID);
                        return found == workingSnapshots.end() ? fallback : found->second;
                    },
                .write =
                    [this](const Uuid& draftID, const ListingEditorSnapshot& snapshot, const ListingEditorSnapshot&) {
                        workingSnapshots[draftID] = snapshot;
                        // The section learns of changes to the snapshot by this call, including
                        // those it wrote itself. While the section is still being built the
                        // pointer is empty, hence the check.
                        if (section) section->noteWorkingSnapshotChanged(draftID);
                    }});
        section->open(session, session.detail.snapshot, "EBAY_US");
        return *section;
    }
    void waitForRefresh()
    {
        // In a helper, a failed ASSERT returns from the helper and not from the test, so the test
        // goes on and is marked as failed.
        ASSERT_TRUE(testing_support::processEventsUntil([this] { return store().jobs().pendingJobCount() == 0; }));
    }
    // Counting the requests that reached the fake account tells a real download from one answered
    // by the cache, which the section's own results could not show.
    std::size_t catalogDownloads() { return ebay.requests(FakeEbayAccount::shippingServicesPath("EBAY_US")).size(); }
    std::size_t ruleFetches() { return ebay.requests(FakeEbayTaxonomy::returnPoliciesPath("EBAY_US")).size(); }
    std::string workingField(std::string_view key)
    {
        // at() throws when no edit has written a snapshot for this draft. A key that is not there
        // reads "<absent>", which differs from an empty value.
        const auto& fields = workingSnapshots.at(session.draftID).fieldValuesByName;
        const auto found = fields.find(std::string(key));
        return found == fields.end() ? "<absent>" : found->second;
    }
    bool hasShippingCopy()
    {
        // Looks for the draft's entry in the shared state, where its presence means that shipping
        // details are being kept as changed. It covers shipping alone; a changed return policy
        // does not show here.
        return state.operationsState().sellerActiveListingLegacyShippingDetailsEditsByID.contains(session.draftID);
    }
};

TEST_F(LiveListingLegacyShippingSectionTest, TheTaskLoadsTheCatalogAndRulesOncePerIdentityAndAgainForANewCategory)
{
    signIn();
    auto& card = openSection();
    // The identity is made of the marketplace, the category and the two rate types. The listing
    // has no international service, so the last part reads "none".
    EXPECT_EQ(card.refreshTaskIdentity(), "legacy-active-EBAY_US-9355-flat-none");
    waitForRefresh();
    EXPECT_EQ(catalogDownloads(), 1u);
    EXPECT_EQ(ruleFetches(), 1u);
    ASSERT_TRUE(card.returnPolicyRules());
    EXPECT_EQ(card.returnPolicyRules()->domestic.returnWindows, (std::vector<std::string>{"Days_30", "Days_60"}));
    // UPS Ground is in the same catalog but offers only CALCULATED, so it is left out while the
    // domestic rate type is flat.
    EXPECT_EQ(card.serviceLookup(Scope::domestic).labels(), (std::vector<std::string>{"USPS Ground Advantage"}));

    // An edit that keeps the identity starts nothing.
    card.setServiceText(Scope::domestic, 0, LiveListingLegacyShippingSection::ServiceTextField::cost, "6", true);
    // No events are processed between the edit and this check, so a job started by the edit would
    // still be counted.
    EXPECT_EQ(store().jobs().pendingJobCount(), 0);

    // A new rate type runs the task again; both loads are cached by then.
    card.setRateType(Scope::domestic, "Calculated");
    EXPECT_EQ(card.refreshTaskIdentity(), "legacy-active-EBAY_US-9355-calculated-none");
    waitForRefresh();
    EXPECT_EQ(catalogDownloads(), 1u);
    EXPECT_EQ(ruleFetches(), 1u);
    EXPECT_EQ(card.serviceLookup(Scope::domestic).labels(), (std::vector<std::string>{"UPS Ground"}));

    // This relies on the edits above having written a snapshot; without one, at() would throw.
    auto recategorised = workingSnapshots.at(session.draftID);
    recategorised.categoryID = "261186";
    // The map is changed directly, behind the section's back, so the call after it is what makes
    // the section see the new category and run its task.
    workingSnapshots[session.draftID] = recategorised;
    card.noteWorkingSnapshotChanged(session.draftID);
    waitForRefresh();
    // One fetch per category: the first for 9355 and this one for 261186. The catalog does not
    // depend on the category, so its count stays at 1.
    EXPECT_EQ(ruleFetches(), 2u);
    EXPECT_EQ(catalogDownloads(), 1u) << "the catalog is loaded at most once a day";
    EXPECT_TRUE(card.returnPolicyRules());
}

TEST_F(LiveListingLegacyShippingSectionTest, WithoutRunnableKeysTheTaskAsksForNoRules)
{
    // There is no signIn() here, which is the whole setup of this case: the section opens without
    // keys.
    auto& card = openSection();
    waitForRefresh();
    EXPECT_EQ(catalogDownloads(), 0u);
    EXPECT_EQ(ruleFetches(), 0u);
    EXPECT_FALSE(card.returnPolicyRules());
    EXPECT_TRUE(card.serviceOptions(Scope::domestic).empty());
    // Without choices the return fields take text, and what is typed is kept trimmed.
    card.setReturnText(ReturnTextField::returnWindow, " 45 days ");
    // With rules loaded a label is turned into the category's value, but here there are none to
    // look it up in, so the text stays "45 days" and does not become "Days_45".
    EXPECT_EQ(card.editableReturnPolicy().returnWindow, "45 days");
}

TEST_F(LiveListingLegacyShippingSectionTest, ACopyIsKeptOnlyWhileItDiffersAndTheSnapshotFollows)
{
    auto& card = openSection();
    EXPECT_FALSE(card.hasPendingLegacyStructureChanges());
    EXPECT_EQ(card.domesticServiceCount(), 1);

    // The currency sign is dropped and the decimals are cut after two places, so "$7.255" gives
    // 7.25 and not 7.26.
    card.setServiceText(Scope::domestic, 0, LiveListingLegacyShippingSection::ServiceTextField::cost, "$7.255", true);
    EXPECT_TRUE(hasShippingCopy());
    EXPECT_TRUE(card.hasPendingLegacyStructureChanges());
    EXPECT_EQ(card.serviceText(Scope::domestic, 0, LiveListingLegacyShippingSection::ServiceTextField::cost), "7.25");
    EXPECT_EQ(workingField(Key::legacyShippingCost), "7.25");
    // The edit touched the cost alone, yet the service code is in the snapshot too, because the
    // first domestic service is mirrored as a whole.
    EXPECT_EQ(workingField(Key::legacyShippingServiceCode), "USPSGroundAdvantage");

    card.setServiceFreeShipping(Scope::domestic, 0, true);
    // Free shipping writes a cost of "0" to the snapshot, whatever amount was typed before.
    EXPECT_EQ(workingField(Key::legacyShippingCost), "0");
    EXPECT_EQ(workingField(Key::legacyFreeShipping), "true");

    // Two steps are needed to get back to the loaded service: free shipping off, then the original
    // "5.00". The copy is dropped as soon as the details equal the loaded ones.
    card.setServiceFreeShipping(Scope::domestic, 0, false);
    card.setServiceText(Scope::domestic, 0, LiveListingLegacyShippingSection::ServiceTextField::cost, "5.00", true);
    EXPECT_FALSE(hasShippingCopy()) << "back to the listing as loaded";
    EXPECT_FALSE(card.hasPendingLegacyStructureChanges());
    // Dropping the copy does not undo the mirroring, so the snapshot keeps an entry, now with the
    // loaded cost.
    EXPECT_EQ(workingField(Key::legacyShippingCost), "5.00") << "still mirrored";

    // The one domestic service removed: a blank one takes its place.
    card.removeService(Scope::domestic, 0);
    EXPECT_EQ(card.domesticServiceCount(), 1);
    EXPECT_EQ(card.serviceSelectionLabel(Scope::domestic, 0), "");
    EXPECT_TRUE(card.hasPendingLegacyStructureChanges());

    // The listing has no international part yet, so switching it on has to supply one: a
    // destination of "Worldwide" and a first service.
    card.setInternationalShippingEnabled(true);
    EXPECT_EQ(card.locationsText(LegacyShippingFieldEdits::LocationList::shipTo), "Worldwide");
    EXPECT_EQ(card.internationalServiceCount(), 1);
    // Priorities count from 1, so the service added at index 1 gets priority 2.
    card.addService(Scope::international);
    EXPECT_EQ(card.editableShippingDetails().internationalServices[1].priority, 2);
    // The last argument is how far to move: from index 1 by 1 leads to index 2, but with two
    // services the last index is 1.
    card.moveService(Scope::international, 1, 1);
    EXPECT_EQ(card.editableShippingDetails().internationalServices[1].priority, 2) << "past the end: nothing moves";
}

TEST_F(LiveListingLegacyShippingSectionTest, RateTypeWritesComposeTheShippingType)
{
    // The entry has no rate type of its own. Flat or calculated is kept for the whole listing in
    // one shipping type, which has to express the domestic and the international choice together.
    TradingShippingServiceEntry international;
    international.serviceCode = "USPSPriorityMailInternational";
    international.priority = 1;
    // A case gives the loaded type and whether the listing ships abroad, then the side that is
    // changed and the label that is picked. The last member is the combined type expected
    // afterwards.
    struct Case {
        const char* name;
        std::string loadedType;
        bool shipsAbroad;
        Scope scope;
        std::string picked;
        std::string shippingType;
    };
    // In the first case "Flat" applies to both sides; domestic turns calculated while abroad stays
    // flat, giving the mixed type. In the second there is no international service, so a pick on
    // that side leaves "Calculated" as it was. In the last, "Freight" counts as flat for the
    // international side, and the domestic side stays calculated.
    const Case cases[] = {
        {"domestic calculated, abroad flat", "Flat", true, Scope::domestic, "Calculated",
         "CalculatedDomesticFlatInternational"},
        {"international alone never decides", "Calculated", false, Scope::international, "Flat rate", "Calculated"},
        {"a label's other spelling", "Calculated", false, Scope::domestic, "Flat Rate", "Flat"},
        {"the bracket step", "Flat", false, Scope::domestic, "Economy [calculated]", "Calculated"},
        {"nothing it names reads flat", "Calculated", true, Scope::international, "Freight",
         "CalculatedDomesticFlatInternational"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.detail.legacyShippingDetails->shippingType = c.loadedType;
        session.detail.legacyShippingDetails->internationalServices.clear();
        if (c.shipsAbroad) session.detail.legacyShippingDetails->internationalServices = {international};
        // The cases share one draft ID, and edited details stay in the state under it. Without
        // this, a case would start from the previous case's edits instead of the type it loads.
        state.updateOperationsState([](DraftOperationsViewState& operations) {
            operations.sellerActiveListingLegacyShippingDetailsEditsByID.clear();
        });
        auto& card = openSection();
        card.setRateType(c.scope, c.picked);
        EXPECT_EQ(card.editableShippingDetails().shippingType, c.shippingType);
    }
}

TEST_F(LiveListingLegacyShippingSectionTest, AReturnPolicyCopyAloneIsAPendingChange)
{
    auto& card = openSection();
    card.setReturnsAccepted(false);
    // Shipping was not touched, so the pending change reported next can come from the return
    // policy alone.
    EXPECT_FALSE(hasShippingCopy());
    EXPECT_TRUE(card.hasPendingLegacyStructureChanges());
    EXPECT_EQ(workingField(Key::legacyReturnsAccepted), "false");
    // Switching returns off removes the window from the snapshot and leaves no return fields to
    // show.
    EXPECT_EQ(workingField(Key::legacyReturnWindow), "<absent>");
    EXPECT_TRUE(card.domesticReturnFields().isEmpty());

    // Accepting returns again is not enough to match the loaded policy, so the test enters both of
    // its terms once more. The stored values are accepted here as well as labels.
    card.setReturnsAccepted(true);
    card.setReturnText(ReturnTextField::returnWindow, "Days_30");
    card.setReturnText(ReturnTextField::returnShippingCostPayer, "Buyer");
    EXPECT_FALSE(card.hasPendingLegacyStructureChanges()) << "the loaded terms again";

    // After closing there is no listing to compare with, so nothing can be pending.
    card.close();
    EXPECT_FALSE(card.hasPendingLegacyStructureChanges()) << "no session";
}

TEST_F(LiveListingLegacyShippingSectionTest, ChoicesComeFromTheCategorysRulesAndLabelsMapBack)
{
    signIn();
    auto& card = openSection();
    waitForRefresh();
    // The rules list windows and payers, which makes two fields, with the window first. What the
    // seller sees are labels: "Days_30" is shown as "30 days".
    const QVariantList fields = card.domesticReturnFields();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].toMap().value("choices").toStringList(), (QStringList{"30 days", "60 days"}));
    EXPECT_EQ(fields[0].toMap().value("text").toString(), "30 days");

    // A label from the list is turned back into the value eBay uses, in the section's policy and
    // in the snapshot alike.
    card.setReturnText(ReturnTextField::returnWindow, "60 days");
    EXPECT_EQ(card.editableReturnPolicy().returnWindow, "Days_60");
    EXPECT_EQ(workingField(Key::legacyReturnWindow), "Days_60");
    // A text that matches neither a label nor a value in the rules is kept as typed, apart from
    // the blanks around it.
    card.setReturnText(ReturnTextField::returnWindow, " Days_14 ");
    EXPECT_EQ(card.returnText(ReturnTextField::returnWindow), "Days_14") << "not listed: shown as stored";
}

TEST_F(LiveListingLegacyShippingSectionTest, ALegacyListingsIssuesJoinReadinessAndCompatibilityEachOnce)
{
    signIn();
    auto& card = openSection();
    waitForRefresh();
    // The category allows 30 and 60 days, so 14 days creates the issue this test follows. The
    // snapshot is taken afterwards so that it includes the edit.
    card.setReturnText(ReturnTextField::returnWindow, "Days_14");
    const auto live = card.workingSnapshot();
    const auto resolution = card.compatibilityResolution(live);
    ASSERT_TRUE(resolution);
    ASSERT_FALSE(resolution->issues.empty()) << "a window the category does not allow";
    const auto issues = card.editReadiness(live).issues;
    for (const std::string& issue : resolution->issues) {
        // The same issue could reach the readiness list both from its own checks and from the
        // compatibility result, so the count must be exactly one, not merely above zero.
        EXPECT_EQ(std::count(issues.begin(), issues.end(), issue), 1) << issue;
    }

    // The same listing is switched to business policies, where the legacy terms do not apply.
    // There is then no compatibility result, and the issues found above must be gone from
    // readiness too.
    auto businessPolicies = live;
    businessPolicies.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    EXPECT_FALSE(card.compatibilityResolution(businessPolicies));
    for (const std::string& issue : resolution->issues) {
        const auto plain = card.editReadiness(businessPolicies).issues;
        EXPECT_EQ(std::count(plain.begin(), plain.end(), issue), 0) << issue;
    }
}

} // namespace
} // namespace quendral

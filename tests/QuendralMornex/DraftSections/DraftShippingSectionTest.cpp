// The draft editor's "Shipping" card over the real store, working copies and
// the fake eBay: the mode follows the cached account's opt-in and the draft's
// own mode; in legacy mode the card keeps the shipping-service catalog loaded
// (once per identity, again for a new rate type) and in business-policy mode
// it loads nothing; the business-policy rows store policy ids, a cleaned
// postal code and a country code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralMornex/DraftSections/DraftEditorSectionsFixture.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"

namespace quendral {
namespace {

using Mode = EbayDraftPublishStructureMode;
namespace Key = EbayDraftPublishFieldKey;

// Opens saved drafts in the shipping section and checks two things: when the card starts a catalog
// job, and how its rows convert between shown text and stored fields. The constructor gives the
// fake eBay this answer, with one flat and one calculated service, before the sections are made.
// The identity text names the catalog task that the card wants and is empty when it wants none.
// Since a job may finish without a download, the tests look at pending jobs and at recorded
// requests separately, and waitForJobs lets the queue run empty in between.
const char* const twoRateServices = R"({"shippingServices":[
    {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
     "packageLimits":{},"validForSellingFlow":true},
    {"description":"UPS Ground","internationalService":false,"shippingCarrier":"UPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["CALCULATED"],"shippingService":"UPSGround",
     "packageLimits":{},"validForSellingFlow":true}]})";

struct DraftShippingSectionTest : ::testing::Test, test_support::DraftEditorSectionsFixture {
    // Two ids share one label, and the third name is a line break alone, which the card shows as
    // "Unnamed policy".
    const std::vector<EbayPolicySummary> fulfillment = {{.policyID = "6200001", .name = "Ground 2 days"},
                                                        {.policyID = "6200004", .name = "Ground 2 days"},
                                                        {.policyID = "6200005", .name = "\n"}};
    const std::vector<EbayPolicySummary> returns = {{.policyID = "6200003", .name = "30 days buyer pays"},
                                                    {.policyID = "6200008", .name = "No returns"}};

    // The catalog answer is set before any draft can be opened, because opening one in legacy mode
    // starts the load at once.
    DraftShippingSectionTest()
    {
        account.setShippingServices("EBAY_US", twoRateServices);
        makeSections();
    }

    // Saves a new draft and shows it in the card in place of the one before. The marketplace given
    // here becomes part of the catalog identity.
    SavedListingDraft openDraft(Mode mode, std::vector<std::pair<std::string_view, std::string>> fields = {})
    {
        SavedListingDraft draft = saveDraft(mode, std::move(fields));
        EXPECT_TRUE(shipping->openDraft(qs(draft.id), "EBAY_US"));
        return draft;
    }
    // An ASSERT returns from the function it stands in, so this helper has to be void, and a
    // failure here is reported but does not by itself end the calling test.
    void waitForJobs()
    {
        ASSERT_TRUE(testing_support::processEventsUntil([this] { return store().jobs().pendingJobCount() == 0; }));
    }
    // A running total for the whole test, so a count that is still 1 later on means that no second
    // download took place.
    std::size_t catalogDownloads() { return ebay.requests(FakeEbayAccount::shippingServicesPath("EBAY_US")).size(); }
};

// Legacy mode follows either from an account known not to be opted in or from a legacy draft. With
// no account cached, the business draft's own mode decides.
TEST_F(DraftShippingSectionTest, TheModeFollowsTheCachedOptInThenTheDraftsOwnMode)
{
    struct Case {
        const char* name;
        std::optional<bool> cachedOptIn;
        Mode draftMode;
        bool legacy;
    };
    const Case cases[] = {
        {"nothing cached, business draft", std::nullopt, Mode::businessPolicies, false},
        {"not opted in, business draft", false, Mode::businessPolicies, true},
        {"opted in, legacy draft", true, Mode::legacyTrading, true},
        {"opted in, business draft", true, Mode::businessPolicies, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        if (item.cachedOptIn) {
            cacheAccount(*item.cachedOptIn);
        } else {
            forgetAccount();
        }
        openDraft(item.draftMode);
        EXPECT_EQ(shipping->isLegacyMode(), item.legacy);
        // The identity goes with the mode: present in legacy mode, empty for business policies.
        EXPECT_EQ(shipping->catalogTaskIdentityText().isEmpty(), !item.legacy);
        // Opening in legacy mode starts a job, so the card is closed and the queue emptied before
        // the next case changes the account.
        shipping->close();
        waitForJobs();
    }
}

TEST_F(DraftShippingSectionTest, BusinessPolicyModeNeverLoadsTheCatalog)
{
    cacheAccount(true, {.fulfillment = fulfillment, .returns = returns});
    openDraft(Mode::businessPolicies);
    // The queue is emptied before counting, so that a load started by mistake would have reached
    // the fake eBay and would show up in the total.
    waitForJobs();
    EXPECT_EQ(catalogDownloads(), 0U);
    EXPECT_EQ(shipping->catalogTaskIdentityText(), "");
    // Edits of a business-policy draft start nothing either.
    shipping->setPostalCode("97201");
    shipping->setShippingPolicy("Ground 2 days");
    // Read straight after the edits, without processing events, because a job that had been
    // started could otherwise finish unnoticed.
    EXPECT_EQ(store().jobs().pendingJobCount(), 0);
    EXPECT_EQ(catalogDownloads(), 0U);
}

TEST_F(DraftShippingSectionTest, LegacyModeLoadsTheCatalogOncePerIdentityAndCancelsItWhenTheCardGoes)
{
    cacheAccount(false);
    const auto draft = openDraft(Mode::legacyTrading);
    // The identity includes the marketplace and the rate type, so an edit touching neither, such
    // as the postal code below, keeps the running or finished task.
    EXPECT_EQ(shipping->catalogTaskIdentity(), "legacy-draft-EBAY_US-flat-none");
    EXPECT_EQ(shipping->catalogTaskIdentityText(), "legacy-draft-EBAY_US-flat-none");
    waitForJobs();
    EXPECT_EQ(catalogDownloads(), 1U);
    // The later step depends on this cached catalog: it is what lets a second task end without
    // another download.
    ASSERT_TRUE(store().ebayAccount()->cachedEbayShippingServiceCatalog(EbayEnvironment::production));

    // An edit that keeps the identity starts nothing.
    shipping->setPostalCode("97201");
    EXPECT_EQ(store().jobs().pendingJobCount(), 0);

    // Calculated domestic rates: a new identity and a new task; the catalog is fresh by then.
    TradingShippingDetailsSnapshot details = shipping->editableLegacyDetails();
    details.shippingType = "Calculated";
    // The changed details are written through the working copies and not through the card, which
    // has to notice the new rate type and start its task by itself.
    copies->setSavedDraftWorkingLegacyShippingDetailsOnly(draft.id, details, true);
    EXPECT_EQ(shipping->catalogTaskIdentityText(), "legacy-draft-EBAY_US-calculated-none");
    EXPECT_TRUE(shipping->calculatedRatesInUse());
    // A new task is queued for the new identity, yet the total stays at 1 after it has run,
    // because the catalog loaded a moment ago is still good.
    EXPECT_EQ(store().jobs().pendingJobCount(), 1);
    waitForJobs();
    EXPECT_EQ(catalogDownloads(), 1U);

    // Turning to business policies cancels the task; closing forgets it.
    cacheAccount(true);
    // Opting the account in does not change the identity, since a legacy draft stays in legacy
    // mode even for an opted-in account. Closing the card is what empties it.
    EXPECT_EQ(shipping->catalogTaskIdentityText(), "legacy-draft-EBAY_US-calculated-none")
        << "the draft itself still publishes by legacy terms";
    shipping->close();
    EXPECT_EQ(shipping->catalogTaskIdentityText(), "");
}

TEST_F(DraftShippingSectionTest, AConversionToBusinessPoliciesStopsTheTask)
{
    // The account is opted in from the start, so the draft's own mode is the one reason for legacy
    // mode, and converting the draft is enough to end it.
    cacheAccount(true);
    auto draft = openDraft(Mode::legacyTrading);
    EXPECT_FALSE(shipping->catalogTaskIdentityText().isEmpty());
    // The stored draft is converted: the card follows the store at once.
    draft.editorSnapshot.publishStructureMode = Mode::businessPolicies;
    // The list in the store is replaced while the card stays open. The mode and the identity are
    // read right after, without processing events, so the card has to react during this call.
    store().drafts()->setSavedDrafts({draft});
    EXPECT_FALSE(shipping->isLegacyMode());
    EXPECT_EQ(shipping->catalogTaskIdentityText(), "");
    // A load was started when the draft was opened, so the queue is emptied before the fixture is
    // torn down.
    waitForJobs();
}

TEST_F(DraftShippingSectionTest, ThePolicyRowsStoreIdsAndShowTheFirstPolicyWithoutWritingIt)
{
    cacheAccount(true, {.fulfillment = fulfillment, .returns = returns});
    const auto draft = openDraft(Mode::businessPolicies);
    EXPECT_EQ(shipping->shippingPolicyLabels(), (QStringList{"Ground 2 days", "Ground 2 days", "Unnamed policy"}));
    EXPECT_EQ(shipping->shippingPolicyPlaceholder(), "Select policy");
    EXPECT_EQ(shipping->shippingPolicy(), "Ground 2 days");
    EXPECT_EQ(shipping->returnPolicy(), "30 days buyer pays");
    EXPECT_EQ(working(draft.id, Key::fulfillmentPolicyID), "<absent>");
    EXPECT_EQ(working(draft.id, Key::returnPolicyID), "<absent>");

    // Picking the label that is already shown as the default still counts as a choice: the field
    // goes from absent to 6200001.
    shipping->setShippingPolicy("Ground 2 days");
    EXPECT_EQ(working(draft.id, Key::fulfillmentPolicyID), "6200001") << "the first of two equal labels";
    shipping->setShippingPolicy("Unnamed policy");
    EXPECT_EQ(working(draft.id, Key::fulfillmentPolicyID), "6200005");
    // Labels are compared without regard to letter case, so "no RETURNS" finds "No returns" and
    // stores its id 6200008.
    shipping->setReturnPolicy("no RETURNS");
    EXPECT_EQ(working(draft.id, Key::returnPolicyID), "6200008");
    shipping->setReturnPolicy("Free returns");
    EXPECT_EQ(working(draft.id, Key::returnPolicyID), "<absent>") << "unknown while policies exist";

    // A stored label instead of an id shows that policy and stays as stored.
    const auto labelled = openDraft(Mode::businessPolicies, {{Key::returnPolicyID, "No returns"}});
    EXPECT_EQ(shipping->returnPolicy(), "No returns");
    EXPECT_EQ(working(labelled.id, Key::returnPolicyID), "No returns");

    // A live listing's card: no default, and the current location in the note.
    shipping->open({.draftID = draft.id,
                    .snapshot = draft.editorSnapshot,
                    .marketplaceID = "EBAY_US",
                    .defaultsToFirstOption = false,
                    .currentLocationDisplay = "Portland, OR"});
    EXPECT_EQ(shipping->returnPolicy(), "");
    EXPECT_EQ(shipping->locationNote(),
              "Current eBay location: Portland, OR. The postal code and country above are sent with the listing.");
}

TEST_F(DraftShippingSectionTest, WithNoPoliciesSyncedTypedReferencesAreKept)
{
    cacheAccount(true);
    const auto draft = openDraft(Mode::businessPolicies);
    EXPECT_EQ(shipping->shippingPolicyPlaceholder(), "No shipping policies synced");
    EXPECT_EQ(shipping->returnPolicyPlaceholder(), "No return policies synced");
    EXPECT_EQ(shipping->shippingPolicy(), "");
    // The fixture's own list has a policy with this id, but it was not cached for this test, so
    // the trimmed id is kept and shown as unavailable.
    shipping->setShippingPolicy("  6200001 ");
    EXPECT_EQ(working(draft.id, Key::fulfillmentPolicyID), "6200001");
    EXPECT_EQ(shipping->shippingPolicy(), "Unavailable policy [6200001]");
    shipping->setReturnPolicy("R-9");
    EXPECT_EQ(working(draft.id, Key::returnPolicyID), "R-9");
    EXPECT_EQ(shipping->locationNote(), "Postal code and country come from the Draft Defaults selected before the "
                                        "run and can be changed for this draft.");
}

TEST_F(DraftShippingSectionTest, ThePostalCodeIsCleanedAsItIsStored)
{
    cacheAccount(true);
    const auto draft = openDraft(Mode::businessPolicies);
    EXPECT_EQ(shipping->postalCode(), "");
    struct Case {
        std::string typed;
        std::string stored;
    };
    // Letters, digits, hyphens and single spaces stay, in the letter case typed. Runs of spaces
    // shrink to one and outer spaces go. Points, commas, tabs and line breaks are dropped without
    // leaving a space, so "k1a\t0b1" gives "k1a0b1". The result is cut at 64 characters, as the
    // row of 70 nines shows.
    const std::vector<Case> cases = {
        {"  SW1A   1AA  ", "SW1A 1AA"}, {"97201-1234", "97201-1234"}, {"M5V.3L9,", "M5V3L9"},
        {"k1a\t0b1", "k1a0b1"},         {"12\n34", "1234"},           {std::string(70, '9'), std::string(64, '9')},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.typed);
        shipping->setPostalCode(QString::fromStdString(item.typed));
        EXPECT_EQ(working(draft.id, Key::legacyPostalCode), item.stored);
    }
    // Empty text removes the key and does not store an empty value.
    shipping->setPostalCode("");
    EXPECT_EQ(working(draft.id, Key::legacyPostalCode), "<absent>");
    openDraft(Mode::businessPolicies, {{Key::legacyPostalCode, "   "}});
    EXPECT_EQ(shipping->postalCode(), "");
    openDraft(Mode::businessPolicies, {{Key::legacyPostalCode, "M5V.3L9"}});
    EXPECT_EQ(shipping->postalCode(), "M5V3L9") << "shown cleaned, stored as it was";
}

TEST_F(DraftShippingSectionTest, TheCountryShowsANameAndStoresACode)
{
    cacheAccount(true);
    struct Case {
        const char* stored;
        const char* shown;
    };
    // A known code in any letter case is shown as its name, and a stored name is shown as it is.
    // An unknown code is not hidden: "  x9 " is trimmed and put in capitals as "X9".
    const Case cases[] = {{"us", "United States"}, {"Canada", "Canada"}, {"  x9 ", "X9"}, {"", ""}};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.stored);
        const auto draft = openDraft(Mode::businessPolicies, {{Key::legacyCountry, item.stored}});
        EXPECT_EQ(shipping->country().toStdString(), item.shown);
    }
    const auto draft = openDraft(Mode::businessPolicies);
    EXPECT_TRUE(shipping->countryNames().contains("Germany"));
    shipping->setCountry("Germany");
    EXPECT_EQ(working(draft.id, Key::legacyCountry), "DE");
    // An unknown country is kept, unlike an unknown policy label, which clears its field while
    // policies exist. Blank text removes the country, as the next step shows.
    shipping->setCountry("Atlantis");
    EXPECT_EQ(working(draft.id, Key::legacyCountry), "Atlantis") << "kept as typed";
    shipping->setCountry(" ");
    EXPECT_EQ(working(draft.id, Key::legacyCountry), "<absent>");
}

} // namespace
} // namespace quendral

/*
 * Adds listing-creation answers, cached account data and a stored category catalog to
 * EbaySyncStoreFixture, so that a test can take a draft through the store's publish. The
 * constructor prepares only the fakes; a test then calls a prepare method, which signs in first
 * and writes the rest into the store afterwards. The draft member keeps the copy last given to
 * saveDraft, and both publish overloads take the draft id from it. publish hands a request to the
 * store, processes Qt events until the completion callback has run, and returns the result or
 * rethrows the error. The helpers at the end read the upload log and the draft files, so a test
 * can also check what a publish left on disk.
 */
#pragma once
// The real store with a signed-in seller on EBAY_US who uses business
// policies, against the fake eBay (Trading, Media, Taxonomy), and one saved
// draft ready to publish: a graded trading card with three photos, its
// category's fields and conditions in the stored field catalog. `publish`
// runs the store's publish as the screens do, as one job, and waits for it.

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/FakeEbayMedia.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/ImageFixtures.h"

namespace quendral::test_support {

class DraftPublishStoreFixture : public EbaySyncStoreFixture {
public:
    // The plain card category, which makeDraft puts in its draft. storeCategory builds the entries
    // of the other three categories as copies of this one.
    static constexpr const char* categoryID = "183454";
    /// The same category with an optional Card Thickness whose list has one choice.
    static constexpr const char* thickCardCategoryID = "183455";
    /// The same category with eBay's own Color: free text, with a list that
    /// holds Multicolor.
    static constexpr const char* freeColorCategoryID = "183456";
    /// The same category with a Color that takes only Red, Blue or Multicolor.
    static constexpr const char* listedColorCategoryID = "183457";
    // The item id that the default AddFixedPriceItem answer carries, so a test can compare it with
    // the id in the publish result.
    static constexpr const char* listingID = "110554459381";

    // Both fakes attach to the ebay object of the base fixture. A base class is built before the
    // members of a derived class and destroyed after them, so the reference they are given is
    // valid for their whole life.
    FakeEbayTaxonomy taxonomy{ebay};
    FakeEbayMedia media{ebay};
    // Filled by saveDraft. publish reads the snapshot and photos from here and not from the store,
    // so a change made to this member alone is what the next publish without arguments sends.
    SavedListingDraft draft;

    // No seller is signed in and no account data, category or draft exists after construction; the
    // prepare methods add them.
    DraftPublishStoreFixture()
    {
        // Tree id 0 and version 130 are the values storeCategory writes into its metadata. Change
        // them in both places, or the stored tree and the one the fake eBay reports no longer
        // agree.
        taxonomy.setDefaultTree("EBAY_US", "0", "130");
        trading.setAnswer("AddFixedPriceItem", createdAnswer(listingID));
    }

    /// eBay's answer to a listing it created.
    static std::string createdAnswer(const std::string& itemID)
    {
        // The item id is pasted into the XML as it is, so it must not contain markup characters.
        // The answer also has start and end times thirty days apart and a single insertion fee of
        // zero.
        return FakeEbayTrading::answer("AddFixedPriceItem", "Success",
                                       "  <ItemID>" + itemID +
                                           "</ItemID>\n  <StartTime>2027-01-15T08:00:00.000Z</StartTime>\n"
                                           "  <EndTime>2027-02-14T08:00:00.000Z</EndTime>\n"
                                           "  <Fees>\n    <Fee>\n      <Name>InsertionFee</Name>\n"
                                           "      <Fee currencyID=\"USD\">0.0</Fee>\n    </Fee>\n  </Fees>");
    }

    /// Signs the seller in, caches the account data and the category, and
    /// saves the draft with three photos.
    void prepareSellerAndDraft()
    {
        signIn();
        cacheAccountData();
        storeCategory();
        // makeDraft has written the photo files by the time saveDraft runs, so the saved draft
        // never names a photo that is not on disk yet.
        saveDraft(makeDraft());
    }

    /// Signs the seller in, caches the account data and chooses OpenAI as
    /// the model provider, with this key.
    void prepareSellerWithOpenAI(const std::string& openAIAPIKey)
    {
        // Neither a category nor a draft is stored here; a test that goes on to publish has to add
        // both.
        signIn();
        cacheAccountData();
        // A copy of the profile is changed in two fields and set back whole, so whatever else the
        // profile held is kept.
        UserProfile profile = store().profile();
        profile.openAIAPIKey = openAIAPIKey;
        profile.selectedLLMProvider = LLMProvider::openAI;
        store().setProfile(profile);
    }

    /// The seller signed in on another marketplace, with its account data and
    /// the card category cached for it.
    void sellOn(const std::string& marketplaceID)
    {
        // The constructor registers a default tree for EBAY_US only, so another marketplace gets
        // its own answer here, with the same id and version. No draft is saved, and the one
        // makeDraft returns names no marketplace of its own.
        signIn(marketplaceID);
        cacheAccountData(marketplaceID);
        taxonomy.setDefaultTree(marketplaceID, "0", "130");
        storeCategory(marketplaceID);
    }

    // Puts a finished snapshot straight into the account store instead of syncing it. It has one
    // policy of each kind and one enabled location. The marketplace argument sets the registration
    // and policy marketplaces, while the location stays in the US whatever is passed.
    void cacheAccountData(const std::string& marketplaceID = "EBAY_US")
    {
        // This local hides the base fixture's member of the same name, the fake on which
        // useLegacyTerms sets the shipping services. Rename it before using that fake inside this
        // method.
        EbayAccountDataSnapshot account;
        account.environment = EbayEnvironment::production;
        account.syncedAt = now;
        account.identity.userID = sellerID;
        account.identity.username = "vintage_finds_co";
        account.identity.registrationMarketplaceID = marketplaceID;
        account.sellerProfileOptedIn = true;
        account.policies.marketplaceID = marketplaceID;
        account.policies.fulfillmentPolicies = {{.policyID = "6200001", .name = "Ground 2 days"}};
        account.policies.paymentPolicies = {{.policyID = "6200002", .name = "Immediate pay"}};
        account.policies.returnPolicies = {{.policyID = "6200003", .name = "30 days buyer pays"}};
        EbayInventoryLocationSummary location;
        location.merchantLocationKey = "portland-shop";
        location.name = "Portland shop";
        location.city = "Portland";
        location.stateOrProvince = "OR";
        location.postalCode = "97201";
        location.country = "US";
        location.merchantLocationStatus = "ENABLED";
        account.inventoryLocations = {location};
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }

    /// After `cacheAccountData`: the seller turns out not to use business
    /// policies (the cached account data says so), and eBay offers two
    /// domestic services and, in the card category, returns of 30 or 60 days,
    /// paid by the buyer or the seller.
    void useLegacyTerms()
    {
        // at throws when there is no production entry, which is why cacheAccountData has to run
        // first. The snapshot is copied, changed and set back, so the identity and the location
        // stay as they were cached.
        EbayAccountDataSnapshot data = store().ebayAccount()->ebayAccountDataByEnvironment().at(
            EbayEnvironment::production);
        // The flag and the three policy lists change together; with the flag alone, the snapshot
        // would describe a seller who does not use business policies but still has policy ids.
        data.sellerProfileOptedIn = false;
        data.policies.fulfillmentPolicies.clear();
        data.policies.paymentPolicies.clear();
        data.policies.returnPolicies.clear();
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, data}});
        // Only the fake eBay learns of these services; nothing is written into the store here.
        // Both are domestic, flat-rate and valid for selling, and they differ in service code and
        // in category, STANDARD against EXPEDITED.
        account.setShippingServices("EBAY_US", R"({"shippingServices":[
            {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
             "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
             "packageLimits":{},"validForSellingFlow":true},
            {"description":"USPS Priority Mail","internationalService":false,"shippingCarrier":"USPS",
             "shippingCategory":"EXPEDITED","shippingCostTypes":["FLAT"],"shippingService":"USPSPriority",
             "packageLimits":{},"validForSellingFlow":true}]})");
        // Registered for the plain card category only. A test that moves the draft to one of the
        // three derived categories has to register return rules for that category itself.
        taxonomy.setReturnPolicy("EBAY_US", categoryID, R"({"categoryId":"183454","categoryTreeId":"0",
            "required":true,"domestic":{"returnsAcceptanceEnabled":true,
            "returnPeriods":[{"unit":"DAY","value":30},{"unit":"DAY","value":60}],
            "returnShippingCostPayers":["BUYER","SELLER"]}})");
    }

    /// The trading card category as the field catalog keeps it: Sport
    /// required, Player recommended, and "Graded" with its descriptors.
    void storeCategory(const std::string& marketplaceID = "EBAY_US")
    {
        // The file locations depend on the marketplace, so the same marketplace id has to go into
        // the metadata and the catalog saved below.
        const auto files = store().ebayCategoryStorageURLs(marketplaceID);
        EbayCategoryHierarchyStorageCoordinator::saveMetadata(
            {.marketplaceID = marketplaceID, .categoryTreeID = "0", .categoryTreeVersion = "130", .syncedAt = now},
            files.hierarchyMetadata);
        EbayCategoryFieldCatalogEntry entry;
        entry.categoryID = categoryID;
        entry.categoryPath = "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Trading Card Singles";
        entry.categoryTreeID = "0";
        entry.syncedAt = now;
        // The name lists and the metadata below describe the same fields twice. A field added to
        // one has to be added to the other, as the derived categories further down do.
        entry.requiredFieldNames = {"Sport"};
        entry.recommendedFieldNames = {"Player/Athlete"};
        entry.fieldMetadata = {
            EbayCategoryAspectMetadata{
                .fieldName = "Sport", .aspectUsage = "REQUIRED", .aspectRequired = true, .aspectMode = "FREE_TEXT"},
            EbayCategoryAspectMetadata{
                .fieldName = "Player/Athlete", .aspectUsage = "RECOMMENDED", .aspectMode = "FREE_TEXT"}};
        entry.itemConditionRequired = true;
        // The two selection descriptors pair an id with each value name. The draft holds the
        // names: its grade "10" equals the value with id 275020, and its grader equals the one
        // with id 275010.
        EbayCategoryConditionDescriptorMetadata grader{.descriptorID = "27501",
                                                       .descriptorName = "Professional Grader",
                                                       .mode = "SELECTION_ONLY",
                                                       .usage = "REQUIRED",
                                                       .cardinality = "SINGLE"};
        grader.descriptorValues = {{.valueID = "275010", .valueName = "Professional Sports Authenticator (PSA)"},
                                   {.valueID = "275013", .valueName = "Beckett Grading Services (BGS)"}};
        EbayCategoryConditionDescriptorMetadata grade{.descriptorID = "27502",
                                                      .descriptorName = "Grade",
                                                      .mode = "SELECTION_ONLY",
                                                      .usage = "REQUIRED",
                                                      .cardinality = "SINGLE"};
        grade.descriptorValues = {{.valueID = "275020", .valueName = "10"}, {.valueID = "275021", .valueName = "9.5"}};
        // The only descriptor that is optional and free text. The draft's certification number has
        // 8 characters, well under the limit of 30.
        EbayCategoryConditionDescriptorMetadata certification{.descriptorID = "27503",
                                                              .descriptorName = "Certification Number",
                                                              .mode = "FREE_TEXT",
                                                              .usage = "OPTIONAL",
                                                              .cardinality = "SINGLE",
                                                              .maxLength = 30};
        // Graded has three descriptors and Ungraded has none, so the descriptor values in a draft
        // have a counterpart only under the first condition.
        entry.conditionMetadata = {{.conditionID = "2750",
                                    .conditionDescription = "Graded",
                                    .conditionDescriptors = {grader, grade, certification}},
                                   {.conditionID = "4000", .conditionDescription = "Ungraded"}};
        EbayCategoryFieldCatalogSnapshot catalog{
            .marketplaceID = marketplaceID, .categoryTreeID = "0", .syncedAt = now};
        catalog.categoriesByCategoryID[entry.categoryID] = entry;
        // The copies are taken once entry is complete, so they share its path, fields and
        // conditions. A change made to entry below this line would reach neither the catalog nor
        // this copy.
        EbayCategoryFieldCatalogEntry thickCards = entry;
        thickCards.categoryID = thickCardCategoryID;
        thickCards.optionalFieldNames = {"Card Thickness"};
        // Appended to the copied list, so this category has three fields: Sport, Player/Athlete
        // and Card Thickness.
        thickCards.fieldMetadata.push_back(EbayCategoryAspectMetadata{.fieldName = "Card Thickness",
                                                                      .aspectUsage = "OPTIONAL",
                                                                      .aspectMode = "SELECTION_ONLY",
                                                                      .allowedValues = {"35 Pt"}});
        catalog.categoriesByCategoryID[thickCards.categoryID] = thickCards;
        // Both tuples must deduce to the same type for the braced list to compile, which is why
        // the values are written out as vectors of strings. Apart from the id, the two categories
        // differ in the mode and the list: seven suggestions for free text against three permitted
        // choices.
        for (const auto& [id, mode, values] :
             {std::tuple{freeColorCategoryID, "FREE_TEXT",
                         std::vector<std::string>{"Black", "Blue", "Gold", "Green", "Multicolor", "Red", "White"}},
              std::tuple{listedColorCategoryID, "SELECTION_ONLY",
                         std::vector<std::string>{"Red", "Blue", "Multicolor"}}}) {
            // Copied from entry and not from thickCards, so the color categories have no Card
            // Thickness.
            EbayCategoryFieldCatalogEntry colored = entry;
            colored.categoryID = id;
            colored.recommendedFieldNames.push_back("Color");
            colored.fieldMetadata.push_back(EbayCategoryAspectMetadata{
                .fieldName = "Color", .aspectUsage = "RECOMMENDED", .aspectMode = mode, .allowedValues = values});
            catalog.categoriesByCategoryID[colored.categoryID] = colored;
        }
        // Saved once, after all four entries are in the map; an entry added below this call would
        // not reach the files.
        EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(catalog, files.fieldCatalog,
                                                                files.fieldCatalogMetadata);
    }

    /// A graded card in business-policy mode with a package, three photos on disk.
    SavedListingDraft makeDraft()
    {
        namespace Key = EbayDraftPublishFieldKey;
        // Returns the draft without saving it, but writes its photos to disk on the way, so each
        // call leaves three more files in the photo folder.
        SavedListingDraft made;
        made.id = Uuid::random();
        made.createdAt = now - std::chrono::hours(24);
        made.lastSavedAt = made.createdAt;
        made.identifiedItem = "1989 Upper Deck Ken Griffey Jr. rookie card";
        auto& snapshot = made.editorSnapshot;
        // No policy id appears among the field values below. The cached account data offers
        // exactly one policy of each kind.
        snapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
        snapshot.title = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10";
        snapshot.sku = "QM-GRIFFEY-89";
        snapshot.listPrice = "249.5";
        snapshot.categoryID = categoryID;
        snapshot.categoryPath = "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Trading Card Singles";
        snapshot.condition = "Graded";
        // The ampersand has to be escaped when this text is placed in XML as character data, so a
        // test can see whether the request keeps it intact.
        snapshot.description = "Rookie card, graded PSA 10 & slabbed.";
        snapshot.requiredFieldNames = {"Sport"};
        snapshot.recommendedFieldNames = {"Player/Athlete"};
        // One map holds three kinds of values: category fields such as Sport, condition
        // descriptors such as Grade, and the publish fields stored under Key names. The first two
        // must be spelled exactly as storeCategory spells them.
        snapshot.fieldValuesByName = {{"Sport", "Baseball"},
                                      {"Player/Athlete", "Ken Griffey Jr."},
                                      {"Professional Grader", "Professional Sports Authenticator (PSA)"},
                                      {"Grade", "10"},
                                      {"Certification Number", "43817291"},
                                      {std::string(Key::availableQuantity), "1"},
                                      {std::string(Key::packageType), "PackageThickEnvelope"},
                                      {std::string(Key::packageWeightValue), "0.5"},
                                      {std::string(Key::packageDimensionLength), "8"},
                                      {std::string(Key::packageDimensionWidth), "6"},
                                      {std::string(Key::packageDimensionHeight), "1"}};
        // An image record holds a bare file name and no path, so the photos have to lie in the
        // store's own draft photo folder.
        const auto folder = store().backings().draftImagesDirectoryPath;
        files::createDirectories(folder);
        for (const char* name : {"front", "back", "slab"}) {
            // The name on disk is random, while the readable name, such as front.jpg, is kept
            // beside it in the record. Several drafts can therefore each have a front photo
            // without overwriting one another's file.
            const std::string stored = Uuid::random().uuidString() + ".jpg";
            files::writeAtomically(folder / stored, test::smallJpeg(name));
            made.images.emplace_back(Uuid::random(), std::string(name) + ".jpg", stored);
        }
        return made;
    }

    void saveDraft(SavedListingDraft saved)
    {
        // The argument is moved into the member first, and the list then gets a copy of the
        // member; after this line saved must not be read.
        draft = std::move(saved);
        std::vector<SavedListingDraft> drafts = store().drafts()->savedDrafts();
        // The new draft goes to the front. The list is not searched for the same id, so pass a
        // draft that is not in it yet.
        drafts.insert(drafts.begin(), draft);
        store().drafts()->setSavedDrafts(std::move(drafts));
        store().drafts()->files().saveSavedDraftsToDisk({});
        // The flush follows the save so that a test which reads the draft files next finds this
        // draft in them.
        store().drafts()->files().flushSavedDraftWrites();
    }

    /// The store's publish of `draft` as the screens start it; its result, or its error rethrown.
    EbayDraftUploadResult publish(CancellationToken stop = {})
    {
        return publish(draft.editorSnapshot, draft.images, std::move(stop));
    }
    // Publishes the given snapshot and photos under the id of draft, so a test can send edited
    // content without saving it first.
    EbayDraftUploadResult publish(const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images,
                                  CancellationToken stop = {})
    {
        // The callback fills these three locals by reference. It sets done last, so the result and
        // the error are in place once the wait sees the flag.
        bool done = false;
        std::optional<EbayDraftUploadResult> result;
        std::exception_ptr error;
        store().publishing()->startSavedDraftPublish(
            {.draftID = draft.id, .snapshot = snapshot, .images = images, .stop = std::move(stop)},
            [&](std::optional<EbayDraftUploadResult> value, std::exception_ptr failure) {
                result = std::move(value);
                error = failure;
                done = true;
            });
        // Waits by processing Qt events, because a plain blocking wait would keep events queued
        // for this thread from being delivered.
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return done; }, std::chrono::seconds(60)));
        // The error is looked at before the result, since a failed publish is reported through the
        // exception and the result is read only when there is none.
        if (error) std::rethrow_exception(error);
        return *result;
    }

    /// The draft's only upload log, its lines without their stamps.
    std::vector<std::string> uploadLogLines() const
    {
        const auto found = logs("ebay-draft-upload-production-");
        // EXPECT is used because the ASSERT macros of GoogleTest cannot stand in a function that
        // returns a value. After a wrong count the method goes on: no log gives an empty list, and
        // of several logs the last one found is read.
        EXPECT_EQ(found.size(), 1U);
        if (found.empty()) return {};
        return unstampedLines(found.back());
    }

    /// The two draft files as the store would load them now.
    DraftStorageCoordinator draftFiles() { return store().drafts()->files().draftStorageCoordinator(); }
};

} // namespace quendral::test_support

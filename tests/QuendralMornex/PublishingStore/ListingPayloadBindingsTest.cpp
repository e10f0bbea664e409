/*
 * Calls the functions in the payload resolver's dependency bundle one by one, without running a
 * publish. withBundle builds a bundle inside a job and hands it to the test's lambda, and the
 * value the lambda returns comes back for the assertions. Store state such as the sign-in or
 * cached return rules has to be set before the call that should see it, and tests about the seller
 * ask both before and after signing in. The rest covers listing options, quantities, the SKU, the
 * package type and photo paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

namespace quendral {
namespace {

namespace Key = EbayDraftPublishFieldKey;

struct ListingPayloadBindingsTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    /// Runs `use` with a fresh bundle on a worker of the store's jobs, as the publish does.
    template <class Use>
    auto withBundle(Use use)
    {
        // The bundle lives only for this call and belongs to the job's context, so use has to
        // return plain values and nothing that points into the bundle.
        return run([this, use](const AsyncJobs::Context& context) {
            const EbayListingPayloadResolver::Dependencies bundle =
                store().publishing()->ebayListingPayloadResolverDependencies(context);
            return use(bundle);
        });
    }

    /// A legacy Trading draft that names the British site and currency; it is
    /// complete apart from the shipping-service catalog nobody synced, whose
    /// issue names the marketplace the readiness judged it in.
    static ListingEditorSnapshot britishLegacyDraft()
    {
        ListingEditorSnapshot snapshot;
        snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        snapshot.fieldValuesByName[std::string(Key::marketplaceID)] = "EBAY_GB";
        snapshot.fieldValuesByName[std::string(Key::currency)] = "GBP";
        return snapshot;
    }
    std::vector<std::string> readinessIssues(const ListingEditorSnapshot& snapshot)
    {
        return withBundle([snapshot](const EbayListingPayloadResolver::Dependencies& bundle) {
            // The draft id is random and the photo list is empty, so the result may hold issues a
            // test does not care about. Callers therefore look for one text instead of comparing
            // the whole list.
            return bundle
                .savedDraftListingReadiness(Uuid::random(), snapshot, {}, EbayEnvironment::production, std::nullopt,
                                            LegacyTradingValidationMode::fullDraft)
                .issues;
        });
    }
    static bool mentions(const std::vector<std::string>& issues, const std::string& text)
    {
        // Compares whole texts, so an issue that names another marketplace does not count as a
        // match.
        for (const std::string& issue : issues)
            if (issue == text) return true;
        return false;
    }
};

TEST_F(ListingPayloadBindingsTest, ReadinessIsJudgedInTheSellersOwnMarketplaceAndCurrency)
{
    // No seller yet: the draft's own site stands.
    const auto unsigned_ = readinessIssues(britishLegacyDraft());
    EXPECT_TRUE(mentions(unsigned_, "Sync eBay shipping services for EBAY_GB before publishing legacy shipping."));

    signIn();
    // The same British draft as before, so the sign-in is the only thing that can move the issue
    // from EBAY_GB to EBAY_US.
    const ListingEditorSnapshot draft = britishLegacyDraft();
    const auto issues = readinessIssues(draft);
    EXPECT_TRUE(mentions(issues, "Sync eBay shipping services for EBAY_US before publishing legacy shipping."));
    // Needed beside the check above, which would also pass if the readiness reported both
    // marketplaces.
    EXPECT_FALSE(mentions(issues, "Sync eBay shipping services for EBAY_GB before publishing legacy shipping."));
    EXPECT_EQ(draft.fieldValuesByName.at(std::string(Key::marketplaceID)), "EBAY_GB") << "the draft is not changed";
}

TEST_F(ListingPayloadBindingsTest, MarketplaceAndCurrencyAreTheSellersWhateverTheDraftSays)
{
    using Answers = std::vector<std::string>;
    // Asks the same three questions before and after the sign-in, the last one with a blank
    // currency.
    const auto ask = [this] {
        return withBundle([](const EbayListingPayloadResolver::Dependencies& bundle) {
            return Answers{bundle.resolvedDraftMarketplaceID("EBAY_GB"), bundle.resolvedDraftCurrencyCode("GBP"),
                           bundle.resolvedDraftCurrencyCode(" ")};
        });
    };
    // Without a seller the marketplace comes back empty, although the readiness falls back to the
    // draft's own site. The draft's GBP stands, and a blank currency gives an empty text.
    EXPECT_EQ(ask(), (Answers{"", "GBP", ""}));
    signIn();
    // With a seller all three answers are the seller's: GBP gives way to USD, and the blank
    // currency becomes USD too.
    EXPECT_EQ(ask(), (Answers{"EBAY_US", "USD", "USD"}));
}

TEST_F(ListingPayloadBindingsTest, ReturnPolicyRulesComeFromMemoryOnlyUnderBothIds)
{
    EbayLegacyReturnPolicyCategoryPolicy rules;
    rules.marketplaceID = "EBAY_US";
    rules.categoryID = "20625";
    rules.returnPolicyRequired = true;
    // The inner key is the marketplace id in lower case, two colons and the category id. A test
    // that writes this map directly has to build the key in that form, or the lookup misses it.
    store().ebayAccount()->setEbayLegacyReturnPolicyMetadataByEnvironment(
        {{EbayEnvironment::production, {{"ebay_us::20625", rules}}}});

    struct Case {
        EbayEnvironment environment;
        std::string marketplaceID;
        std::string categoryID;
        bool found;
    };
    // The first case shows that spaces and letter case do not matter: " ebay_us " and "20625 "
    // lead to the key ebay_us::20625. Each of the others spoils one part: an empty category, a
    // blank marketplace, a category without rules, and an environment without any.
    const std::vector<Case> cases{
        {EbayEnvironment::production, " ebay_us ", "20625 ", true},
        {EbayEnvironment::production, "EBAY_US", "", false},
        {EbayEnvironment::production, " ", "20625", false},
        {EbayEnvironment::production, "EBAY_US", "99", false},
        {EbayEnvironment::sandbox, "EBAY_US", "20625", false},
    };
    const auto answers = withBundle([cases](const EbayListingPayloadResolver::Dependencies& bundle) {
        std::vector<std::optional<EbayLegacyReturnPolicyCategoryPolicy>> found;
        for (const Case& c : cases)
            found.push_back(
                bundle.cachedLegacyReturnPolicyCategoryPolicy(c.environment, c.marketplaceID, c.categoryID));
        return found;
    });
    // The index is printed on failure, since the cases have no names of their own.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(answers[i].has_value(), cases[i].found) << i;
        if (answers[i]) {
            EXPECT_EQ(*answers[i], rules);
        }
    }
    EXPECT_TRUE(ebay.requests().empty()) << "nothing is fetched";
}

TEST_F(ListingPayloadBindingsTest, OptionsQuantitiesAndTheSKUAreTheStoresRules)
{
    const auto answers = withBundle([](const EbayListingPayloadResolver::Dependencies& bundle) {
        ListingEditorSnapshot withoutSKU;
        // Only spaces, so the SKU counts as blank and not merely as an unusual one.
        withoutSKU.sku = "  ";
        return std::vector<std::string>{
            bundle.resolvedDraftListingDuration(" "),
            bundle.resolvedDraftListingDuration("7 days"),
            bundle.resolvedDraftListingDuration(" forever "),
            std::to_string(bundle.normalizedSellerActiveListingUpdateQuantityToPublish(-3, std::nullopt)),
            std::to_string(bundle.normalizedSellerActiveListingUpdateQuantityToPublish(5, 9)),
            bundle.resolvedDraftUploadSKU(withoutSKU, Uuid::random()),
            bundle.resolvedDraftUploadSKU(withoutSKU, Uuid::random()),
            bundle.resolvedDraftPackageType("package thick-envelope").value_or("(none)"),
        };
    });
    // In the order asked: a blank duration becomes GTC, "7 days" becomes DAYS_7, and an unknown
    // one is only trimmed. The quantity -3 is raised to 0, while 5 stays 5 although the second
    // argument is 9. The blank SKU stays empty for two different draft ids, so none is made up
    // from the id. The loosely written package type ends as PackageThickEnvelope.
    EXPECT_EQ(answers,
              (std::vector<std::string>{"GTC", "DAYS_7", "forever", "0", "5", "", "", "PackageThickEnvelope"}));
}

TEST_F(ListingPayloadBindingsTest, PhotoFilesArePlainNamesInsideTheDraftPhotoFolder)
{
    const std::filesystem::path folder = store().backings().draftImagesDirectoryPath;
    SavedDraftImage stored;
    stored.storedFilename = "front.jpg";
    SavedDraftImage crafted;
    // This name climbs two folders up. A stored name has to be a plain file name, so no path at
    // all is expected for it.
    crafted.storedFilename = "../../profile.json";

    struct Seen {
        std::optional<std::filesystem::path> storedFile;
        bool existsBefore = false;
        bool existsAfter = false;
        std::optional<std::filesystem::path> craftedFile;
    };
    const Seen seen = withBundle([&](const EbayListingPayloadResolver::Dependencies& bundle) {
        Seen result;
        // Asked before the file is written, so the path cannot depend on the photo being there.
        result.storedFile = bundle.draftImagePath(stored);
        // The path is tested first because reading an empty optional is undefined behavior.
        result.existsBefore = result.storedFile && bundle.fileExists(*result.storedFile);
        // Only the existence of the file is checked, so its content need not be a real picture.
        files::writeAtomically(folder / "front.jpg", std::string_view("JPEG"));
        result.existsAfter = result.storedFile && bundle.fileExists(*result.storedFile);
        result.craftedFile = bundle.draftImagePath(crafted);
        return result;
    });
    EXPECT_EQ(seen.storedFile, folder / "front.jpg") << "the location is given whether or not the file is there";
    EXPECT_FALSE(seen.existsBefore);
    EXPECT_TRUE(seen.existsAfter);
    EXPECT_EQ(seen.craftedFile, std::nullopt);
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionSectionRules.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"
#include "support/LinearGrowth.h"

namespace quendral {
namespace {

namespace Rules = DraftCategoryFieldValueRules;

struct OptionCase {
    std::string value;
    std::string expected;
};

TEST(DraftUploadOptionRulesTest, ListingDurationsMatchCodesLabelsAndLooseSpellings)
{
    const std::vector<OptionCase> cases = {
        {"gtc", "GTC"},
        {"Good 'Til Canceled", "GTC"},
        {"7 days", "DAYS_7"},
        {"days_7", "DAYS_7"},
        {"Seven Days [DAYS_7]", "DAYS_7"},
        {"30", "DAYS_30"},
        {"3", "DAYS_3"},
        {"10", "DAYS_10"},
        {"good til canceled", "GTC"},
        // A number inside another names no duration: before, "1" went as ten
        // days, the first label whose digits held it.
        {"1", "1"},
        {"0", "0"},
        {"Days", "Days"},
        {"seven days", "seven days"},
        {"  ", "GTC"},
        {"", "GTC"},
    };
    for (const OptionCase& item : cases) {
        EXPECT_EQ(Rules::resolvedDraftListingDuration(item.value), item.expected) << item.value;
    }
}

// The spellings a file may hold (another writer, a hand edit, GetItem's
// attributes) name their unit, never another: before, "kg" and "cm" went on
// as codes the upload read as pounds and English, and "g" and "gr" as
// kilograms through the loose label match; and a word holding a unit's
// label ("millimeters", "milligrams") was read as that unit. Every word the
// unit table does not spell goes on in code form, to be refused by name.
TEST(DraftUploadOptionRulesTest, PackageUnitsMatchOrPassOnInCodeForm)
{
    const std::vector<OptionCase> weights = {
        {"gram", "GRAM"},
        {"grams", "GRAM"},
        {"Kilograms [KILOGRAM]", "KILOGRAM"},
        {"ounces", "OUNCE"},
        {"lbs", "POUND"},
        {"LB", "POUND"},
        {"oz", "OUNCE"},
        {"kg", "KILOGRAM"},
        {" KGS ", "KILOGRAM"},
        {"g", "GRAM"},
        {"gr", "GRAM"},
        {"metric ton", "METRIC_TON"},
        {"stone", "STONE"},
        {" ", "POUND"},
        {"Pounds.", "POUND"},
        {"milligrams", "MILLIGRAMS"},
        {"mg", "MG"},
        {"kilograms per box", "KILOGRAMS_PER_BOX"},
        {"Metric", "METRIC"},
    };
    for (const OptionCase& item : weights) {
        EXPECT_EQ(Rules::resolvedDraftPackageWeightUnit(item.value), item.expected) << item.value;
    }
    const std::vector<OptionCase> dimensions = {
        {"in", "INCH"},
        {"cm", "CENTIMETER"},
        {"Centimeters", "CENTIMETER"},
        {"feet", "FEET"},
        {"ft", "FEET"},
        {"m", "METER"},
        {"centimetres", "CENTIMETER"},
        {"Centimeters [CENTIMETER]", "CENTIMETER"},
        {"mm", "MM"},
        {"millimeters", "MILLIMETERS"},
        {"millimetres", "MILLIMETRES"},
        {"kilometers", "KILOMETERS"},
        {"decimeters", "DECIMETERS"},
        {"inches deep", "INCHES_DEEP"},
        // MeasurementUnit's words name a system, not a unit of length.
        {"Metric", "METRIC"},
        {"English", "ENGLISH"},
        {"", "INCH"},
    };
    for (const OptionCase& item : dimensions) {
        EXPECT_EQ(Rules::resolvedDraftPackageDimensionUnit(item.value), item.expected) << item.value;
    }
}

TEST(DraftUploadOptionRulesTest, MatcherAnswersOnlyListedCodes)
{
    const std::vector<std::string> codes = {"ALPHA_ONE", "BETA"};
    const auto label = [](std::string_view code) {
        return code == "BETA" ? std::string("Second Letter") : std::string();
    };
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption(std::nullopt, codes, label), std::nullopt);
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption(" beta ", codes, label), "BETA");
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption("alpha-one", codes, label), "ALPHA_ONE");
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption("the second letter", codes, label), "BETA");
    // Its letters and digits alone name nothing: before, "alpha.one" was taken.
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption("alpha.one", codes, label), std::nullopt);
    // Listed numbers as their own labels: a number inside another names none.
    const std::vector<std::string> sizes = {"10", "10.5", "11"};
    const auto same = [](std::string_view value) { return std::string(value); };
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption("1.0", sizes, same), std::nullopt);
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption("10 1/2", sizes, same), std::nullopt);
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption("Size 10.5", sizes, same), "10.5");
    // An empty label matches nothing loosely, and punctuation alone names nothing.
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption("alpha", codes, label), std::nullopt);
    EXPECT_EQ(Rules::resolvedMappedDraftPublishOption("--", codes, label), std::nullopt);
}

TEST(DraftUploadOptionRulesTest, OptionLabels)
{
    EXPECT_EQ(Rules::draftUploadListingDurationDisplayLabel(" gtc "), "Good 'Til Canceled");
    EXPECT_EQ(Rules::draftUploadListingDurationDisplayLabel("DAYS_90"), "Days 90");
    EXPECT_EQ(Rules::draftUploadPackageWeightUnitDisplayLabel("kilogram"), "Kilograms");
    EXPECT_EQ(Rules::draftUploadPackageDimensionUnitDisplayLabel("METER"), "Meters");
    EXPECT_EQ(Rules::draftUploadListingDurationOptions().front(), "GTC");
    EXPECT_EQ(Rules::draftUploadPackageDimensionUnitOptions().size(), 4u);
}

TEST(DraftUploadOptionRulesTest, CurrencyAndMarketplaceFollowTheSellersSite)
{
    const std::optional<EbayMarketplace> canada = EbayMarketplace::canadaEnglish();
    EXPECT_EQ(Rules::resolvedDraftCurrencyCode("USD", canada), "CAD");
    EXPECT_EQ(Rules::resolvedDraftMarketplaceID(canada), "EBAY_CA");
    EXPECT_EQ(Rules::resolvedDraftMarketplaceID(std::nullopt), "");

    const std::vector<OptionCase> withoutSeller = {
        {"us dollar", "USD"}, {"gbp", "GBP"}, {"British Pound [GBP]", "GBP"}, {"eur", "EUR"}, {"  ", ""},
    };
    for (const OptionCase& item : withoutSeller) {
        EXPECT_EQ(Rules::resolvedDraftCurrencyCode(item.value, std::nullopt), item.expected) << item.value;
    }
}

TEST(DraftUploadOptionRulesTest, LocationsResolveToTheStoredKey)
{
    const std::vector<EbayInventoryLocationSummary> locations = {
        {.merchantLocationKey = "Wh-01", .name = "Main Warehouse", .city = "Austin", .stateOrProvince = "TX"},
        {.merchantLocationKey = "SHOP", .name = "", .city = "Leeds", .postalCode = "LS1", .country = "GB"},
        {.merchantLocationKey = "WH-1", .name = "North"},
        {.merchantLocationKey = "Wh-012", .name = "South"},
    };
    const std::vector<OptionCase> cases = {
        {"wh-01", "Wh-01"},
        {"MAIN WAREHOUSE [WH-01]", "Wh-01"},
        {"main warehouse", "Wh-01"},
        {"Leeds LS1 GB [SHOP]", "SHOP"},
        {"somewhere [shop]", "SHOP"},
        {"ship from wh-01 please", "Wh-01"},
        // A key counts only whole, the longest standing there: before, the
        // first key the text held was taken, "Wh-01" for "Wh-012" or "WH-1".
        {"ship from Wh-012", "Wh-012"},
        {"ship from WH-1", "WH-1"},
        {"ship from Wh-0", ""},
        {"Wh-01 or SHOP", ""},
        // A location is found by its key inside a longer text, not by its name.
        {"ship from the main warehouse", ""},
        {"Elsewhere", ""},
        {"   ", ""},
    };
    for (const OptionCase& item : cases) {
        EXPECT_EQ(Rules::resolvedDraftInventoryLocationKey(item.value, locations), item.expected) << item.value;
    }
    EXPECT_EQ(Rules::resolvedDraftInventoryLocationKey("Wh-01", {}), "");
}

// Every reader of a stored or typed text against listed entries runs in time
// linear in the text. Before, a stored duration "Good Til Canceled " x 8,000
// took seconds to publish, four times as long with each doubling, and a
// stored policy "601 " x 64,000 seconds in readiness.
TEST(DraftUploadOptionRulesTest, EveryStoredTextIsReadInTimeLinearInIt)
{
    using test_support::readGrowth;
    using test_support::repeatedText;
    const std::vector<EbayPolicySummary> policies = {{.policyID = "60", .name = "Shipping"},
                                                     {.policyID = "601", .name = "Free shipping"}};
    const std::vector<EbayInventoryLocationSummary> locations = {{.merchantLocationKey = "WH-1", .name = "Shop"},
                                                                 {.merchantLocationKey = "WH-12", .name = "Shop 2"}};
    const std::vector<std::string> fits = {"Regular", "Big & Tall", "Slim"};
    const std::vector<EbayCategoryConditionMetadata> newOrUsed = {
        {.conditionID = "1000", .conditionDescription = "New"},
        {.conditionID = "3000", .conditionDescription = "Used"}};
    const std::vector<std::string> colours = {"Red", "Navy Blue", "White"};
    const std::vector<std::string> countries = {"United States", "Canada"};
    const std::vector<EbayStoreCategorySummary> storeCategories = {{.categoryID = "12", .name = "Shelf"},
                                                                   {.categoryID = "120", .name = "Shelf 12"}};
    const EbayShippingServiceDisplayLookup services({{.serviceCode = "USPSGround", .description = "USPS Ground"},
                                                     {.serviceCode = "UPSGround", .description = "UPS Ground"}});
    const struct {
        const char* name;
        const char* token;
        std::size_t tokensEach;
        std::function<void(const std::string&)> read;
    } readers[] = {
        {"a policy", "601 ", 1,
         [&](const std::string& text) {
             (void)ProfilePersistenceCoordinator::resolvedDraftPolicyIndex(text, policies);
         }},
        {"a location key", "WH-12 ", 2,
         [&](const std::string& text) { (void)Rules::resolvedDraftInventoryLocationKey(text, locations); }},
        {"a location name", "Shop 2 ", 2,
         [&](const std::string& text) {
             (void)ProfilePersistenceCoordinator::resolvedDraftInventoryLocationKey(text, locations);
         }},
        {"a listing duration", "Good Til Canceled ", 3,
         [](const std::string& text) { (void)Rules::resolvedDraftListingDuration(text); }},
        {"a currency", "US Dollar ", 2,
         [](const std::string& text) { (void)Rules::resolvedDraftCurrencyCode(text, {}); }},
        {"a weight unit", "pounds ", 1,
         [](const std::string& text) { (void)Rules::resolvedDraftPackageWeightUnit(text); }},
        {"an item specific", "not slim fit, ", 3,
         [&](const std::string& text) { (void)Rules::normalizedDraftAspectValue(text, fits); }},
        {"an item specific of numbers", "10 1/2 ", 2,
         [](const std::string& text) {
             (void)Rules::normalizedDraftAspectValue(text, {"10", "10.5", "11"});
         }},
        {"a colour", "navy blue with white trim ", 5,
         [&](const std::string& text) { (void)Rules::resolvedDraftColorMatches(text, colours); }},
        {"a country", "United States ", 2,
         [&](const std::string& text) { (void)Rules::normalizedDraftAspectValue(text, countries); }},
        {"a store category", "Shelf 12 ", 2,
         [&](const std::string& text) {
             (void)DraftReadinessEvaluator::resolvedStoreCategoryID(text, storeCategories);
         }},
        {"a shipping service", "USPS Ground [USPSGround] ", 3,
         [&](const std::string& text) { (void)services.resolvedCode(text); }},
        {"a package type", "Large Envelope ", 2,
         [](const std::string& text) { (void)EbayTradingPackageCodeCatalog::resolvedCode(text); }},
        {"a mass update value", "Near Mint [NM] ", 3,
         [](const std::string& text) {
             (void)MassUpdateConditionSectionRules::namedAllowedValue(text, {"Near Mint", "Excellent"});
         }},
        {"an identifier type", "not ISBN ", 2,
         [](const std::string& text) { (void)LLMResponseParsingCoordinator::normalizedIdentifierType(text); }},
        {"a product identifier", "non UPC ", 2,
         [](const std::string& text) { (void)Rules::productIdentifierAspectValue(text, "X-100"); }},
        {"a condition", "not a brand new item, ", 5,
         [&](const std::string& text) { (void)Rules::resolvedDraftConditionTextMetadata(text, newOrUsed); }},
        {"a card grade", "Authentic Coloured ", 2,
         [](const std::string& text) { (void)TradingCardConditionDescriptorCatalog::resolveGradeValueID(text); }},
        {"a condition read through the fold", "\uFF4E\uFF4F\uFF54 isn\u00B4t brand\u2013new? no. 5 ", 6,
         [&](const std::string& text) { (void)Rules::resolvedDraftConditionTextMetadata(text, newOrUsed); }},
        {"a colour denied after it", "dark grey, not blue - NOT ", 5,
         [](const std::string& text) {
             const EbayCategoryAspectMetadata colour{
                 .fieldName = "Color", .aspectMode = "SELECTION_ONLY", .allowedValues = {"Gray", "Blue", "Multicolor"}};
             (void)Rules::resolvedDraftColorAspectSubmissionValue(text, &colour);
         }},
        {"a label and its bare answer", "Scratches: no, ", 2,
         [&](const std::string& text) { (void)Rules::normalizedDraftAspectValue(text, fits); }},
        {"a card grader", "Professional Sports Authenticator ", 3,
         [](const std::string& text) {
             (void)TradingCardConditionDescriptorCatalog::resolveProfessionalGraderValueID(text, "261328");
         }},
    };
    for (const auto& reader : readers) {
        const auto reading = readGrowth<std::string>(
            [&](std::size_t tokens) { return repeatedText(reader.token, tokens / reader.tokensEach); }, reader.read);
        EXPECT_FALSE(reading.firstTooSteep) << reader.name << "\n" << reading.described();
    }
}

} // namespace
} // namespace quendral

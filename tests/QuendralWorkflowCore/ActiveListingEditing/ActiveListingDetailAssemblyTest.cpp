/*
 * Checks how a live eBay listing, given as a detail seed with its summary, category and account
 * data, becomes the snapshot a listing editor holds. The first groups test the single resolvers:
 * identifier, policies, store category, condition, location, package, description and item
 * specifics. The last group runs them together through makeEbaySellerActiveListingDetail on one
 * shared context. For policies and store categories an id in the seed comes first and a lookup by
 * name in the account data second. Blank text counts as missing, and what cannot be resolved ends
 * as an empty text or an absent field.
 */
#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingDetailAssembly.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

namespace quendral {
namespace {

namespace Assembly = ActiveListingDetailAssembly;
namespace Key = EbayDraftPublishFieldKey;
using FieldValues = Assembly::FieldValues;

// ---------------------------------------------------------------------------
// Product identifier

TEST(ActiveListingIdentifierTest, FieldNamesTakeTheFirstKindTheirKeyContains)
{
    // A label of nullopt marks a name for which no identifier kind is found, so its label is not
    // asked for.
    struct Case {
        std::string fieldName;
        std::optional<std::string> label;
    };
    // Letter case, spaces and punctuation do not keep a name from its kind. EPID is stricter than
    // EAN: "Ocean Blue" contains "ean" and counts, but "EPIDemic" names no kind. The general
    // kinds, such as " Barcode ", show the field's own trimmed name instead of a fixed label.
    const std::vector<Case> cases = {
        {"UPC", "UPC"},
        {"UPC Code", "UPC"},
        {"ISBN-13", "ISBN"},
        {"EAN", "EAN"},
        {"Ocean Blue", "EAN"}, // a plain containment test
        {"GTIN", "GTIN"},
        {"Manufacturer Part Number (MPN)", "MPN"},
        {"ePID", "EPID"},
        {"eBay Product ID", "EPID"},
        {" Barcode ", "Barcode"},
        {"Item Identifier", "Item Identifier"},
        {"EPIDemic", std::nullopt},
        {"Brand", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto kind = Assembly::activeListingIdentifierKind(c.fieldName);
        // This has to be an ASSERT: past it, a found kind means that c.label holds a value, which
        // the comparison below dereferences.
        ASSERT_EQ(kind.has_value(), c.label.has_value()) << c.fieldName;
        if (kind) {
            EXPECT_EQ(Assembly::activeListingIdentifierLabel(c.fieldName, *kind), *c.label) << c.fieldName;
        }
    }
    // A blank name leaves no text of its own to show, so the general kind falls back to a fixed
    // label.
    EXPECT_EQ(Assembly::activeListingIdentifierLabel("  ", Assembly::ActiveListingIdentifierKind::productIdentifier),
              "Item Identifier");
}

TEST(ActiveListingIdentifierTest, ResolvesTheEarliestKindWithAValue)
{
    struct Case {
        FieldValues fields;
        std::string type;
        std::string value;
    };
    // UPC and ISBN values lose their spaces and hyphens, so "978-0-306-40615-7" becomes
    // "9780306406157". An MPN is only trimmed, because a hyphen or space inside it can belong to
    // the part number. The EAN "n/a" has no digits and comes back as its trimmed text. With no
    // identifier field at all, type and value are both empty.
    const std::vector<Case> cases = {
        // "EAN" sorts first; UPC still wins.
        {{{"EAN", "4006381333931"}, {"UPC", "012345678905"}}, "UPC", "012345678905"},
        {{{"EAN", " n/a "}}, "EAN", "n/a"},
        {{{"MPN", " AB-12 x "}}, "MPN", "AB-12 x"},
        {{{"ISBN-13", "978-0-306-40615-7"}}, "ISBN", "9780306406157"},
        {{{"Barcode", " 12 34 "}}, "Barcode", "12 34"}, // a general identifier keeps its text
        {{{"UPC Code", "0 12345 67890 5"}}, "UPC", "012345678905"},
        // A blank value is passed over for the next kind.
        {{{"UPC", "  "}, {"GTIN", "00012345678905"}}, "GTIN", "00012345678905"},
        {{{"Brand", "Acme"}}, "", ""},
    };
    for (const Case& c : cases) {
        const auto identifier = Assembly::resolvedActiveListingIdentifier(c.fields);
        // The first field name tells the cases apart in a failure message. Each case holds at
        // least one field, which begin() needs here.
        EXPECT_EQ(identifier.type, c.type) << c.fields.begin()->first;
        EXPECT_EQ(identifier.value, c.value) << c.fields.begin()->first;
    }
}

// ---------------------------------------------------------------------------
// Policies, store categories, mode, condition, mapping reference

TEST(ActiveListingReferenceTest, PolicyIDsAndNames)
{
    // P1 and P3 have the same name except for letter case, so a lookup by name has to choose
    // between them. P2 has a blank name to test the fallbacks.
    const std::vector<EbayPolicySummary> policies = {
        {.policyID = "P1", .name = "standard shipping"},
        {.policyID = "P2", .name = "  "},
        {.policyID = "P3", .name = "Standard Shipping"},
    };
    // An id in the seed is trimmed and returned without being looked up; X9 is in none of the
    // policies.
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyID(" X9 ", "Standard Shipping", policies), "X9");
    // The name is compared without regard to case and the first match in list order wins, so P1 is
    // found although P3 has the exact spelling.
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyID("", " Standard Shipping ", policies), "P1");
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyID("", "Standard Shipping", {}), "");
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyID("", "Express", policies), "");
    // A blank name finds nothing, even though P2's name is blank as well.
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyID("", "", policies), "");

    // The id also matches in any letter case, and the account's name for the policy wins over the
    // fallback.
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyName("p1", "Fallback", policies), "standard shipping");
    // A synced policy with a blank name ends the search.
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyName("P2", " Seed Name ", policies), "Seed Name");
    // With neither a synced name nor a seed name, the trimmed id is shown, so the reader still
    // sees which policy is meant.
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyName(" P2 ", "", policies), "P2");
    EXPECT_EQ(Assembly::resolvedActiveListingPolicyName("P7", "", {}), "P7");
}

TEST(ActiveListingReferenceTest, StoreCategoryIDsAndNames)
{
    // 11 and 12 are children of 10. The parent ids are what lets a category be written as a path
    // such as "Cards > Baseball".
    const std::vector<EbayStoreCategorySummary> categories = {
        {.categoryID = "10", .name = "Cards"},
        {.categoryID = "11", .name = "Baseball", .parentCategoryID = "10"},
        {.categoryID = "12", .name = " ", .parentCategoryID = "10"},
    };
    EXPECT_EQ(Assembly::resolvedActiveListingStoreCategoryID(" 99 ", "Baseball", categories), "99");
    // The seed may name a category by its own name, in any letter case, or by its full path. Both
    // lead to 11.
    EXPECT_EQ(Assembly::resolvedActiveListingStoreCategoryID("", "baseball", categories), "11");
    EXPECT_EQ(Assembly::resolvedActiveListingStoreCategoryID("", "Cards > Baseball", categories), "11");
    EXPECT_EQ(Assembly::resolvedActiveListingStoreCategoryID("", "Stamps", categories), "");

    EXPECT_EQ(Assembly::resolvedActiveListingStoreCategoryName("11", "Seed", categories), "Cards > Baseball");
    // A known category with a blank name gets a placeholder inside its path. This differs from
    // policies, where a blank synced name gives way to the seed's name.
    EXPECT_EQ(Assembly::resolvedActiveListingStoreCategoryName("12", "Seed", categories),
              "Cards > Untitled Store Category");
    // 99 is not among the account's categories, so only the seed's trimmed name is left.
    EXPECT_EQ(Assembly::resolvedActiveListingStoreCategoryName("99", " Seed ", categories), "Seed");
    EXPECT_EQ(Assembly::resolvedActiveListingStoreCategoryName("", "", categories), "");
}

TEST(ActiveListingReferenceTest, AnyPolicyNamedMeansBusinessPolicies)
{
    EbayTradingActiveListingDetailSeed seed;
    EXPECT_EQ(Assembly::resolvedActiveListingPublishStructureMode(seed, std::nullopt),
              EbayDraftPublishStructureMode::legacyTrading);
    // A single policy name is enough to switch the mode, without an id and without any account
    // data.
    seed.paymentPolicyName = "Pay";
    EXPECT_EQ(Assembly::resolvedActiveListingPublishStructureMode(seed, std::nullopt),
              EbayDraftPublishStructureMode::businessPolicies);
    // The account's opt-in has no say.
    seed = {};
    EXPECT_EQ(Assembly::resolvedActiveListingPublishStructureMode(
                  seed, EbayAccountDataSnapshot{.sellerProfileOptedIn = true}),
              EbayDraftPublishStructureMode::legacyTrading);
}

TEST(ActiveListingReferenceTest, ConditionResolution)
{
    DraftCategoryEditMetadata withConditions;
    withConditions.conditionMetadata = {{.conditionID = "3000", .conditionDescription = " Used "},
                                        {.conditionID = "4000", .conditionDescription = ""}};
    const DraftCategoryEditMetadata noConditions;
    struct Case {
        std::string displayName;
        std::string conditionID;
        // Points at one of the two metadata objects above, which outlive the cases.
        const DraftCategoryEditMetadata* metadata;
        std::optional<bool> required;
        std::string expected;
    };
    // The condition is dropped only when the category lists no conditions and required is false;
    // with required unknown, the display name is kept. Without a display name the trimmed id is
    // looked up: 3000 gives "Used". 4000 has a blank description and 5000 is not listed, so both
    // give the id itself. A blank id gives an empty condition.
    const std::vector<Case> cases = {
        {"Brand New", "1000", &noConditions, false, ""}, // the category takes no condition
        {" Brand New ", "1000", &noConditions, std::nullopt, "Brand New"},
        {"Brand New", "1000", &withConditions, false, "Brand New"},
        {"", " 3000 ", &withConditions, true, "Used"},
        {"", "4000", &withConditions, true, "4000"},
        {"", "5000", &withConditions, true, "5000"},
        {"", "  ", &withConditions, true, ""},
    };
    for (const Case& c : cases) {
        EbayTradingActiveListingDetailSeed seed;
        seed.conditionDisplayName = c.displayName;
        seed.conditionID = c.conditionID;
        EXPECT_EQ(Assembly::resolvedActiveListingCondition(seed, *c.metadata, c.required), c.expected)
            << c.displayName << "/" << c.conditionID;
    }
}

TEST(ActiveListingReferenceTest, MappingReferenceOfTheListingsPublishedDraft)
{
    PublishedDraftRecord sandboxRecord;
    sandboxRecord.editorSnapshot.ebayMappingReferenceID = "SANDBOX-REF";
    sandboxRecord.publishEvents = {{.environment = EbayEnvironment::sandbox, .listingID = "111"}};
    PublishedDraftRecord liveRecord;
    liveRecord.editorSnapshot.ebayMappingReferenceID = "  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123  ";
    // The first event belongs to another listing and the second id has spaces around it, so the
    // search has to go through all of a record's events and trim the ids.
    liveRecord.publishEvents = {{.environment = EbayEnvironment::production, .listingID = "999"},
                                {.environment = EbayEnvironment::production, .listingID = " 111 "}};
    // Both records name listing 111, so only the environment of the event tells them apart.
    const std::vector<PublishedDraftRecord> records = {sandboxRecord, liveRecord};

    // The trimmed reference has 30 characters and is cut to its first 25, which is why the
    // expected text ends at Y.
    EXPECT_EQ(Assembly::publishedDraftMappingReferenceID("111", EbayEnvironment::production, records),
              "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(Assembly::publishedDraftMappingReferenceID("111", EbayEnvironment::sandbox, records), "SANDBOX-REF");
    EXPECT_EQ(Assembly::publishedDraftMappingReferenceID("222", EbayEnvironment::production, records), "");
    // A blank listing id finds no record, so the result is empty.
    EXPECT_EQ(Assembly::publishedDraftMappingReferenceID(" ", EbayEnvironment::production, records), "");
}

// ---------------------------------------------------------------------------
// Location, package, description

TEST(ActiveListingNormalisationTest, Measurements)
{
    // A measurement keeps at most four fraction digits and loses trailing zeros: 1.23456 gives
    // 1.2346 and 2.50000 gives 2.5. 1.00005 lies midway between 1.0000 and 1.0001 and goes to the
    // even one, hence "1". A unit after the number is ignored. Zero, negative amounts and text
    // without a number all give an empty text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12,5", "12.5"}, // read as a seller's amount: a final comma before one or two digits is the decimal mark
        {"1,250", "1250"}, {"12,5000", ""}, // a comma that is neither mark nor grouping: no guess
        {"0", ""},         {"-3", ""},      {"2.50000", "2.5"}, {"1.23456", "1.2346"}, {"1.00005", "1"}, // half to even
        {" 12 in ", "12"}, {"in", ""},      {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Assembly::normalizedActiveListingMeasurement(input), expected) << input;
}

// The weight GetItem gives, in the units its attributes (or MeasurementUnit,
// or the dimensions' units) name: a minor weight is always ounces of a pound
// or grams of a kilogram. Before, a weight without a WeightUnit element (as
// eBay writes every one) was major plus minor: 1 lb 8 oz read as 9.
TEST(ActiveListingNormalisationTest, PackageWeights)
{
    struct Case {
        std::string major;
        std::string minor;
        std::string unit;      ///< WeightUnit, else WeightMajor's attribute
        std::string minorUnit; ///< WeightMinor's attribute
        std::string dimensionUnit;
        std::string system; ///< the measurementSystem attribute
        std::string expected;
        std::string expectedUnit;
    };
    // The minor weight is divided by 16 for ounces or by 1000 for grams and added to the major
    // one: 1 lb 8 oz is 1 + 8/16 = 1.5, and 1 kg 250 g is 1.25. A unit of OUNCE only names the
    // system: 1 and 3 still read as 1 lb 3 oz, 1 + 3/16 = 1.1875 POUND. A weight of zero gives no
    // value but keeps its unit.
    const std::vector<Case> cases = {
        {"1", "8", "lbs", "oz", "", "English", "1.5", "POUND"},
        {"0", "12", "lbs", "oz", "", "English", "0.75", "POUND"},
        {"", "12", "", "oz", "", "English", "0.75", "POUND"}, // ounces only
        {"1", "500", "kg", "gr", "Metric", "Metric", "1.5", "KILOGRAM"},
        {"2", "500", "", "", "cm", "", "2.5", "KILOGRAM"}, // the dimensions' unit names the system
        {"1", "8", "", "", "", "English", "1.5", "POUND"},
        {"1", "250", "", "", "", "Metric", "1.25", "KILOGRAM"},
        {"1", "8", "POUND", "", "", "", "1.5", "POUND"}, // an older WeightUnit element
        {"1", "3", "OUNCE", "", "", "", "1.1875", "POUND"},
        {"1", "8", "", "", "", "", "1.5", ""}, // no unit named: pounds and ounces, as the upload reads it
        {"0", "0", "lbs", "oz", "", "English", "", "POUND"},
        {"1", "", "lbs", "", "", "", "1", "POUND"},
    };
    for (const Case& c : cases) {
        EbayTradingActiveListingDetailSeed seed;
        seed.packageWeightMajor = c.major;
        seed.packageWeightMinor = c.minor;
        seed.packageWeightUnit = c.unit;
        seed.packageWeightMinorUnit = c.minorUnit;
        seed.packageDimensionUnit = c.dimensionUnit;
        seed.packageMeasurementSystem = c.system;
        const std::string trace = c.major + "/" + c.minor + " " + c.unit + " " + c.minorUnit + " " + c.system;
        // Value and unit come from two separate calls on the same seed. They must agree on the
        // system, since 1.5 means a different weight in pounds than in kilograms, so each row
        // checks both.
        EXPECT_EQ(Assembly::normalizedActiveListingPackageWeightValue(seed), c.expected) << trace;
        EXPECT_EQ(Assembly::normalizedActiveListingPackageWeightUnit(seed), c.expectedUnit) << trace;
    }
    // The dimensions' unit from MeasurementUnit, their own attribute or the weight's system.
    EbayTradingActiveListingDetailSeed seed;
    seed.packageLength = "30";
    // One of the three sources is enough to name the system: a weight in "kg" alone makes the
    // dimensions centimetres. With none of them the unit stays empty rather than guessed. The seed
    // is shared by all passes, so each pass sets all three fields.
    for (const auto& [dimensionUnit, system, weightUnit, expected] :
         std::vector<std::array<std::string, 4>>{{"Metric", "", "", "CENTIMETER"},
                                                 {"English", "", "", "INCH"},
                                                 {"inches", "English", "lbs", "INCH"},
                                                 {"cm", "Metric", "kg", "CENTIMETER"},
                                                 {"", "Metric", "", "CENTIMETER"},
                                                 {"", "", "kg", "CENTIMETER"},
                                                 {"", "", "", ""}}) {
        seed.packageDimensionUnit = dimensionUnit;
        seed.packageMeasurementSystem = system;
        seed.packageWeightUnit = weightUnit;
        EXPECT_EQ(Assembly::normalizedActiveListingPackageDimensionUnit(seed), expected)
            << dimensionUnit << " " << system << " " << weightUnit;
    }
}

TEST(ActiveListingNormalisationTest, PackageUnits)
{
    // Given a text instead of a seed, these functions only translate a spelling into its code.
    // Spaces around it, letter case and the plural do not matter, and a blank text stays empty.
    EXPECT_EQ(Assembly::normalizedActiveListingPackageWeightUnit(" pounds "), "POUND");
    EXPECT_EQ(Assembly::normalizedActiveListingPackageWeightUnit("fl oz"), "FL_OZ");
    EXPECT_EQ(Assembly::normalizedActiveListingPackageWeightUnit("  "), "");
    EXPECT_EQ(Assembly::normalizedActiveListingPackageDimensionUnit("Centimeters"), "CENTIMETER");
    EXPECT_EQ(Assembly::normalizedActiveListingPackageDimensionUnit(""), "");
    // The short spellings GetItem and other writers use, each the unit it names.
    for (const auto& [spelling, code] : std::vector<std::pair<std::string, std::string>>{
             {"lbs", "POUND"}, {"oz", "OUNCE"}, {"kg", "KILOGRAM"}, {"gr", "GRAM"}, {"g", "GRAM"}})
        EXPECT_EQ(Assembly::normalizedActiveListingPackageWeightUnit(spelling), code) << spelling;
    for (const auto& [spelling, code] : std::vector<std::pair<std::string, std::string>>{
             {"in", "INCH"}, {"inches", "INCH"}, {"cm", "CENTIMETER"}, {"Metric", "CENTIMETER"}, {"English", "INCH"}})
        EXPECT_EQ(Assembly::normalizedActiveListingPackageDimensionUnit(spelling), code) << spelling;
}

TEST(ActiveListingNormalisationTest, InventoryLocationMatch)
{
    // CA1 and US1 share the postal code 62701, so only the country can tell them apart. US1 writes
    // its country in lower case to show that case does not count.
    const std::vector<EbayInventoryLocationSummary> locations = {
        {.merchantLocationKey = "CA1", .name = "Toronto", .postalCode = "62701", .country = "CA"},
        {.merchantLocationKey = "IL1",
         .name = "Shop",
         .city = "Springfield",
         .stateOrProvince = "IL",
         .postalCode = "62704",
         .country = "US"},
        {.merchantLocationKey = "US1", .name = "Warehouse", .postalCode = "62701", .country = "us"},
    };
    EbayTradingActiveListingDetailSeed seed;
    seed.postalCode = " 62701 ";
    // With no country in the seed, the first location in list order with that postal code is
    // taken. Naming the US below moves the match to US1.
    EXPECT_EQ(Assembly::resolvedActiveListingInventoryLocation(seed, locations)->merchantLocationKey, "CA1");
    seed.country = "US";
    EXPECT_EQ(Assembly::resolvedActiveListingInventoryLocation(seed, locations)->merchantLocationKey, "US1");

    // The postal code names a location of another country; the location text still matches.
    seed.postalCode = "62701";
    seed.country = "GB";
    seed.location = "Springfield, IL";
    // IL1 is in the US while the seed says GB, so a match by location text does not depend on the
    // seed's country.
    EXPECT_EQ(Assembly::resolvedActiveListingInventoryLocation(seed, locations)->merchantLocationKey, "IL1");
    seed.location = "Nowhere";
    EXPECT_FALSE(Assembly::resolvedActiveListingInventoryLocation(seed, locations));
}

/// A location of the seller's in the US, at this address.
EbayInventoryLocationSummary usLocation(const std::string& key, const std::string& name, const std::string& city,
                                        const std::string& state, const std::string& postalCode)
{
    // The country is the same for every location made here, so only name, city, state and postal
    // code can tell them apart.
    return {.merchantLocationKey = key,
            .name = name,
            .city = city,
            .stateOrProvince = state,
            .postalCode = postalCode,
            .country = "US"};
}

TEST(ActiveListingNormalisationTest, ALocationTextNamesOneLocationOrNone)
{
    const std::vector<EbayInventoryLocationSummary> locations = {
        usLocation("NY1", "Main Store", "New York", "NY", "10001"),
        usLocation("IL1", "Shop", "Springfield", "IL", "62704"),
        usLocation("MO1", "Depot", "Springfield", "MO", "65801"),
    };
    // Case and punctuation do not count, so "main-store" finds "Main Store" and "Springfield MO"
    // needs no comma. The whole text has to be accounted for: a location's name alone, or its city
    // and state, with the postal code or country allowed after them. "Springfield, IL, Shop" uses
    // only words of IL1 and still finds nothing, because it mixes the address with the name.
    const struct {
        const char* location;
        const char* key; // "" for none
    } cases[] = {
        {"springfield, il", "IL1"},
        {"Springfield MO", "MO1"},
        {"Springfield, IL 62704", "IL1"},
        {"New York, NY, US", "NY1"},
        {"main-store", "NY1"},
        {"Springfield", ""}, // two locations share the city
        {"York", ""},        // a part of a city is no city
        {"NY", ""},          // nor is a state alone
        {"Springfield, IL, Shop", ""},
    };
    for (const auto& item : cases) {
        EbayTradingActiveListingDetailSeed seed;
        seed.location = item.location;
        const auto found = Assembly::resolvedActiveListingInventoryLocation(seed, locations);
        EXPECT_EQ(found ? found->merchantLocationKey : "", item.key) << item.location;
        // What the editor of the live listing keeps as its inventory location.
        const FieldValues business = Assembly::activeListingLocationFieldValues(
            seed, EbayDraftPublishStructureMode::businessPolicies, locations);
        // When no single location matches, the key is missing from the fields altogether, which is
        // compared here as an empty text.
        const auto kept = business.find(std::string(Key::merchantLocationKey));
        EXPECT_EQ(kept == business.end() ? "" : kept->second, item.key) << item.location;
    }
}

TEST(ActiveListingNormalisationTest, LocationFieldsAndDisplay)
{
    // The country is spelled out here and in the seed, with different letter case. The two still
    // count as the same country, so the postal code can lead to WH1.
    const std::vector<EbayInventoryLocationSummary> locations = {
        {.merchantLocationKey = "WH1", .postalCode = "62701", .country = "United States"}};
    EbayTradingActiveListingDetailSeed seed;
    seed.location = " Springfield, IL ";
    seed.postalCode = "62701";
    seed.country = "united states";

    // The legacy structure has the three address fields and no merchant location key, although a
    // location matches. The country is stored as the code US.
    const FieldValues legacy = Assembly::activeListingLocationFieldValues(
        seed, EbayDraftPublishStructureMode::legacyTrading, locations);
    EXPECT_EQ(legacy, (FieldValues{{std::string(Key::legacyLocationName), "Springfield, IL"},
                                   {std::string(Key::legacyPostalCode), "62701"},
                                   {std::string(Key::legacyCountry), "US"}}));
    const FieldValues business = Assembly::activeListingLocationFieldValues(
        seed, EbayDraftPublishStructureMode::businessPolicies, locations);
    EXPECT_EQ(business.at(std::string(Key::merchantLocationKey)), "WH1");
    // The three address fields stay, and the location key is the fourth.
    EXPECT_EQ(business.size(), 4u);

    // The display text joins the seed's own trimmed words, so the country is not turned into a
    // code here. Blank parts are left out without leaving extra spaces, as the shorter seed below
    // shows.
    EXPECT_EQ(Assembly::fallbackActiveListingLocationDisplay(seed), "Springfield, IL 62701 united states");
    seed.location = "";
    seed.country = " ";
    EXPECT_EQ(Assembly::fallbackActiveListingLocationDisplay(seed), "62701");
    // An empty seed gives no fields at all, not fields with blank values, even when the account
    // has a location.
    EXPECT_TRUE(
        Assembly::activeListingLocationFieldValues({}, EbayDraftPublishStructureMode::businessPolicies, locations)
            .empty());
}

TEST(ActiveListingNormalisationTest, HtmlToPlainText)
{
    // A line break tag gives one newline, a closing paragraph tag two, and longer runs of newlines
    // shrink to two; other tags vanish and the ends are trimmed. "<br/ >" is not taken as a break,
    // so B and C join. Tags go before entities are decoded, or the escaped <b> would be lost.
    // "&amp;lt;" ends as "<" because the ampersand is decoded before "&lt;". An entity outside the
    // known few, such as "&copy;", stays as written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Line one<br/>Line two<p>Para</p><P>Next</P >", "Line one\nLine twoPara\n\nNext"},
        {"", ""},
        {"<div><p></p><br></div>", ""},
        {"A<BR >B<br/ >C", "A\nBC"},
        {"&lt;b&gt;bold&lt;/b&gt; &amp;lt; &nbsp;x &quot;q&quot; &#39;s &copy;", "<b>bold</b> <  x \"q\" 's &copy;"},
        {"a</p></p></p>b", "a\n\nb"},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(Assembly::plainTextFromActiveListingHTML(html), expected) << html;
}

// ---------------------------------------------------------------------------
// Item specifics and condition descriptors

EbayCategoryAspectMetadata aspect(std::string fieldName, std::vector<std::string> allowedValues = {},
                                  std::string mode = "FREE_TEXT")
{
    return {
        .fieldName = std::move(fieldName), .aspectMode = std::move(mode), .allowedValues = std::move(allowedValues)};
}

DraftCategoryEditMetadata editMetadata(const std::vector<EbayCategoryAspectMetadata>& aspects,
                                       const std::vector<EbayCategoryConditionMetadata>& conditions = {})
{
    // The metadata is made by makeDraftCategoryEditMetadata and not filled in by hand, so the
    // tests work on the form that function gives it.
    return DraftCategoryFieldValueRules::makeDraftCategoryEditMetadata({}, {}, {}, aspects, conditions);
}

EbayCategoryConditionDescriptorMetadata descriptorMetadata(std::string id, std::string name,
                                                           std::vector<std::pair<std::string, std::string>> values)
{
    EbayCategoryConditionDescriptorMetadata metadata{.descriptorID = std::move(id), .descriptorName = std::move(name)};
    for (auto& [valueID, valueName] : values)
        metadata.descriptorValues.push_back({.valueID = valueID, .valueName = valueName});
    return metadata;
}

TEST(ActiveListingSpecificsTest, ItemSpecificsUnderTheCategorysNames)
{
    EbayTradingActiveListingDetailSeed seed;
    // Values are trimmed, and those that differ only in case count once: " Acme " and "ACME" leave
    // "Acme", which is then joined with "Zeta" by a semicolon. A name with only blank values, or a
    // blank name, gives no field. "brand" takes the category's spelling "Brand", while "Vintage",
    // which the category does not list, keeps its own.
    seed.itemSpecificValuesByName = {
        {"brand", {" Acme ", "ACME", "Zeta"}},
        {"Empty", {" ", ""}},
        {"  ", {"ignored"}},
        {"Colour Shade", {"red"}},
        {"colour-shade", {"blue"}}, // same field name as "Colour Shade"; sorts later and wins
        {"Sport", {"Soccer"}},
        {"Vintage", {"Yes"}},
    };
    const auto metadata = editMetadata({aspect("Brand"), aspect("Colour Shade"),
                                        aspect("Sport", {"Baseball", "Football (Soccer)"}, "SELECTION_ONLY")});
    EXPECT_EQ(Assembly::makeActiveListingSpecificFieldValues(seed, metadata),
              (FieldValues{{"Brand", "Acme; Zeta"}, {"Colour Shade", "blue"}, {"Sport", "Soccer"}, {"Vintage", "Yes"}}))
        << "the listing's own Soccer is kept for readiness to name, never read as Football (Soccer)";
}

TEST(ActiveListingSpecificsTest, ConditionDescriptorsAsFields)
{
    // The field a descriptor fills follows from its name: "grader" leads to Professional Grader
    // and "GRADED" to Condition Type. Descriptor 27502 offers two value ids with the same name to
    // test the removal of repeats.
    const auto conditions = std::vector<EbayCategoryConditionMetadata>{
        {.conditionID = "2750",
         .conditionDescription = "Graded",
         .conditionDescriptors = {descriptorMetadata("27501", "grader", {{"275010", "PSA"}}),
                                  descriptorMetadata("27502", "Grade", {{"275020", "10"}, {"275021", "10"}}),
                                  descriptorMetadata("27503", "Certification Number", {}),
                                  descriptorMetadata("99999", "GRADED", {{"1", "Yes"}})}}};
    // Grade is an item aspect here as well as a condition descriptor, so both compete for the same
    // field.
    const auto metadata = editMetadata({aspect("Grade")}, conditions);

    EbayTradingActiveListingDetailSeed seed;
    // The spaces must not stop this from counting as a trading-card category, since descriptor
    // 40001 below can only be explained through the trading-card table.
    seed.categoryID = " 183454 ";
    // This 9 loses to the 10 from descriptor 27502, so a condition descriptor wins over an item
    // specific of the same name.
    seed.itemSpecificValuesByName = {{"Grade", {"9"}}};
    // Value ids are turned into names through the metadata. The unknown "nope" is dropped because
    // other ids of that descriptor resolve. Descriptor 27503 has no listed values, so its trimmed
    // additional info is used and "x" never shows. An entry with a blank descriptor id is skipped
    // even though its value id is a known one.
    seed.conditionDescriptors = {
        {.descriptorID = "27501", .valueIDs = {"275010"}},
        {.descriptorID = "27502", .valueIDs = {" 275020 ", "275021", "nope"}}, // the names collapse into one
        {.descriptorID = "27503", .valueIDs = {"x"}, .additionalInfo = " 4410 "},
        {.descriptorID = "99999", .valueIDs = {"1"}},
        {.descriptorID = "40001", .valueIDs = {"400015"}}, // not in the metadata: the trading-card table
        {.descriptorID = " ", .valueIDs = {"275010"}},
    };
    EXPECT_EQ(Assembly::makeActiveListingSpecificFieldValues(seed, metadata),
              (FieldValues{{"Professional Grader", "PSA"},
                           {"Grade", "10"},
                           {"Certification Number", "4410"},
                           {"Condition Type", "Yes"},
                           {"Card Condition", "Lightly Played (Excellent)"}}));
}

TEST(ActiveListingSpecificsTest, DescriptorFallbacks)
{
    // Only descriptor 27502 with the single value 275020 is known here, so the ids used below have
    // to be explained by additional info or by the trading-card table.
    const auto withMetadata = editMetadata(
        {},
        {{.conditionID = "2750", .conditionDescriptors = {descriptorMetadata("27502", "Grade", {{"275020", "10"}})}}});
    // Runs one descriptor alone in the given category, with no item specifics in the seed, so
    // every field returned comes from that descriptor.
    const auto descriptorFields = [&](std::string categoryID,
                                      EbayTradingActiveListingDetailSeed::ConditionDescriptor descriptor) {
        EbayTradingActiveListingDetailSeed seed;
        seed.categoryID = std::move(categoryID);
        seed.conditionDescriptors = {std::move(descriptor)};
        return Assembly::resolvedActiveListingConditionDescriptorFieldValues(seed, withMetadata);
    };
    // The value ids miss the metadata: the additional info, else the trading-card table.
    EXPECT_EQ(descriptorFields("261328", {.descriptorID = "27502", .valueIDs = {"2750219"}, .additionalInfo = " 7 "}),
              (FieldValues{{"Grade", "7"}}));
    EXPECT_EQ(descriptorFields("261328", {.descriptorID = "27502", .valueIDs = {"2750219"}}),
              (FieldValues{{"Grade", "Authentic"}}));
    // Outside the trading-card categories nothing is left to explain it.
    EXPECT_EQ(descriptorFields("12345", {.descriptorID = "27502", .valueIDs = {"2750219"}}), FieldValues{});
    // The trading-card table knows this grader, as the last case shows, but category 12345 has no
    // access to it.
    EXPECT_EQ(descriptorFields("12345", {.descriptorID = "27501", .valueIDs = {"275010"}}), FieldValues{});
    // A certification number needs its additional info.
    EXPECT_EQ(descriptorFields("261328", {.descriptorID = "27503", .valueIDs = {"275010"}}), FieldValues{});
    // A grader the category does not offer adds nothing.
    EXPECT_EQ(descriptorFields("261328", {.descriptorID = "27501", .valueIDs = {"2750111"}}), FieldValues{});
    // The value id 2750111, refused in category 261328, is accepted in 183454, so the graders on
    // offer depend on the category. Several names are joined by a comma here, not by the semicolon
    // used for item specifics.
    EXPECT_EQ(descriptorFields("183454", {.descriptorID = "27501", .valueIDs = {"2750111", "275010"}}),
              (FieldValues{{"Professional Grader", "Professional Card Authenticator (PCA), Professional Sports "
                                                   "Authenticator (PSA)"}}));
}

TEST(ActiveListingSpecificsTest, DescriptorFieldNames)
{
    // Known names are folded onto one spelling in any letter case: both "GRADER" and "Professional
    // Grader" fill the same field. Other names are only trimmed, and a blank name gives an empty
    // field name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GRADER", "Professional Grader"},
        {"Professional Grader", "Professional Grader"},
        {"certification number", "Certification Number"},
        {"Card Condition", "Card Condition"},
        {"Graded", "Condition Type"},
        {"Condition Type", "Condition Type"},
        {" Surface ", "Surface"},
        {" ", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Assembly::resolvedActiveListingConditionDescriptorFieldName({.descriptorName = name}), expected)
            << name;
}

// ---------------------------------------------------------------------------
// The detail

EbayActiveListingDetailCoordinator::DetailBuildContext businessListingContext()
{
    // Builds a full listing whose seed, summary and account disagree on purpose, so the tests can
    // see which source wins. The legacy test starts from the same context and takes parts away.
    EbayActiveListingDetailCoordinator::DetailBuildContext context;
    // A reference, so the lines below fill the seed inside the returned context and not a copy of
    // it.
    EbayTradingActiveListingDetailSeed& seed = context.detailSeed;
    seed.title = "Seed Title";
    // The blank SKU gives way to the summary's SUM-SKU, while the seed's title, price and currency
    // win over those of the summary.
    seed.sku = "  ";
    seed.listingType = "FixedPriceItem";
    seed.listingDuration = " GTC ";
    seed.currentPrice = "12.5";
    seed.currentPriceCurrency = "USD";
    // A negative quantity is raised to 0 in the fields.
    seed.quantityAvailable = -2;
    seed.descriptionHTML = " <p>Nice</p> ";
    seed.conditionDisplayName = "Used";
    seed.conditionDescription = " scuffs ";
    seed.location = "Springfield, IL";
    seed.postalCode = "62701";
    seed.country = "US";
    // The shipping policy is given by name and the payment policy by id, so both ways of finding
    // one are used: the name leads to SHIP1, and PAY1 is taken as it is.
    seed.fulfillmentPolicyName = "standard shipping";
    seed.paymentPolicyID = "PAY1";
    seed.storeCategoryName = "Baseball";
    // A listing under business policies gets no field for this rate type; only the legacy
    // structure has one.
    seed.shippingRateType = "calculated";
    seed.bestOfferEnabled = true;
    seed.minimumBestOfferPrice = "9";
    // The minimum offer of 9 comes through as "9.00", but the expected fields hold no auto-accept
    // amount for this 0.5.
    seed.autoAcceptPrice = "0.5";
    // Spaces, hyphens and case do not matter here: the text becomes the code
    // "PackageThickEnvelope".
    seed.packageType = "package thick-envelope";
    seed.packageWeightMajor = "1";
    seed.packageWeightMinor = "8";
    seed.packageWeightUnit = "pounds";
    seed.packageLength = "12,5";
    seed.packageDimensionUnit = "inches";
    seed.packageIrregular = false;
    seed.pictureURLs = {*Url::parse("https://i.ebayimg.com/1.jpg"), *Url::parse("https://i.ebayimg.com/2.jpg")};
    // "band" is close to the category's "Brand" but must stay a field of its own, while "brand"
    // takes the category's spelling.
    seed.itemSpecificValuesByName = {
        {"UPC Code", {"0 12345 67890 5"}}, {"brand", {"Acme"}}, {"Vintage", {"Yes"}}, {"band", {"Strap"}}};

    context.summary = {.listingID = "111",
                       .title = "Summary Title",
                       .sku = "SUM-SKU",
                       .currentPrice = "10.00",
                       .currency = "CAD",
                       .quantityAvailable = 4};
    context.imageDirectory = "/tmp/edit/ABC";
    context.environment = EbayEnvironment::production;
    context.resolvedCategory = {.categoryID = " 261328 ", .categoryPath = " Sports > Cards "};
    // "Brand" and " brand " are one field name, so the snapshot lists it once, in the first
    // spelling.
    context.categoryFieldResolution.requirements = {.requiredFieldNames = {"Brand", " brand "},
                                                    .recommendedFieldNames = {},
                                                    .optionalFieldNames = {"Team"},
                                                    .fieldMetadata = {aspect("Brand")}};
    // One image stands against two picture URLs, which gives the "1 of 2" in the status message.
    context.downloadedImages = {SavedDraftImage(Uuid::random(), "1.jpg", "a.jpg")};
    context.imageDownloadFailures = {"HTTP 404 for 2.jpg", "   "};

    EbayAccountDataSnapshot account;
    account.policies.marketplaceID = " EBAY_CA ";
    account.policies.fulfillmentPolicies = {{.policyID = "SHIP1", .name = "Standard Shipping"}};
    account.policies.paymentPolicies = {{.policyID = "PAY1", .name = "Immediate"}};
    account.storeCategories = {{.categoryID = "10", .name = "Cards"},
                               {.categoryID = "11", .name = "Baseball", .parentCategoryID = "10"}};
    account.inventoryLocations = {{.merchantLocationKey = "WH1", .postalCode = "62701", .country = "US"}};
    context.accountSnapshot = account;
    return context;
}

TEST(ActiveListingDetailAssemblyTest, BusinessPolicyListing)
{
    const auto context = businessListingContext();
    PublishedDraftRecord published;
    published.editorSnapshot.ebayMappingReferenceID = "REF-1";
    published.publishEvents = {{.environment = EbayEnvironment::production, .listingID = "111"}};
    const std::vector<PublishedDraftRecord> publishedDrafts = {published};
    // A fixed time lets the test compare fetchedAt exactly.
    const Date fetchedAt = date::fromUnixSeconds(1'800'000'000);

    // No seller marketplace is given with the call, so the EBAY_CA in the expected fields comes
    // from the account's policies.
    const auto detail = Assembly::makeEbaySellerActiveListingDetail(
        context, {.publishedDrafts = publishedDrafts, .activeSellerMarketplace = std::nullopt, .fetchedAt = fetchedAt});

    const ListingEditorSnapshot& snapshot = detail.snapshot;
    EXPECT_EQ(snapshot.publishStructureMode, EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(snapshot.title, "Seed Title");
    EXPECT_EQ(snapshot.sku, "SUM-SKU");
    EXPECT_EQ(snapshot.listPrice, "12.50");
    EXPECT_EQ(snapshot.categoryID, "261328");
    EXPECT_EQ(snapshot.categoryPath, "Sports > Cards");
    EXPECT_EQ(snapshot.ebayMappingReferenceID, "REF-1");
    EXPECT_EQ(snapshot.condition, "Used");
    // This text keeps its outer spaces, unlike the listing duration, the category and the
    // description.
    EXPECT_EQ(snapshot.conditionDescription, " scuffs ");
    EXPECT_EQ(snapshot.identifierType, "UPC");
    EXPECT_EQ(snapshot.identifierValue, "012345678905");
    EXPECT_EQ(snapshot.description, "Nice");
    EXPECT_EQ(snapshot.requiredFieldNames, (std::vector<std::string>{"Brand"}));
    EXPECT_TRUE(snapshot.recommendedFieldNames.empty());
    // Unlisted specifics in sorted order ("band" before "UPC Code" and
    // "Vintage"), then the identifier no field holds under its own name.
    EXPECT_EQ(snapshot.optionalFieldNames, (std::vector<std::string>{"Team", "band", "UPC Code", "Vintage", "UPC"}));
    EXPECT_TRUE(snapshot.lockedFieldKeys.empty());

    // The whole map is compared, so an extra field fails the test as surely as a missing one. The
    // identifier shows twice: "UPC Code" keeps the seller's text with its spaces, and "UPC" holds
    // the bare digits.
    const FieldValues expected = {
        {"Brand", "Acme"},
        {"band", "Strap"},
        {"UPC Code", "0 12345 67890 5"},
        {"Vintage", "Yes"},
        {"UPC", "012345678905"},
        {std::string(Key::marketplaceID), "EBAY_CA"},
        {std::string(Key::format), "FIXED_PRICE"},
        {std::string(Key::sourceListingType), "FixedPriceItem"},
        {std::string(Key::listingDuration), "GTC"},
        {std::string(Key::currency), "USD"},
        {std::string(Key::availableQuantity), "0"},
        {std::string(Key::legacyLocationName), "Springfield, IL"},
        {std::string(Key::legacyPostalCode), "62701"},
        {std::string(Key::legacyCountry), "US"},
        {std::string(Key::merchantLocationKey), "WH1"},
        {std::string(Key::fulfillmentPolicyID), "SHIP1"},
        {std::string(Key::paymentPolicyID), "PAY1"},
        {std::string(Key::storeCategoryID), "11"},
        {std::string(Key::allowOffers), "true"},
        {std::string(Key::offerMinimumAmount), "9.00"},
        {std::string(Key::packageType), "PackageThickEnvelope"},
        {std::string(Key::packageWeightValue), "1.5"},
        {std::string(Key::packageWeightUnit), "POUND"},
        {std::string(Key::packageDimensionUnit), "INCH"},
        {std::string(Key::packageDimensionLength), "12.5"},
        {std::string(Key::irregularPackage), "false"},
        {std::string(Key::sourceDescriptionHTML), "<p>Nice</p>"},
    };
    EXPECT_EQ(snapshot.fieldValuesByName, expected);

    EXPECT_EQ(detail.images, context.downloadedImages);
    // All source URLs are kept, including the one that failed to download, so this list can be
    // longer than the images.
    EXPECT_EQ(detail.sourcePictureURLs, context.detailSeed.pictureURLs);
    EXPECT_EQ(detail.imageDirectoryURL, Url::fromFilePath("/tmp/edit/ABC"));
    EXPECT_EQ(detail.locationDisplay, "Springfield, IL 62701 US");
    // The account's spelling replaces the seed's "standard shipping", and the store category below
    // is shown with its parent.
    EXPECT_EQ(detail.fulfillmentPolicyName, "Standard Shipping");
    EXPECT_EQ(detail.paymentPolicyName, "Immediate");
    EXPECT_EQ(detail.returnPolicyName, "");
    EXPECT_EQ(detail.storeCategoryName, "Cards > Baseball");
    EXPECT_EQ(detail.fetchedAt, fetchedAt);
    EXPECT_EQ(detail.statusMessage, "Hydrated active listing detail for Live. Downloaded 1 of 2 listing photos. "
                                    "Photo warning: HTTP 404 for 2.jpg Photo warning:");
}

TEST(ActiveListingDetailAssemblyTest, LegacyListingWithoutAccountData)
{
    auto context = businessListingContext();
    auto& seed = context.detailSeed;
    // The mode depends on the policies the seed names, so both the name and the payment id have to
    // go before the listing counts as legacy.
    seed.fulfillmentPolicyName = "";
    seed.paymentPolicyID = "";
    // Where "FixedPriceItem" became FIXED_PRICE, this type has no other format name and is stored
    // unchanged in both fields.
    seed.listingType = "Chinese";
    seed.title = " ";
    // "free" is no amount, so the summary's 10.00 is used. In the same way the blank title and
    // currency give way to the summary's.
    seed.currentPrice = "free";
    seed.currentPriceCurrency = " ";
    // The summary's quantity is cleared further down as well; with neither set, the field falls
    // back to 1.
    seed.quantityAvailable.reset();
    // An unknown rate type is stored as "flat".
    seed.shippingRateType = "weird";
    seed.dispatchTimeMax = "3";
    seed.shippingServiceCode = "USPSPriority";
    seed.returnsAccepted = false;
    seed.storeCategoryID = " 77 ";
    seed.storeCategoryName = "Seed Store";
    seed.pictureURLs.clear();
    context.downloadedImages.clear();
    context.imageDownloadFailures.clear();
    context.accountSnapshot.reset();
    context.summary.quantityAvailable.reset();
    context.environment = EbayEnvironment::sandbox;

    // No published drafts are given with the call, so the mapping reference has no record to come
    // from and stays empty.
    const auto detail = Assembly::makeEbaySellerActiveListingDetail(
        context, {.activeSellerMarketplace = EbayMarketplace::defaultMarketplace()});

    const FieldValues& fields = detail.snapshot.fieldValuesByName;
    EXPECT_EQ(detail.snapshot.publishStructureMode, EbayDraftPublishStructureMode::legacyTrading);
    EXPECT_EQ(detail.snapshot.title, "Summary Title");
    EXPECT_EQ(detail.snapshot.listPrice, "10.00");
    EXPECT_EQ(detail.snapshot.ebayMappingReferenceID, "");
    // Without an account snapshot, the seller marketplace given with the call decides.
    EXPECT_EQ(fields.at(std::string(Key::marketplaceID)), "EBAY_US");
    EXPECT_EQ(fields.at(std::string(Key::format)), "Chinese");
    EXPECT_EQ(fields.at(std::string(Key::sourceListingType)), "Chinese");
    EXPECT_EQ(fields.at(std::string(Key::currency)), "CAD");
    EXPECT_EQ(fields.at(std::string(Key::availableQuantity)), "1");
    EXPECT_EQ(fields.at(std::string(Key::legacyShippingRateType)), "flat");
    EXPECT_EQ(fields.at(std::string(Key::legacyDispatchTimeMax)), "3");
    EXPECT_EQ(fields.at(std::string(Key::legacyShippingServiceCode)), "USPSPriority");
    EXPECT_EQ(fields.at(std::string(Key::legacyReturnsAccepted)), "false");
    EXPECT_EQ(fields.at(std::string(Key::storeCategoryID)), "77");
    // These keys must be absent, not blank. Without an account no location can be matched, the
    // policies were removed above, and the seed says nothing about free shipping or a shipping
    // cost.
    for (const auto key : {Key::merchantLocationKey, Key::fulfillmentPolicyID, Key::paymentPolicyID,
                           Key::returnPolicyID, Key::legacyFreeShipping, Key::legacyShippingCost})
        EXPECT_FALSE(fields.contains(std::string(key))) << key;
    // With no account categories to build a path from, the seed's own name is shown.
    EXPECT_EQ(detail.storeCategoryName, "Seed Store");
    EXPECT_EQ(detail.fulfillmentPolicyName, "");
    EXPECT_EQ(detail.statusMessage,
              "Hydrated active listing detail for Sandbox (Dev). No listing photos were attached.");
}

TEST(ActiveListingDetailAssemblyTest, StatusMessage)
{
    const std::vector<std::string> failures = {"a.jpg failed", "b.jpg failed"};
    // With no source photos, a sentence of its own replaces the count, so "0 of 0" never appears.
    EXPECT_EQ(Assembly::activeListingDetailStatusMessage(EbayEnvironment::production, 0, 0, {}),
              "Hydrated active listing detail for Live. No listing photos were attached.");
    // The first number is the photos the listing has, the second those downloaded. Each failure
    // adds its own warning, in the order given.
    EXPECT_EQ(Assembly::activeListingDetailStatusMessage(EbayEnvironment::production, 12, 10, failures),
              "Hydrated active listing detail for Live. Downloaded 10 of 12 listing photos. "
              "Photo warning: a.jpg failed Photo warning: b.jpg failed");
}

} // namespace
} // namespace quendral

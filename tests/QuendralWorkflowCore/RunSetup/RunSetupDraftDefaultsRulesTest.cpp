#include "QuendralWorkflowCore/RunSetup/RunSetupDraftDefaultsRules.h"

#include <map>

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Rules = RunSetupDraftDefaultsRules;
using Block = Rules::Block;
using Field = Rules::Field;

EbayPolicySummary policy(std::string id, std::string name)
{
    EbayPolicySummary value;
    value.policyID = std::move(id);
    value.name = std::move(name);
    return value;
}

EbayStoreCategorySummary storeCategory(std::string id, std::string name, std::optional<std::string> parent = {})
{
    EbayStoreCategorySummary value;
    value.categoryID = std::move(id);
    value.name = std::move(name);
    value.parentCategoryID = std::move(parent);
    return value;
}

struct RunSetupDraftDefaultsRulesTest : ::testing::Test {
    std::map<std::string, std::string> values;

    Rules::Sources sources(const std::optional<EbayAccountDataSnapshot>& account = std::nullopt)
    {
        return Rules::sourcesFor(account, [this](std::string_view key) {
            const auto found = values.find(std::string(key));
            return found == values.end() ? std::string() : found->second;
        });
    }

    static EbayAccountDataSnapshot account()
    {
        EbayAccountDataSnapshot value;
        value.identity.registrationMarketplaceID = "EBAY_GB";
        value.policies.fulfillmentPolicies = {policy("F1", "  Ground 1 day "), policy("F2", " ")};
        value.policies.paymentPolicies = {policy("P1", "Immediate")};
        value.policies.returnPolicies = {policy("R1", "30 days")};
        value.storeCategories = {storeCategory("10", "Clothing"), storeCategory("11", "Shirts", "10")};
        return value;
    }
};

TEST_F(RunSetupDraftDefaultsRulesTest, EachModeShowsItsBlocksInOrderWithStoreCategoryLast)
{
    EXPECT_EQ(Rules::blocks(EbayDraftPublishStructureMode::businessPolicies),
              (std::vector<Block>{Block::shippingPolicy, Block::paymentPolicy, Block::returnPolicy, Block::postalCode,
                                  Block::country, Block::storeCategory}));
    EXPECT_EQ(Rules::blocks(EbayDraftPublishStructureMode::legacyTrading),
              (std::vector<Block>{Block::postalCode, Block::country, Block::handlingTime, Block::domesticShipping,
                                  Block::internationalShipping, Block::returns, Block::storeCategory}));
    EXPECT_EQ(Rules::modeNamed("legacyTrading"), EbayDraftPublishStructureMode::legacyTrading);
    EXPECT_EQ(Rules::modeNamed("LegacyTrading"), EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(Rules::modeNamed(""), EbayDraftPublishStructureMode::businessPolicies);
}

TEST_F(RunSetupDraftDefaultsRulesTest, FieldsNameTheirReservedKeysAndTitles)
{
    struct Case {
        Field field;
        std::string_view name, key, title;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Field::shippingPolicy, "shippingPolicy", "__ebay_fulfillment_policy_id", "Shipping Policy"},
             {Field::paymentPolicy, "paymentPolicy", "__ebay_payment_policy_id", "Payment Policy"},
             {Field::returnPolicy, "returnPolicy", "__ebay_return_policy_id", "Return Policy"},
             {Field::postalCode, "postalCode", "__ebay_legacy_postal_code", "Postal Code"},
             {Field::country, "country", "__ebay_legacy_country", "Country"},
             {Field::handlingTime, "handlingTime", "__ebay_legacy_dispatch_time_max", "Handling Time"},
             {Field::shippingRateType, "shippingRateType", "__ebay_legacy_shipping_rate_type",
              "Domestic Shipping Cost Type"},
             {Field::returns, "returns", "__ebay_legacy_returns_accepted", "Returns"},
             {Field::returnWindow, "returnWindow", "__ebay_legacy_return_window", "Return Window"},
             {Field::returnShippingPaidBy, "returnShippingPaidBy", "__ebay_legacy_return_shipping_cost_payer",
              "Return Shipping Paid By"},
             {Field::storeCategory, "storeCategory", "__ebay_store_category_id", "Store Category"},
         }) {
        EXPECT_EQ(Rules::fieldName(c.field), c.name);
        EXPECT_EQ(Rules::fieldNamed(c.name), c.field);
        EXPECT_EQ(Rules::reservedKey(c.field), c.key);
        EXPECT_EQ(Rules::title(c.field), c.title);
        EXPECT_EQ(Rules::writesThroughShippingBinding(c.field), c.field == Field::shippingRateType) << c.name;
    }
    EXPECT_EQ(Rules::fieldNamed("legacyCountry"), std::nullopt);
}

TEST_F(RunSetupDraftDefaultsRulesTest, WithoutAccountDataThePoliciesAndStoreCategoryAreLocked)
{
    const Rules::Sources none = sources();
    EXPECT_EQ(Rules::selectionField(Field::shippingPolicy, none),
              (Rules::SelectionField{.title = "Shipping Policy",
                                     .reservedKey = "__ebay_fulfillment_policy_id",
                                     .placeholder = "Use synced fallback",
                                     .isLocked = true,
                                     .lockedMessage = "Sync eBay account data to load shipping policies."}));
    EXPECT_EQ(Rules::selectionField(Field::paymentPolicy, none).lockedMessage,
              "Sync eBay account data to load payment policies.");
    EXPECT_EQ(Rules::selectionField(Field::returnPolicy, none).lockedMessage,
              "Sync eBay account data to load return policies.");
    EXPECT_EQ(Rules::selectionField(Field::storeCategory, none),
              (Rules::SelectionField{.title = "Store Category",
                                     .reservedKey = "__ebay_store_category_id",
                                     .placeholder = "No starting store category",
                                     .isLocked = true,
                                     .lockedMessage = "No store categories available."}));
    const Rules::SelectionField country = Rules::selectionField(Field::country, none);
    EXPECT_FALSE(country.isLocked);
    EXPECT_EQ(country.placeholder, "") << "no default country without account data";

    // A stored id still shows, as unavailable, with its clear control.
    values["__ebay_payment_policy_id"] = " Cash [P9] ";
    const Rules::SelectionField payment = Rules::selectionField(Field::paymentPolicy, sources());
    EXPECT_EQ(payment.selectionLabel, "Unavailable policy [P9]");
    EXPECT_TRUE(payment.isLocked);
    EXPECT_TRUE(payment.canClear);
}

TEST_F(RunSetupDraftDefaultsRulesTest, SelectionLabelsOfStoredValues)
{
    struct Case {
        Field field;
        std::string stored;
        std::string label;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Field::shippingPolicy, "f1", "Ground 1 day"},
             {Field::shippingPolicy, "F2", "Unnamed policy"},
             {Field::shippingPolicy, "F7", "Unavailable policy [F7]"},
             {Field::shippingPolicy, " ", ""},
             {Field::country, "us", "United States"},
             {Field::country, "France", "France"},
             {Field::country, "", ""},
             {Field::handlingTime, "2", "2 business days"},
             {Field::handlingTime, " 0 ", "Same business day"},
             {Field::handlingTime, "5", "5"},
             {Field::shippingRateType, "CALCULATED", "Calculated"},
             {Field::returnWindow, "days_30", "30 days"},
             {Field::returnWindow, "Days_90", "Days_90"},
             {Field::returnShippingPaidBy, "Seller", "Seller"},
             {Field::storeCategory, "11", "Clothing > Shirts"},
             {Field::storeCategory, "99", "Unavailable store category [99]"},
             {Field::storeCategory, "  ", ""},
         }) {
        values = {{std::string(Rules::reservedKey(c.field)), c.stored}};
        const Rules::SelectionField field = Rules::selectionField(c.field, sources(account()));
        EXPECT_EQ(field.selectionLabel, c.label) << Rules::fieldName(c.field) << " of \"" << c.stored << "\"";
        EXPECT_EQ(field.selectedValue, c.stored);
    }
}

TEST_F(RunSetupDraftDefaultsRulesTest, ArgumentsOfTheFieldsWithAccountData)
{
    const Rules::Sources synced = sources(account());
    for (const Field field : Rules::allFields) {
        if (!Rules::isSelectionField(field)) continue;
        const Rules::SelectionField arguments = Rules::selectionField(field, synced);
        EXPECT_FALSE(arguments.isLocked) << Rules::fieldName(field);
        EXPECT_EQ(arguments.canClear, field != Field::shippingRateType) << Rules::fieldName(field);
        const bool hasLockedMessage = field == Field::shippingPolicy || field == Field::paymentPolicy ||
                                      field == Field::returnPolicy || field == Field::storeCategory;
        EXPECT_EQ(arguments.lockedMessage.empty(), !hasLockedMessage) << Rules::fieldName(field);
    }
    EXPECT_EQ(Rules::selectionField(Field::country, synced).placeholder, "United Kingdom")
        << "the registration site's country";
    EXPECT_EQ(Rules::selectionField(Field::handlingTime, synced).placeholder, "");
    EXPECT_EQ(Rules::selectionField(Field::returnWindow, synced).placeholder, "");

    // A store category list without an id locks the field like an empty one.
    EbayAccountDataSnapshot blankIDs = account();
    blankIDs.storeCategories = {storeCategory(" ", "Other")};
    EXPECT_TRUE(Rules::selectionField(Field::storeCategory, sources(blankIDs)).isLocked);
}

TEST_F(RunSetupDraftDefaultsRulesTest, PostalCodesAreSanitisedAndKeptWhileTyped)
{
    EXPECT_EQ(Rules::sanitizedPostalCode("12.345  6"), "12345 6");
    EXPECT_EQ(Rules::sanitizedPostalCode("  SW1A  \u00a0 1AA "), "SW1A 1AA");
    EXPECT_EQ(Rules::sanitizedPostalCode("SW1A\t1AA"), "SW1A1AA") << "control characters are dropped";
    EXPECT_EQ(Rules::sanitizedPostalCode(std::string(70, '9')), std::string(64, '9'));
    EXPECT_EQ(Rules::valueToStore(Field::postalCode, "ab#c"), "abc");
    EXPECT_EQ(Rules::valueToStore(Field::returnWindow, " Days_30 "), " Days_30 ") << "the form trims the rest";

    EXPECT_EQ(Rules::postalCodeShownWhileTyping("SW1A ", "SW1A"), "SW1A ");
    EXPECT_EQ(Rules::postalCodeShownWhileTyping("SW1A 1", "SW1A 1"), "SW1A 1");
    EXPECT_EQ(Rules::postalCodeShownWhileTyping("SW1A#", "SW1A"), "SW1A#") << "what is dropped goes on the next edit";
    EXPECT_EQ(Rules::postalCodeShownWhileTyping("SW1A", "N1 9GU"), "N1 9GU") << "changed elsewhere";
}

TEST_F(RunSetupDraftDefaultsRulesTest, FreeShippingKeepsTheFlatRate)
{
    struct Case {
        std::string_view freeShipping, rateType;
        EbayLegacyShippingRateType expected;
    };
    for (const Case& c : std::initializer_list<Case>{
             {" YES ", "calculated", EbayLegacyShippingRateType::flat},
             {"no", "calculated", EbayLegacyShippingRateType::calculated},
             {"", "Calculated ", EbayLegacyShippingRateType::calculated},
             {"", "freight", EbayLegacyShippingRateType::flat},
             {"0", "", EbayLegacyShippingRateType::flat},
         }) {
        EXPECT_EQ(Rules::shippingRateType(c.freeShipping, c.rateType), c.expected)
            << c.freeShipping << " / " << c.rateType;
    }
    for (const std::string_view on : {"TRUE", " yes ", "On", "1"}) EXPECT_TRUE(Rules::isOn(on)) << on;
    for (const std::string_view off : {"y", "0", "off", ""}) EXPECT_FALSE(Rules::isOn(off)) << off;
    EXPECT_EQ(Rules::booleanText(true), "true");
    EXPECT_EQ(Rules::booleanText(false), "false");
}

} // namespace
} // namespace quendral

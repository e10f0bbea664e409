#include "QuendralWorkflowCore/DraftFields/DraftLegacyShippingSectionRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"

namespace quendral {
namespace {

namespace Rules = DraftLegacyShippingSectionRules;
namespace Key = EbayDraftPublishFieldKey;
using Rules::FieldRow;
using Rate = EbayLegacyShippingRateType;

ListingEditorSnapshot storing(std::string_view key, std::string value)
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName[std::string(key)] = std::move(value);
    return snapshot;
}

std::optional<std::string> stored(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    if (found == snapshot.fieldValuesByName.end()) return std::nullopt;
    return found->second;
}

/// What the row shows after the seller typed or picked `typed` into an empty draft, and what it stored.
std::pair<std::string, std::optional<std::string>> written(FieldRow row, std::string_view typed)
{
    ListingEditorSnapshot snapshot;
    Rules::setFieldRowText(snapshot, row, typed);
    return {Rules::fieldRowText(snapshot, row), stored(snapshot, Rules::fieldRowArguments(row).fieldKey)};
}

TEST(DraftLegacyShippingSectionRulesTest, EachFieldRowGetsItsTitlePlaceholderOptionsAndLimits)
{
    const auto location = Rules::fieldRowArguments(FieldRow::itemLocation);
    EXPECT_EQ(location.fieldName, "Item Location");
    EXPECT_EQ(location.fieldKey, Key::legacyLocationName);
    EXPECT_EQ(location.placeholder, "City, region, or other location");
    EXPECT_TRUE(location.showClearButton);
    EXPECT_EQ(location.maxLength, 200);
    EXPECT_TRUE(location.optionLabels.empty());

    const auto postal = Rules::fieldRowArguments(FieldRow::postalCode);
    EXPECT_EQ(postal.placeholder, "ZIP or postal code");
    EXPECT_TRUE(postal.showClearButton);
    EXPECT_EQ(postal.maxLength, std::nullopt) << "the field row's own limit applies";

    const auto country = Rules::fieldRowArguments(FieldRow::country);
    const auto& countries = EbayCountryResolver::supportedOptions();
    ASSERT_FALSE(countries.empty());
    // An empty country shows the muted word, never the first country of the
    // list as if it had been chosen.
    EXPECT_EQ(country.placeholder, "Country");
    EXPECT_NE(country.placeholder, countries.front().displayName);
    ASSERT_EQ(country.optionValues.size(), countries.size());
    ASSERT_EQ(country.optionLabels.size(), countries.size());
    EXPECT_EQ(country.optionValues.front(), countries.front().code);
    EXPECT_FALSE(country.showClearButton);

    const auto handling = Rules::fieldRowArguments(FieldRow::handlingTime);
    EXPECT_EQ(handling.placeholder, "Select handling time");
    EXPECT_EQ(handling.optionValues, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(handling.optionLabels,
              (std::vector<std::string>{"Same business day", "1 business day", "2 business days", "3 business days"}));
    EXPECT_FALSE(handling.showClearButton);

    const auto window = Rules::fieldRowArguments(FieldRow::returnWindow);
    EXPECT_EQ(window.fieldName, "Return Window");
    EXPECT_EQ(window.placeholder, "Select return window");
    EXPECT_EQ(window.optionValues, (std::vector<std::string>{"Days_14", "Days_30", "Days_60"}));
    EXPECT_EQ(window.optionLabels, (std::vector<std::string>{"14 days", "30 days", "60 days"}));

    const auto payer = Rules::fieldRowArguments(FieldRow::returnShippingPaidBy);
    EXPECT_EQ(payer.fieldName, "Return Shipping Paid By");
    EXPECT_EQ(payer.fieldKey, Key::legacyReturnShippingCostPayer);
    EXPECT_EQ(payer.placeholder, "Select payer");
    EXPECT_EQ(payer.optionLabels, (std::vector<std::string>{"Buyer", "Seller"}));
}

TEST(DraftLegacyShippingSectionRulesTest, StoredOptionValuesShowTheirLabelsAndUnknownTextStaysAsStored)
{
    struct Case {
        FieldRow row;
        const char* storedText;
        const char* shown;
    };
    const Case cases[] = {
        {FieldRow::handlingTime, "2", "2 business days"},   {FieldRow::handlingTime, " 3 ", "3 business days"},
        {FieldRow::handlingTime, "0", "Same business day"}, {FieldRow::handlingTime, "7", "7"},
        {FieldRow::returnWindow, "days_60", "60 days"},     {FieldRow::returnWindow, "30 days", "30 days"},
        {FieldRow::returnWindow, "45 days", "45 days"},     {FieldRow::returnShippingPaidBy, "buyer", "Buyer"},
        {FieldRow::country, "us", "United States"},         {FieldRow::country, "Germany", "Germany"},
        {FieldRow::country, " atlantis ", "ATLANTIS"},
    };
    for (const Case& item : cases) {
        const auto key = Rules::fieldRowArguments(item.row).fieldKey;
        EXPECT_EQ(Rules::fieldRowText(storing(key, item.storedText), item.row), item.shown) << item.storedText;
    }
    for (const FieldRow row : {FieldRow::itemLocation, FieldRow::postalCode, FieldRow::country, FieldRow::handlingTime,
                               FieldRow::returnWindow, FieldRow::returnShippingPaidBy}) {
        EXPECT_EQ(Rules::fieldRowText(ListingEditorSnapshot{}, row), "") << "nothing stored: the placeholder shows";
    }
}

TEST(DraftLegacyShippingSectionRulesTest, PickingALabelStoresItsValueAndTypedTextIsKeptTrimmed)
{
    struct Case {
        FieldRow row;
        const char* typed;
        const char* shown;
        std::optional<std::string> storedText;
    };
    const Case cases[] = {
        {FieldRow::handlingTime, "1 business day", "1 business day", "1"},
        {FieldRow::handlingTime, "Same business day", "Same business day", "0"},
        {FieldRow::handlingTime, "  ", "", std::nullopt},
        {FieldRow::returnWindow, "30 days", "30 days", "Days_30"},
        {FieldRow::returnShippingPaidBy, "Seller", "Seller", "Seller"},
        {FieldRow::country, "United States", "United States", "US"},
        {FieldRow::country, "Canada", "Canada", "CA"},
        {FieldRow::country, " Atlantis ", "ATLANTIS", "Atlantis"},
        {FieldRow::itemLocation, "  Portland, Oregon \n", "Portland, Oregon", "Portland, Oregon"},
        {FieldRow::itemLocation, " ", "", std::nullopt},
    };
    for (const Case& item : cases) {
        const auto [shown, storedText] = written(item.row, item.typed);
        EXPECT_EQ(shown, item.shown) << item.typed;
        EXPECT_EQ(storedText, item.storedText) << item.typed;
    }

    // Clearing a field that holds a value removes its key.
    ListingEditorSnapshot snapshot = storing(Key::legacyLocationName, "Portland");
    Rules::setFieldRowText(snapshot, FieldRow::itemLocation, "");
    EXPECT_FALSE(stored(snapshot, Key::legacyLocationName));
}

TEST(DraftLegacyShippingSectionRulesTest, PostalCodesAreCleanedWhenWrittenAndShownCleanedWhenRead)
{
    struct Case {
        const char* name;
        std::string typed;
        std::optional<std::string> storedText;
    };
    const Case cases[] = {
        {"leading blanks and a number sign go, an inner run becomes one space", "  ab#12  34", "ab12 34"},
        {"a tab between digits is dropped", "97\t201", "97201"},
        {"a line break between digits is dropped", "97\n201", "97201"},
        {"70 digits keep their first 64", std::string(70, '7'), std::string(64, '7')},
        {"letters, digits and a hyphen are kept, case unchanged", "Sw1A-1aa", "Sw1A-1aa"},
        {"nothing left removes the key", " #!? ", std::nullopt},
    };
    for (const Case& item : cases) {
        const auto [shown, storedText] = written(FieldRow::postalCode, item.typed);
        EXPECT_EQ(storedText, item.storedText) << item.name;
        EXPECT_EQ(shown, item.storedText.value_or("")) << item.name;
    }
    // A value stored earlier in another form is shown cleaned and left as it is.
    const ListingEditorSnapshot earlier = storing(Key::legacyPostalCode, "97201!");
    EXPECT_EQ(Rules::fieldRowText(earlier, FieldRow::postalCode), "97201");
    EXPECT_EQ(stored(earlier, Key::legacyPostalCode), "97201!");
}

TEST(DraftLegacyShippingSectionRulesTest, ReturnTermsShowOnlyWhileReturnsAreAcceptedAndHiddenValuesStay)
{
    struct Case {
        std::optional<std::string> accepted;
        bool showsTerms;
    };
    const Case cases[] = {{std::nullopt, false}, {"TRUE", true}, {"yes", true},    {"On", true}, {"enabled", true},
                          {"1", true},           {"no", false},  {"false", false}, {"  ", false}};
    for (const Case& item : cases) {
        ListingEditorSnapshot snapshot;
        if (item.accepted) snapshot.fieldValuesByName[std::string(Key::legacyReturnsAccepted)] = *item.accepted;
        snapshot.fieldValuesByName[std::string(Key::legacyReturnWindow)] = "Days_30";
        EXPECT_EQ(Rules::stackPresentation(snapshot, {}).showsReturnTerms, item.showsTerms)
            << item.accepted.value_or("(absent)");
        EXPECT_EQ(Rules::fieldRowText(snapshot, FieldRow::returnWindow), "30 days") << "the hidden window is kept";
    }
}

TEST(DraftLegacyShippingSectionRulesTest, CalculatedRatesOnEitherSideMakeThePackageRowsRequiredInLegacyModeOnly)
{
    struct Case {
        const char* shippingType;
        bool international;
        bool showsInternationalBlock;
        bool calculated;
    };
    const Case cases[] = {
        {"Flat", false, false, false},
        {"Flat", true, true, false},
        {"FlatDomesticCalculatedInternational", true, true, true},
        {"Calculated", false, false, true},
        {"CalculatedDomesticFlatInternational", true, true, true},
        {"Calculated", true, true, true},
        {"freight", false, false, false},
    };
    for (const Case& item : cases) {
        TradingShippingDetailsSnapshot details;
        details.shippingType = item.shippingType;
        if (item.international) details.internationalServices.emplace_back();
        const auto presentation = Rules::stackPresentation({}, details);
        EXPECT_EQ(presentation.showsInternationalBlock, item.showsInternationalBlock) << item.shippingType;
        EXPECT_EQ(presentation.calculatedRatesInUse, item.calculated) << item.shippingType;
        EXPECT_EQ(
            Rules::packageRowsRequired(EbayDraftPublishStructureMode::legacyTrading, presentation.calculatedRatesInUse),
            item.calculated)
            << item.shippingType;
        EXPECT_FALSE(Rules::packageRowsRequired(EbayDraftPublishStructureMode::businessPolicies,
                                                presentation.calculatedRatesInUse))
            << "business policies: always optional";
    }
    TradingShippingDetailsSnapshot mixed;
    mixed.shippingType = "FlatDomesticCalculatedInternational";
    mixed.internationalServices.emplace_back();
    const auto rates = Rules::stackPresentation({}, mixed).rates;
    EXPECT_EQ(rates.domesticRateType, Rate::flat);
    EXPECT_EQ(rates.internationalRateType, Rate::calculated);
}

} // namespace
} // namespace quendral

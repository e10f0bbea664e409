#include "QuendralWorkflowCore/MassUpdate/MassUpdateFieldList.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace FieldList = MassUpdateFieldList;

std::vector<std::string> titles(const FieldList::RowsInput& input)
{
    std::vector<std::string> result;
    for (const MassUpdateRowDescriptor& row : FieldList::rows(input)) {
        result.push_back(row.kind == MassUpdateRowKind::modeNotice ? "<notice>" : row.title);
    }
    return result;
}

const std::vector<std::string> head{"Custom label (SKU)", "Store category", "Price",
                                    "Quantity",           "Condition",      "Best offer"};
const std::vector<std::string> packageRows{"Package weight", "Package dimensions", "Irregular package"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> result;
    for (const auto& part : parts) result.insert(result.end(), part.begin(), part.end());
    return result;
}

TEST(MassUpdateFieldListTest, RowsPerPublishModeAndSwitches)
{
    using Mode = EbayDraftPublishStructureMode;
    const std::vector<std::string> legacyShipping{"Postal code", "Country", "Handling time", "Shipping service",
                                                  "Free shipping"};
    const std::vector<std::string> returns{"Returns", "Return window", "Return shipping paid by"};
    struct Case {
        const char* name;
        FieldList::RowsInput input;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"business policies",
         {.publishStructureMode = Mode::businessPolicies, .selectionCount = 2},
         joined({head, {"Shipping policy", "Return policy", "Payment policy", "Postal code", "Country"}, packageRows})},
        {"legacy, blank or flat rate type",
         {.publishStructureMode = Mode::legacyTrading, .selectionCount = 2},
         joined({head, legacyShipping, {"Shipping cost type", "Shipping cost"}, packageRows, returns})},
        {"legacy, calculated rate type",
         {.publishStructureMode = Mode::legacyTrading,
          .selectionCount = 2,
          .shippingRateType = EbayLegacyShippingRateType::calculated},
         joined({head, legacyShipping, {"Shipping cost type"}, packageRows, returns})},
        {"legacy, free shipping and returns refused",
         {.publishStructureMode = Mode::legacyTrading,
          .selectionCount = 2,
          .isSettingFreeShipping = true,
          .isSettingReturnsNotAccepted = true},
         joined({head, legacyShipping, packageRows, {"Returns"}})},
        {"mixed", {.selectionCount = 3}, joined({head, {"<notice>"}, packageRows})},
        {"empty selection", {.selectionCount = 0}, joined({head, packageRows})},
    };
    for (const Case& c : cases) EXPECT_EQ(titles(c.input), c.expected) << c.name;
}

TEST(MassUpdateFieldListTest, RowArgumentsAndDropdownKeys)
{
    const auto rows = FieldList::rows({.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading});
    const auto find = [&](MassUpdateField field) {
        return *std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.field == field; });
    };
    const MassUpdateRowDescriptor storeCategory = find(MassUpdateField::storeCategory);
    EXPECT_TRUE(storeCategory.choiceOnly);
    EXPECT_TRUE(storeCategory.allowChoiceOnlyWhenNoSuggestions);
    EXPECT_TRUE(storeCategory.hasClearSelectionRequest);
    EXPECT_EQ(storeCategory.choiceOnlyClearSelectionLabel, "Remove store category from selected drafts");
    EXPECT_EQ(storeCategory.clearSelectionDisplayText, "Will remove store category on save");
    EXPECT_EQ(find(MassUpdateField::customLabel).maxLength, 50);
    EXPECT_EQ(find(MassUpdateField::legacyShippingServiceCode).placeholder, "Sync eBay account data to load options.");
    EXPECT_EQ(find(MassUpdateField::legacyDispatchTimeMax).placeholder, "");
    EXPECT_FALSE(find(MassUpdateField::legacyCountry).hasClearSelectionRequest);
    const auto withServices = FieldList::rows(
        {.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading, .hasShippingServiceOptions = true});
    EXPECT_EQ(std::find_if(withServices.begin(), withServices.end(),
                           [](const auto& row) { return row.field == MassUpdateField::legacyShippingServiceCode; })
                  ->placeholder,
              "Select shipping service");
    EXPECT_EQ(FieldList::dropdownKey("Postal code"), "mass-update|postalcode");
    EXPECT_EQ(FieldList::dropdownKey("Custom label (SKU)"), "mass-update|customlabelsku");
}

TEST(MassUpdateFieldListTest, FlagsAndRateTypeFromTheForm)
{
    SavedDraftMassUpdateForm form;
    EXPECT_EQ(FieldList::shippingRateType(form), EbayLegacyShippingRateType::flat) << "blank: the default";
    form.legacyShippingRateType.value = "Calculated ";
    EXPECT_EQ(FieldList::shippingRateType(form), EbayLegacyShippingRateType::calculated) << "switched off still counts";
    form.legacyShippingRateType.value = "fast";
    EXPECT_EQ(FieldList::shippingRateType(form), EbayLegacyShippingRateType::flat);
    form.legacyShippingRateType.value = "calculated";
    form.legacyFreeShipping = {.isEnabled = true, .value = true};
    EXPECT_TRUE(FieldList::isSettingFreeShipping(form));
    EXPECT_EQ(FieldList::shippingRateType(form), EbayLegacyShippingRateType::flat) << "free shipping is flat";
    form.legacyFreeShipping.isEnabled = false;
    EXPECT_FALSE(FieldList::isSettingFreeShipping(form));
    form.legacyReturnsAccepted = {.isEnabled = true, .value = false};
    EXPECT_TRUE(FieldList::isSettingReturnsNotAccepted(form));
    form.legacyReturnsAccepted.value = true;
    EXPECT_FALSE(FieldList::isSettingReturnsNotAccepted(form));
}

TEST(MassUpdateFieldListTest, OnlyTheFieldsOfShownRowsAreApplied)
{
    SavedDraftMassUpdateForm form;
    form.price = {.isEnabled = true, .value = "12.00"};
    form.legacyFreeShipping = {.isEnabled = true, .value = true};
    form.legacyShippingCost = {.isEnabled = true, .value = "5.00"};
    form.legacyReturnsAccepted = {.isEnabled = true, .value = false};
    form.legacyReturnWindow = {.isEnabled = true, .value = "Days_30"};
    form.shippingPolicy = {.isEnabled = true, .value = "Standard"};
    form.condition.isEnabled = true;
    const auto rows = FieldList::rows(
        FieldList::rowsInput(form, EbayDraftPublishStructureMode::legacyTrading, 2, false));
    const SavedDraftMassUpdateForm applied = FieldList::formWithShownFieldsOnly(form, rows);
    EXPECT_TRUE(applied.price.isEnabled);
    EXPECT_TRUE(applied.legacyFreeShipping.isEnabled);
    EXPECT_TRUE(applied.legacyReturnsAccepted.isEnabled);
    EXPECT_TRUE(applied.condition.isEnabled);
    EXPECT_FALSE(applied.legacyShippingCost.isEnabled) << "hidden under free shipping";
    EXPECT_FALSE(applied.legacyReturnWindow.isEnabled) << "hidden while returns are refused";
    EXPECT_FALSE(applied.shippingPolicy.isEnabled) << "a business-policy row in a legacy selection";
    EXPECT_EQ(applied.legacyShippingCost.value, "5.00") << "values stay";

    const auto mixed = FieldList::rows(FieldList::rowsInput(form, std::nullopt, 2, false));
    const SavedDraftMassUpdateForm mixedApplied = FieldList::formWithShownFieldsOnly(form, mixed);
    EXPECT_TRUE(mixedApplied.price.isEnabled);
    EXPECT_FALSE(mixedApplied.legacyFreeShipping.isEnabled);
    EXPECT_FALSE(mixedApplied.legacyReturnsAccepted.isEnabled);
}

TEST(MassUpdateFieldListTest, TextWritesGoThroughTheRowsSanitiserAndLimit)
{
    const auto rows = FieldList::rows({.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading});
    const auto row = [&](MassUpdateField field) {
        return *std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.field == field; });
    };
    struct Case {
        MassUpdateField field;
        std::string typed;
        std::string stored;
    };
    const std::vector<Case> cases{
        {MassUpdateField::price, "$1,234.567", "1234.56"},
        {MassUpdateField::price, "12,5", "12.5"},
        {MassUpdateField::price, "12.345", "12.34"},
        {MassUpdateField::legacyShippingCost, "12,50", "12.50"},
        {MassUpdateField::quantity, "1a2", "12"},
        {MassUpdateField::quantity, "-3", "3"},
        {MassUpdateField::legacyPostalCode, "  SW1A   1AA!", "SW1A 1AA"},
        {MassUpdateField::customLabel, std::string(60, 'x'), std::string(50, 'x')},
        {MassUpdateField::customLabel, "  keep spaces  ", "  keep spaces  "},
    };
    for (const Case& c : cases) {
        SavedDraftMassUpdateForm form;
        FieldList::writeText(form, row(c.field), c.typed);
        EXPECT_EQ(FieldList::textField(form, c.field)->value, c.stored) << c.typed;
    }
    EXPECT_EQ(FieldList::writtenTextValue("", "abcd", MassUpdateSanitizer::none, 3), "abc");
    EXPECT_EQ(FieldList::writtenTextValue("", "e\u0301e\u0301e\u0301e\u0301", MassUpdateSanitizer::none, 3),
              "e\u0301e\u0301e\u0301")
        << "user-perceived characters";
    for (const std::optional<int> noCut : {std::optional<int>{0}, std::optional<int>{-2}, std::optional<int>{}}) {
        EXPECT_EQ(FieldList::writtenTextValue("", "abcd", MassUpdateSanitizer::none, noCut), "abcd");
    }
    // A label held past the limit is shortened only by the seller's keys, and grows no further.
    SavedDraftMassUpdateForm held;
    held.customLabel.value = std::string(55, 'x');
    FieldList::writeText(held, row(MassUpdateField::customLabel), std::string(54, 'x'));
    EXPECT_EQ(held.customLabel.value, std::string(54, 'x'));
    FieldList::writeText(held, row(MassUpdateField::customLabel), "y" + std::string(54, 'x'));
    EXPECT_EQ(held.customLabel.value, std::string(54, 'x'));
}

TEST(MassUpdateFieldListTest, ANonBlankWriteEndsTheStoreCategoryClearRequest)
{
    const auto rows = FieldList::rows({});
    const MassUpdateRowDescriptor storeCategory = rows[1];
    ASSERT_EQ(storeCategory.field, MassUpdateField::storeCategory);
    SavedDraftMassUpdateForm form;
    form.storeCategory.clearSelectionRequested = true;
    FieldList::writeText(form, storeCategory, "   ");
    EXPECT_TRUE(form.storeCategory.clearSelectionRequested) << "a blank value leaves it";
    FieldList::writeText(form, storeCategory, "Lamps");
    EXPECT_FALSE(form.storeCategory.clearSelectionRequested);
    EXPECT_EQ(form.storeCategory.value, "Lamps");
}

TEST(MassUpdateFieldListTest, NumberBoxesKeepTwoDecimals)
{
    using Part = FieldList::MassUpdateNumberPart;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1.239", "1.23"}, {"abc", ""},      {"1,000.5", "1000.5"}, {".75", "0.75"},
        {"1.2.3", "1.23"}, {"12,5", "12.5"}, {"-3", "3"},           {"2.555", "2.55"}};
    for (const Part part : {Part::minimumOffer, Part::primary, Part::height}) {
        for (const auto& [typed, stored] : cases) {
            SavedDraftMassUpdateForm form;
            FieldList::writeNumberPart(form, part, typed);
            EXPECT_EQ(FieldList::numberPart(form, part), stored) << typed;
        }
    }
    SavedDraftMassUpdateForm form;
    FieldList::writeNumberPart(form, Part::width, "3");
    EXPECT_EQ(form.packageDimensions.width, "3");
    FieldList::writeNumberPart(form, Part::autoAccept, "4");
    EXPECT_EQ(form.bestOfferAutoAcceptAmount, "4");
}

} // namespace
} // namespace quendral

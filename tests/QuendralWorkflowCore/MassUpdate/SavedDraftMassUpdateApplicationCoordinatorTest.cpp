#include "QuendralWorkflowCore/MassUpdate/SavedDraftMassUpdateApplicationCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

namespace Application = SavedDraftMassUpdateApplicationCoordinator;
namespace Key = EbayDraftPublishFieldKey;
using Form = SavedDraftMassUpdateForm;
using Fields = std::map<std::string, std::string>;

std::string k(std::string_view key) { return std::string(key); }

/// Stand-ins for the editor's field rules, each leaving a visible trace.
Application::Dependencies fakeEditorRules()
{
    Application::Dependencies d;
    d.sanitizeMeasurementInput = [](const std::string& text, std::optional<int> digits) -> std::string {
        const std::string trimmed = text::trimmed(text);
        if (trimmed.empty()) return "";
        return trimmed + "~" + (digits ? std::to_string(*digits) : "n");
    };
    d.sanitizeWholeNumberInput = [](const std::string& text) {
        std::string digits;
        for (char c : text)
            if (c >= '0' && c <= '9') digits += c;
        return digits;
    };
    d.resolveStoreCategoryID = [](const std::string& text, const std::vector<std::string>& ids,
                                  const std::vector<EbayStoreCategorySummary>& categories) -> std::string {
        for (const auto& category : categories) {
            const bool selectable = std::find(ids.begin(), ids.end(), category.categoryID) != ids.end();
            if (selectable && (text == category.categoryID || text::equalsCaseInsensitive(text, category.name)))
                return category.categoryID;
        }
        return "";
    };
    d.resolvePolicyID = [](const std::string& text, const std::vector<EbayPolicySummary>& policies) -> std::string {
        for (const auto& policy : policies)
            if (text == policy.policyID || text::equalsCaseInsensitive(text, policy.name)) return policy.policyID;
        return "";
    };
    d.resolveInventoryLocationKey = [](const std::string& text, const std::vector<std::string>&,
                                       const std::vector<EbayInventoryLocationSummary>& locations) -> std::string {
        for (const auto& location : locations)
            if (text == location.merchantLocationKey || text::equalsCaseInsensitive(text, location.name))
                return location.merchantLocationKey;
        return "";
    };
    d.updatePackageWeightFields = [](ListingEditorSnapshot& s, const std::string& primary, const std::string& secondary,
                                     const std::string& marketplaceID) {
        s.fieldValuesByName[k(Key::packageWeightPounds)] = primary;
        s.fieldValuesByName[k(Key::packageWeightOunces)] = secondary + "@" + marketplaceID;
    };
    d.synchronizedConditionFieldValues = [](const Fields& values, const std::vector<std::string>&,
                                            const std::string& condition) {
        Fields synced = values;
        synced["Condition"] = condition;
        return synced;
    };
    d.resolvedConditionFieldDefinitions = [](const std::string&, const Fields&, const ListingEditorSnapshot&,
                                             const DraftCategoryEditMetadata&) {
        return std::vector<MassUpdateConditionFieldDefinition>{
            {"grade", "Grade", {"10", "9.5"}, std::nullopt, true},
            {"certificationnumber", "Certification Number", {}, 12, false},
            {"professionalgrader", "Professional Grader", {"PSA", "BGS"}, std::nullopt, true},
        };
    };
    d.resolveAllowedValue = [](const std::string& text,
                               const std::vector<std::string>& allowed) -> std::optional<std::string> {
        for (const auto& value : allowed)
            if (text::equalsCaseInsensitive(text, value)) return value;
        return std::nullopt;
    };
    return d;
}

SavedDraftMassUpdateApplicationInputs sellerChoices()
{
    return {
        .marketplaceID = "EBAY_US",
        .storeCategoryIDs = {"11", "12"},
        .storeCategories = {{.categoryID = "11", .name = "Clocks"}, {.categoryID = "12", .name = "Lamps"}},
        .fulfillmentPolicies = {{.policyID = "F1", .name = "Free Shipping"}, {.policyID = "F2", .name = "Standard"}},
        .returnPolicies = {{.policyID = "R1", .name = "30 Days"}, {.policyID = "R2", .name = "No Returns"}},
        .paymentPolicies = {{.policyID = "P1", .name = "Immediate"}, {.policyID = "P2", .name = "Invoice"}},
        .inventoryLocationKeys = {"loc-1", "loc-2"},
        .inventoryLocations = {{.merchantLocationKey = "loc-1", .name = "Home"},
                               {.merchantLocationKey = "loc-2", .name = "Warehouse"}},
    };
}

ListingEditorSnapshot storedDraft()
{
    ListingEditorSnapshot s{.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading,
                            .title = "Brass Lamp",
                            .sku = "OLD-SKU",
                            .listPrice = "9.99",
                            .condition = "Used"};
    s.fieldValuesByName = {{"Brand", "Acme"},
                           {k(Key::storeCategoryID), "11"},
                           {k(Key::availableQuantity), "1"},
                           {k(Key::offerMinimumAmount), "5"},
                           {k(Key::offerAutoAcceptAmount), "8"},
                           {k(Key::fulfillmentPolicyID), "F1"},
                           {k(Key::returnPolicyID), "R1"},
                           {k(Key::paymentPolicyID), "P1"},
                           {k(Key::merchantLocationKey), "loc-1"},
                           {k(Key::legacyLocationName), "Queens"},
                           {k(Key::legacyPostalCode), "11375"},
                           {k(Key::legacyCountry), "US"},
                           {k(Key::packageDimensionLength), "1"},
                           {k(Key::packageDimensionWidth), "2"},
                           {k(Key::packageDimensionHeight), "3"},
                           {k(Key::packageDimensionUnit), "INCH"}};
    return s;
}

struct FieldCase {
    const char* name;
    std::function<void(Form&)> switchOn;
    std::function<void(ListingEditorSnapshot&)> expectedChange;
};

TEST(SavedDraftMassUpdateApplicationCoordinatorTest, EachFieldWritesOnlyWhileItsSwitchIsOn)
{
    const auto set = [](std::string_view key, std::string value) {
        return [key, value](ListingEditorSnapshot& s) { s.fieldValuesByName[k(key)] = value; };
    };
    const auto erase = [](std::initializer_list<std::string_view> keys) {
        std::vector<std::string> names;
        for (auto key : keys) names.push_back(k(key));
        return [names](ListingEditorSnapshot& s) {
            for (const auto& name : names) s.fieldValuesByName.erase(name);
        };
    };
    const auto nothing = [](ListingEditorSnapshot&) {};
    const auto text = [](SavedDraftMassUpdateTextFieldState Form::*field, std::string value, bool clear = false) {
        return [=](Form& f) { f.*field = {.isEnabled = true, .value = value, .clearSelectionRequested = clear}; };
    };
    const auto flag = [](SavedDraftMassUpdateBooleanFieldState Form::*field, bool value) {
        return [=](Form& f) { f.*field = {.isEnabled = true, .value = value}; };
    };

    const std::vector<FieldCase> cases = {
        {"custom label", text(&Form::customLabel, "  NEW-LABEL-2  "), [](auto& s) { s.sku = "NEW-LABEL-2"; }},
        {"custom label blank", text(&Form::customLabel, "   "), [](auto& s) { s.sku = ""; }},
        {"store category by label", text(&Form::storeCategory, " lamps "), set(Key::storeCategoryID, "12")},
        {"store category empty", text(&Form::storeCategory, " "), nothing},
        {"store category cleared", text(&Form::storeCategory, "Lamps", true), erase({Key::storeCategoryID})},
        {"store category unknown", text(&Form::storeCategory, "Garden"), nothing},
        {"price", text(&Form::price, "12.5"), [](auto& s) { s.listPrice = "12.5~2"; }},
        {"price empty", text(&Form::price, ""), [](auto& s) { s.listPrice = ""; }},
        {"quantity", text(&Form::quantity, "3 pcs"), set(Key::availableQuantity, "3")},
        {"quantity without digits", text(&Form::quantity, "some"), erase({Key::availableQuantity})},
        {"best offer on",
         [](Form& f) {
             f.bestOffer = {.isEnabled = true, .value = true};
             f.bestOfferMinimumAmount = " ";
             f.bestOfferAutoAcceptAmount = "20";
         },
         [](auto& s) {
             s.fieldValuesByName[k(Key::allowOffers)] = "true";
             s.fieldValuesByName.erase(k(Key::offerMinimumAmount));
             s.fieldValuesByName[k(Key::offerAutoAcceptAmount)] = "20~2";
         }},
        {"best offer off",
         [](Form& f) {
             f.bestOffer = {.isEnabled = true, .value = false};
             f.bestOfferMinimumAmount = "10";
         },
         [](auto& s) {
             s.fieldValuesByName[k(Key::allowOffers)] = "false";
             s.fieldValuesByName.erase(k(Key::offerMinimumAmount));
             s.fieldValuesByName.erase(k(Key::offerAutoAcceptAmount));
         }},
        {"shipping policy by name", text(&Form::shippingPolicy, "standard"), set(Key::fulfillmentPolicyID, "F2")},
        {"shipping policy empty", text(&Form::shippingPolicy, ""), erase({Key::fulfillmentPolicyID})},
        {"shipping policy unknown", text(&Form::shippingPolicy, "Overnight"), nothing},
        {"return policy", text(&Form::returnPolicy, "R2"), set(Key::returnPolicyID, "R2")},
        {"return policy unknown", text(&Form::returnPolicy, "R9"), nothing},
        {"payment policy", text(&Form::paymentPolicy, "Invoice"), set(Key::paymentPolicyID, "P2")},
        {"item location by label", text(&Form::itemLocation, "Warehouse"), set(Key::merchantLocationKey, "loc-2")},
        {"item location unknown", text(&Form::itemLocation, "Mars"), nothing},
        {"item location empty", text(&Form::itemLocation, " "), erase({Key::merchantLocationKey})},
        {"legacy location", text(&Form::legacyLocationName, "  Brooklyn "), set(Key::legacyLocationName, "Brooklyn")},
        {"legacy location empty", text(&Form::legacyLocationName, ""), erase({Key::legacyLocationName})},
        {"legacy postal code", text(&Form::legacyPostalCode, " 112-01 ! "), set(Key::legacyPostalCode, "112-01")},
        {"legacy country by name", text(&Form::legacyCountry, "germany"), set(Key::legacyCountry, "DE")},
        {"legacy country unknown", text(&Form::legacyCountry, "Atlantis"), set(Key::legacyCountry, "ATLANTIS")},
        {"legacy handling time", text(&Form::legacyDispatchTimeMax, "3 days"), set(Key::legacyDispatchTimeMax, "3")},
        {"legacy service", text(&Form::legacyShippingServiceCode, " USPSPriority "),
         set(Key::legacyShippingServiceCode, "USPSPriority")},
        {"legacy rate type", text(&Form::legacyShippingRateType, "calculated"),
         set(Key::legacyShippingRateType, "calculated")},
        {"legacy cost", text(&Form::legacyShippingCost, "4.5"), set(Key::legacyShippingCost, "4.5~2")},
        {"legacy free shipping", flag(&Form::legacyFreeShipping, true), set(Key::legacyFreeShipping, "true")},
        {"legacy returns accepted", flag(&Form::legacyReturnsAccepted, false),
         set(Key::legacyReturnsAccepted, "false")},
        {"legacy return window", text(&Form::legacyReturnWindow, "Days_30"), set(Key::legacyReturnWindow, "Days_30")},
        {"legacy return payer", text(&Form::legacyReturnShippingCostPayer, "Buyer"),
         set(Key::legacyReturnShippingCostPayer, "Buyer")},
        {"irregular package", flag(&Form::irregularPackage, true), set(Key::irregularPackage, "true")},
        {"package weight", [](Form& f) { f.packageWeight = {.isEnabled = true, .primary = "2", .secondary = "4"}; },
         [](auto& s) {
             s.fieldValuesByName[k(Key::packageWeightPounds)] = "2";
             s.fieldValuesByName[k(Key::packageWeightOunces)] = "4@EBAY_US";
         }},
        {"package width only", [](Form& f) { f.packageDimensions = {.isEnabled = true, .width = "5"}; },
         [](auto& s) {
             s.fieldValuesByName.erase(k(Key::packageDimensionLength));
             s.fieldValuesByName.erase(k(Key::packageDimensionHeight));
             s.fieldValuesByName[k(Key::packageDimensionWidth)] = "5~n";
             s.fieldValuesByName[k(Key::packageDimensionUnit)] = "INCH";
         }},
        {"package dimensions blank", [](Form& f) { f.packageDimensions = {.isEnabled = true}; },
         erase({Key::packageDimensionLength, Key::packageDimensionWidth, Key::packageDimensionHeight,
                Key::packageDimensionUnit})},
    };

    const auto dependencies = fakeEditorRules();
    const auto inputs = sellerChoices();
    for (const auto& field : cases) {
        Form form;
        field.switchOn(form);
        auto expected = storedDraft();
        field.expectedChange(expected);
        auto snapshot = storedDraft();
        Application::apply(form, snapshot, inputs, dependencies);
        EXPECT_EQ(snapshot, expected) << field.name;

        form.clearEnabledFlags();
        snapshot = storedDraft();
        Application::apply(form, snapshot, inputs, dependencies);
        EXPECT_EQ(snapshot, storedDraft()) << field.name << " switched off";
    }
}

TEST(SavedDraftMassUpdateApplicationCoordinatorTest, PackageDimensionsTakeTheMarketplacesUnit)
{
    EXPECT_EQ(Application::Dependencies::defaultPackageDimensionUnit("EBAY_US"), "INCH");
    EXPECT_EQ(Application::Dependencies::defaultPackageDimensionUnit("EBAY_GB"), "CENTIMETER");
}

TEST(SavedDraftMassUpdateApplicationCoordinatorTest, ChoicesThatNameNothingAreNamedSoTheSheetCanRefuse)
{
    Form form;
    form.storeCategory = {.isEnabled = true, .value = "Garden"};
    form.shippingPolicy = {.isEnabled = true, .value = "Overnight"};
    form.returnPolicy = {.isEnabled = true, .value = "No Returns"};
    form.paymentPolicy = {.isEnabled = false, .value = "Nope"};
    form.itemLocation = {.isEnabled = true, .value = " "};
    const auto d = fakeEditorRules();
    const auto inputs = sellerChoices();

    using Choice = SavedDraftMassUpdateUnresolvedChoice;
    EXPECT_EQ(Application::unresolvedChoices(form, inputs, d),
              (std::vector<Choice>{Choice::storeCategory, Choice::shippingPolicy}));
    EXPECT_EQ(Application::unresolvedChoicesMessage(form, inputs, d),
              "Nothing matches the text of Store Category, Shipping Policy. Choose one of the listed values, or clear "
              "the text to remove it from the drafts.");

    form.storeCategory.clearSelectionRequested = true;
    form.shippingPolicy.value = "F1";
    EXPECT_TRUE(Application::unresolvedChoices(form, inputs, d).empty());
    EXPECT_EQ(Application::unresolvedChoicesMessage(form, inputs, d), std::nullopt);
}

MassUpdateConditionAvailability editableCondition()
{
    return {.representativeContext = MassUpdateConditionContext{.draftID = Uuid::random()},
            .conditionOptions = {"Graded", "Ungraded"}};
}

TEST(SavedDraftMassUpdateApplicationCoordinatorTest, ConditionFieldsGoUnderTheKeyTheDraftAlreadyUses)
{
    Form form;
    form.condition = {.isEnabled = true,
                      .selectedCondition = " Graded ",
                      .fieldValuesByNormalizedName = {{"grade", " 9.5 "}, {"professionalgrader", "psa"}}};
    auto inputs = sellerChoices();
    inputs.conditionAvailability = editableCondition();
    auto snapshot = storedDraft();
    snapshot.fieldValuesByName["Grader"] = "BGS";
    snapshot.fieldValuesByName["Certification Number"] = "123456";

    Application::apply(form, snapshot, inputs, fakeEditorRules());
    EXPECT_EQ(snapshot.condition, "Graded");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Condition"), "Graded");
    // An alias key keeps its name; a field without one goes under its label.
    EXPECT_EQ(snapshot.fieldValuesByName.at("Grader"), "PSA");
    EXPECT_FALSE(snapshot.fieldValuesByName.contains("Professional Grader"));
    EXPECT_EQ(snapshot.fieldValuesByName.at("Grade"), "9.5");
    // A blank optional field keeps what the draft holds.
    EXPECT_EQ(snapshot.fieldValuesByName.at("Certification Number"), "123456");
}

TEST(SavedDraftMassUpdateApplicationCoordinatorTest, ARequiredFieldLeftBlankIsCleared)
{
    Form form;
    form.condition = {.isEnabled = true,
                      .selectedCondition = "Graded",
                      .fieldValuesByNormalizedName = {{"professionalgrader", "PSA"}}};
    auto inputs = sellerChoices();
    inputs.conditionAvailability = editableCondition();
    auto snapshot = storedDraft();
    snapshot.fieldValuesByName["grade"] = "10";
    Application::apply(form, snapshot, inputs, fakeEditorRules());
    EXPECT_FALSE(snapshot.fieldValuesByName.contains("grade"));
    EXPECT_FALSE(snapshot.fieldValuesByName.contains("Grade"));
}

TEST(SavedDraftMassUpdateApplicationCoordinatorTest, ARefusedConditionIsSkippedAndTheRestStillApplies)
{
    Form form;
    form.condition = {
        .isEnabled = true, .selectedCondition = "Graded", .fieldValuesByNormalizedName = {{"grade", "10"}}};
    form.price = {.isEnabled = true, .value = "20"};
    auto inputs = sellerChoices();
    inputs.conditionAvailability = editableCondition();
    inputs.conditionAvailability.disabledReason = "Condition can't be bulk edited because ...";

    auto snapshot = storedDraft();
    Application::apply(form, snapshot, inputs, fakeEditorRules());
    auto expected = storedDraft();
    expected.listPrice = "20~2";
    EXPECT_EQ(snapshot, expected);

    // A blank chosen condition writes nothing either.
    inputs.conditionAvailability.disabledReason.reset();
    form.condition.selectedCondition = "  ";
    snapshot = storedDraft();
    Application::apply(form, snapshot, inputs, fakeEditorRules());
    EXPECT_EQ(snapshot, expected);
}

} // namespace
} // namespace quendral

#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

SavedDraftMassUpdateForm everythingSwitchedOn()
{
    const SavedDraftMassUpdateTextFieldState text{.isEnabled = true, .value = "typed", .clearSelectionRequested = true};
    const SavedDraftMassUpdateBooleanFieldState flag{.isEnabled = true, .value = true};
    return {text,
            text,
            text,
            text,
            flag,
            "5",
            "8",
            text,
            text,
            text,
            text,
            text,
            text,
            text,
            text,
            text,
            text,
            text,
            flag,
            flag,
            text,
            text,
            flag,
            {.isEnabled = true, .primary = "2", .secondary = "4"},
            {.isEnabled = true, .length = "1", .width = "2", .height = "3"},
            {.isEnabled = true, .selectedCondition = "Graded", .fieldValuesByNormalizedName = {{"grade", "10"}}}};
}

TEST(MassUpdateDraftModelsTest, EnabledQueriesCountSwitchesNotValues)
{
    SavedDraftMassUpdateForm form;
    EXPECT_FALSE(form.hasEnabledNonConditionField());
    EXPECT_FALSE(form.hasEnabledField());

    form.bestOfferMinimumAmount = "10";
    form.bestOfferAutoAcceptAmount = "12";
    form.price.value = "9.99";
    EXPECT_FALSE(form.hasEnabledField());

    form.condition.isEnabled = true;
    EXPECT_FALSE(form.hasEnabledNonConditionField());
    EXPECT_TRUE(form.hasEnabledField());

    SavedDraftMassUpdateForm onlyDimensions;
    onlyDimensions.packageDimensions.isEnabled = true;
    EXPECT_TRUE(onlyDimensions.hasEnabledNonConditionField());
}

TEST(MassUpdateDraftModelsTest, ClearingSwitchesEverythingOffAndKeepsWhatWasTyped)
{
    auto form = everythingSwitchedOn();
    EXPECT_TRUE(form.hasEnabledNonConditionField());
    form.clearEnabledFlags();
    EXPECT_FALSE(form.hasEnabledField());

    // Switching everything back on by hand, with clear requests, gives the form we started from.
    auto reenabled = form;
    for (auto* field :
         {&reenabled.customLabel, &reenabled.storeCategory, &reenabled.price, &reenabled.quantity,
          &reenabled.shippingPolicy, &reenabled.returnPolicy, &reenabled.paymentPolicy, &reenabled.itemLocation,
          &reenabled.legacyLocationName, &reenabled.legacyPostalCode, &reenabled.legacyCountry,
          &reenabled.legacyDispatchTimeMax, &reenabled.legacyShippingServiceCode, &reenabled.legacyShippingRateType,
          &reenabled.legacyShippingCost, &reenabled.legacyReturnWindow, &reenabled.legacyReturnShippingCostPayer}) {
        EXPECT_FALSE(field->clearSelectionRequested);
        EXPECT_EQ(field->value, "typed");
        field->isEnabled = true;
        field->clearSelectionRequested = true;
    }
    for (auto* flag : {&reenabled.bestOffer, &reenabled.legacyFreeShipping, &reenabled.legacyReturnsAccepted,
                       &reenabled.irregularPackage}) {
        EXPECT_TRUE(flag->value);
        flag->isEnabled = true;
    }
    reenabled.packageWeight.isEnabled = true;
    reenabled.packageDimensions.isEnabled = true;
    reenabled.condition.isEnabled = true;
    EXPECT_EQ(reenabled, everythingSwitchedOn());
}

TEST(MassUpdateDraftModelsTest, FormsDifferingInOneConditionEntryAreUnequal)
{
    auto a = everythingSwitchedOn();
    auto b = a;
    b.condition.fieldValuesByNormalizedName["grade"] = "9";
    EXPECT_NE(a, b);
}

TEST(MassUpdateDraftModelsTest, OnlyARepresentativeWithoutReasonIsEditable)
{
    MassUpdateConditionAvailability availability;
    EXPECT_FALSE(availability.isEditable());
    availability.representativeContext = MassUpdateConditionContext{};
    EXPECT_TRUE(availability.isEditable());
    availability.disabledReason = "no";
    EXPECT_FALSE(availability.isEditable());
}

} // namespace
} // namespace quendral

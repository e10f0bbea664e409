#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral {

bool SavedDraftMassUpdateForm::hasEnabledNonConditionField() const
{
    return customLabel.isEnabled || storeCategory.isEnabled || price.isEnabled || quantity.isEnabled ||
           bestOffer.isEnabled || shippingPolicy.isEnabled || returnPolicy.isEnabled || paymentPolicy.isEnabled ||
           itemLocation.isEnabled || legacyLocationName.isEnabled || legacyPostalCode.isEnabled ||
           legacyCountry.isEnabled || legacyDispatchTimeMax.isEnabled || legacyShippingServiceCode.isEnabled ||
           legacyShippingRateType.isEnabled || legacyShippingCost.isEnabled || legacyFreeShipping.isEnabled ||
           legacyReturnsAccepted.isEnabled || legacyReturnWindow.isEnabled || legacyReturnShippingCostPayer.isEnabled ||
           irregularPackage.isEnabled || packageWeight.isEnabled || packageDimensions.isEnabled;
}

void SavedDraftMassUpdateForm::clearEnabledFlags()
{
    for (SavedDraftMassUpdateTextFieldState* field :
         {&customLabel, &storeCategory, &price, &quantity, &shippingPolicy, &returnPolicy, &paymentPolicy,
          &itemLocation, &legacyLocationName, &legacyPostalCode, &legacyCountry, &legacyDispatchTimeMax,
          &legacyShippingServiceCode, &legacyShippingRateType, &legacyShippingCost, &legacyReturnWindow,
          &legacyReturnShippingCostPayer}) {
        field->isEnabled = false;
        field->clearSelectionRequested = false;
    }
    for (SavedDraftMassUpdateBooleanFieldState* field :
         {&bestOffer, &legacyFreeShipping, &legacyReturnsAccepted, &irregularPackage}) {
        field->isEnabled = false;
    }
    packageWeight.isEnabled = false;
    packageDimensions.isEnabled = false;
    condition.isEnabled = false;
}

} // namespace quendral

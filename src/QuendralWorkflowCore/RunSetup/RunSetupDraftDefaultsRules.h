#pragma once
// The run setup sheet's "Draft Defaults" section: which blocks each publish
// mode shows and in what order, and what every field of the section passes to
// its control (title, reserved draft field, label of the stored value,
// placeholder, lock and locked message, whether it can be cleared). Every
// field reads the form's effective draft-default value of its reserved key,
// so a field cleared for the run shows its placeholder even when the
// workspace's saved defaults hold a value. Pure.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"

namespace quendral::RunSetupDraftDefaultsRules {

/// The blocks of the section; the shipping blocks hold several controls each.
enum class Block {
    shippingPolicy,
    paymentPolicy,
    returnPolicy,
    postalCode,
    country,
    handlingTime,
    domesticShipping,
    internationalShipping,
    returns,
    storeCategory,
};
/// The block's name as the section's QML names it ("handlingTime").
std::string_view blockName(Block block);
/// The blocks a mode shows, in order; Store Category is always last.
std::vector<Block> blocks(EbayDraftPublishStructureMode mode);
/// The mode of a raw value; business policies for anything but "legacyTrading".
EbayDraftPublishStructureMode modeNamed(std::string_view rawMode);

/// The controls that read and write one reserved draft field.
enum class Field {
    shippingPolicy,
    paymentPolicy,
    returnPolicy,
    postalCode,
    country,
    handlingTime,
    shippingRateType,
    returns,
    returnWindow,
    returnShippingPaidBy,
    storeCategory,
};
inline constexpr std::array<Field, 11> allFields{
    Field::shippingPolicy, Field::paymentPolicy,        Field::returnPolicy,     Field::postalCode,
    Field::country,        Field::handlingTime,         Field::shippingRateType, Field::returns,
    Field::returnWindow,   Field::returnShippingPaidBy, Field::storeCategory,
};
/// The field's name as the section's QML names it ("returnWindow").
std::string_view fieldName(Field field);
std::optional<Field> fieldNamed(std::string_view name);
/// The reserved draft field key the field edits ("__ebay_legacy_return_window").
std::string_view reservedKey(Field field);
std::string_view title(Field field);
/// The rate type goes through the shipping binding, which keeps the legacy
/// details in step; every other field through the plain one.
bool writesThroughShippingBinding(Field field);
/// The fields shown as searchable selection fields (all but the postal code and "Returns").
bool isSelectionField(Field field);

/// What the fields read: the effective draft-default values and the cached account data.
struct Sources {
    /// The effective value of a reserved key ("" when cleared or unset).
    std::function<std::string(std::string_view key)> effectiveValue;
    std::vector<EbayPolicySummary> fulfillmentPolicies;
    std::vector<EbayPolicySummary> paymentPolicies;
    std::vector<EbayPolicySummary> returnPolicies;
    /// The registration site's country; "" without account data.
    std::string defaultCountryCode;
    std::vector<EbayStoreCategorySummary> storeCategories;
};
/// The account data's lists and default country (all empty without it).
Sources sourcesFor(const std::optional<EbayAccountDataSnapshot>& account,
                   std::function<std::string(std::string_view key)> effectiveValue);
/// "" without account data; else the country of its registration marketplace.
std::string defaultCountryCode(const std::optional<EbayAccountDataSnapshot>& account);

/// What one selection field passes to the run setup selection field.
struct SelectionField {
    std::string title;
    std::string reservedKey;
    std::string selectionLabel;
    std::string selectedValue;
    std::string placeholder;
    bool isLocked = false;
    std::string lockedMessage;
    /// Whether the field hands a clear action (all but the cost type).
    bool canClear = true;

    friend bool operator==(const SelectionField&, const SelectionField&) = default;
};
/// The arguments of a selection field (`isSelectionField`).
SelectionField selectionField(Field field, const Sources& sources);

/// "" for a blank id; the first policy whose id equals the trimmed id ignoring
/// case gives its trimmed name ("Unnamed policy" when blank); otherwise
/// "Unavailable policy [<id>]", the id taken from a trailing bracket pair when there is one.
std::string selectedPolicyLabel(std::string_view policyID, const std::vector<EbayPolicySummary>& policies);
/// "" for a blank id; else the category's path ("Clothing > Shirts"), or
/// "Unavailable store category [<id>]" for an id the list lacks.
std::string selectedStoreCategoryLabel(std::string_view categoryID,
                                       const std::vector<EbayStoreCategorySummary>& categories);
/// Store Category is locked while no category can be chosen.
bool storeCategoryIsLocked(const std::vector<EbayStoreCategorySummary>& categories);

// --- The postal code -----------------------------------------------------------------------------

inline constexpr std::size_t postalCodeMaxLength = 64;
inline constexpr std::string_view postalCodePlaceholder = "ZIP or postal code";
/// What the field shows of a stored code, and what is stored of a typed one:
/// letters, digits and "-", runs of blanks as one space, at most 64 characters.
std::string sanitizedPostalCode(std::string_view text);
/// What the postal code field shows while the seller types: the typed text
/// as long as it stores as the stored code (so "SW1A " keeps its space until
/// the next character), else the stored code.
std::string postalCodeShownWhileTyping(std::string_view typed, std::string_view stored);
/// What a write stores: the postal code sanitised, any other value as given.
std::string valueToStore(Field field, std::string_view text);

// --- The legacy shipping switches -----------------------------------------------------------------

/// "true", "yes", "on" or "1" (trimmed, any case).
bool isOn(std::string_view storedText);
/// The text of a yes-or-no field that stands for a flag.
std::string booleanText(bool on);
/// The rate type the service rows and the clean-up use: flat while free
/// shipping is on, else the stored rate type (flat when unrecognised).
EbayLegacyShippingRateType shippingRateType(std::string_view freeShippingValue, std::string_view rateTypeValue);

} // namespace quendral::RunSetupDraftDefaultsRules

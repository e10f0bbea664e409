#pragma once
// The profile sheet's eBay draft defaults editor: how each control reads and
// writes one copy of the defaults, the fixed option lists with their labels,
// and the legacy Trading shipping terms, which the defaults hold twice (four
// flat fields for the primary domestic service, and the full shipping
// details). Every edit of the details goes through `withLegacyShippingDetails`,
// which stores them normalised and copies their first domestic service back
// into the flat fields; a write of the rate type or free shipping rebuilds the
// details around the flat fields instead. The edits themselves are the draft
// editors' (LegacyShippingFieldEdits), so every legacy shipping editor of the
// application changes its details the same way. Also the requirement note
// and the labels of the card's pickers. Pure.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingFieldEdits.h"

namespace quendral::DraftDefaultsEditorRules {

using Details = TradingShippingDetailsSnapshot;
using Scope = ActiveLegacyShippingServiceScope;
using LocationList = LegacyShippingFieldEdits::LocationList;
/// One choice of a selection field: the stored value and the shown label.
using DraftDefaultsSelectionOption = EbayLegacyTradingOption;

/// The text fields of the defaults a control edits.
enum class Field {
    fulfillmentPolicyID,
    paymentPolicyID,
    returnPolicyID,
    merchantLocationKey,
    legacyLocationName,
    legacyPostalCode,
    legacyCountry,
    legacyDispatchTimeMax,
    legacyShippingRateType,
    legacyShippingServiceCode,
    legacyShippingCost,
    legacyFreeShipping,
    legacyReturnsAccepted,
    legacyReturnWindow,
    legacyReturnShippingCostPayer,
};

/// The field's name as the card's QML names it ("legacyPostalCode"); nothing for another name.
std::optional<Field> fieldNamed(std::string_view name);
std::string_view fieldName(Field field);
const std::string& fieldValue(const EbayDraftDefaults& defaults, Field field);
/// Stores the text exactly as given; no other field changes.
void setFieldValue(EbayDraftDefaults& defaults, Field field, std::string value);

// --- Option lists ----------------------------------------------------------------------------

/// "0" "Same business day" to "3" "3 business days".
std::vector<DraftDefaultsSelectionOption> ebayLegacyDispatchTimeOptions();
/// "flat" "Flat rate", "calculated" "Calculated".
std::vector<DraftDefaultsSelectionOption> ebayLegacyShippingRateTypeOptions();
/// The active return windows of the catalog, in its order.
std::vector<DraftDefaultsSelectionOption> ebayLegacyReturnWindowOptions();
/// "Buyer", "Seller".
std::vector<DraftDefaultsSelectionOption> ebayLegacyReturnShippingPayerOptions();
/// "" for a blank value; the label of the first option whose value equals the
/// trimmed value ignoring case; else the trimmed value.
std::string ebayDraftDefaultsSelectionLabel(std::string_view selectedValue,
                                            const std::vector<DraftDefaultsSelectionOption>& options);

// --- The legacy shipping details ------------------------------------------------------------

/// Free shipping counts as flat; otherwise the rate type field ("flat" by default).
EbayLegacyShippingRateType flatFieldsRateType(const EbayDraftDefaults& defaults);
/// The stored details rebuilt around the flat fields; none when nothing is set.
std::optional<Details> effectiveLegacyShippingDetails(const EbayDraftDefaults& defaults);
/// The effective details (or empty ones) with one domestic service at least.
Details editableLegacyShippingDetails(const EbayDraftDefaults& defaults);
/// Copies the first domestic service of the details into the four flat fields;
/// nothing without one.
void mirrorPrimaryDomesticLegacyShippingFields(const std::optional<Details>& details, EbayDraftDefaults& defaults);
/// The details stored normalised, then mirrored into the flat fields.
EbayDraftDefaults withLegacyShippingDetails(EbayDraftDefaults defaults, const std::optional<Details>& details);

/// The services a side may pick at a rate type.
using ServiceOptionsLookup =
    std::function<std::vector<EbayShippingServiceSummary>(Scope scope, EbayLegacyShippingRateType rateType)>;
/// Writes a flat shipping field (the rate type, free shipping) as typed, then
/// rebuilds the details around the flat fields and blanks the codes the new
/// rate's services no longer offer (none without options).
EbayDraftDefaults withShippingFieldValue(EbayDraftDefaults defaults, Field field, std::string value,
                                         const ServiceOptionsLookup& serviceOptions);

/// On while the effective details hold an international service.
bool internationalShippingEnabled(const EbayDraftDefaults& defaults);
/// On: coverage "Worldwide" when empty and one international service covering
/// it; off: coverage, exclusions and international services emptied.
EbayDraftDefaults withInternationalShipping(EbayDraftDefaults defaults, bool enabled);

/// The coverage or exclusions of the effective details, one code per line.
std::string locationsText(const EbayDraftDefaults& defaults, LocationList list);
/// One location per line (any line break), normalised for the list; a new
/// coverage narrows the international destinations to it.
EbayDraftDefaults withLocationsText(EbayDraftDefaults defaults, LocationList list, std::string_view text);

/// A blank service at the end; an international one covers the coverage
/// ("Worldwide" when there was none).
EbayDraftDefaults withAddedService(EbayDraftDefaults defaults, Scope scope);
/// An index outside the list changes nothing; the domestic list never ends empty.
EbayDraftDefaults withRemovedService(EbayDraftDefaults defaults, Scope scope, int index);
/// Moves the service one place up (-1) or down (+1) when both ends lie in the list.
EbayDraftDefaults withMovedService(EbayDraftDefaults defaults, Scope scope, int index, int direction);
/// A picked option value or typed text; a text no offered service names
/// clears the code (kept as typed while nothing is offered).
EbayDraftDefaults withServiceSelection(EbayDraftDefaults defaults, Scope scope, int index, std::string_view text,
                                       const std::vector<EbayShippingServiceSummary>& serviceOptions);
/// Free shipping on sets the cost to "0".
EbayDraftDefaults withServiceFreeShipping(EbayDraftDefaults defaults, Scope scope, int index, bool freeShipping);
/// The cost or the additional cost, kept to digits and one point with two decimals.
EbayDraftDefaults withServiceAmount(EbayDraftDefaults defaults, Scope scope, int index,
                                    LegacyShippingFieldEdits::ServiceTextField field, std::string_view text);
/// An international service's destinations, one per line, kept inside the coverage.
EbayDraftDefaults withInternationalServiceLocationsText(EbayDraftDefaults defaults, int index, std::string_view text);

// --- The section ------------------------------------------------------------------------------

/// The note at the top of the card, as Markdown (the business-policy note
/// links "open eBay Account" to the sheet's account data link).
std::string requirementNoteMarkdown(EbayDraftPublishStructureMode mode);
/// The same note without any link, for where Markdown cannot be shown.
std::string requirementNotePlainText(EbayDraftPublishStructureMode mode);

// --- The pickers' labels ----------------------------------------------------------------------

/// The name of the policy whose id equals the trimmed stored id ignoring
/// case; "" for a blank id, no policies or no match.
std::string selectedPolicyDefaultLabel(std::string_view storedID, const std::vector<EbayPolicySummary>& policies);
/// The country's name for a stored code or name; "" while blank; an unknown
/// text trimmed and in capitals.
std::string countrySelectionLabel(std::string_view stored);
/// The default country's name, shown while the field is blank; "" without a default.
std::string countryPlaceholder(std::string_view defaultCountryCode);

} // namespace quendral::DraftDefaultsEditorRules

#pragma once
// The draft editor's Shipping card in legacy Trading mode: the fields it keeps
// in the working snapshot (item location, postal code, country, handling time,
// the return terms) with what each shows and what a write stores, the fixed
// option tables behind the pickers, which blocks of the card are drawn for the
// current working copy, and the qualifier of the package headings, which the
// business-policy card shares. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"

namespace quendral {

struct ListingEditorSnapshot;

namespace DraftLegacyShippingSectionRules {

/// ("0", "Same business day") to ("3", "3 business days").
const std::vector<EbayLegacyTradingOption>& ebayLegacyDispatchTimeOptionPairs();
/// ("Buyer", "Buyer"), ("Seller", "Seller").
const std::vector<EbayLegacyTradingOption>& ebayLegacyReturnShippingPayerOptionPairs();

/// "2 business days" for a stored "2"; a value outside the table as stored, trimmed.
std::string handlingTimeLabel(std::string_view value);
/// "30 days" for a stored "Days_30" (any case).
std::string returnWindowLabel(std::string_view value);
std::string returnShippingPayerLabel(std::string_view value);

/// The titled field rows of the legacy stack that edit a reserved field of the snapshot.
enum class FieldRow { itemLocation, postalCode, country, handlingTime, returnWindow, returnShippingPaidBy };

/// What the stack hands the shared field row for one of them.
struct FieldRowArguments {
    std::string fieldName;
    /// The reserved publish key the row edits.
    std::string fieldKey;
    std::string placeholder;
    /// An option row's stored values and, index for index, the labels it offers; empty for a text row.
    std::vector<std::string> optionValues;
    std::vector<std::string> optionLabels;
    bool showClearButton = false;
    /// None: the field row's own limit applies.
    std::optional<int> maxLength;

    friend bool operator==(const FieldRowArguments&, const FieldRowArguments&) = default;
};

/// The row's arguments; the country row offers every supported country and
/// shows "Country" while none is chosen.
FieldRowArguments fieldRowArguments(FieldRow row);

/// What the row shows for the working snapshot: the location trimmed, the
/// postal code cleaned, an option's label (a stored text no option names, as
/// stored); "" while nothing is stored.
std::string fieldRowText(const ListingEditorSnapshot& snapshot, FieldRow row);
/// Stores what the seller typed or picked: the location trimmed, the postal
/// code cleaned, an option's value for a label or value it names (other text
/// trimmed, as typed). A blank result removes the key.
void setFieldRowText(ListingEditorSnapshot& snapshot, FieldRow row, std::string_view text);

/// Which blocks of the legacy stack are drawn for the working copy.
struct StackPresentation {
    EbayLegacyShippingTypeConfiguration rates;
    /// The international block shows while the details hold an international service.
    bool showsInternationalBlock = false;
    /// The two return pickers show while returns are accepted (unticked by
    /// default); hidden, whatever they stored stays.
    bool showsReturnTerms = false;
    /// Either side priced by calculated rates.
    bool calculatedRatesInUse = false;

    friend bool operator==(const StackPresentation&, const StackPresentation&) = default;
};
StackPresentation stackPresentation(const ListingEditorSnapshot& workingSnapshot,
                                    const TradingShippingDetailsSnapshot& editableDetails);

/// The package headings say "(required)" only in legacy Trading mode with
/// calculated rates in use; the business-policy card always says "(optional)".
bool packageRowsRequired(EbayDraftPublishStructureMode mode, bool calculatedRatesInUse);

} // namespace DraftLegacyShippingSectionRules
} // namespace quendral

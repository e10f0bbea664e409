#pragma once
// What every Trading answer reader shares: element names without their
// namespace prefix, the stack of open elements matched by its last names, the
// text gathered since the last tag, and the few text conversions eBay's
// answers need (whole numbers, flags, dates, addresses, quantities).

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"

namespace quendral {
class XmlEventHandler;
} // namespace quendral

namespace quendral::EbayTradingXMLReading {

/// Runs the XML reader over the whole answer. Nothing when it is well-formed;
/// otherwise the reader's description of the fault ("Unknown XML parser
/// error." when it gives none). Errors the handler throws pass through.
std::optional<std::string> readDocument(const std::vector<std::uint8_t>& body, XmlEventHandler& handler);

/// Where a prefixed name ("ns:Ack") is cut. The acknowledgement reader keeps
/// what follows the last colon, the other readers what follows the first.
enum class PrefixCut { afterFirstColon, afterLastColon };

/// The element name without its namespace prefix.
std::string localName(std::string_view name, PrefixCut cut = PrefixCut::afterFirstColon);

/// The open elements of one parse (outermost first) and the character data
/// received since the last element start or end.
class ElementPath {
public:
    /// Pushes the local name and empties the text.
    void open(std::string localName);
    void appendText(std::string_view text) { text_.append(text); }
    /// A CDATA section's content; bytes that are not UTF-8 are left out.
    void appendCdata(std::string_view bytes);
    /// True when the open names end with `path`, compared exactly.
    bool endsWith(std::initializer_list<std::string_view> path) const;
    /// The gathered text trimmed of white space and line breaks.
    std::string trimmedText() const;
    /// Pops the innermost name (an empty stack stays empty) and empties the text.
    void close();

private:
    std::vector<std::string> names_;
    std::string text_;
};

/// The Ack and the messages of the Errors blocks, as the answer readers other
/// than the write acknowledgement's collect them.
class AcknowledgementReading {
public:
    /// At an element end: the last Ack wins; each Errors block adds its short
    /// and long message joined by one blank (when either is there). True when
    /// the element was one of these, so no other row applies.
    bool apply(const ElementPath& path, const std::string& value);

    std::string ack;
    std::vector<std::string> errorMessages;

private:
    std::string shortMessage_;
    std::string longMessage_;
};

/// An optional "+" or "-" and one or more ASCII digits, nothing else, within
/// 64 bits; nothing for anything else (blank, a sign alone, "3.0", "1,000").
std::optional<std::int64_t> wholeNumber(std::string_view text);
/// wholeNumber narrowed to `int`; nothing when it does not fit.
std::optional<int> smallWholeNumber(std::string_view text);
/// Trimmed and lower-cased "true" or "1"; false for everything else.
bool normalizedBoolean(std::string_view text);
/// ISO 8601 internet date-time with a zone, with or without fractional
/// seconds; nothing for blank text, a date without a time or a time without a zone.
std::optional<Date> parsedDate(std::string_view text);
/// An absolute address (one with a scheme); nothing for blank text and text
/// the address parser refuses (spaces, control characters).
std::optional<Url> webAddress(std::string_view text);

/// The units still on sale: a stated available quantity (negative as 0);
/// else the total less the units sold (a sold count below 1 counts as 0,
/// a negative result as 0); nothing without either quantity.
std::optional<std::int64_t> resolvedQuantityAvailable(std::optional<std::int64_t> quantityAvailable,
                                                      std::optional<std::int64_t> totalQuantity,
                                                      std::optional<std::int64_t> quantitySold);

/// The rows a GetItem item and a seller listings item share, applied to
/// either seed: ids and texts, the current price and its pending currency, the
/// three quantities, the listing times and the item page. True when one matched.
template <class Seed>
bool applySharedListingRow(const ElementPath& path, const std::string& value,
                           const std::optional<std::string>& pendingCurrency, Seed& seed)
{
    if (path.endsWith({"Item", "ItemID"})) {
        seed.listingID = value;
    } else if (path.endsWith({"Item", "Title"})) {
        seed.title = value;
    } else if (path.endsWith({"Item", "SKU"})) {
        seed.sku = value;
    } else if (path.endsWith({"Item", "QuantityAvailable"})) {
        seed.quantityAvailable = wholeNumber(value);
    } else if (path.endsWith({"Item", "Quantity"})) {
        seed.totalQuantity = wholeNumber(value);
    } else if (path.endsWith({"SellingStatus", "CurrentPrice"})) {
        seed.currentPrice = value;
        seed.currentPriceCurrency = pendingCurrency.value_or("");
    } else if (path.endsWith({"SellingStatus", "ListingStatus"})) {
        seed.listingStatus = value;
    } else if (path.endsWith({"SellingStatus", "QuantitySold"})) {
        seed.quantitySold = wholeNumber(value);
    } else if (path.endsWith({"ListingDetails", "StartTime"})) {
        seed.startTime = parsedDate(value);
    } else if (path.endsWith({"ListingDetails", "EndTime"})) {
        seed.endTime = parsedDate(value);
    } else if (path.endsWith({"ListingDetails", "ViewItemURL"})) {
        seed.viewItemURL = webAddress(value);
    } else {
        return false;
    }
    return true;
}

/// The trimmed "currencyID" attribute; nothing when the element has none.
std::optional<std::string> currencyAttribute(const std::vector<std::pair<std::string, std::string>>& attributes);

} // namespace quendral::EbayTradingXMLReading

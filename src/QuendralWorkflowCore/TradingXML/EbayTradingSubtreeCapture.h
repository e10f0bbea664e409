#pragma once
// Copies the ShippingDetails and ReturnPolicy elements of a GetItem answer,
// whole, while the reader streams through it, so that a revision can write
// back what this system does not model; and the cleaning the GetItem reader
// applies to what it collected.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/XmlEvents.h"

namespace quendral {

/// One open element of a subtree being copied.
struct TradingXMLNodeCaptureFrame {
    /// The local name.
    std::string name;
    /// As the XML reader reported them (names as written).
    std::map<std::string, std::string> attributes;
    /// Text received while this frame was the innermost one, in arrival order.
    std::vector<std::string> textFragments;
    std::vector<TradingXMLNodeSnapshot> children;
};

/// The capture stack of one parse. Idle until a ShippingDetails or
/// ReturnPolicy element starts; then every element start pushes a frame and
/// every element end pops one.
class TradingXMLNodeCapture {
public:
    /// At an element start. Throws XmlParseError when the copy would nest
    /// deeper than TradingXMLNodeSnapshot::maximumDepth: the snapshot's own
    /// operations recurse once per level.
    void openIfNeeded(const std::string& localName, const XmlAttributes& attributes);
    /// Character data or decoded CDATA, to the innermost frame.
    void addText(std::string_view text);
    /// At every element end: pops the innermost frame when it carries this
    /// name, attaches its normalised node to the parent frame and returns it;
    /// nothing (and no change) otherwise.
    std::optional<TradingXMLNodeSnapshot> finishCapturedNodeIfNeeded(std::string_view localName);
    bool isActive() const { return !stack_.empty(); }

private:
    std::vector<TradingXMLNodeCaptureFrame> stack_;
};

namespace EbayTradingSubtreeNormalization {

/// Texts trimmed, locations reduced by deduplicatedStringsPreservingOrder, the
/// node normalised; nothing when nothing is stated and no node survives.
std::optional<TradingShippingServiceEntry> normalizedShippingServiceEntry(const TradingShippingServiceEntry& entry);
/// Type trimmed, ship-to list reduced, exclusions read through the location
/// catalog (also those of a listing that follows the seller's account list),
/// services normalised; nothing when nothing is left.
std::optional<TradingShippingDetailsSnapshot> normalizedShippingDetailsSnapshot(
    const TradingShippingDetailsSnapshot& details);
/// Each address once (compared exactly), in order of first occurrence.
std::vector<Url> deduplicatedURLs(const std::vector<Url>& urls);

} // namespace EbayTradingSubtreeNormalization
} // namespace quendral

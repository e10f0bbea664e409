#pragma once
// Elements of a Trading GetItem response kept verbatim, and the legacy return
// terms of a listing that does not use a return business policy. A revision
// rebuilds its elements on the kept copies, so settings this system does not
// model survive a round trip to eBay.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

// ---------------------------------------------------------------------------
// TradingXMLNodeSnapshot

/// One XML element with its attributes, character data and child elements.
struct TradingXMLNodeSnapshot {
    /// Levels a node may nest (itself being the first). Comparing, normalising,
    /// copying and destroying recurse once per level, so a reader refuses
    /// anything deeper: eBay's policy elements nest a handful of levels.
    static constexpr int maximumDepth = 64;

    std::string name;
    /// Kept sorted by name, so that two elements with the same attributes
    /// compare and serialise alike whatever order the reader met them in.
    std::map<std::string, std::string> attributes;
    /// Character data, pieces joined in document order with nothing between them.
    std::string text;
    std::vector<TradingXMLNodeSnapshot> children;

    /// Name, text, attribute names and values trimmed, blank-named attributes
    /// and empty descendants dropped; nothing when the whole node is empty.
    std::optional<TradingXMLNodeSnapshot> normalizedTradingXMLNode() const;

    /// The first direct child whose stored name equals the trimmed `name`
    /// ignoring case; nothing for a blank name or no match.
    std::optional<TradingXMLNodeSnapshot> firstChild(std::string_view name) const;
    /// Every direct child matched by the rule of firstChild, in order.
    std::vector<TradingXMLNodeSnapshot> childrenNamed(std::string_view name) const;

    friend bool operator==(const TradingXMLNodeSnapshot&, const TradingXMLNodeSnapshot&) = default;
};

/// All four keys are written and all four are required on reading; a node
/// nested deeper than maximumDepth is a read error.
void to_json(nlohmann::json& json, const TradingXMLNodeSnapshot& value);
void from_json(const nlohmann::json& json, TradingXMLNodeSnapshot& value);

// ---------------------------------------------------------------------------
// TradingReturnPolicySnapshot

/// The "ReturnPolicy" terms of a legacy listing, in Trading option codes.
struct TradingReturnPolicySnapshot {
    /// "ReturnsAccepted" (true) or "ReturnsNotAccepted" (false) on the wire.
    std::optional<bool> returnsAccepted;
    std::string returnWindow;
    std::string returnShippingCostPayer;
    std::string refundOption;
    std::string description;
    std::optional<bool> usesSeparateInternationalPolicy;
    std::optional<bool> internationalReturnsAccepted;
    std::string internationalReturnWindow;
    std::string internationalReturnShippingCostPayer;
    std::string internationalRefundOption;
    /// The "ReturnPolicy" element as last read.
    std::optional<TradingXMLNodeSnapshot> preservedNode;

    /// Texts trimmed, the node normalised, the international flag settled;
    /// nothing when the policy holds no terms at all. Idempotent.
    std::optional<TradingReturnPolicySnapshot> normalizedTradingReturnPolicy() const;
    /// True when the policy carries international terms of its own: the flag
    /// is on, an international acceptance is present, or an international text
    /// is not blank.
    bool hasSeparateInternationalPolicy() const;

    friend bool operator==(const TradingReturnPolicySnapshot&, const TradingReturnPolicySnapshot&) = default;
};

/// Every text key written and required; optional keys left out when absent and
/// read as absent when missing or null.
void to_json(nlohmann::json& json, const TradingReturnPolicySnapshot& value);
void from_json(const nlohmann::json& json, TradingReturnPolicySnapshot& value);

} // namespace quendral

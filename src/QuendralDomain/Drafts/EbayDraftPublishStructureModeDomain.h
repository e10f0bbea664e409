#pragma once
// How a draft is published: with the seller's eBay business policies, or with
// the listing's own legacy Trading shipping and return settings.

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

struct EbayAccountDataSnapshot;
struct ListingEditorSnapshot;

enum class EbayDraftPublishStructureMode { businessPolicies, legacyTrading };

inline constexpr auto ebayDraftPublishStructureModeTable = makeEnumTable<EbayDraftPublishStructureMode>(
    EnumCase<EbayDraftPublishStructureMode>{EbayDraftPublishStructureMode::businessPolicies, "businessPolicies"},
    EnumCase<EbayDraftPublishStructureMode>{EbayDraftPublishStructureMode::legacyTrading, "legacyTrading"});

inline constexpr std::array<EbayDraftPublishStructureMode, 2> allEbayDraftPublishStructureModes =
    ebayDraftPublishStructureModeTable.allCases();

constexpr std::string_view rawValue(EbayDraftPublishStructureMode mode)
{
    return ebayDraftPublishStructureModeTable.raw(mode);
}
/// Exact, case-sensitive match of a stored value; nothing otherwise.
constexpr std::optional<EbayDraftPublishStructureMode> ebayDraftPublishStructureModeFromRawValue(std::string_view raw)
{
    return ebayDraftPublishStructureModeTable.fromRaw(raw);
}
constexpr bool usesBusinessPolicies(EbayDraftPublishStructureMode mode)
{
    return mode == EbayDraftPublishStructureMode::businessPolicies;
}

/// Written as the stored value; reading accepts exactly the two stored values.
void to_json(nlohmann::json& json, const EbayDraftPublishStructureMode& value);
void from_json(const nlohmann::json& json, EbayDraftPublishStructureMode& value);

/// The account's own default: business policies only for a seller who has
/// opted in to seller profiles.
EbayDraftPublishStructureMode defaultDraftPublishStructureMode(const EbayAccountDataSnapshot& accountSnapshot);

/// Which structure a draft starts with and is published with, given what is
/// known of the seller's account.
namespace EbayDraftPublishModeResolver {

/// A new draft: business policies without account data, else the account's default.
EbayDraftPublishStructureMode defaultMode(const std::optional<EbayAccountDataSnapshot>& accountSnapshot);
/// An existing draft: legacy Trading once the account data shows the seller
/// has not opted in, else the mode the draft stores. A draft is never moved
/// to business policies.
EbayDraftPublishStructureMode resolvedMode(const ListingEditorSnapshot& snapshot,
                                           const std::optional<EbayAccountDataSnapshot>& accountSnapshot);

} // namespace EbayDraftPublishModeResolver

} // namespace quendral

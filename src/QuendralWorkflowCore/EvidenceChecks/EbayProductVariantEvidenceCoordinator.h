#pragma once
// The product variant of a row in one canonical word ("parts", "sealed",
// "complete", "graded", "ungraded", "standard"), overridden with "parts" when
// the category or the evidence shows that the item is only a part.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

/// A row's product variant in its canonical word; code branches on the value
/// and writes the word from it.
enum class ProductVariant { parts, sealed, complete, graded, ungraded, standard, unknown };

inline constexpr auto productVariantTable = makeEnumTable<ProductVariant>(
    EnumCase<ProductVariant>{ProductVariant::parts, "parts"},
    EnumCase<ProductVariant>{ProductVariant::sealed, "sealed"},
    EnumCase<ProductVariant>{ProductVariant::complete, "complete"},
    EnumCase<ProductVariant>{ProductVariant::graded, "graded"},
    EnumCase<ProductVariant>{ProductVariant::ungraded, "ungraded"},
    EnumCase<ProductVariant>{ProductVariant::standard, "standard"},
    EnumCase<ProductVariant>{ProductVariant::unknown, "unknown"});

constexpr std::string_view rawValue(ProductVariant variant) { return productVariantTable.raw(variant); }

} // namespace quendral

namespace quendral::EbayProductVariantEvidenceCoordinator {

/// The canonical variant of a variant text, `unknown` when it names none.
/// "Parts Only", "part" and "For repair" give `parts`.
ProductVariant canonicalVariant(std::string_view variant);

/// The row's variant: `parts` when the stated variant, the category path or
/// strong parts evidence in the texts says so, else the stated variant, with
/// `unknown` read as `standard`. `evidence` holds the row's identification
/// texts and notes; `categoryPath` may be empty.
ProductVariant resolvedProductVariant(std::string_view explicitVariant, const std::vector<std::string>& evidence,
                                      std::string_view categoryPath);

/// The canonical word of a variant text, or "unknown" when it names none.
/// "Parts Only", "part" and "For repair" give "parts".
std::string normalizedVariant(std::string_view variant);

/// True when the variant's canonical word is "parts".
bool isParts(std::string_view variant);

/// The word of `resolvedProductVariant`.
std::string resolvedVariant(std::string_view explicitVariant, const std::vector<std::string>& evidence,
                            std::string_view categoryPath);

} // namespace quendral::EbayProductVariantEvidenceCoordinator

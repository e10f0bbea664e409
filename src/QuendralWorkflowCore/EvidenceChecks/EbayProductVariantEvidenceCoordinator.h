#pragma once
// The product variant of a row in one canonical word ("parts", "sealed",
// "complete", "graded", "ungraded", "standard"), overridden with "parts" when
// the category or the evidence shows that the item is only a part.

#include <string>
#include <string_view>
#include <vector>

namespace quendral::EbayProductVariantEvidenceCoordinator {

/// The canonical word of a variant text, or "unknown" when it names none.
/// "Parts Only", "part" and "For repair" give "parts".
std::string normalizedVariant(std::string_view variant);

/// True when the variant's canonical word is "parts".
bool isParts(std::string_view variant);

/// The row's variant: "parts" when the stated variant, the category path or
/// strong parts evidence in the texts says so, else the stated variant, with
/// "unknown" read as "standard". `evidence` holds the row's identification
/// texts and notes; `categoryPath` may be empty.
std::string resolvedVariant(std::string_view explicitVariant, const std::vector<std::string>& evidence,
                            std::string_view categoryPath);

} // namespace quendral::EbayProductVariantEvidenceCoordinator

#pragma once
// Which item-specific field holds a listing's product identifier, which name
// to use when the category has none, and which type label a field stands for.
// Pure; the field-key rule comes from the caller.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::IdentifierFieldResolutionCoordinator {

struct Dependencies {
    /// The editor supplies normalizedListingFieldKey.
    std::function<std::string(std::string_view)> normalizeFieldKey;
};

/// The generic name of an identifier field the category does not name.
inline constexpr std::string_view genericIdentifierFieldName = "Item Identifier";

/// The trimmed type when there is one, else "Item Identifier" when there is a
/// value, else none.
std::optional<std::string> fallbackIdentifierFieldName(std::string_view identifierType,
                                                       std::string_view identifierValue);

/// The field that should hold an identifier of the type: a field named like
/// the type first, then the field of the most preferred kind.
std::optional<std::string> resolvedIdentifierFieldNameInSpecifics(const std::vector<std::string>& fieldNames,
                                                                  std::string_view identifierType,
                                                                  const Dependencies& dependencies);

/// Identifier kinds ("upc", "isbn", "ean", "gtin", "mpn", "epid",
/// "productidentifier") in order of preference for a type.
std::vector<std::string> preferredIdentifierKinds(std::string_view identifierType, const Dependencies& dependencies);

/// The kind a field name stands for, by substring tests on its key.
std::optional<std::string> identifierKind(std::string_view fieldName, const Dependencies& dependencies);

/// The identifier type to record for a field: the kind's label, else the
/// fallback, else (for a field of no kind) the field name, else "Item Identifier".
std::string resolvedIdentifierTypeLabel(std::string_view fieldName, std::string_view fallback,
                                        const Dependencies& dependencies);

} // namespace quendral::IdentifierFieldResolutionCoordinator

#include "QuendralWorkflowCore/ListingText/IdentifierFieldResolutionCoordinator.h"

#include <array>

#include "QuendralFoundation/Text.h"

namespace quendral::IdentifierFieldResolutionCoordinator {

namespace {

struct SpecificIdentifierKind {
    std::string_view kind;
    std::string_view label;
};

/// In the order their key tests run; the first that holds wins.
constexpr std::array<SpecificIdentifierKind, 6> specificIdentifierKinds = {{
    {"upc", "UPC"},
    {"isbn", "ISBN"},
    {"ean", "EAN"},
    {"gtin", "GTIN"},
    {"mpn", "MPN"},
    {"epid", "EPID"},
}};

constexpr std::string_view genericIdentifierKind = "productidentifier";

std::optional<std::string_view> specificKindInKey(std::string_view key)
{
    for (const SpecificIdentifierKind& kind : specificIdentifierKinds) {
        if (key.find(kind.kind) != std::string_view::npos) return kind.kind;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> fallbackIdentifierFieldName(std::string_view identifierType,
                                                       std::string_view identifierValue)
{
    std::string type = text::trimmed(identifierType);
    if (!type.empty()) return type;
    if (!text::isBlank(identifierValue)) return std::string(genericIdentifierFieldName);
    return std::nullopt;
}

std::optional<std::string> resolvedIdentifierFieldNameInSpecifics(const std::vector<std::string>& fieldNames,
                                                                  std::string_view identifierType,
                                                                  const Dependencies& dependencies)
{
    if (fieldNames.empty()) return std::nullopt;
    const std::string type = text::trimmed(identifierType);
    const std::string typeKey = dependencies.normalizeFieldKey(type);
    if (!typeKey.empty()) {
        for (const std::string& name : fieldNames) {
            if (dependencies.normalizeFieldKey(name) == typeKey) return name;
        }
    }
    std::vector<std::optional<std::string>> kinds;
    kinds.reserve(fieldNames.size());
    for (const std::string& name : fieldNames) kinds.push_back(identifierKind(name, dependencies));
    for (const std::string& preferred : preferredIdentifierKinds(type, dependencies)) {
        for (std::size_t i = 0; i < fieldNames.size(); ++i) {
            if (kinds[i] == preferred) return fieldNames[i];
        }
    }
    return std::nullopt;
}

std::vector<std::string> preferredIdentifierKinds(std::string_view identifierType, const Dependencies& dependencies)
{
    const std::optional<std::string_view> kind = specificKindInKey(dependencies.normalizeFieldKey(identifierType));
    if (kind == "upc") return {"upc", "gtin", "productidentifier"};
    if (kind == "isbn") return {"isbn", "gtin", "productidentifier"};
    if (kind == "ean") return {"ean", "gtin", "productidentifier"};
    if (kind == "gtin") return {"gtin", "upc", "ean", "isbn", "productidentifier"};
    if (kind == "mpn") return {"mpn", "productidentifier"};
    if (kind == "epid") return {"epid", "productidentifier"};
    return {"productidentifier", "upc", "ean", "isbn", "gtin", "mpn", "epid"};
}

std::optional<std::string> identifierKind(std::string_view fieldName, const Dependencies& dependencies)
{
    const std::string key = dependencies.normalizeFieldKey(fieldName);
    if (const std::optional<std::string_view> kind = specificKindInKey(key)) return std::string(*kind);
    if (key.find("productidentifier") != std::string::npos || key.find("itemidentifier") != std::string::npos ||
        key == "identifier") {
        return std::string(genericIdentifierKind);
    }
    return std::nullopt;
}

std::string resolvedIdentifierTypeLabel(std::string_view fieldName, std::string_view fallback,
                                        const Dependencies& dependencies)
{
    const std::optional<std::string> kind = identifierKind(fieldName, dependencies);
    if (kind) {
        for (const SpecificIdentifierKind& specific : specificIdentifierKinds) {
            if (*kind == specific.kind) return std::string(specific.label);
        }
    }
    std::string trimmedFallback = text::trimmed(fallback);
    if (!trimmedFallback.empty()) return trimmedFallback;
    if (!kind) {
        std::string name = text::trimmed(fieldName);
        if (!name.empty()) return name;
    }
    return std::string(genericIdentifierFieldName);
}

} // namespace quendral::IdentifierFieldResolutionCoordinator

#include "QuendralDomain/Drafts/IdentifierTypeFamily.h"

#include <array>
#include <span>

#include "QuendralDomain/Drafts/ListedEntryInText.h"

namespace quendral {

bool identifierTypeNamesFamily(std::string_view type, IdentifierFamily family)
{
    static constexpr std::array<std::string_view, 3> isbn = {"isbn", "isbn10", "isbn13"};
    static constexpr std::array<std::string_view, 3> upc = {"upc", "upca", "upce"};
    static constexpr std::array<std::string_view, 3> ean = {"ean", "ean8", "ean13"};
    static constexpr std::array<std::string_view, 5> gtin = {"gtin", "gtin8", "gtin12", "gtin13", "gtin14"};
    static constexpr std::array<std::string_view, 1> mpn = {"mpn"};
    const std::span<const std::string_view> spellings = [&]() -> std::span<const std::string_view> {
        switch (family) {
        case IdentifierFamily::isbn: return isbn;
        case IdentifierFamily::upc: return upc;
        case IdentifierFamily::ean: return ean;
        case IdentifierFamily::gtin: return gtin;
        case IdentifierFamily::mpn: return mpn;
        }
        return {};
    }();
    return anyEntryWrittenInText(
        type, {.count = spellings.size(), .text = [spellings](std::size_t i) { return spellings[i]; }});
}

} // namespace quendral

#pragma once
// Chooses the text a Fast ID row searches eBay comparables with. Models often
// answer a search term that only repeats the item name, or a placeholder such
// as "unknown item"; a more specific catalog term or title then wins, and
// unusable terms fall back through catalog term, title and item name. Pure.

#include <string>
#include <string_view>
#include <vector>

namespace quendral {

struct ItemRunSuggestions;

namespace FastIDProductSearchCoordinator {

struct Resolution {
    std::string searchTerm{}; ///< may be empty
    /// "model_search", "catalog_search_optimization", "title_optimization",
    /// "catalog_search_fallback", "title_fallback" or "item_name_fallback".
    std::string source{};

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

/// Reads only the item name, search term, catalog search term and title.
Resolution resolve(const ItemRunSuggestions& suggestions);

/// The lower-cased runs of letters, marks and digits, in order, duplicates kept.
std::vector<std::string> tokens(std::string_view text);
/// True for a text whose tokens are nothing, "unknown", "unknown item" or
/// "unidentified item".
bool isUnknownPlaceholder(std::string_view text);

} // namespace FastIDProductSearchCoordinator
} // namespace quendral

#pragma once
// The store categories every editor offers (only leaves, each with its path
// label from the top-level category down) and the label of one chosen id.
// The readiness matching builds the same label, so what the seller picks is
// what the checks accept.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral {

struct StoreCategoryEditorOptions {
    /// The ids to store when an option is chosen.
    std::vector<std::string> categoryIDs;
    /// The label of each id, at the same position.
    std::vector<std::string> displayOptions;

    friend bool operator==(const StoreCategoryEditorOptions&, const StoreCategoryEditorOptions&) = default;
};

/// Both keys written and required.
void to_json(nlohmann::json& json, const StoreCategoryEditorOptions& value);
void from_json(const nlohmann::json& json, StoreCategoryEditorOptions& value);

namespace StoreCategoryCoordinator {

using NormalizeValues = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

/// The selectable ids passed through `normalizeValues`, each with its label.
StoreCategoryEditorOptions editorOptions(const std::vector<EbayStoreCategorySummary>& storeCategories,
                                         const NormalizeValues& normalizeValues);

/// The path label of an id ("Clothing > Shirts"); "Unavailable store category
/// [id]" for an id no category has; empty for a blank id.
std::string displayLabel(std::string_view categoryID, const std::vector<EbayStoreCategorySummary>& categories);

/// The trimmed ids of categories no other category names as parent, each
/// once (ignoring case), ordered by label, then id (locale-aware, ignoring case).
std::vector<std::string> leafCategoryIDs(const std::vector<EbayStoreCategorySummary>& categories);

} // namespace StoreCategoryCoordinator
} // namespace quendral

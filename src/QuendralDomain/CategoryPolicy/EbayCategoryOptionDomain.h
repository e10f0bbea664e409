#pragma once
// One selectable eBay leaf category: the unit of the category picker, of
// category changes and of the seller's favourite draft categories. Also the
// category chosen for an item and the leaf categories it is chosen from.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

struct EbayCategoryOption {
    /// The category id's digits, as text.
    std::string categoryID;
    /// The full path from the top level down to the leaf.
    std::string categoryPath;

    friend bool operator==(const EbayCategoryOption&, const EbayCategoryOption&) = default;
};

/// Both keys written, both required (as text).
void to_json(nlohmann::json& json, const EbayCategoryOption& value);
void from_json(const nlohmann::json& json, EbayCategoryOption& value);

/// A stored category path written the one way every view shows a category:
/// " > " in place of each " \ " when the path has one, else of each
/// backslash; a path with neither, as eBay's Trading answers name a listing's
/// category ("Toys & Hobbies:Games"), has " > " in place of each colon with
/// no space on either side (the colon of a name, "Magic: The Gathering",
/// stays). Nothing else changes (a path with both kinds of backslash keeps
/// its bare ones, and its spaces at either end).
std::string readableCategoryPath(std::string_view path);

/// The leaf category chosen for an item.
struct EbayCategorySelection {
    std::string categoryID{};
    /// Names from the root to the leaf, joined with " \ ".
    std::string categoryPath{};
    /// The model's word, "Preset" for a preset's fixed category, or the word
    /// of the guard or fallback that chose.
    std::string confidence{};
    /// How the choice was made, as a sentence.
    std::string note{};
    /// Candidate categories offered to the choice.
    int candidateCount = 0;

    friend bool operator==(const EbayCategorySelection&, const EbayCategorySelection&) = default;
};

/// A marketplace's category tree reduced to its leaf categories.
struct EbayCategoryHierarchySnapshot {
    std::string marketplaceID{};
    /// The marketplace's default category tree.
    std::string categoryTreeID{};
    std::string categoryTreeVersion{};
    std::vector<EbayCategoryOption> leafCategories{};

    /// The path of every leaf category, in order.
    std::vector<std::string> leafCategoryPaths() const;
};

} // namespace quendral

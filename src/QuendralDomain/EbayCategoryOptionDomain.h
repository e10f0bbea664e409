#pragma once
// One selectable eBay leaf category: the unit of the category picker, of
// category changes and of the seller's favourite draft categories.

#include <string>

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

} // namespace quendral

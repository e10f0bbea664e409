#pragma once
// One entry of the searchable dropdowns of run setup and mass update: the value
// stored when it is chosen and the label shown. Two entries with one value and
// different labels are different entries.

#include <cstddef>
#include <functional>
#include <string>

namespace quendral {

struct SearchableSelectionOption {
    std::string value;
    std::string label;

    /// "<value>|<label>".
    std::string id() const { return value + "|" + label; }

    friend bool operator==(const SearchableSelectionOption&, const SearchableSelectionOption&) = default;
};

} // namespace quendral

template <>
struct std::hash<quendral::SearchableSelectionOption> {
    std::size_t operator()(const quendral::SearchableSelectionOption& option) const noexcept
    {
        const std::size_t first = std::hash<std::string>{}(option.value);
        return first ^ (std::hash<std::string>{}(option.label) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
    }
};

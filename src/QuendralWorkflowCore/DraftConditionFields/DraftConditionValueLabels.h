#pragma once
// The small field and condition rules the draft editor, the run setup and the
// store share: cleaning a list of item-specific names and the readable label
// of a condition or option value. Pure functions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::DraftConditionValueLabels {

/// Trimmed names in order, without empty names, placeholders ("none", "-",
/// "n/a", "na", "not applicable", brackets ignored) and repeats of a name
/// compared in lower case without brackets. "Min. Players" and "Min Players"
/// stay two names.
std::vector<std::string> normalizedDraftFieldNames(const std::vector<std::string>& names);

/// "Used (Good)" for "used_good"; a value outside the table gets
/// humanReadableDraftOptionLabel of the text as given.
std::string conditionEnumDisplayLabel(std::string_view value);

/// "_" and "-" become blanks, short all-capital words stay ("XL", "10"),
/// other words are capitalised ("eco-friendly" gives "Eco Friendly").
std::string humanReadableDraftOptionLabel(std::string_view value);

} // namespace quendral::DraftConditionValueLabels

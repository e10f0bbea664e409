#pragma once
// Finding a field among names or table keys by comparison key, so that every
// spelling of a field's name finds it: each lookup goes through its candidates
// in order and stops at the first hit.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::DraftFieldNameLookups {

using FieldTexts = std::map<std::string, std::string>;

/// The first name, as spelled in the list, whose key equals `key` (already a key).
std::optional<std::string> firstFieldNameWithKey(const std::vector<std::string>& names, std::string_view key);

/// Whether any of the names is a product identifier field.
bool containsIdentifierFieldName(const std::vector<std::string>& names);

/// Whether any key of the table reduces to `key` (already a key).
bool containsFieldKeyLike(const FieldTexts& table, std::string_view key);

} // namespace quendral::DraftFieldNameLookups

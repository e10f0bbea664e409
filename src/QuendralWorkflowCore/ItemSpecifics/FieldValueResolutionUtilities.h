#pragma once
// The small rules the stages of the field value resolution share: reading the
// description and the internal condition fields out of a value map, dropping
// the fields that never become item specifics, keeping lists of field names
// free of repeats, and recording the token usage of its LLM calls. Field names
// are compared through the caller's key function.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral::FieldValueResolutionUtilities {

using FieldValues = std::map<std::string, std::string>;
using FieldKey = std::function<std::string(const std::string& name)>;

/// The map without "Description" and the two internal condition fields, in
/// whatever spelling shares their key.
FieldValues removingNonListingFields(const FieldValues& values, const FieldKey& key);

/// The trimmed value of the first entry with the key of "Description"; empty
/// when none.
std::string descriptionValue(const FieldValues& values, const FieldKey& key);

/// The trimmed value of the first entry with the key of `name`; empty when
/// none.
std::string internalFieldValue(const std::string& name, const FieldValues& values, const FieldKey& key);

/// The trimmed, non-empty names, the first of each case-insensitive group,
/// in order. "Brand Name" and "BrandName" both stay.
std::vector<std::string> deduplicatedCaseInsensitiveFieldNames(const std::vector<std::string>& names);

/// Appends `name` unchanged unless its key is empty or already in `names`.
void appendFieldNameIfMissing(const std::string& name, std::vector<std::string>& names, const FieldKey& key);

/// Adds one call's usage to the totals of `stage`, and a billable record when
/// it has a billable count. Absent or empty usage changes nothing.
void recordStandaloneLLMUsage(const std::optional<LLMTokenUsage>& usage, LLMUsageStage stage,
                              std::map<LLMUsageStage, LLMTokenUsageAccumulator>& totalsByStage,
                              std::vector<LLMBillableUsageRecord>& billableUsageRecords, Date recordedAt);

/// The names for which `values` holds no non-blank entry under a name of the
/// same key, in list order and unchanged.
std::vector<std::string> openFieldNamesByKey(const std::vector<std::string>& names, const FieldValues& values,
                                             const FieldKey& key);

/// Whether `values` holds a non-blank entry under a name whose key is
/// `wantedKey`.
bool hasNonBlankValueForKey(const FieldValues& values, const std::string& wantedKey, const FieldKey& key);

/// The texts that are not blank, unchanged, joined with `separator`.
std::string joinedNonBlankTexts(const std::vector<std::string>& texts, const std::string& separator);

} // namespace quendral::FieldValueResolutionUtilities

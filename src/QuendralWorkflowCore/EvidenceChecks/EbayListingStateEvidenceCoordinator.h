#pragma once
// Checks the item specifics that claim a listing's state (packaging, a
// complete set, a piece count) against the row's own evidence text, and
// removes or corrects what the evidence contradicts. Pure.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::EbayListingStateEvidenceCoordinator {

struct Result {
    /// The input less the removed fields, with adjusted values replaced.
    std::map<std::string, std::string> fieldValuesByName{};
    /// Sorted ascending, locale-aware and case-insensitive.
    std::vector<std::string> removedFieldNames{};
    /// Each adjusted field with its new value.
    std::map<std::string, std::string> adjustedFieldValuesByName{};

    friend bool operator==(const Result&, const Result&) = default;
};

/// `itemEvidenceText` is the row's joined evidence (identification texts,
/// notes, condition evidence, description); `protectedFieldNames` name the
/// seller's own fields, which pass untouched.
Result sanitizedFieldValues(const std::map<std::string, std::string>& fieldValuesByName,
                            std::string_view itemEvidenceText, const std::vector<std::string>& protectedFieldNames);

} // namespace quendral::EbayListingStateEvidenceCoordinator
